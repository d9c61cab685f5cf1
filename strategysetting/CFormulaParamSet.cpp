// SPDX-License-Identifier: MIT
#include "strategysetting/CFormulaParamSet.h"

#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/support/Utf8Text.h"
#include "strategysetting/CSpliterLineWidget.h"
#include "strategysetting/CStrategyTradeControls.h"

namespace {

using hostkit::u;

} // namespace

CFormulaParamSet::CFormulaParamSet(CStrategyTradeControls& controls, QWidget* form)
    : m_controls(controls)
    , m_pForm(form)
{
}

boost::shared_ptr<CFromulaExpandData> CFormulaParamSet::read(const QString& formula)
{
    CFormulaOperateManager* formulas = CFormulaOperateManager::instance();
    formulas->loadFormulaExpandData(formula);
    return formulas->getFormulaExpandData(formula);
}

bool CFormulaParamSet::hasParams(const boost::shared_ptr<CFromulaExpandData>& params)
{
    return params && !params->m_vecParams.empty();
}

bool CFormulaParamSet::show(CStrategyTradeControls& controls, const QString& formula)
{
    boost::shared_ptr<CFromulaExpandData> params = read(formula);
    // The widget is given the set even when it is null or has no parameters; only the return value
    // tells the caller about that.
    controls.m_pFormulaParamWidget->setFormulaDetail(params);
    return hasParams(params);
}

QString CFormulaParamSet::shownFormula() const
{
    const QString name = m_controls.m_pStrategyCombo ? m_controls.m_pStrategyCombo->currentText() : QString();
    // isVisibleTo asks whether the widget would show once the form does, so the answer does not
    // depend on the form itself being on screen. A widget hidden inside the form gives an empty
    // name.
    if (name.isEmpty() || !m_controls.m_pFormulaParamWidget->isVisibleTo(m_pForm))
        return QString();
    return name;
}

bool CFormulaParamSet::hasUnsavedEdits() const
{
    const QString name = shownFormula();
    if (name.isEmpty())
        return false;
    boost::shared_ptr<CFromulaExpandData> saved = read(name);
    return hasParams(saved) && m_controls.m_pFormulaParamWidget->isCellValueChange();
}

bool CFormulaParamSet::load()
{
    const QString name = shownFormula();
    if (name.isEmpty())
        return false;
    boost::shared_ptr<CFromulaExpandData> params = read(name);
    if (!hasParams(params))
        return false;
    m_controls.m_pTopLine->show();
    m_controls.m_pFormulaParamWidget->setFormulaDetail(params);
    m_controls.m_pFormulaParamWidget->show();
    return true;
}

bool CFormulaParamSet::save(EAfterSave after)
{
    const QString name = shownFormula();
    if (name.isEmpty())
        return true;
    boost::shared_ptr<CFromulaExpandData> params = read(name);
    // Only a null set ends the save here. Unlike load(), a set without parameters goes on and is
    // written to its file.
    if (!params)
        return true;
    // The widget's cells go into a copy: a failed save must leave neither the
    // manager's set nor the widget's unsaved state changed.
    boost::shared_ptr<CFromulaExpandData> edited(new CFromulaExpandData(*params));
    m_controls.m_pFormulaParamWidget->getFormulaDetail(edited);
    QString error;
    if (!edited->saveFile(&error)) {
        CMessageBox::warning(nullptr, m_pForm, u("提示"), u("保存失败:%1").arg(error), QMessageBox::Ok);
        return false;
    }
    *params = *edited;
    // Shown again, what is saved is no longer an unsaved edit.
    if (after == EAfterSave::eShowSaved)
        m_controls.m_pFormulaParamWidget->setFormulaDetail(params);
    return true;
}

// SPDX-License-Identifier: MIT
#include "strategysetting/CStrategyHandover.h"

#include "hostapi/events/CStrategyRecordEvent.h"
#include "hostapi/kit/CCommonDialog.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/CMessageTip.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CSmallNormalButton.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CAlgorithmAuthorityConfig.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"
#include "strategysetting/CFormulaParamSet.h"
#include "strategysetting/CStrategyDialogForm.h"
#include "strategysetting/CStrategyRecordValues.h"
#include "strategysetting/CStrategySettingControls.h"
#include "strategysetting/CTradeSaveService.h"

#include <boost/make_shared.hpp>

#include <type_traits>
#include <utility>

namespace {

using hostkit::u;

} // namespace

// Keeps references to the controls and the dialog, so both must outlive this object.
CStrategyHandover::CStrategyHandover(CStrategySettingControls& controls, CCommonDialog& dialog,
                                     std::function<void()> refreshView)
    : m_controls(controls)
    , m_dialog(dialog)
    , m_refreshView(std::move(refreshView))
{
}

bool CStrategyHandover::run()
{
    // A read-only dialog hands nothing over, whatever enabled the button.
    if (!m_controls.m_pStrategyCombo || m_controls.m_eMode == eGridStrategyModeReadOnly)
        return false;
    if (!checkAccountChosen() || !settleEditedParameters())
        return false;
    const CStrategySettingControls& c = m_controls;
    const CStrategyFormValues values = shownValues(c);
    if (!checkModelTrading(values) || !CTradeSaveService::confirmTradable(values, &m_dialog))
        return false;
    // Editors show defaults for the fields a stored set leaves unset; an edit
    // in which the trader changed nothing hands back the trade as it came, so
    // that the store finds it equal to the stored one and writes nothing.
    const bool unchanged
        = c.m_eMode == eGridStrategyModeEdit && c.m_bOpenedValues && c.m_bShownValues && values == c.m_shownValues;
    return deliverRecord(values, unchanged ? &c.m_openedValues : nullptr);
}

CStrategyFormValues CStrategyHandover::shownValues(const CStrategySettingControls& controls)
{
    // Frameworks, also those the user may not store (their record refuses
    // them), become framework records; everything else a strategy record.
    const int kind = controls.m_pStrategyCombo->currentData().toInt();
    const bool framework
        = controls.m_pStrategyCombo->count() > 0 && (kind == eKindFramework || kind == eKindLockedFramework);
    // The form only reads here; it is made over the controls it could also fill.
    return CStrategyDialogForm(const_cast<CStrategySettingControls&>(controls))
        .settingsFromUi(framework ? CStrategyRecordValues::read(TradeInterfaceData())
                                  : CStrategyRecordValues::read(CTradeStrategyData()));
}

bool CStrategyHandover::checkAccountChosen()
{
    // Recognises "nothing chosen" by the placeholder text that CStrategyLists puts first in the
    // combo. Both literals must stay identical; if one were reworded, the placeholder would pass
    // as an account.
    if (m_controls.m_pAccountCombo->currentText() != u("请选择账号"))
        return true;
    CMessageTip::showTip(m_controls.m_pOkButton, eAlignBelow, u("请选择账号"), 3, 300);
    return false;
}

bool CStrategyHandover::settleEditedParameters()
{
    CFormulaParamSet params(m_controls, &m_dialog);
    if (!params.hasUnsavedEdits())
        return true;
    if (CMessageBox::information(nullptr, &m_dialog, u("提示"), u("参数被修改,是否保存?"),
                                 QMessageBox::Ok | QMessageBox::No)
        != QMessageBox::Ok)
        return true; // the record takes the edits as they stand; the file keeps its set
    if (!params.save())
        return false;
    // Runs only after a successful save, so the steps that follow read the controls as the refresh
    // left them.
    m_refreshView();
    return true;
}

bool CStrategyHandover::checkModelTrading(const CStrategyFormValues& values)
{
    if (CAlgorithmAuthorityConfig::instance()->bCheckAccountModelAuthority(qsToS(values.m_strAccountKey)))
        return true;
    CMessageBox::warning(nullptr, &m_dialog, u("提示"), u("账号%1没有模型交易功能的权限，不能下单！").arg(values.m_strAccount),
                         QMessageBox::Ok);
    return false;
}

bool CStrategyHandover::deliverRecord(const CStrategyFormValues& values, const CStrategyFormValues* asOpened)
{
    const CStrategySettingControls& c = m_controls;
    ERecordRefusal refusal;
    // The record of what is shown decides whether one may be handed over; an
    // unchanged edit then hands over the record of the trade as it came.
    const auto build = [&values, asOpened](auto& record) {
        const ERecordRefusal shown = CStrategyRecordValues::write(values, *record);
        if (shown == eRecordBuilt && asOpened) {
            auto opened = boost::make_shared<typename std::decay_t<decltype(*record)>>();
            if (CStrategyRecordValues::write(*asOpened, *opened) == eRecordBuilt)
                record = opened;
        }
        return shown;
    };
    if (values.isFramework()) {
        boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData);
        refusal = build(record);
        if (refusal == eRecordBuilt)
            CStrategyRecordEvent::post(m_dialog, c.m_eMode, record, c.m_strAccountKey);
    } else {
        boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData);
        refusal = build(record);
        if (refusal == eRecordBuilt)
            CStrategyRecordEvent::post(m_dialog, c.m_eMode, record);
    }
    if (refusal == eRecordBuilt)
        return true;
    CMessageBox::warning(nullptr, &m_dialog, u("提示"), CTradeSaveService::refusalText(refusal, values), QMessageBox::Ok);
    return false;
}

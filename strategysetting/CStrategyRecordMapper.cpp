#include "strategysetting/CStrategyRecordMapper.h"

#include "gridparam/CGridParamEditorBase.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/records/CFormulaCatalogDetail.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CRadioButtonGroup.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/support/KitUtils.h"
#include "strategysetting/CStrategySettingControls.h"
#include "strategysetting/SettingFieldValues.h"

#include <QTimeEdit>

using namespace settingfield;

namespace {

// Trade mode "两融买卖": margin trading, with its security pool type.
const int kMarginTradeMode = 1;

} // namespace

CStrategyRecordMapper::CStrategyRecordMapper(CStrategySettingControls& controls)
    : m_controls(controls)
{
}

void CStrategyRecordMapper::fill(const boost::shared_ptr<CTradeStrategyData>& record)
{
    CStrategySettingControls& c = m_controls;
    c.m_carried.takeFrom(*record);
    c.m_nStrategyKind = eKindNone;
    c.m_strUnlistedStrategy = record->m_strName;

    c.m_pCodeWidget->setStockCode(record->m_strMainCode);

    c.m_pStrategyAutoRunCheck->setChecked(record->m_bAutoRun);
    c.m_pStrategyBalanceCheck->setChecked(record->m_bAutoBalance);
    c.setStrategyBalanceDetailsVisible(record->m_bAutoBalance);
    // A delay of one second or less is the host's "not set".
    c.m_pLoginDelayEdit->setInt(record->m_nLoginDelay <= 1 ? 10 : record->m_nLoginDelay);
    c.m_pCancelOnStopCheck->setChecked(record->m_bCancelOnStop);
    c.m_pStrategyBalanceTimeEdit->setTime(balanceTime(record->m_nBalanceTime));

    int strategyIndex = -1;
    for (int i = 0; i < c.m_pStrategyCombo->count(); ++i) {
        const int kind = c.m_pStrategyCombo->itemData(i).toInt();
        if (c.m_pStrategyCombo->itemText(i) == record->m_strName && kind != eKindFramework) {
            strategyIndex = i;
            c.m_nStrategyKind = kind;
            c.m_strCurrentStrategy = record->m_strName;
            c.m_strUnlistedStrategy.clear();
            break;
        }
    }

    selectData(c.m_pAccountTypeCombo, record->m_nAccountType);
    const int accountIndex =
        c.m_pAccountCombo->findText(record->m_strAccountDisplayId, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (accountIndex >= 0)
        c.m_pAccountCombo->setCurrentIndex(accountIndex);

    if (strategyIndex >= 0)
        c.m_pStrategyCombo->setCurrentIndex(strategyIndex);

    selectData(c.m_pPeriodCombo, record->m_nPeriod);
    selectData(c.m_pTradeModeCombo, record->m_nTradeMode);
    selectData(c.m_pFutureDirectionCombo, record->m_nFutureDirection);

    c.m_pPoolTypeRow->setVisible(record->m_nTradeMode == kMarginTradeMode);
    c.m_pPoolTypeGroup->setChecked(record->m_nSecurityPoolType);

    // The parameter set goes to the editor of the record's strategy.
    const QString& name = record->m_strName;
    if (CGridParamEditorBase* grid = c.gridEditor(CStrategyViews::forStrategyName(name).editor)) {
        grid->adjustFormulaType(name);
        grid->setPriceType(record->m_strMainCode);
        grid->setParam(record->m_pParams);
    } else {
        c.m_pFormulaParamWidget->setFormulaDetail(record->m_pParams);
    }

    c.m_pRemarkEdit->setText(record->m_strRemark);
}

ERecordRefusal CStrategyRecordMapper::write(const boost::shared_ptr<CTradeStrategyData>& record)
{
    const CStrategySettingControls& c = m_controls;
    if (!record)
        return eWrongRecordType;
    boost::shared_ptr<CInstrumentDetail> detail;
    const ERecordRefusal refusal = c.checkStrategyAndCode(detail);
    if (refusal != eRecordBuilt)
        return refusal;
    if (c.m_nStrategyKind == eKindLockedFramework)
        return eLockedFramework;
    if (c.m_nStrategyKind == eKindFramework)
        return eWrongRecordType;

    const QString name = c.m_pStrategyCombo->currentText();
    c.m_carried.giveTo(*record);
    record->m_strName = name;
    record->m_nAccountType = c.m_pAccountTypeCombo->currentData().toInt();
    record->m_strAccountDisplayId = c.m_pAccountCombo->currentText();
    record->m_strMainCode = sToQs(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId));
    // The enhanced grids run on ticks whatever the combo shows.
    record->m_nPeriod =
        CStrategyViews::forStrategyName(name).runsOnTicks ? 0 : c.m_pPeriodCombo->currentData().toLongLong();

    record->m_pParams.reset(new CFromulaExpandData(name));
    record->m_pParams->m_strAccount = record->m_strAccountDisplayId;

    record->m_bAutoRun = c.m_pStrategyAutoRunCheck->isChecked();
    record->m_bAutoBalance = c.m_pStrategyBalanceCheck->isChecked();
    record->m_nTradeMode = c.m_pTradeModeCombo->currentData().toInt();
    record->m_nFutureDirection = c.m_pFutureDirectionCombo->currentData().toInt();
    record->m_nLoginDelay = c.m_pLoginDelayEdit->toInt();
    record->m_bCancelOnStop = c.m_pCancelOnStopCheck->isChecked();
    record->m_nBalanceTime = timeValue(c.m_pStrategyBalanceTimeEdit->time());
    record->m_nSecurityPoolType = c.m_pPoolTypeGroup->checkedId();
    record->m_strRemark = c.m_pRemarkEdit->text();

    if (boost::shared_ptr<CFormulaCatalogDetail> entry = CFormulaOperateManager::instance()->getCatalog(name)) {
        record->m_nModelType = entry->modelType();
        record->m_nScriptType = entry->getScriptType();
    }

    // The editor the view shows writes the set: a grid editor for the scripted
    // grid strategies, the formula widget for everything else.
    if (CGridParamEditorBase* grid = c.gridEditor(CStrategyViews::find(c.m_nStrategyKind, name).editor))
        grid->getParam(record->m_pParams);
    else
        c.m_pFormulaParamWidget->getFormulaDetail(record->m_pParams);
    return eRecordBuilt;
}

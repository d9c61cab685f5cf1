// SPDX-License-Identifier: MIT
#include "strategysetting/CStrategyDialogForm.h"

#include "gridparam/CGridParamEditorBase.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CRadioButtonGroup.h"
#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"
#include "hostapi/records/CFormulaCatalogDetail.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/support/KitUtils.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "strategysetting/CStrategySettingControls.h"
#include "strategysetting/SettingFieldValues.h"

#include <QTimeEdit>

using namespace settingfield;

namespace {

// Trade mode "两融买卖": margin trading, with its security pool type.
const int kMarginTradeMode = 1;

boost::shared_ptr<CFromulaExpandData> paramsOf(const CStrategyFormValues& values)
{
    return values.m_params ? boost::shared_ptr<CFromulaExpandData>(new CFromulaExpandData(*values.m_params))
                           : boost::shared_ptr<CFromulaExpandData>();
}

} // namespace

int CStrategyDialogForm::listedStrategy(const CStrategyTradeControls& c, const CStrategyFormValues& values, int& kind)
{
    kind = eKindNone;
    for (int i = 0; i < c.m_pStrategyCombo->count(); ++i) {
        const int itemKind = c.m_pStrategyCombo->itemData(i).toInt();
        const bool frameworkEntry = itemKind == eKindFramework || itemKind == eKindLockedFramework;
        if (c.m_pStrategyCombo->itemText(i) == values.m_strStrategy && frameworkEntry == values.isFramework()) {
            kind = itemKind;
            return i;
        }
    }
    return -1;
}

CStrategyDialogForm::CStrategyDialogForm(CStrategySettingControls& controls)
    : m_controls(controls)
{
}

boost::shared_ptr<TradeInterfaceData> CStrategyDialogForm::revolveRecord(const CStrategyFormValues& values)
{
    boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData);
    record->m_strAccountDisplayId = qsToS(values.m_strAccount);
    record->m_strAccountKey = qsToS(values.m_strAccountKey);
    record->m_strUuid = values.m_carried.m_strUuid;
    for (const CFrameWorkInstrumentWhiteList& stock : values.m_vecStocks)
        record->m_vecStocks.push_back(boost::shared_ptr<CFrameWorkInstrumentWhiteList>(new CFrameWorkInstrumentWhiteList(stock)));
    for (const CFrameWorkInstrumentWhiteList& listed : values.m_vecWhiteList)
        record->m_vecWhiteList.push_back(
            boost::shared_ptr<CFrameWorkInstrumentWhiteList>(new CFrameWorkInstrumentWhiteList(listed)));
    record->m_bUseWhiteList = values.m_bUseWhiteList;
    record->m_bRevolveOption = values.m_bRevolveOption;
    return record;
}

void CStrategyDialogForm::readRevolveLists(const CStrategyTradeControls& controls, CStrategyFormValues& values)
{
    // The editor writes over what the lists were; a white list it has none
    // of for the account stays as it was.
    const boost::shared_ptr<TradeInterfaceData> lists = revolveRecord(values);
    controls.m_pRevolveWidget->getParam(lists);
    values.m_carried.m_strUuid = lists->m_strUuid;
    values.m_vecStocks.clear();
    for (const auto& stock : lists->m_vecStocks) {
        if (stock)
            values.m_vecStocks.push_back(*stock);
    }
    values.m_vecWhiteList.clear();
    for (const auto& listed : lists->m_vecWhiteList) {
        if (listed)
            values.m_vecWhiteList.push_back(*listed);
    }
    values.m_bUseWhiteList = lists->m_bUseWhiteList;
    values.m_bRevolveOption = lists->m_bRevolveOption;
}

void CStrategyDialogForm::readSharedRows(const CStrategyTradeControls& c, CStrategyFormValues& values)
{
    values.m_strStrategy = c.m_pStrategyCombo->currentText();
    values.m_nStrategyKind = c.m_nStrategyKind;
    values.m_strAccount = c.m_pAccountCombo->currentText();
    values.m_strAccountKey = c.m_pAccountCombo->currentData().toString();
    values.m_strMainCode = c.m_pCodeWidget->getStockCode();
    values.m_nPeriod = c.m_pPeriodCombo->currentData().toLongLong();
    values.m_carried = c.m_carried;
}

void CStrategyDialogForm::readFrameworkRows(const CStrategyTradeControls& c, CStrategyFormValues& values)
{
    values.m_bAutoRun = c.m_pAutoRunCheck->isChecked();
    values.m_bStopOnDaySwitch = c.m_pStopOnSwitchCheck->isChecked();
    values.m_bLossStop = c.m_pLossCheck->isChecked();
    values.m_dLossLimit = c.m_pLossLimitEdit->toInt();
    values.m_bAutoBalance = c.m_pBalanceCheck->isChecked();
    values.m_nBalanceTime = timeValue(c.m_pBalanceTimeEdit->time());
    readRevolveLists(c, values);
}

void CStrategyDialogForm::readParams(const CStrategyTradeControls& c, EStrategyViewSet views,
                                     CStrategyFormValues& values)
{
    // The editor the view shows writes the set: a grid editor for the scripted
    // grid strategies of the form's views, the formula widget for everything else.
    const QString& name = values.m_strStrategy;
    boost::shared_ptr<CFromulaExpandData> set(new CFromulaExpandData(name));
    set->m_strAccount = values.m_strAccount;
    if (CGridParamEditorBase* grid = c.gridEditor(CStrategyViews::find(values.m_nStrategyKind, name, views).editor))
        grid->getParam(set);
    else
        c.m_pFormulaParamWidget->getFormulaDetail(set);
    values.m_params = *set;
}

void CStrategyDialogForm::setSettings(const CStrategyFormValues& values)
{
    if (values.isFramework())
        setFrameworkSettings(values);
    else
        setStrategySettings(values);
}

int CStrategyDialogForm::beginSettings(CStrategyTradeControls& c, const CStrategyFormValues& values)
{
    c.m_carried = values.m_carried;
    c.m_pCodeWidget->setStockCode(values.m_strMainCode);
    int kind = eKindNone;
    const int strategyIndex = listedStrategy(c, values, kind);
    c.m_nStrategyKind = kind;
    return strategyIndex;
}

void CStrategyDialogForm::showLossRows(CStrategyTradeControls& c, const CStrategyFormValues& values)
{
    c.m_pLossCheck->setChecked(values.m_bLossStop);
    c.setLossDetailsVisible(values.m_bLossStop);
    c.m_pLossLimitEdit->setInt(clampToEdit(values.m_dLossLimit));
}

void CStrategyDialogForm::finishFrameworkSettings(CStrategyTradeControls& c, const CStrategyFormValues& values,
                                                  const boost::shared_ptr<TradeInterfaceData>& lists,
                                                  int accountIndex, int strategyIndex)
{
    c.m_pBalanceCheck->setChecked(values.m_bAutoBalance);
    c.setBalanceDetailsVisible(values.m_bAutoBalance);
    c.m_pBalanceTimeEdit->setTime(balanceTime(values.m_nBalanceTime));
    if (accountIndex >= 0)
        c.m_pAccountCombo->setCurrentIndex(accountIndex);

    if (strategyIndex >= 0)
        c.m_pStrategyCombo->setCurrentIndex(strategyIndex);
    // The strategy change may have asked for the account's positions; the
    // record's list is shown again over them.
    c.m_pRevolveWidget->setParam(lists);
}

void CStrategyDialogForm::takeStrategyName(int strategyIndex, const CStrategyFormValues& values)
{
    // A strategy the list lost is named when a record is written.
    m_controls.m_strUnlistedStrategy = strategyIndex >= 0 ? QString() : values.m_strStrategy;
    if (strategyIndex >= 0)
        m_controls.m_strCurrentStrategy = values.m_strStrategy;
}

void CStrategyDialogForm::setStrategySettings(const CStrategyFormValues& values)
{
    CStrategySettingControls& c = m_controls;
    const int strategyIndex = beginSettings(c, values);
    takeStrategyName(strategyIndex, values);

    c.m_pStrategyAutoRunCheck->setChecked(values.m_bAutoRun);
    c.m_pStrategyBalanceCheck->setChecked(values.m_bAutoBalance);
    c.setStrategyBalanceDetailsVisible(values.m_bAutoBalance);
    // A delay of one second or less is the host's "not set".
    c.m_pLoginDelayEdit->setInt(values.m_nLoginDelay <= 1 ? 10 : values.m_nLoginDelay);
    c.m_pCancelOnStopCheck->setChecked(values.m_bCancelOnStop);
    c.m_pStrategyBalanceTimeEdit->setTime(balanceTime(values.m_nBalanceTime));

    selectData(c.m_pAccountTypeCombo, values.m_nAccountType);
    const int accountIndex = c.m_pAccountCombo->findText(values.m_strAccount, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (accountIndex >= 0)
        c.m_pAccountCombo->setCurrentIndex(accountIndex);

    if (strategyIndex >= 0)
        c.m_pStrategyCombo->setCurrentIndex(strategyIndex);

    selectData(c.m_pPeriodCombo, values.m_nPeriod);
    selectData(c.m_pTradeModeCombo, values.m_nTradeMode);
    selectData(c.m_pFutureDirectionCombo, values.m_nFutureDirection);
    c.m_pPoolTypeRow->setVisible(values.m_nTradeMode == kMarginTradeMode);
    c.m_pPoolTypeGroup->setChecked(values.m_nSecurityPoolType);

    showParams(c, values);

    c.m_pRemarkEdit->setText(values.m_strRemark);
}

void CStrategyDialogForm::setFrameworkSettings(const CStrategyFormValues& values)
{
    CStrategySettingControls& c = m_controls;
    const boost::shared_ptr<TradeInterfaceData> lists = revolveRecord(values);
    c.m_strAccountKey = values.m_strAccountKey;
    // The framework's entry; made current last, when the controls it shows are filled.
    const int strategyIndex = beginSettings(c, values);
    takeStrategyName(strategyIndex, values);

    // The account type lists its accounts; the account is chosen further down.
    selectData(c.m_pAccountTypeCombo, values.m_nAccountType);
    const int accountIndex = c.m_pAccountCombo->findText(values.m_strAccount, Qt::MatchExactly | Qt::MatchCaseSensitive);
    selectData(c.m_pPeriodCombo, values.m_nPeriod);

    c.m_pAutoRunCheck->setChecked(values.m_bAutoRun);
    c.m_pStopOnSwitchCheck->setChecked(values.m_bStopOnDaySwitch);
    c.m_pForbidWhiteListCheck->setChecked(values.m_bForbidWhiteList);
    c.m_pRevolveWidget->setTableControlEnable(!values.m_bForbidWhiteList);
    c.m_pRevolveWidget->setParam(lists);

    showLossRows(c, values);
    c.m_pBalanceOnLossCheck->setChecked(values.m_bBalanceOnLossStop);
    c.m_pNetBuyCheck->setChecked(values.m_nNetBuyLimit != -1);
    c.m_pNetSellCheck->setChecked(values.m_nNetSellLimit != -1);
    c.m_pNetBuyEdit->setInt(values.m_nNetBuyLimit != -1 ? clampToEdit(values.m_nNetBuyLimit) : 0);
    c.m_pNetSellEdit->setInt(values.m_nNetSellLimit != -1 ? clampToEdit(values.m_nNetSellLimit) : 0);

    finishFrameworkSettings(c, values, lists, accountIndex, strategyIndex);

    // An account the dialog does not list leaves it on "请选择账号".
    if (accountIndex < 0) {
        c.m_pAccountCombo->setCurrentIndex(0);
        const QVariant key = c.m_pAccountCombo->itemData(0);
        if (key.isValid())
            c.m_pRevolveWidget->setAccount(qsToS(key.toString()));
    }
    const int creditIndex = creditTradeTypeIndex(values.m_nCreditTradeType);
    if (creditIndex >= 0)
        c.m_pCreditTradeTypeCombo->setCurrentIndex(creditIndex);
}

void CStrategyDialogForm::setNewTrade(const CStrategyFormValues& defaults)
{
    CStrategySettingControls& c = m_controls;
    c.m_strUnlistedStrategy.clear();
    // The dialog's own switches and limits. Check boxes and edits report
    // only what the trader does, so clearing them first changes no event.
    c.m_pBalanceOnLossCheck->setChecked(defaults.m_bBalanceOnLossStop);
    c.m_pNetBuyCheck->setChecked(defaults.m_nNetBuyLimit != -1);
    c.m_pNetSellCheck->setChecked(defaults.m_nNetSellLimit != -1);
    c.m_pNetBuyEdit->setInt(defaults.m_nNetBuyLimit != -1 ? clampToEdit(defaults.m_nNetBuyLimit) : 0);
    c.m_pNetSellEdit->setInt(defaults.m_nNetSellLimit != -1 ? clampToEdit(defaults.m_nNetSellLimit) : 0);

    setSharedNewTrade(c, defaults);

    c.m_pStrategyCombo->setCurrentIndex(0);
    c.m_nStrategyKind = c.m_pStrategyCombo->count() > 0 ? c.m_pStrategyCombo->itemData(0).toInt() : eKindNone;
    // The entry may have been the current one already, without a change event.
    if (c.m_pStrategyCombo->count() > 0 && c.m_nStrategyKind == eKindFramework)
        c.takeFirstAutoBalance(c.m_pStrategyCombo->itemText(0));

    c.m_pAccountCombo->setCurrentIndex(0);
    c.m_pTradeModeCombo->setCurrentIndex(0);
    c.m_pFutureDirectionCombo->setCurrentIndex(0);
}

void CStrategyDialogForm::setSharedNewTrade(CStrategyTradeControls& c, const CStrategyFormValues& defaults)
{
    c.m_carried = defaults.m_carried;

    c.m_pCodeWidget->setStockCode(defaults.m_strMainCode);
    c.m_pPeriodCombo->setCurrentIndex(0);

    c.m_pAutoRunCheck->setChecked(defaults.m_bAutoRun);
    c.m_pStopOnSwitchCheck->setChecked(defaults.m_bStopOnDaySwitch);
    c.m_pRevolveWidget->setParam(boost::shared_ptr<TradeInterfaceData>());

    c.m_pLossCheck->setChecked(defaults.m_bLossStop);
    c.m_pLossLimitEdit->setInt(clampToEdit(defaults.m_dLossLimit));
    c.m_pBalanceCheck->setChecked(defaults.m_bAutoBalance);
    c.m_pBalanceTimeEdit->setTime(balanceTime(defaults.m_nBalanceTime));
    // The switches were set silently; what they govern follows them.
    c.setLossDetailsVisible(defaults.m_bLossStop);
    c.setBalanceDetailsVisible(defaults.m_bAutoBalance);
}

void CStrategyDialogForm::showParams(CStrategyTradeControls& c, const CStrategyFormValues& values)
{
    // The parameter set goes to the editor of the record's strategy.
    const QString& name = values.m_strStrategy;
    const CStrategyView& view = CStrategyViews::forStrategyName(name, c.views());
    if (CGridParamEditorBase* grid = c.gridEditor(view.editor)) {
        if (view.adjustsFormulaType)
            grid->adjustFormulaType(name);
        grid->setPriceType(values.m_strMainCode);
        grid->setParam(paramsOf(values));
    } else {
        c.m_pFormulaParamWidget->setFormulaDetail(paramsOf(values));
    }
}

CStrategyFormValues CStrategyDialogForm::settingsFromUi(const CStrategyFormValues& base) const
{
    const CStrategySettingControls& c = m_controls;
    CStrategyFormValues values = base;
    values.m_eViews = EStrategyViewSet::SettingDialog;
    readSharedRows(c, values);
    values.m_strUnlistedStrategy = c.m_strUnlistedStrategy;
    values.m_nAccountType = c.m_pAccountTypeCombo->currentData().toInt();

    if (values.isFramework()) {
        readFrameworkRows(c, values);
        values.m_bBalanceOnLossStop = c.m_pLossCheck->isChecked() && c.m_pBalanceOnLossCheck->isChecked();
        values.m_bForbidWhiteList = c.m_pForbidWhiteListCheck->isChecked();
        values.m_nNetBuyLimit = c.m_pNetBuyCheck->isChecked() ? c.m_pNetBuyEdit->toInt() : -1;
        values.m_nNetSellLimit = c.m_pNetSellCheck->isChecked() ? c.m_pNetSellEdit->toInt() : -1;
        values.m_nCreditTradeType = c.m_pCreditTradeTypeCombo->currentData().toInt();
        values.m_bAppendsTaggedEntries = true;
        return values;
    }

    values.m_bAutoRun = c.m_pStrategyAutoRunCheck->isChecked();
    values.m_bAutoBalance = c.m_pStrategyBalanceCheck->isChecked();
    values.m_nTradeMode = c.m_pTradeModeCombo->currentData().toInt();
    values.m_nFutureDirection = c.m_pFutureDirectionCombo->currentData().toInt();
    values.m_nLoginDelay = c.m_pLoginDelayEdit->toInt();
    values.m_bCancelOnStop = c.m_pCancelOnStopCheck->isChecked();
    values.m_nBalanceTime = timeValue(c.m_pStrategyBalanceTimeEdit->time());
    values.m_nSecurityPoolType = c.m_pPoolTypeGroup->checkedId();
    values.m_strRemark = c.m_pRemarkEdit->text();
    if (boost::shared_ptr<CFormulaCatalogDetail> entry =
            CFormulaOperateManager::instance()->getCatalog(values.m_strStrategy)) {
        values.m_nModelType = entry->modelType();
        values.m_nScriptType = entry->getScriptType();
    }
    readParams(c, values.m_eViews, values);
    return values;
}

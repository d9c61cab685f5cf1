// SPDX-License-Identifier: MIT
#include "strategyparam/CStrategyPanelForm.h"

#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "strategysetting/CStrategyDialogForm.h"
#include "strategysetting/CStrategyRecordValues.h"
#include "strategysetting/CStrategyTradeControls.h"
#include "strategysetting/SettingFieldValues.h"

#include <QTimeEdit>

using namespace settingfield;

CStrategyPanelForm::CStrategyPanelForm(CStrategyTradeControls& controls)
    : m_controls(controls)
{
}

void CStrategyPanelForm::setSettings(const CStrategyFormValues& values)
{
    if (values.isFramework())
        setFrameworkSettings(values);
    else
        setStrategySettings(values);
}

void CStrategyPanelForm::setStrategySettings(const CStrategyFormValues& values)
{
    CStrategyTradeControls& c = m_controls;
    const int strategyIndex = CStrategyDialogForm::beginSettings(c, values);
    const int accountIndex = c.m_pAccountCombo->findText(values.m_strAccount, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (accountIndex >= 0)
        c.m_pAccountCombo->setCurrentIndex(accountIndex);
    if (strategyIndex >= 0)
        c.m_pStrategyCombo->setCurrentIndex(strategyIndex);
    selectData(c.m_pPeriodCombo, values.m_nPeriod);

    CStrategyDialogForm::showParams(c, values);
}

void CStrategyPanelForm::setFrameworkSettings(const CStrategyFormValues& values)
{
    CStrategyTradeControls& c = m_controls;
    const boost::shared_ptr<TradeInterfaceData> lists = CStrategyDialogForm::revolveRecord(values);
    // The framework's entry; made current last, when the controls it shows are filled.
    const int strategyIndex = CStrategyDialogForm::beginSettings(c, values);
    const int accountIndex = c.m_pAccountCombo->findText(values.m_strAccount, Qt::MatchExactly | Qt::MatchCaseSensitive);
    selectData(c.m_pPeriodCombo, values.m_nPeriod);

    c.m_pAutoRunCheck->setChecked(values.m_bAutoRun);
    c.m_pStopOnSwitchCheck->setChecked(values.m_bStopOnDaySwitch);
    c.m_pRevolveWidget->setParam(lists);

    CStrategyDialogForm::showLossRows(c, values);
    CStrategyDialogForm::finishFrameworkSettings(c, values, lists, accountIndex, strategyIndex);
}

void CStrategyPanelForm::setNewTrade(const CStrategyFormValues& defaults,
                                     const std::function<void(bool reported)>& firstStrategyChosen)
{
    CStrategyTradeControls& c = m_controls;
    CStrategyDialogForm::setSharedNewTrade(c, defaults);

    const bool reported = c.m_pStrategyCombo->currentIndex() != 0;
    c.m_pStrategyCombo->setCurrentIndex(0);
    c.m_nStrategyKind = c.m_pStrategyCombo->count() > 0 ? c.m_pStrategyCombo->itemData(0).toInt() : eKindNone;
    if (c.m_pStrategyCombo->count() > 0 && firstStrategyChosen)
        firstStrategyChosen(reported);

    c.m_pAccountCombo->setCurrentIndex(0);
}

CStrategyFormValues CStrategyPanelForm::settingsFromUi(const CStrategyFormValues& base) const
{
    const CStrategyTradeControls& c = m_controls;
    CStrategyFormValues values = base;
    values.m_eViews = EStrategyViewSet::ParamPanel;
    values.m_strStrategy = c.m_pStrategyCombo->currentText();
    values.m_nStrategyKind = c.m_nStrategyKind;
    values.m_strUnlistedStrategy.clear();
    values.m_strAccount = c.m_pAccountCombo->currentText();
    values.m_strAccountKey = c.m_pAccountCombo->currentData().toString();
    values.m_strMainCode = c.m_pCodeWidget->getStockCode();
    values.m_nPeriod = c.m_pPeriodCombo->currentData().toLongLong();
    values.m_carried = c.m_carried;
    values.m_bAppendsTaggedEntries = false;

    if (!values.isFramework()) {
        CStrategyDialogForm::readParams(c, values.m_eViews, values);
        return values;
    }
    values.m_bAutoRun = c.m_pAutoRunCheck->isChecked();
    values.m_bStopOnDaySwitch = c.m_pStopOnSwitchCheck->isChecked();
    values.m_bLossStop = c.m_pLossCheck->isChecked();
    values.m_dLossLimit = c.m_pLossLimitEdit->toInt();
    values.m_bAutoBalance = c.m_pBalanceCheck->isChecked();
    values.m_nBalanceTime = timeValue(c.m_pBalanceTimeEdit->time());
    CStrategyDialogForm::readRevolveLists(c, values);
    // The UUID is not the panel's to write: the save gives the stored
    // entry's or a fresh one.
    values.m_carried.m_strUuid = base.m_carried.m_strUuid;
    // The panel has no net-limit rows; a trade the dialog stored keeps the
    // limits it has, and the entries that follow them are brought up to date
    // with the list, as the dialog writes them.
    values.m_bAppendsTaggedEntries = CStrategyRecordValues::carriesTaggedEntries(base);
    return values;
}

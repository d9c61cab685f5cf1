// SPDX-License-Identifier: MIT
#include "strategyparam/CStrategyPanelForm.h"

#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "strategysetting/CStrategyDialogForm.h"
#include "strategysetting/CStrategyRecordValues.h"
#include "strategysetting/CStrategyTradeControls.h"
#include "strategysetting/SettingFieldValues.h"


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
    CStrategyDialogForm::readSharedRows(c, values);
    values.m_strUnlistedStrategy.clear();
    values.m_bAppendsTaggedEntries = false;

    if (!values.isFramework()) {
        CStrategyDialogForm::readParams(c, values.m_eViews, values);
        return values;
    }
    CStrategyDialogForm::readFrameworkRows(c, values);
    // The UUID is not the panel's to write: the save gives the stored
    // entry's or a fresh one.
    values.m_carried.m_strUuid = base.m_carried.m_strUuid;
    // The panel has no net-limit rows; a trade the dialog stored keeps the
    // limits it has, and the entries that follow them are brought up to date
    // with the list, as the dialog writes them.
    values.m_bAppendsTaggedEntries = CStrategyRecordValues::carriesTaggedEntries(base);
    return values;
}

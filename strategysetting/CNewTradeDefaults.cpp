#include "strategysetting/CNewTradeDefaults.h"

#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "strategysetting/CStrategySettingControls.h"

#include <QTime>
#include <QTimeEdit>

void CNewTradeDefaults::apply(CStrategyTradeControls& c, const std::function<void(bool reported)>& firstStrategyChosen)
{
    CStrategySettingControls* const dialog = c.dialogControls();
    if (dialog) {
        dialog->m_strUnlistedStrategy.clear();
        // The dialog's own switches and limits. Check boxes and edits report
        // only what the trader does, so clearing them first changes no event.
        dialog->m_pBalanceOnLossCheck->setChecked(false);
        dialog->m_pNetBuyCheck->setChecked(false);
        dialog->m_pNetSellCheck->setChecked(false);
        dialog->m_pNetBuyEdit->setInt(0);
        dialog->m_pNetSellEdit->setInt(0);
    }

    c.m_carried = CCarriedFields();

    c.m_pCodeWidget->setStockCode("SH000300");
    c.m_pPeriodCombo->setCurrentIndex(0);

    c.m_pAutoRunCheck->setChecked(false);
    c.m_pStopOnSwitchCheck->setChecked(false);
    c.m_pRevolveWidget->setParam(boost::shared_ptr<TradeInterfaceData>());

    c.m_pLossCheck->setChecked(false);
    c.m_pLossLimitEdit->setInt(0);
    c.m_pBalanceCheck->setChecked(false);
    c.m_pBalanceTimeEdit->setTime(QTime(14, 45));
    // The switches were cleared silently; what they govern goes with them.
    c.setLossDetailsVisible(false);
    c.setBalanceDetailsVisible(false);

    const bool reported = c.m_pStrategyCombo->currentIndex() != 0;
    c.m_pStrategyCombo->setCurrentIndex(0);
    c.m_nStrategyKind = c.m_pStrategyCombo->count() > 0 ? c.m_pStrategyCombo->itemData(0).toInt() : eKindNone;
    if (c.m_pStrategyCombo->count() > 0) {
        // The entry may have been the current one already, without a change event.
        if (dialog && c.m_nStrategyKind == eKindFramework)
            c.takeFirstAutoBalance(c.m_pStrategyCombo->itemText(0));
        if (firstStrategyChosen)
            firstStrategyChosen(reported);
    }

    c.m_pAccountCombo->setCurrentIndex(0);

    if (dialog) {
        dialog->m_pTradeModeCombo->setCurrentIndex(0);
        dialog->m_pFutureDirectionCombo->setCurrentIndex(0);
    }
}

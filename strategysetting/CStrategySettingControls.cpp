// SPDX-License-Identifier: MIT
#include "strategysetting/CStrategySettingControls.h"

#include "gridparam/CEnhanceGridTradeParamWidget.h"
#include "gridparam/CFutureGridTradeParamWidget.h"
#include "gridparam/CGridTradeParamWidget.h"
#include "gridparam/CRatioGridTradeParamWidget.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/controls/CSmallNoNormalButton.h"
#include "strategysetting/SettingRows.h"

#include <QTimeEdit>

using settingrows::setAllVisible;

namespace {

// Trader type of credit accounts in the account-type combo.
const int kCreditAccount = 3;

} // namespace

void CStrategySettingControls::setStrategyBalanceDetailsVisible(bool visible)
{
    m_pStrategyBalanceLabel->setVisible(visible);
    m_pStrategyBalanceTimeEdit->setVisible(visible);
}

std::array<CGridParamEditorBase*, 4> CStrategySettingControls::gridEditors() const
{
    return {m_pGridWidget, m_pRatioGridWidget, m_pEnhanceGridWidget, m_pFutureGridWidget};
}

CGridOrderPreviewDialog::Source CStrategySettingControls::previewSource() const
{
    const QString strategy = m_pStrategyCombo->currentText();
    return {gridEditor(CStrategyViews::find(m_nStrategyKind, strategy).editor), strategy, m_pCodeWidget->getStockCode(),
            m_pAccountCombo->currentData().toString()};
}

void CStrategySettingControls::hideViewRows()
{
    hideSharedViewRows();
    setAllVisible({m_pRatioGridWidget, m_pBalanceOnLossCheck, m_pDelayRow, m_pCancelOnStopRow,
                   m_pStrategyBalanceCheck, m_pPeriodLabel, m_pPeriodCombo, m_pStrategyBalanceTimeEdit,
                   m_pStrategyBalanceLabel, m_pTradeModeLabel, m_pTradeModeCombo, m_pEnhanceGridWidget,
                   m_pHelpButton, m_pOrderPreviewButton, m_pFutureDirectionCombo, m_pFutureGridWidget, m_pPoolTypeRow,
                   m_pCreditTradeTypeLabel, m_pCreditTradeTypeCombo},
                  false);
}

void CStrategySettingControls::showViewRows(const CStrategyView& view)
{
    showSharedViewRows(view);
    const bool credit = m_pAccountTypeCombo->currentData().toInt() == kCreditAccount;
    auto shows = [&view](unsigned row) { return (view.rows & row) != 0; };
    setAllVisible({m_pPeriodLabel, m_pPeriodCombo}, shows(eRowPeriod));
    setAllVisible({m_pCreditTradeTypeLabel, m_pCreditTradeTypeCombo}, shows(eRowCreditTypeOnCredit) && credit);
    m_pDelayRow->setVisible(shows(eRowDelay));
    // There is no else branch: without this bit the three controls stay as hideViewRows() left
    // them. The label and time depend on the check box as well as on the view.
    if (shows(eRowStrategyBalance)) {
        m_pStrategyBalanceCheck->show();
        setStrategyBalanceDetailsVisible(m_pStrategyBalanceCheck->isChecked());
    }
    m_pCancelOnStopRow->setVisible(shows(eRowCancelOnStop));
    m_pHelpButton->setVisible(shows(eRowHelp));
    m_pOrderPreviewButton->setVisible(gridEditor(view.editor) != nullptr);
    // The label can stand without its combo: eRowTradeModeLabel shows it for any account type,
    // while eRowTradeModeOnCredit shows both, and only on a credit account.
    m_pTradeModeLabel->setVisible(shows(eRowTradeModeLabel) || (shows(eRowTradeModeOnCredit) && credit));
    m_pTradeModeCombo->setVisible(shows(eRowTradeModeOnCredit) && credit);
    m_pFutureDirectionCombo->setVisible(shows(eRowDirection));
}

#include "strategysetting/CStrategySettingControls.h"

#include "gridparam/CEnhanceGridTradeParamWidget.h"
#include "gridparam/CFutureGridTradeParamWidget.h"
#include "gridparam/CGridTradeParamWidget.h"
#include "gridparam/CRatioGridTradeParamWidget.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/controls/CSmallNoNormalButton.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/kit/CWidgetList.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "strategysetting/CSpliterLineWidget.h"
#include "strategysetting/SettingRows.h"

#include <QTimeEdit>

using settingrows::setAllVisible;

namespace {

// Trader type of credit accounts in the account-type combo.
const int kCreditAccount = 3;

} // namespace

void CStrategySettingControls::setLossDetailsVisible(bool visible)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_pLossLabel), static_cast<QWidget*>(m_pLossLimitEdit),
                            static_cast<QWidget*>(m_pLossUnitLabel), static_cast<QWidget*>(m_pBalanceOnLossCheck)})
        widget->setVisible(visible);
}

void CStrategySettingControls::setBalanceDetailsVisible(bool visible)
{
    m_pBalanceLabel->setVisible(visible);
    m_pBalanceTimeEdit->setVisible(visible);
}

void CStrategySettingControls::setStrategyBalanceDetailsVisible(bool visible)
{
    m_pStrategyBalanceLabel->setVisible(visible);
    m_pStrategyBalanceTimeEdit->setVisible(visible);
}

void CStrategySettingControls::takeFirstAutoBalance(const QString& framework)
{
    m_pBalanceCheck->setChecked(CTradeFrameworkSource::instance()->isFirstAutoBalance(framework));
    setBalanceDetailsVisible(m_pBalanceCheck->isChecked());
}

QWidget* CStrategySettingControls::editorWidget(EStrategyEditor editor) const
{
    switch (editor) {
    case EStrategyEditor::Formula:
        return m_pFormulaParamWidget;
    case EStrategyEditor::Revolve:
        return m_pRevolveWidget;
    default:
        return gridEditor(editor);
    }
}

CGridParamEditorBase* CStrategySettingControls::gridEditor(EStrategyEditor editor) const
{
    switch (editor) {
    case EStrategyEditor::Grid:
        return m_pGridWidget;
    case EStrategyEditor::RatioGrid:
        return m_pRatioGridWidget;
    case EStrategyEditor::EnhanceGrid:
        return m_pEnhanceGridWidget;
    case EStrategyEditor::FutureGrid:
        return m_pFutureGridWidget;
    default:
        return nullptr;
    }
}

std::array<CGridParamEditorBase*, 4> CStrategySettingControls::gridEditors() const
{
    return {m_pGridWidget, m_pRatioGridWidget, m_pEnhanceGridWidget, m_pFutureGridWidget};
}

ERecordRefusal CStrategySettingControls::checkStrategyAndCode(boost::shared_ptr<CInstrumentDetail>& detail) const
{
    if (m_nStrategyKind == eKindNone)
        return m_strUnlistedStrategy.isEmpty() ? eNoStrategy : eStrategyNotListed;
    detail = CStockManager::instance()->getInstrumentDetail(m_pCodeWidget->getStockCode());
    return detail ? eRecordBuilt : eUnknownCode;
}

void CStrategySettingControls::hideViewRows()
{
    setAllVisible({m_pRunOptionRow, m_pRevolveWidget, m_pFormulaParamWidget, m_pParamButtonRow, m_pRatioGridWidget,
                   m_pGridWidget, m_pBalanceRow, m_pLossRow, m_pBalanceOnLossCheck, m_pDelayRow, m_pCancelOnStopRow,
                   m_pStrategyBalanceCheck, m_pPeriodLabel, m_pPeriodCombo, m_pStrategyBalanceTimeEdit,
                   m_pStrategyBalanceLabel, m_pTradeModeLabel, m_pTradeModeCombo, m_pEnhanceGridWidget,
                   m_pHelpButton, m_pOrderPreviewButton, m_pFutureDirectionCombo, m_pFutureGridWidget, m_pPoolTypeRow,
                   m_pCreditTradeTypeLabel, m_pCreditTradeTypeCombo},
                  false);
}

void CStrategySettingControls::showViewRows(const CStrategyView& view)
{
    const bool credit = m_pAccountTypeCombo->currentData().toInt() == kCreditAccount;
    auto shows = [&view](unsigned row) { return (view.rows & row) != 0; };
    m_pTopLine->show();
    editorWidget(view.editor)->show();
    m_pRunOptionRow->setVisible(shows(eRowRunOptions));
    setAllVisible({m_pPeriodLabel, m_pPeriodCombo}, shows(eRowPeriod));
    setAllVisible({m_pCreditTradeTypeLabel, m_pCreditTradeTypeCombo}, shows(eRowCreditTypeOnCredit) && credit);
    if (shows(eRowFrameworkBalance)) {
        setAllVisible({m_pBalanceRow, m_pBalanceCheck}, true);
        setBalanceDetailsVisible(m_pBalanceCheck->isChecked());
    }
    if (shows(eRowLoss)) {
        m_pLossRow->show();
        setLossDetailsVisible(m_pLossCheck->isChecked());
    }
    m_pDelayRow->setVisible(shows(eRowDelay));
    if (shows(eRowStrategyBalance)) {
        m_pStrategyBalanceCheck->show();
        setStrategyBalanceDetailsVisible(m_pStrategyBalanceCheck->isChecked());
    }
    m_pCancelOnStopRow->setVisible(shows(eRowCancelOnStop));
    m_pHelpButton->setVisible(shows(eRowHelp));
    m_pOrderPreviewButton->setVisible(gridEditor(view.editor) != nullptr);
    m_pTradeModeLabel->setVisible(shows(eRowTradeModeLabel) || (shows(eRowTradeModeOnCredit) && credit));
    m_pTradeModeCombo->setVisible(shows(eRowTradeModeOnCredit) && credit);
    m_pFutureDirectionCombo->setVisible(shows(eRowDirection));
    m_pParamButtonRow->setVisible(shows(eRowParamButtons));
}

#include "strategysetting/CStrategySettingControls.h"

#include "gridparam/CEnhanceGridTradeParamWidget.h"
#include "gridparam/CFutureGridTradeParamWidget.h"
#include "gridparam/CGridTradeParamWidget.h"
#include "gridparam/CRatioGridTradeParamWidget.h"
#include "hostapi/CCheckBox.h"
#include "hostapi/CFormulaParamVisualizeWidget.h"
#include "hostapi/CInstrumentDetail.h"
#include "hostapi/CLineEdit.h"
#include "hostapi/COpSelectCodeWidget.h"
#include "hostapi/CSimpleTextWidget.h"
#include "hostapi/CStockManager.h"
#include "revolve/CRevolveTradeParamWidget.h"

#include <QTimeEdit>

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

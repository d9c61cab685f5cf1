// SPDX-License-Identifier: MIT
#include "strategysetting/CStrategyTradeControls.h"

#include "gridparam/CEnhanceGridTradeParamWidget.h"
#include "gridparam/CFutureGridTradeParamWidget.h"
#include "gridparam/CGridTradeParamWidget.h"
#include "gridparam/CRatioGridTradeParamWidget.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "strategysetting/CSpliterLineWidget.h"
#include "strategysetting/SettingRows.h"

#include <QTimeEdit>

using settingrows::setAllVisible;

void CStrategyTradeControls::setLossDetailsVisible(bool visible)
{
    for (QWidget* widget : {static_cast<QWidget*>(m_pLossLabel), static_cast<QWidget*>(m_pLossLimitEdit),
                            static_cast<QWidget*>(m_pLossUnitLabel), static_cast<QWidget*>(m_pBalanceOnLossCheck)}) {
        // The strategy panel has no loss unit label and no balance-on-loss switch, so those
        // pointers can be null.
        if (widget)
            widget->setVisible(visible);
    }
}

void CStrategyTradeControls::setBalanceDetailsVisible(bool visible)
{
    m_pBalanceLabel->setVisible(visible);
    m_pBalanceTimeEdit->setVisible(visible);
}

void CStrategyTradeControls::takeFirstAutoBalance(const QString& framework)
{
    m_pBalanceCheck->setChecked(CTradeFrameworkSource::instance()->isFirstAutoBalance(framework));
    // Set directly, so the details are right even when the stored setting equals the state the box
    // already had.
    setBalanceDetailsVisible(m_pBalanceCheck->isChecked());
}

void CStrategyTradeControls::hideSharedViewRows()
{
    // The ratio, enhanced and futures grid editors are not in this list; a form that has them must
    // hide them itself.
    setAllVisible({m_pRunOptionRow, m_pRevolveWidget, m_pFormulaParamWidget, m_pParamButtonRow, m_pGridWidget,
                   m_pBalanceRow, m_pLossRow},
                  false);
}

void CStrategyTradeControls::showSharedViewRows(const CStrategyView& view)
{
    auto shows = [&view](unsigned row) { return (view.rows & row) != 0; };
    m_pTopLine->show();
    // A form's views may name only editors it has built, because the lookup gives null for the
    // others.
    editorWidget(view.editor)->show();
    m_pRunOptionRow->setVisible(shows(eRowRunOptions));
    // The balance and loss rows are turned on here but not off, so they rely on having been hidden
    // beforehand.
    if (shows(eRowFrameworkBalance)) {
        setAllVisible({m_pBalanceRow, m_pBalanceCheck}, true);
        setBalanceDetailsVisible(m_pBalanceCheck->isChecked());
    }
    if (shows(eRowLoss)) {
        m_pLossRow->show();
        setLossDetailsVisible(m_pLossCheck->isChecked());
    }
    m_pParamButtonRow->setVisible(shows(eRowParamButtons));
}

QWidget* CStrategyTradeControls::editorWidget(EStrategyEditor editor) const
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

CGridParamEditorBase* CStrategyTradeControls::gridEditor(EStrategyEditor editor) const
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

// SPDX-License-Identifier: MIT
#pragma once

#include "strategysetting/CCarriedFields.h"
#include "strategysetting/CStrategyViews.h"
#include "strategytrade/EGridStrategyMode.h"

#include <QString>

class CCheckBox;
class CComboBox;
class CEnhanceGridTradeParamWidget;
class CFormulaParamVisualizeWidget;
class CFutureGridTradeParamWidget;
class CGridParamEditorBase;
class CGridTradeParamWidget;
class CLineEdit;
class COpSelectCodeWidget;
class CRatioGridTradeParamWidget;
class CRevolveTradeParamWidget;
class CSimpleTextWidget;
class CSmallNormalButton;
class CSpliterLineWidget;
class CWidgetList;
class QTimeEdit;
class QWidget;

// The controls and the state that both strategy forms have, the strategy
// setting dialog and the embeddable strategy panel: strategy, account, main
// code and period, the framework's run switches, loss stop and auto-balance,
// the parameter editors between two separators, and the carried fields, kind,
// mode and home-page flag. Each form moves a trade's values to and from
// these (CStrategyDialogForm, CStrategyPanelForm); the view switching works
// on them for either form; the dialog's own rows are in
// CStrategySettingControls, which derives from this. Each form builds its
// controls; Qt's parent chain owns them. A control that a form does not have
// stays null: the strategy panel has no ratio, enhanced or futures grid
// editor, no loss unit, no balance-on-loss switch, and no "确定" when its
// buttons are hidden.
struct CStrategyTradeControls {
    // The strategy panel's controls, shown with the panel's table of views.
    CStrategyTradeControls() = default;
    CStrategyTradeControls(const CStrategyTradeControls&) = delete;
    CStrategyTradeControls& operator=(const CStrategyTradeControls&) = delete;

    // The table of views the form shows its strategies with.
    EStrategyViewSet views() const { return m_eViews; }

    // What the loss-stop and auto-balance switches govern, shown exactly
    // while the switch is on.
    void setLossDetailsVisible(bool visible);
    void setBalanceDetailsVisible(bool visible);
    // A new framework trade starts with the store's auto-balance setting of
    // the framework chosen.
    void takeFirstAutoBalance(const QString& framework);

    // View switching over the rows both forms have: they are hidden, then a
    // view shows its editor, the top separator and its rows (details follow
    // their switches).
    void hideSharedViewRows();
    void showSharedViewRows(const CStrategyView& view);

    // The widget of an editor, and the grid editor behind it (null for the
    // formula widget, the revolve editor and an editor the form lacks).
    QWidget* editorWidget(EStrategyEditor editor) const;
    CGridParamEditorBase* gridEditor(EStrategyEditor editor) const;

    CWidgetList* m_pMainList = nullptr;
    COpSelectCodeWidget* m_pCodeWidget = nullptr;
    CComboBox* m_pStrategyCombo = nullptr;
    CComboBox* m_pAccountCombo = nullptr;
    CComboBox* m_pPeriodCombo = nullptr;
    CWidgetList* m_pRunOptionRow = nullptr;
    CCheckBox* m_pAutoRunCheck = nullptr;
    CCheckBox* m_pStopOnSwitchCheck = nullptr;
    CSpliterLineWidget* m_pTopLine = nullptr;
    CFormulaParamVisualizeWidget* m_pFormulaParamWidget = nullptr;
    CRevolveTradeParamWidget* m_pRevolveWidget = nullptr;
    CGridTradeParamWidget* m_pGridWidget = nullptr;
    CRatioGridTradeParamWidget* m_pRatioGridWidget = nullptr;
    CEnhanceGridTradeParamWidget* m_pEnhanceGridWidget = nullptr;
    CFutureGridTradeParamWidget* m_pFutureGridWidget = nullptr;
    CSpliterLineWidget* m_pBottomLine = nullptr;
    CWidgetList* m_pBalanceRow = nullptr;
    CCheckBox* m_pBalanceCheck = nullptr;
    CSimpleTextWidget* m_pBalanceLabel = nullptr;
    QTimeEdit* m_pBalanceTimeEdit = nullptr;
    CWidgetList* m_pLossRow = nullptr;
    CCheckBox* m_pLossCheck = nullptr;
    CSimpleTextWidget* m_pLossLabel = nullptr;
    CLineEdit* m_pLossLimitEdit = nullptr;
    CSimpleTextWidget* m_pLossUnitLabel = nullptr;
    CCheckBox* m_pBalanceOnLossCheck = nullptr;
    CSmallNormalButton* m_pOkButton = nullptr;
    CWidgetList* m_pParamButtonRow = nullptr;
    // The record id and the fields shown nowhere, handed back unchanged.
    CCarriedFields m_carried;
    int m_nStrategyKind = eKindNone;
    EGridStrategyMode m_eMode = eGridStrategyModeNew;
    bool m_bHomePage = true;

protected:
    // For CStrategySettingControls, whose views are the dialog's.
    explicit CStrategyTradeControls(EStrategyViewSet views)
        : m_eViews(views)
    {
    }

private:
    const EStrategyViewSet m_eViews = EStrategyViewSet::ParamPanel;
};

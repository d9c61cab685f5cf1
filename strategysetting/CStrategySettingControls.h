#pragma once

#include "strategysetting/CCarriedFields.h"
#include "strategysetting/CStrategyViews.h"
#include "strategysetting/ERecordRefusal.h"
#include "strategytrade/EGridStrategyMode.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <array>

class CCheckBox;
class CComboBox;
class CEnhanceGridTradeParamWidget;
class CFormulaParamVisualizeWidget;
class CFutureGridTradeParamWidget;
class CGridParamEditorBase;
class CGridTradeParamWidget;
class CInstrumentDetail;
class CLineEdit;
class COpSelectCodeWidget;
class CRadioButtonGroup;
class CRatioGridTradeParamWidget;
class CRevolveTradeParamWidget;
class CSimpleTextWidget;
class CSmallNoNormalButton;
class CSmallNormalButton;
class CSpliterLineWidget;
class CWidgetList;
class QTimeEdit;
class QWidget;

// The controls and the state of the strategy setting dialog, in one place so
// that the dialog (layout, events) and its collaborators (view switching,
// modes, record mappers, the "确定" flow) work on the same members. The dialog
// builds every control; Qt's parent chain owns them.
struct CStrategySettingControls {
    // What the loss-stop, framework-balance and strategy-balance switches
    // govern, shown exactly while the switch is on.
    void setLossDetailsVisible(bool visible);
    void setBalanceDetailsVisible(bool visible);
    void setStrategyBalanceDetailsVisible(bool visible);
    // A new framework trade starts with the store's auto-balance setting of
    // the framework chosen.
    void takeFirstAutoBalance(const QString& framework);

    // View switching: every row and editor the views show is hidden, then a
    // view shows its editor and rows (details follow their switches).
    void hideViewRows();
    void showViewRows(const CStrategyView& view);

    // The widget of an editor, and the grid editor behind it (null for the
    // formula widget and the revolve editor).
    QWidget* editorWidget(EStrategyEditor editor) const;
    CGridParamEditorBase* gridEditor(EStrategyEditor editor) const;
    // The four grid editors, in the order the code notice reaches them.
    std::array<CGridParamEditorBase*, 4> gridEditors() const;

    // The checks every record starts with: a strategy is chosen from the list
    // and the host knows the main code (its detail is returned).
    ERecordRefusal checkStrategyAndCode(boost::shared_ptr<CInstrumentDetail>& detail) const;

    CWidgetList* m_pMainList = nullptr;
    COpSelectCodeWidget* m_pCodeWidget = nullptr;
    CComboBox* m_pStrategyCombo = nullptr;
    CComboBox* m_pAccountCombo = nullptr;
    CComboBox* m_pAccountTypeCombo = nullptr;
    CLineEdit* m_pRemarkEdit = nullptr;
    CWidgetList* m_pRemarkRow = nullptr;
    CComboBox* m_pCreditTradeTypeCombo = nullptr;
    CSimpleTextWidget* m_pCreditTradeTypeLabel = nullptr;
    CSimpleTextWidget* m_pPeriodLabel = nullptr;
    CComboBox* m_pPeriodCombo = nullptr;
    CWidgetList* m_pRunOptionRow = nullptr;
    CWidgetList* m_pNetLimitRow = nullptr;
    CCheckBox* m_pAutoRunCheck = nullptr;
    CCheckBox* m_pStopOnSwitchCheck = nullptr;
    CCheckBox* m_pNetBuyCheck = nullptr;
    CCheckBox* m_pNetSellCheck = nullptr;
    CCheckBox* m_pForbidWhiteListCheck = nullptr;
    CCheckBox* m_pStrategyAutoRunCheck = nullptr;
    CCheckBox* m_pCancelOnStopCheck = nullptr;
    CWidgetList* m_pCancelOnStopRow = nullptr;
    CLineEdit* m_pNetBuyEdit = nullptr;
    CLineEdit* m_pLoginDelayEdit = nullptr;
    CWidgetList* m_pDelayRow = nullptr;
    CLineEdit* m_pNetSellEdit = nullptr;
    CSpliterLineWidget* m_pTopLine = nullptr;
    CWidgetList* m_pEditorList = nullptr;
    CFormulaParamVisualizeWidget* m_pFormulaParamWidget = nullptr;
    CRevolveTradeParamWidget* m_pRevolveWidget = nullptr;
    CGridTradeParamWidget* m_pGridWidget = nullptr;
    CSpliterLineWidget* m_pBottomLine = nullptr;
    CRatioGridTradeParamWidget* m_pRatioGridWidget = nullptr;
    CEnhanceGridTradeParamWidget* m_pEnhanceGridWidget = nullptr;
    CFutureGridTradeParamWidget* m_pFutureGridWidget = nullptr;
    CWidgetList* m_pBalanceRow = nullptr;
    CCheckBox* m_pBalanceCheck = nullptr;
    CSimpleTextWidget* m_pBalanceLabel = nullptr;
    QTimeEdit* m_pBalanceTimeEdit = nullptr;
    CWidgetList* m_pLossRow = nullptr;
    CCheckBox* m_pLossCheck = nullptr;
    CCheckBox* m_pBalanceOnLossCheck = nullptr;
    CSimpleTextWidget* m_pLossLabel = nullptr;
    CLineEdit* m_pLossLimitEdit = nullptr;
    CSmallNormalButton* m_pOkButton = nullptr;
    CWidgetList* m_pParamButtonRow = nullptr;
    CSimpleTextWidget* m_pHintLabel = nullptr;
    CCheckBox* m_pStrategyBalanceCheck = nullptr;
    QTimeEdit* m_pStrategyBalanceTimeEdit = nullptr;
    CSimpleTextWidget* m_pStrategyBalanceLabel = nullptr;
    // The record id and the fields shown nowhere, handed back unchanged.
    CCarriedFields m_carried;
    int m_nStrategyKind = eKindNone;
    EGridStrategyMode m_eMode = eGridStrategyModeNew;
    bool m_bHomePage = true;
    QString m_strAccountKey;
    bool m_bRefreshingStrategies = false;
    QString m_strCurrentStrategy;
    CSimpleTextWidget* m_pTradeModeLabel = nullptr;
    CComboBox* m_pTradeModeCombo = nullptr;
    CSmallNoNormalButton* m_pHelpButton = nullptr;
    // "预览委托" beside "使用说明", shown in every grid view.
    CSmallNoNormalButton* m_pOrderPreviewButton = nullptr;
    CComboBox* m_pFutureDirectionCombo = nullptr;
    CSimpleTextWidget* m_pLossUnitLabel = nullptr;
    CWidgetList* m_pPoolTypeRow = nullptr;
    CRadioButtonGroup* m_pPoolTypeGroup = nullptr;
    // The bottom bar and its column; the low formula view lowers both.
    CWidgetList* m_pBottomBar = nullptr;
    CWidgetList* m_pBottomColumn = nullptr;
    // The strategy name of the last record given to setParam when the list
    // does not hold it; empty otherwise.
    QString m_strUnlistedStrategy;

};

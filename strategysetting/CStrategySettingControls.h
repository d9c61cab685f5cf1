// SPDX-License-Identifier: MIT
#pragma once

#include "gridparam/CGridOrderPreviewDialog.h"
#include "strategysetting/CStrategyFormValues.h"
#include "strategysetting/CStrategyTradeControls.h"

#include <QString>

#include <array>

class CCheckBox;
class CComboBox;
class CGridParamEditorBase;
class CLineEdit;
class CRadioButtonGroup;
class CSimpleTextWidget;
class CSmallNoNormalButton;
class CWidgetList;
class QTimeEdit;

// The controls and the state of the strategy setting dialog, in one place so
// that the dialog (layout, events) and its collaborators (view switching,
// modes, the dialog's form, the "确定" flow) work on the same members: the ones
// the strategy panel has too (CStrategyTradeControls) and the dialog's own
// rows (account type, remark, credit trade type, pool type, net limits, the
// strategy record's switches, help, hint). The dialog builds every control;
// Qt's parent chain owns them.
struct CStrategySettingControls : CStrategyTradeControls {
    CStrategySettingControls()
        : CStrategyTradeControls(EStrategyViewSet::SettingDialog)
    {
    }

    void setStrategyBalanceDetailsVisible(bool visible);

    // View switching: every row and editor the views show is hidden, then a
    // view shows its editor and rows (details follow their switches).
    void hideViewRows();
    void showViewRows(const CStrategyView& view);

    // The four grid editors, in the order the code notice reaches them.
    std::array<CGridParamEditorBase*, 4> gridEditors() const;

    // What the order preview and the check at "确定" are about: the grid
    // editor shown (null for the other editors), the strategy, the main code
    // and the account chosen.
    CGridOrderPreviewDialog::Source previewSource() const;

    CComboBox* m_pAccountTypeCombo = nullptr;
    CLineEdit* m_pRemarkEdit = nullptr;
    CWidgetList* m_pRemarkRow = nullptr;
    CComboBox* m_pCreditTradeTypeCombo = nullptr;
    CSimpleTextWidget* m_pCreditTradeTypeLabel = nullptr;
    CSimpleTextWidget* m_pPeriodLabel = nullptr;
    CWidgetList* m_pNetLimitRow = nullptr;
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
    CWidgetList* m_pEditorList = nullptr;
    CSimpleTextWidget* m_pHintLabel = nullptr;
    CCheckBox* m_pStrategyBalanceCheck = nullptr;
    QTimeEdit* m_pStrategyBalanceTimeEdit = nullptr;
    CSimpleTextWidget* m_pStrategyBalanceLabel = nullptr;
    QString m_strAccountKey;
    bool m_bRefreshingStrategies = false;
    QString m_strCurrentStrategy;
    CSimpleTextWidget* m_pTradeModeLabel = nullptr;
    CComboBox* m_pTradeModeCombo = nullptr;
    CSmallNoNormalButton* m_pHelpButton = nullptr;
    // "预览委托" beside "使用说明", shown in every grid view.
    CSmallNoNormalButton* m_pOrderPreviewButton = nullptr;
    CComboBox* m_pFutureDirectionCombo = nullptr;
    CWidgetList* m_pPoolTypeRow = nullptr;
    CRadioButtonGroup* m_pPoolTypeGroup = nullptr;
    // The bottom bar and its column; the low formula view lowers both.
    CWidgetList* m_pBottomBar = nullptr;
    CWidgetList* m_pBottomColumn = nullptr;
    // The strategy name of the last record given to setParam when the list
    // does not hold it; empty otherwise.
    QString m_strUnlistedStrategy;

    // The trade as the host gave it (setParam; none after newParam) and as
    // the controls showed it when the dialog opened on it: what the trader
    // changed is the difference from the second, and an edit without any
    // goes back to the host as the first.
    CStrategyFormValues m_openedValues;
    bool m_bOpenedValues = false;
    CStrategyFormValues m_shownValues;
    bool m_bShownValues = false;
};

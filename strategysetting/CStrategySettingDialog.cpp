// SPDX-License-Identifier: MIT
#include "strategysetting/CStrategySettingDialog.h"

#include "gridparam/CEnhanceGridHelpDialog.h"
#include "gridparam/CEnhanceGridTradeParamWidget.h"
#include "gridparam/CEnhanceGridV2HelpDialog.h"
#include "gridparam/CFutureGridTradeParamWidget.h"
#include "gridparam/CGridOrderPreviewDialog.h"
#include "gridparam/CGridTradeParamWidget.h"
#include "gridparam/CRatioGridTradeParamWidget.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/CScreenArea.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CIntValidator.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CRadioButtonGroup.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/controls/CSmallNoNormalButton.h"
#include "hostapi/kit/controls/CSmallNormalButton.h"
#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CUserConfig.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "strategysetting/CFormulaParamSet.h"
#include "strategysetting/CStrategyDialogForm.h"
#include "strategysetting/CNewTradeDefaults.h"
#include "strategysetting/CSpliterLineWidget.h"
#include "strategysetting/CStrategyHandover.h"
#include "strategysetting/CStrategyLists.h"
#include "strategysetting/CStrategyRecordValues.h"
#include "strategysetting/CStrategySettingModes.h"
#include "strategysetting/CStrategyViewSwitch.h"
#include "strategysetting/SettingControlIds.h"
#include "strategysetting/SettingFieldValues.h"
#include "strategysetting/SettingRows.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimeEdit>

#include <algorithm>

namespace {

// The dialog's control ids: they come back as the id of the controls' events.
// The remark edit shares id 1 with the account combo; edits report nothing
// the dialog handles.
enum EControlId {
    eIdStrategyCombo = 0,
    eIdAccountCombo = 1,
    eIdRemarkEdit = 1,
    eIdCreditTradeTypeCombo = 2,
    eIdPeriodCombo = 3,
    eIdAccountTypeCombo = 4,
    eIdAutoRunCheck = 5,
    eIdStopOnSwitchCheck = 6,
    eIdLossCheck = 7,
    eIdBalanceOnLossCheck = 8,
    eIdLossLimitEdit = 9,
    eIdBalanceCheck = 10,
    eIdNetBuyCheck = 12,
    eIdNetSellCheck = 13,
    eIdNetBuyEdit = 14,
    eIdNetSellEdit = 15,
    eIdForbidWhiteListCheck = 16,
    eIdStrategyAutoRunCheck = 17,
    eIdStrategyBalanceCheck = 18,
    eIdTradeModeCombo = 19,
    eIdFutureDirectionCombo = 20,
    eIdLoginDelayEdit = 22,
    eIdCancelOnStopCheck = 23,
    eIdPoolNormal = 48,
    eIdPoolSpecial = 49,
    eIdHelpButton = 1006,
    eIdOrderPreviewButton = 1007,
};

const int kDialogWidth = 750;
// The view of a formula without parameters is the lowest (310); the dialog
// starts at 400.
const int kMinimumHeight = 310;
const int kStartHeight = 400;
const int kCodeWidth = 170;
// The bottom bar holds the loss, balance and parameter-button rows; the view of
// a formula without parameters shows only the buttons and needs its height.
const int kBottomBarHeight = 80;
const int kLowBottomBarHeight = 40;
const int kBottomGap = 10;
const int kSystemStrategyHeight = 750;

using hostkit::u;

// Adds one parameter editor to the editor list, hidden until a view shows it.
template <class Editor>
Editor* addHiddenEditor(CWidgetList* list, int anchor)
{
    // The list is the Qt parent and so deletes the editor. The concrete type is returned because
    // the members for the single editors are used through their own methods, such as
    // setTradeType() of the futures grid.
    auto* editor = new Editor(list);
    list->addStretchWidget(editor, 1, anchor);
    editor->hide();
    return editor;
}

} // namespace

using namespace settingrows;
using settingfield::selectData;

CStrategySettingDialog::CStrategySettingDialog(QWidget* parent)
    : CCommonDialog(parent)
{
    createUi();

    setTitle(u("新建策略交易"));
    setCloseEnabled(true);
    boost::shared_ptr<CUserConfig> config = getUserConfig();
    m_nViewHeight = config && config->hasSystemStrategyAuth() ? kSystemStrategyHeight : kStartHeight;
    fitToScreen(QSize(kDialogWidth, m_nViewHeight));

    connect(CFormulaOperateManager::instance(), &CFormulaOperateManager::sigFormulaChanged, this,
            &CStrategySettingDialog::slotFormulaChanged);

    initParams();
    // Without any strategy no view switching runs; the rows still need their width.
    fitContentWidth();
}

CStrategySettingDialog::~CStrategySettingDialog()
{
    // Without arguments this cuts the connections going out from the dialog's own signals. The
    // incoming connection from the formula manager ends when Qt destroys the receiving object.
    disconnect();
}

void CStrategySettingDialog::createUi()
{
    m_pMainList = new CWidgetList(Qt::Vertical, this);
    m_pMainList->setObjectName("m_pMainList");
    m_pMainList->setSpacing(0);
    m_pMainList->setMargin(0, 0, 0, 0);

    createSelectionRows();
    createSwitchRows();
    createParameterArea();

    // The rows and the editor scroll inside the dialog where the screen
    // leaves it less room than the view asks for; the row of "确定" and
    // "取消" below them stays in sight.
    m_pFrameList = new CWidgetList(Qt::Vertical, this);
    m_pFrameList->setObjectName("m_pFrameList");
    m_pFrameList->setSpacing(0);
    m_pFrameList->setMargin(0, 0, 0, 0);
    m_pContentScroll = new QScrollArea(m_pFrameList);
    m_pContentScroll->setObjectName("m_pContentScroll");
    m_pContentScroll->setFrameShape(QFrame::NoFrame);
    m_pContentScroll->setWidgetResizable(true);
    m_pContentScroll->setWidget(m_pMainList);
    // The dialog paints the background behind the rows.
    m_pContentScroll->viewport()->setAutoFillBackground(false);
    m_pMainList->setAutoFillBackground(false);
    m_pFrameList->addStretchWidget(m_pContentScroll, 1, eAnchorFill);
    createBottomBar();
    setInnerWidget(m_pFrameList);
    // The trader can make the dialog larger or smaller; the size stays while
    // the strategy changes.
    setSizeGripEnabled(true);
}

// Rows 1 to 3: strategy, code, account type, period, trade mode or futures
// direction, account and credit trade type.
void CStrategySettingDialog::createSelectionRows()
{
    // Row 1: strategy and main chart code.
    CWidgetList* strategyRow = makeRow(m_pMainList, "strategy_row");
    m_pStrategyCombo = makeCombo(eIdStrategyCombo, strategyRow, "m_pStrategyCombo");
    m_pCodeWidget = new COpSelectCodeWidget(settingids::eIdCodeWidget, strategyRow);
    m_pCodeWidget->setObjectName("m_pCodeWidget");
    m_pCodeWidget->setFixedSize(kCodeWidth, 20);
    m_pCodeWidget->setStockCodeLineEditFlag(settingids::kCodeFilterFlag);
    m_pCodeWidget->setTradeType(CStrategyViews::kAllTradeTypes);
    CSimpleTextWidget* strategyLabel = makeLabel("策略类型", strategyRow);
    CSimpleTextWidget* codeLabel = makeLabel("主图代码", strategyRow);
    addSides(strategyRow, {strategyLabel, m_pStrategyCombo}, {codeLabel, m_pCodeWidget});
    addRowAfterGap(m_pMainList, strategyRow);

    // Row 2: account type, period, and the trade mode or futures direction.
    CWidgetList* typeRow = makeRow(m_pMainList, "account_type_row");
    m_pAccountTypeCombo = makeCombo(eIdAccountTypeCombo, typeRow, "m_pAccountTypeCombo");
    m_pPeriodLabel = makeNamedLabel("m_pPeriodLabel", "运行周期", typeRow, 3);
    m_pPeriodCombo = makeCombo(eIdPeriodCombo, typeRow, "m_pPeriodCombo");
    m_pTradeModeLabel = makeNamedLabel("m_pTradeModeLabel", "交易方式", typeRow);
    m_pTradeModeCombo = makeCombo(eIdTradeModeCombo, typeRow, "m_pTradeModeCombo");
    m_pFutureDirectionCombo = makeCombo(eIdFutureDirectionCombo, typeRow, "m_pFutureDirectionCombo");
    CSimpleTextWidget* typeLabel = makeLabel("账号类型", typeRow);
    addSides(typeRow, {typeLabel, m_pAccountTypeCombo},
             {m_pPeriodLabel, m_pPeriodCombo, m_pTradeModeLabel, m_pTradeModeCombo, m_pFutureDirectionCombo});
    setAllVisible({m_pTradeModeLabel, m_pTradeModeCombo, m_pFutureDirectionCombo}, false);
    addRowAfterGap(m_pMainList, typeRow);

    // Row 3: account and, for frameworks on credit accounts, the credit trade type.
    CWidgetList* accountRow = makeRow(m_pMainList, "account_row");
    m_pAccountCombo = makeCombo(eIdAccountCombo, accountRow, "m_pAccountCombo");
    m_pCreditTradeTypeLabel = makeNamedLabel("m_pCreditTradeTypeLabel", "交易类型", accountRow);
    m_pCreditTradeTypeCombo = makeCombo(eIdCreditTradeTypeCombo, accountRow, "m_pCreditTradeTypeCombo");
    CStrategyLists::fillCreditTradeTypes(m_pCreditTradeTypeCombo);
    CSimpleTextWidget* accountLabel = makeLabel("资金账号", accountRow);
    addSides(accountRow, {accountLabel, m_pAccountCombo}, {m_pCreditTradeTypeLabel, m_pCreditTradeTypeCombo});
    setAllVisible({m_pCreditTradeTypeLabel, m_pCreditTradeTypeCombo}, false);
    addRowAfterGap(m_pMainList, accountRow);
}

// Rows 4 to 10: remark, pool type and the run switches of both record types.
void CStrategySettingDialog::createSwitchRows()
{
    // Row 4: the remark of a scripted strategy.
    m_pRemarkRow = makeRow(m_pMainList, "m_pRemarkRow");
    CSimpleTextWidget* remarkLabel = makeLabel("策略备注", m_pRemarkRow);
    m_pRemarkEdit = makeEdit(eIdRemarkEdit, m_pRemarkRow, "m_pRemarkEdit");
    m_pRemarkEdit->setFixedSize(170, 20);
    m_pRemarkRow->addFixedSpace(20);
    addCentered(m_pRemarkRow, {remarkLabel, m_pRemarkEdit});
    // The leading space is counted too, or the edit would be cut short.
    m_pRemarkRow->setFixedWidth(20 + m_pRemarkEdit->width() + remarkLabel->width());
    addRowAfterGap(m_pMainList, m_pRemarkRow);
    m_pRemarkRow->hide();

    // Row 5: security pool type of a margin-trading strategy.
    m_pPoolTypeRow = makeRow(m_pMainList, "m_pPoolTypeRow");
    m_pPoolTypeGroup = new CRadioButtonGroup(m_pPoolTypeRow, 21, 15, false);
    m_pPoolTypeGroup->setObjectName("m_pPoolTypeGroup");
    m_pPoolTypeGroup->setFixedHeight(20);
    m_pPoolTypeGroup->addButton(eIdPoolNormal, u("普通"));
    m_pPoolTypeGroup->addButton(eIdPoolSpecial, u("专项"));
    m_pPoolTypeGroup->setChecked(eIdPoolNormal);
    m_pPoolTypeRow->addFixedSpace(20);
    CSimpleTextWidget* poolLabel = makeLabel("券池类型", m_pPoolTypeRow);
    addCentered(m_pPoolTypeRow, {poolLabel, m_pPoolTypeGroup});
    m_pPoolTypeRow->addStretchSpace(1);
    addRowAfterGap(m_pMainList, m_pPoolTypeRow);
    // handleEvent() shows this row again when the chosen trade mode carries the value 1, and hides
    // it for other modes. A view switch hides it too.
    m_pPoolTypeRow->hide();

    // Row 6: cancel the orders when the strategy stops.
    m_pCancelOnStopRow = makeRow(m_pMainList, "m_pCancelOnStopRow");
    m_pCancelOnStopRow->setMargin(20, 0, 0, 0);
    m_pCancelOnStopCheck = makeCheck(eIdCancelOnStopCheck, "停止策略时自动撤销委托", m_pCancelOnStopRow,
                                     "m_pCancelOnStopCheck", 170);
    m_pCancelOnStopRow->addFixedWidget(m_pCancelOnStopCheck, eAnchorCenter);
    m_pCancelOnStopRow->setFixedHeight(20);
    addRowAfterGap(m_pMainList, m_pCancelOnStopRow);
    m_pCancelOnStopRow->hide();

    // Row 7: strategy auto-run and the delay after the account's login.
    m_pDelayRow = makeRow(m_pMainList, "m_pDelayRow");
    m_pDelayRow->setMargin(20, 0, 0, 0);
    m_pStrategyAutoRunCheck
        = makeCheck(eIdStrategyAutoRunCheck, "终端启动后自动运行", m_pDelayRow, "m_pStrategyAutoRunCheck", 170);
    // The validator range starts at 1, so a delay of zero seconds is outside what the edit
    // accepts; the upper end is 99999 seconds, a little under 28 hours.
    m_pLoginDelayEdit = makeIntEdit(eIdLoginDelayEdit, m_pDelayRow, "m_pLoginDelayEdit", 1, 99999);
    m_pLoginDelayEdit->setFixedSize(50, 20);
    m_pDelayRow->addFixedWidget(m_pStrategyAutoRunCheck, eAnchorCenter);
    m_pDelayRow->addFixedSpace(10);
    CSimpleTextWidget* delayLabel = makeLabel("账号登录成功后延迟", m_pDelayRow);
    addCentered(m_pDelayRow, {delayLabel, m_pLoginDelayEdit});
    m_pDelayRow->addFixedWidget(makeLabel("秒", m_pDelayRow), eAnchorCenter);
    m_pDelayRow->setFixedHeight(20);
    addRowAfterGap(m_pMainList, m_pDelayRow);

    // Row 8: strategy auto-balance and its time, under the switches of row 7.
    CWidgetList* strategyBalanceRow = makeRow(m_pMainList, "strategy_balance_row");
    strategyBalanceRow->setMargin(20, 0, 0, 0);
    m_pStrategyBalanceCheck = makeCheck(eIdStrategyBalanceCheck, "启用策略自动配平", strategyBalanceRow,
                                        "m_pStrategyBalanceCheck", 170);
    m_pStrategyBalanceLabel = makeNamedLabel("m_pStrategyBalanceLabel", " 自动配平时间 ", strategyBalanceRow, 0, 0);
    m_pStrategyBalanceTimeEdit = makeTimeEdit(strategyBalanceRow, "m_pStrategyBalanceTimeEdit");
    addCentered(strategyBalanceRow, {m_pStrategyBalanceCheck, m_pStrategyBalanceLabel, m_pStrategyBalanceTimeEdit});
    // Only the three controls inside this row are switched by the views, not the row itself, so it
    // needs no member. The auto-balance controls further down in the bottom bar are a separate set
    // with their own event id.
    addRowAfterGap(m_pMainList, strategyBalanceRow);

    // Row 9: the framework's run switches.
    m_pRunOptionRow = makeRow(m_pMainList, "m_pRunOptionRow");
    m_pAutoRunCheck = makeCheck(eIdAutoRunCheck, "终端启动后自动运行", m_pRunOptionRow, "m_pAutoRunCheck", 170);
    m_pStopOnSwitchCheck = makeCheck(eIdStopOnSwitchCheck, "交易日切换后停止策略运行", m_pRunOptionRow,
                                     "m_pStopOnSwitchCheck", 170);
    m_pRunOptionRow->addFixedSpace(20);
    m_pRunOptionRow->addFixedWidget(m_pAutoRunCheck, eAnchorCenter);
    m_pRunOptionRow->addFixedSpace(20);
    m_pRunOptionRow->addFixedWidget(m_pStopOnSwitchCheck, eAnchorCenter);
    m_pRunOptionRow->addFixedSpace(20);
    m_pRunOptionRow->addStretchSpace(1);
    addRowBeforeGap(m_pMainList, m_pRunOptionRow);

    // Row 10: the net buy and sell limits. Never shown; their values still
    // travel in the framework record.
    m_pNetLimitRow = makeRow(m_pMainList, "m_pNetLimitRow");
    m_pNetBuyCheck = makeCheck(eIdNetBuyCheck, "限制日内最大净买入", m_pNetLimitRow, "m_pNetBuyCheck");
    m_pNetBuyEdit = makeIntEdit(eIdNetBuyEdit, m_pNetLimitRow, "m_pNetBuyEdit", 0, 2147483647);
    m_pNetSellCheck = makeCheck(eIdNetSellCheck, "限制日内最大净卖出", m_pNetLimitRow, "m_pNetSellCheck");
    m_pNetSellEdit = makeIntEdit(eIdNetSellEdit, m_pNetLimitRow, "m_pNetSellEdit", 0, 2147483647);
    m_pForbidWhiteListCheck
        = makeCheck(eIdForbidWhiteListCheck, "禁止使用白名单", m_pNetLimitRow, "m_pForbidWhiteListCheck");
    // Starts unchecked. Toggling this box is still wired up: handleEvent() passes the opposite of
    // its state to the revolve editor's table.
    m_pForbidWhiteListCheck->setChecked(false);
    m_pNetLimitRow->addFixedSpace(20);
    CSimpleTextWidget* buyUnit = makeLabel(" 元 ", m_pNetLimitRow, 0, 0);
    addCentered(m_pNetLimitRow, {m_pNetBuyCheck, m_pNetBuyEdit, buyUnit});
    CSimpleTextWidget* sellUnit = makeLabel(" 元 ", m_pNetLimitRow, 0, 0);
    addCentered(m_pNetLimitRow, {m_pNetSellCheck, m_pNetSellEdit, sellUnit, m_pForbidWhiteListCheck});
    addRowBeforeGap(m_pMainList, m_pNetLimitRow);
    m_pNetLimitRow->hide();
}

void CStrategySettingDialog::createParameterArea()
{
    // The parameter area between its two separators; one editor at a time.
    m_pTopLine = new CSpliterLineWidget(m_pMainList);
    m_pTopLine->setFixedHeight(3);
    m_pMainList->addFixedWidget(m_pTopLine, eAnchorFill);

    m_pEditorList = new CWidgetList(Qt::Horizontal, m_pMainList);
    m_pEditorList->setObjectName("m_pEditorList");
    m_pEditorList->setMargin(0, 0, 0, 0);
    m_pFormulaParamWidget = new CFormulaParamVisualizeWidget(m_pEditorList);
    m_pFormulaParamWidget->setObjectName("m_pFormulaParamWidget");
    // This editor starts with the data of the plain grid formula and, unlike the ones added below,
    // is not hidden here. It is therefore what the area shows until the first view switch.
    m_pFormulaParamWidget->setFormulaDetail(CFormulaOperateManager::instance()->getFormulaExpandData(u("网格策略")));
    m_pEditorList->addStretchWidget(m_pFormulaParamWidget, 1, eAnchorFill);
    // The grid editors have a fixed height: they stand at the top of the area
    // and leave the spare height of the taller views below their tables.
    m_pGridWidget = addHiddenEditor<CGridTradeParamWidget>(m_pEditorList, eAnchorLeading);
    m_pRatioGridWidget = addHiddenEditor<CRatioGridTradeParamWidget>(m_pEditorList, eAnchorLeading);
    m_pEnhanceGridWidget = addHiddenEditor<CEnhanceGridTradeParamWidget>(m_pEditorList, eAnchorLeading);
    m_pFutureGridWidget = addHiddenEditor<CFutureGridTradeParamWidget>(m_pEditorList, eAnchorLeading);
    // Anchored to fill, unlike the grid editors above it, so this editor takes the full height of
    // the area and grows with the dialog.
    m_pRevolveWidget = addHiddenEditor<CRevolveTradeParamWidget>(m_pEditorList, eAnchorFill);
    // The editor area is the stretching part of the main list, while the separators and the bottom
    // bar are added as fixed widgets. Extra window height therefore goes to the parameters.
    m_pMainList->addStretchWidget(m_pEditorList, 1, eAnchorFill);

    m_pBottomLine = new CSpliterLineWidget(m_pMainList);
    m_pBottomLine->setFixedHeight(3);
    m_pMainList->addFixedWidget(m_pBottomLine, eAnchorFill);
}

void CStrategySettingDialog::createBottomBar()
{
    // Bottom bar: the risk and balance column, the hint, "确定" and "取消".
    CWidgetList* bottomBar = makeRow(m_pFrameList, "bottom_bar");
    bottomBar->setSpacing(0);
    bottomBar->setFixedHeight(kBottomBarHeight);
    auto* column = new CWidgetList(Qt::Vertical, bottomBar);
    column->setObjectName("bottom_column");
    column->setMargin(0, 0, 0, 0);
    column->setSpacing(0);
    column->setFixedSize(600, kBottomBarHeight);
    m_pBottomBar = bottomBar;
    m_pBottomColumn = column;

    m_pLossRow = makeRow(column, "m_pLossRow");
    m_pLossRow->setSpacing(0);
    m_pLossCheck = makeCheck(eIdLossCheck, "启用策略亏损停止", m_pLossRow, "m_pLossCheck");
    m_pLossLabel = makeLabel(" 策略亏损限额 ", m_pLossRow, 0, 0);
    m_pLossLabel->setObjectName("m_pLossLabel");
    m_pLossLimitEdit = new CLineEdit(eIdLossLimitEdit, m_pLossRow, false);
    m_pLossLimitEdit->setObjectName("m_pLossLimitEdit");
    m_pLossLimitEdit->setFixedSize(60, 22);
    m_pLossLimitEdit->setValidator(new CIntValidator(0, 2147483647, m_pLossLimitEdit));
    m_pLossUnitLabel = makeLabel("元", m_pLossRow, 0, 0);
    m_pLossUnitLabel->setObjectName("m_pLossUnitLabel");
    m_pBalanceOnLossCheck
        = makeCheck(eIdBalanceOnLossCheck, "亏损停止启用自动配平", m_pLossRow, "m_pBalanceOnLossCheck");
    m_pLossRow->addFixedWidget(m_pLossCheck, eAnchorFill);
    m_pLossRow->addFixedSpace(5);
    m_pLossRow->addFixedWidget(m_pLossLabel, eAnchorFill);
    m_pLossRow->addFixedSpace(5);
    m_pLossRow->addFixedWidget(m_pLossLimitEdit, eAnchorCenter);
    m_pLossRow->addFixedSpace(5);
    m_pLossRow->addFixedWidget(m_pLossUnitLabel, eAnchorCenter);
    m_pLossRow->addFixedSpace(10);
    m_pLossRow->addFixedWidget(m_pBalanceOnLossCheck, eAnchorFill);

    m_pBalanceRow = makeRow(column, "m_pBalanceRow");
    m_pBalanceRow->setSpacing(0);
    m_pBalanceCheck = makeCheck(eIdBalanceCheck, "启用策略自动配平", m_pBalanceRow, "m_pBalanceCheck");
    m_pBalanceLabel = makeLabel(" 自动配平时间 ", m_pBalanceRow, 0, 0);
    m_pBalanceLabel->setObjectName("m_pBalanceLabel");
    m_pBalanceTimeEdit = makeTimeEdit(m_pBalanceRow, "m_pBalanceTimeEdit");
    m_pBalanceRow->addFixedWidget(m_pBalanceCheck, eAnchorFill);
    m_pBalanceRow->addFixedSpace(5);
    m_pBalanceRow->addFixedWidget(m_pBalanceLabel, eAnchorFill);
    m_pBalanceRow->addFixedSpace(5);
    m_pBalanceRow->addFixedWidget(m_pBalanceTimeEdit, eAnchorCenter);

    m_pParamButtonRow = makeRow(column, "m_pParamButtonRow");
    m_pParamButtonRow->setSpacing(0);
    auto* loadButton = new CSmallNoNormalButton(settingids::eIdLoadParamsButton, false, m_pParamButtonRow, false);
    loadButton->setObjectName("load_param_button");
    loadButton->setText(u("加载参数"));
    loadButton->setFixedSize(60, 24);
    auto* saveButton = new CSmallNoNormalButton(settingids::eIdSaveParamsButton, false, m_pParamButtonRow, false);
    saveButton->setObjectName("save_param_button");
    saveButton->setText(u("保存参数"));
    saveButton->setFixedSize(60, 24);
    m_pParamButtonRow->addFixedWidget(loadButton, eAnchorFill);
    m_pParamButtonRow->addFixedSpace(10);
    m_pParamButtonRow->addFixedWidget(saveButton, eAnchorFill);
    m_pParamButtonRow->addStretchSpace(1);

    m_pHelpButton = new CSmallNoNormalButton(eIdHelpButton, false, column, false);
    m_pHelpButton->setObjectName("m_pHelpButton");
    m_pHelpButton->setText(u("使用说明"));
    m_pHelpButton->setFixedSize(60, 24);

    column->addFixedWidget(m_pLossRow, eAnchorFill);
    column->addFixedWidget(m_pBalanceRow, eAnchorFill);
    column->addFixedWidget(m_pParamButtonRow, eAnchorFill);
    m_pOrderPreviewButton = new CSmallNoNormalButton(eIdOrderPreviewButton, false, column, false);
    m_pOrderPreviewButton->setObjectName("m_pOrderPreviewButton");
    m_pOrderPreviewButton->setText(u("预览委托"));
    m_pOrderPreviewButton->setFixedSize(60, 24);
    CWidgetList* helpRow = makeRow(column, "help_button_row");
    helpRow->setSpacing(0);
    helpRow->addFixedWidget(m_pHelpButton, eAnchorFill);
    helpRow->addFixedSpace(10);
    helpRow->addFixedWidget(m_pOrderPreviewButton, eAnchorFill);
    helpRow->addStretchSpace(1);
    helpRow->setFixedHeight(24);
    column->addFixedWidget(helpRow, eAnchorFill);

    m_pHintLabel = new CSimpleTextWidget(false, 0, u("保存失败!增强交易同时运行文件数量已达上限!"), bottomBar);
    m_pHintLabel->setObjectName("m_pHintLabel");
    m_pHintLabel->setFontKey("fnt_default_normal_fix");
    m_pHintLabel->setTextColorKey("clr_global_rise");
    m_pOkButton = new CSmallNormalButton(settingids::eIdOkButton, false, 1, this);
    m_pOkButton->setObjectName("m_pOkButton");
    m_pOkButton->setText(u("确定"));
    m_pOkButton->setFixedSize(78, 26);
    // Return in a field hands the trade over, as in any dialog; a cell being
    // edited takes its Return itself (it commits the cell).
    m_pOkButton->setDefault(true);
    auto* cancelButton = new CSmallNormalButton(settingids::eIdCancelButton, false, 1, this);
    cancelButton->setObjectName("cancel_button");
    cancelButton->setText(u("取消"));
    cancelButton->setFixedSize(78, 26);

    bottomBar->addFixedSpace(10);
    bottomBar->addFixedWidget(column, eAnchorCenter);
    bottomBar->addStretchSpace(1);
    bottomBar->addStretchSpace(1);
    bottomBar->addFixedWidget(m_pHintLabel, eAnchorCenter);
    bottomBar->addFixedWidget(m_pOkButton, eAnchorCenter);
    bottomBar->addFixedSpace(10);
    bottomBar->addFixedWidget(cancelButton, eAnchorCenter);
    bottomBar->addFixedSpace(10);
    m_pHintLabel->hide();

    m_pFrameList->addFixedSpace(kBottomGap);
    m_pFrameList->addFixedWidget(bottomBar, eAnchorFill);
    m_pFrameList->addFixedSpace(kBottomGap);
}

void CStrategySettingDialog::setMode(EGridStrategyMode mode)
{
    // Stored before apply() is called, because apply() receives the dialog and no mode of its own.
    // onStrategyChosen() reads the same member later, when it decides whether to take over balance
    // settings.
    m_eMode = mode;
    CStrategySettingModes::apply(*this);
    setIsCheckWhiteList(mode);
}

void CStrategySettingDialog::setHomePageType(bool homePage)
{
    m_bHomePage = homePage;
}

void CStrategySettingDialog::setIsCheckWhiteList(EGridStrategyMode mode)
{
    // The mode comes from the argument and not from m_eMode, so a caller can set the white list
    // check for one mode without changing the mode the dialog is in.
    CStrategySettingModes::applyWhiteListCheck(*this, mode);
}

void CStrategySettingDialog::refreshUI()
{
    // m_bRefreshingStrategies is not raised here, so a change event sent during the refill is
    // treated as a real choice of strategy. slotFormulaChanged() is the path that keeps the
    // current strategy and the edits made to it.
    refreshStrategys();
    updateUi();
}

void CStrategySettingDialog::setBtnOKState(bool enabled)
{
    m_pOkButton->setEnabled(enabled);
}

void CStrategySettingDialog::setTxtHintState(bool visible)
{
    m_pHintLabel->setVisible(visible);
}

void CStrategySettingDialog::updateUi()
{
    const int height = CStrategyViewSwitch::show(*this);
    if (height == 0)
        return;

    // The low formula view has room for the parameter buttons only.
    const int barHeight = height < kStartHeight ? kLowBottomBarHeight : kBottomBarHeight;
    m_pBottomBar->setFixedHeight(barHeight);
    m_pBottomColumn->setFixedHeight(barHeight);

    CStrategySettingModes::apply(*this);
    m_nViewHeight = height;
    m_pMainList->updateWidgetLength();
    fitContentWidth();
}

void CStrategySettingDialog::fitContentWidth()
{
    // Bring every row's layout up to date first (deepest rows first), so the
    // top list's minimum reflects what is shown now.
    const QList<CWidgetList*> lists = m_pFrameList->findChildren<CWidgetList*>();
    for (auto it = lists.crbegin(); it != lists.crend(); ++it)
        (*it)->updateWidgetLength();
    m_pMainList->updateWidgetLength();
    m_pFrameList->updateWidgetLength();
    const int content = std::max(m_pMainList->minimumSizeHint().width(), m_pBottomBar->minimumSizeHint().width());
    const int needed = std::max(kDialogWidth, content + 2 * frameWidth());
    fitToScreen(QSize(needed, m_nViewHeight));
}

void CStrategySettingDialog::fitToScreen(const QSize& wanted)
{
    // What the view asks for, within the screen's available area; a size
    // the trader gave the dialog is kept (it only grows to the rows' width
    // where the screen has it).
    const QSize area = CScreenArea::available(this).size();
    if (m_sizePlaced.isValid() && size() != m_sizePlaced)
        m_bTraderSized = true;
    const bool traderSized = m_bTraderSized;
    // The rows scroll above the bottom bar, so the dialog needs no more than
    // the lowest view's height, and never more than the screen has.
    setMinimumSize(std::min(wanted.width(), area.width()), std::min(kMinimumHeight, area.height()));
    QSize room = wanted;
    // Rows that scroll up and down need the scroll bar's width beside them.
    if (wanted.height() > area.height())
        room.rwidth() += m_pContentScroll->verticalScrollBar()->sizeHint().width();
    QSize target = traderSized ? size().expandedTo(QSize(room.width(), 0)) : room;
    target = target.boundedTo(area).expandedTo(minimumSize());
    resize(target);
    m_sizePlaced = size();
}

void CStrategySettingDialog::paintEvent(QPaintEvent* event)
{
    CCommonDialog::paintEvent(event);
    QPainter painter(this);
    const int m = frameWidth();
    const int t = titleBarHeight();
    // Fills the inside of the frame below the title bar, over what the base class has painted. For
    // a 750 by 400 window with a frame of 1 and a title of 30, the rectangle starts at (2, 31) and
    // is 746 wide and 368 high, which leaves 2 pixels free at the left and right and 1 at the
    // bottom.
    painter.fillRect(QRect(m + 1, t + m, width() - (2 * m + 2), height() - 2 * m - t),
                     CUiResource::instance()->getColor("tc_clr_grid_strategy_background"));
}

// ---------------------------------------------------------------------------
// Lists

void CStrategySettingDialog::initParams()
{
    // The account lists are filled ahead of the strategies, because a strategy becoming current
    // can start a view switch, and that switch reads the account type to decide on the credit
    // rows.
    CStrategyLists::fillAccounts(m_pAccountCombo);
    CStrategyLists::fillAccountTypes(m_pAccountTypeCombo);
    refreshStrategys();
    CStrategyLists::addPeriods(m_pPeriodCombo);
    CStrategyLists::fillTradeModes(m_pTradeModeCombo);
    CStrategyLists::fillDirections(m_pFutureDirectionCombo);
}

void CStrategySettingDialog::loadAccount()
{
    // Narrows the account combo to the type held in the current entry's data. handleEvent() calls
    // this when the account type changes.
    CStrategyLists::fillAccountsOfType(m_pAccountCombo, m_pAccountTypeCombo->currentData().toInt());
}

void CStrategySettingDialog::refreshStrategys()
{
    CStrategyLists::fillStrategies(m_pStrategyCombo);
}

void CStrategySettingDialog::loadStrategy(CFormulaCatalogDetail* catalogue, CComboBox* combo)
{
    CStrategyLists::addCatalogue(catalogue, combo);
}

void CStrategySettingDialog::loadTradeFramework(CComboBox* combo)
{
    CStrategyLists::addTradeFrameworks(combo);
}

void CStrategySettingDialog::loadLocalFramework(CComboBox* combo)
{
    CStrategyLists::addLocalFrameworks(combo);
}

void CStrategySettingDialog::openOrderPreview()
{
    if (!m_pOrderPreview) {
        // Modeless, so that the trader edits while it shows. It follows every
        // grid editor and the choices around them, and asks for the shown
        // editor anew on each refresh.
        m_pOrderPreview = new CGridOrderPreviewDialog(this);
        for (CGridParamEditorBase* editor : gridEditors())
            m_pOrderPreview->follow(editor);
        // These connections are made in the creating branch so that they exist once. Made on each
        // click, they would pile up and one change of combo would schedule several refreshes.
        for (CComboBox* combo : {m_pStrategyCombo, m_pAccountCombo})
            connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), m_pOrderPreview,
                    &CGridOrderPreviewDialog::scheduleRefresh);
        // The lambda reads the controls at the time of the call, so a later switch of strategy,
        // code or account needs no new source. It captures the dialog, which is also the preview's
        // parent.
        m_pOrderPreview->setSource([this] { return previewSource(); });
    } else {
        m_pOrderPreview->refresh();
    }
    m_pOrderPreview->show();
    m_pOrderPreview->raise();
}

void CStrategySettingDialog::setCurrentTradeType(int tradeType)
{
    const int index = settingfield::creditTradeTypeIndex(tradeType);
    // A negative index means that the trade type has no entry in the combo; the present selection
    // then stays.
    if (index >= 0)
        m_pCreditTradeTypeCombo->setCurrentIndex(index);
}

// ---------------------------------------------------------------------------
// Events

bool CStrategySettingDialog::handleEvent(int type, int id, int value, QString text, void* data)
{
    switch (type) {
    case eEventButtonClicked:
        switch (id) {
        case settingids::eIdOkButton:
            onOk();
            return true;
        case settingids::eIdCancelButton:
            if (confirmDiscard())
                hide();
            return true;
        case settingids::eIdLoadParamsButton:
            loadVisualizeParam();
            return true;
        case settingids::eIdSaveParamsButton:
            saveVisualizeParam();
            return true;
        case eIdHelpButton:
            if (m_pStrategyCombo->currentText() == u("增强网格策略V2")) {
                CEnhanceGridV2HelpDialog help(this);
                help.exec();
            } else {
                CEnhanceGridHelpDialog help(this);
                help.exec();
            }
            break;
        case eIdOrderPreviewButton:
            openOrderPreview();
            return true;
        default:
            break;
        }
        break;

    case eEventCheckToggled:
        switch (id) {
        case eIdLossCheck:
            setLossDetailsVisible(value == 1);
            if (value == 0)
                m_pBalanceOnLossCheck->setChecked(false);
            break;
        case eIdBalanceCheck:
            setBalanceDetailsVisible(value == 1);
            break;
        case eIdStrategyBalanceCheck:
            setStrategyBalanceDetailsVisible(value == 1);
            break;
        case eIdForbidWhiteListCheck:
            m_pRevolveWidget->setTableControlEnable(value != 1);
            break;
        default:
            break;
        }
        return true;

    case eEventComboChanged:
        switch (id) {
        case eIdStrategyCombo:
            if (m_bRefreshingStrategies)
                return false;
            onStrategyChosen(value);
            break;
        case eIdAccountCombo:
            if (m_nStrategyKind == eKindFramework) {
                const QVariant key = m_pAccountCombo->itemData(value);
                if (key.isValid())
                    m_pRevolveWidget->requestAccount(qsToS(key.toString()));
            }
            break;
        case eIdAccountTypeCombo:
            loadAccount();
            updateUi();
            break;
        case eIdTradeModeCombo:
            m_pPoolTypeRow->setVisible(m_pTradeModeCombo->itemData(value).toInt() == 1);
            break;
        case eIdFutureDirectionCombo:
            m_pFutureGridWidget->setTradeType(m_pFutureDirectionCombo->itemData(value).toInt());
            break;
        default:
            break;
        }
        return true;

    case eEventCodeChosen:
        for (CGridParamEditorBase* grid : gridEditors())
            grid->setPriceType(text);
        return true;

    default:
        break;
    }
    return CCommonDialog::handleEvent(type, id, value, text, data);
}

void CStrategySettingDialog::onStrategyChosen(int index)
{
    m_nStrategyKind = m_pStrategyCombo->itemData(index).toInt();
    const QString name = m_pStrategyCombo->itemText(index);
    if (m_nStrategyKind == 0 || m_nStrategyKind == eKindScripted) {
        // The lookup can return null, and then the period selection stays as it was. Otherwise the
        // formula's own period becomes the selected one before the view is shown.
        if (boost::shared_ptr<CFormulaDetail> formula = CFormulaOperateManager::instance()->getFormula(name)) {
            selectData(m_pPeriodCombo, formula->m_nPeriod);
            const bool grid = formula->m_strName == u("网格策略");
            setAllVisible({m_pPeriodLabel, m_pPeriodCombo}, !grid);
        }
    }
    updateUi();
    if (m_nStrategyKind == eKindFramework) {
        const QVariant key = m_pAccountCombo->currentData();
        if (key.isValid())
            m_pRevolveWidget->requestAccount(qsToS(key.toString()));
        // Has to follow updateUi(): the view switch hides the period controls and shows them by
        // the view's row bits, so setting them visible earlier would be undone.
        setAllVisible({m_pPeriodLabel, m_pPeriodCombo}, true);
        // Limited to the mode for new strategies, so that choosing a framework while an existing
        // record is open does not replace the balance settings of that record.
        if (m_eMode == eGridStrategyModeNew)
            takeFirstAutoBalance(name);
    }
}

void CStrategySettingDialog::slotFormulaChanged(int, QString, QString, int)
{
    m_bRefreshingStrategies = true;
    // The name is saved before the refill, which replaces the entries and can make another one
    // current.
    m_strCurrentStrategy = m_pStrategyCombo->currentText();
    refreshStrategys();

    // The same strategy still listed with the same kind is no new choice: its
    // entry is made current while the change events are still refused, so the
    // period and the unsaved parameter edits stay.
    const int kept = m_pStrategyCombo->findText(m_strCurrentStrategy, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The name alone is not enough. If "A" was a scripted strategy and is now listed with another
    // kind, its view may differ, so the code goes on to the full choice below.
    if (kept >= 0 && m_pStrategyCombo->itemData(kept).toInt() == m_nStrategyKind) {
        m_pStrategyCombo->setCurrentIndex(kept);
        m_bRefreshingStrategies = false;
        return;
    }
    m_bRefreshingStrategies = false;

    const int refilled = m_pStrategyCombo->currentIndex();
    // The flag is down again by now, so if this call moves to another entry, the combo's change
    // event runs onStrategyChosen(). With a name that is not in the list the call changes nothing,
    // which is the case handled next.
    m_pStrategyCombo->setCurrentText(m_strCurrentStrategy);
    // When the strategy is no longer listed the combo stays on the entry the
    // refill made current, without a change event; the view must follow that
    // entry rather than keep showing the strategy that is gone.
    if (refilled >= 0 && m_pStrategyCombo->currentIndex() == refilled
        && m_pStrategyCombo->currentText() != m_strCurrentStrategy)
        onStrategyChosen(refilled);
}

// ---------------------------------------------------------------------------
// Records

void CStrategySettingDialog::newParam()
{
    CStrategyDialogForm(*this).setNewTrade(CNewTradeDefaults::values());
    m_bOpenedValues = false;
    if (isVisible())
        takeShownValues();
}

void CStrategySettingDialog::setParam(const boost::shared_ptr<TradeInterfaceData>& record)
{
    if (!record)
        return;
    m_openedValues = CStrategyRecordValues::read(*record);
    m_bOpenedValues = true;
    CStrategyDialogForm(*this).setSettings(m_openedValues);
    CStrategySettingModes::apply(*this);
    if (isVisible())
        takeShownValues();
}

void CStrategySettingDialog::setParam(const boost::shared_ptr<CTradeStrategyData>& record)
{
    if (!record)
        return;
    m_openedValues = CStrategyRecordValues::read(*record);
    m_bOpenedValues = true;
    CStrategyDialogForm(*this).setSettings(m_openedValues);
    CStrategySettingModes::apply(*this);
    if (isVisible())
        takeShownValues();
}

void CStrategySettingDialog::showEvent(QShowEvent* event)
{
    CCommonDialog::showEvent(event);
    // Each opening measures edits from what it shows; editors that format
    // their cells as they show are no edit of the trader's.
    if (!event->spontaneous()) {
        m_bHandedOver = false;
        takeShownValues();
    }
}

void CStrategySettingDialog::takeShownValues()
{
    m_shownValues = CStrategyHandover::shownValues(*this);
    m_bShownValues = true;
}

bool CStrategySettingDialog::hasEdits() const
{
    if (m_eMode == eGridStrategyModeReadOnly || !m_bShownValues)
        return false;
    return !(CStrategyHandover::shownValues(*this) == m_shownValues);
}

bool CStrategySettingDialog::confirmDiscard()
{
    if (m_bHandedOver || !isVisible() || !hasEdits())
        return true;
    // Only 继续编辑 keeps the dialog (also Esc on the box, its escape button).
    return CMessageBox::askToDiscard(this, title(), u("“%1”中有修改还没有保存。").arg(title()));
}

void CStrategySettingDialog::reject()
{
    if (confirmDiscard())
        CCommonDialog::reject();
}

bool CStrategySettingDialog::getParam(boost::shared_ptr<TradeInterfaceData> record)
{
    if (!record)
        return false;
    const CStrategyFormValues values = CStrategyDialogForm(*this).settingsFromUi(CStrategyRecordValues::read(*record));
    return CStrategyRecordValues::write(values, *record) == eRecordBuilt;
}

bool CStrategySettingDialog::getParam(boost::shared_ptr<CTradeStrategyData> record)
{
    if (!record)
        return false;
    const CStrategyFormValues values = CStrategyDialogForm(*this).settingsFromUi(CStrategyRecordValues::read(*record));
    return CStrategyRecordValues::write(values, *record) == eRecordBuilt;
}

bool CStrategySettingDialog::saveVisualizeParam()
{
    return CFormulaParamSet(*this, this).save();
}

void CStrategySettingDialog::loadVisualizeParam()
{
    // Works through the full view switch, so the mode is applied and the window fitted again along
    // with the parameters.
    updateUi();
}

void CStrategySettingDialog::onOk()
{
    if (CStrategyHandover(*this, *this, [this] { updateUi(); }).run()) {
        m_bHandedOver = true;
        close();
    }
}

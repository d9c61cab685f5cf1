/*
 * Drives the strategy setting dialog against a simulated host and checks what it shows, enables,
 * saves and delivers. The fixture loads a profile before each test, and a dialog fills its lists
 * from that profile when it is constructed, so a test with other host data loads it before
 * building the dialog. Choices go through the combos and buttons, and results are read from named
 * controls, from records filled by getParam or from a listener on the host's event bus. Listener
 * and message box responder are shared by the whole process, so the helpers that install them
 * remove them in their destructors.
 */
#include "common/TestHost.h"

#include "gridparam/CEnhanceGridHelpDialog.h"
#include "gridparam/CEnhanceGridV2HelpDialog.h"
#include "gridparam/CGridTradeParamWidget.h"
#include "hostapi/CEventDeliverer.h"
#include "hostapi/CCheckBox.h"
#include "hostapi/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/CHostEventBus.h"
#include "hostapi/CMessageBox.h"
#include "hostapi/CMessageTip.h"
#include "hostapi/CTradeStrategyData.h"
#include "hostapi/TradeInterfaceData.h"
#include "hostapi/CComboBox.h"
#include "hostapi/CFormulaOperateManager.h"
#include "hostapi/CFormulaParamVisualizeWidget.h"
#include "hostapi/CMultiParamsTable.h"
#include "hostapi/CParamCellDelegate.h"
#include "hostapi/COpSelectCodeWidget.h"
#include "hostapi/CPushButton.h"
#include "hostapi/CRadioButtonGroup.h"
#include "hostapi/CUiResource.h"
#include "hostapi/CWidgetList.h"
#include "hostapi/CycleName.h"
#include "strategysetting/CSpliterLineWidget.h"
#include "strategysetting/CStrategySettingDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Spells out the UTF-8 decoding for the Chinese literals; plain ASCII texts such as account
// numbers are compared without it.
QString u(const char* text) { return QString::fromUtf8(text); }

// One user with every right, a stock, a futures and a credit account, the
// strategies of every view and two store frameworks (the second one locked
// for this user).
const char* const kProfile = R"({
  "userConfig": {
    "userText": "trader01",
    "rights": { "hasSystemStrategyAuth": true, "hasShowSystemStrategyAuth": true, "hasShowMineStrategyAuth": true,
                "hasShowTradeFrameworkPermission": true, "hasLocalShowTradeFrameworkPermission": true },
    "deniedStrategies": ["算法T0"]
  },
  "accounts": [
    { "key": "2_10010001", "displayId": "10010001", "display": "股票10010001", "type": 2,
      "commissions": { "SZ000001": 0.00025 } },
    { "key": "1_80012345", "displayId": "80012345", "display": "期货80012345", "type": 1 },
    { "key": "3_20020001", "displayId": "20020001", "display": "信用20020001", "type": 3 },
    { "key": "2_10010002", "displayId": "10010002", "display": "股票10010002", "type": 2, "modelTrading": false },
    { "key": "2_10010003", "displayId": "10010003", "type": 2, "inDataCenter": false },
    { "key": "2_10010004", "displayId": "10010004", "type": 2, "hasAccountInfo": false }
  ],
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 11.86 },
    { "market": "SH", "code": "510300", "name": "沪深300ETF", "priceTick": 0.001, "price": 4.712 },
    { "market": "SH", "code": "601318", "name": "中国平安", "priceTick": 0.01, "price": 57.4 },
    { "market": "SH", "code": "000300", "name": "沪深300", "priceTick": 0.01, "price": 4602.35 }
  ],
  "catalogs": {
    "系统策略": [
      { "name": "网格策略", "scriptType": 1, "modelType": 5 },
      { "name": "期权网格", "scriptType": 1, "modelType": 5 },
      { "folder": "比例", "children": [ { "name": "比例网格", "scriptType": 1, "modelType": 5 } ] },
      { "name": "增强网格策略", "scriptType": 1, "modelType": 5 },
      { "name": "增强网格策略V2", "scriptType": 1, "modelType": 5 },
      { "name": "期货网格", "scriptType": 1, "modelType": 5 },
      { "name": "算法T0", "scriptType": 1, "modelType": 5 },
      { "name": "双均线策略", "scriptType": 1, "modelType": 3 },
      { "name": "无参公式", "scriptType": 1, "modelType": 3 },
      { "name": "MACD策略", "scriptType": 0, "modelType": 3 }
    ],
    "我的策略": [ { "name": "我的均线突破", "scriptType": 3, "modelType": 3 } ]
  },
  "formulas": [
    { "name": "网格策略", "period": 86400 },
    { "name": "双均线策略", "period": 300,
      "params": [ { "name": "SHORT", "value": 5, "min": 1, "max": 120, "step": 1, "desc": "短期均线周期" },
                  { "name": "LONG", "value": 20, "min": 2, "max": 250, "step": 1, "desc": "长期均线周期" } ] },
    { "name": "无参公式", "period": 60 },
    { "name": "MACD策略", "period": 86400,
      "params": [ { "name": "M", "value": 9, "min": 2, "max": 200, "step": 1, "desc": "DEA周期" } ] }
  ],
  "frameworks": [
    { "name": "日内回转", "texts": ["trader02"], "firstAutoBalance": true },
    { "name": "篮子交易", "texts": ["trader01"], "firstAutoBalance": false }
  ],
  "localFrameworks": ["日内回转", "本地回转"]
})";

// Opens the protected operations for the tests.
class Probe : public CStrategySettingDialog
{
public:
    using CStrategySettingDialog::loadStrategy;
    using CStrategySettingDialog::refreshStrategys;
    using CStrategySettingDialog::setCurrentTradeType;
    using CStrategySettingDialog::updateUi;
};

// Builds no dialog itself. Mode, choices and window size stay with a dialog once set, so each
// test, and often each case within a test, constructs its own.
struct Dialog : ::testing::Test {
    void SetUp() override
    {
        // Has to come before the test constructs its dialog, which reads users, rights, accounts
        // and strategies from the loaded profile.
        testhost::loadProfile(kProfile);
        // Several tests depend on there being no saved parameter set at the start: a reload then
        // gives the formula's own defaults.
        testhost::tempAppDir();
    }

    // The dialog's own control of that name: the editors it embeds carry
    // members of the same names (the revolve list has an m_pHelpButton too).
    template <class T>
    static T* find(QWidget* dialog, const char* name)
    {
        // Null if the widget passed in is not a CEventDeliverer; the dialogs under test are both a
        // QWidget and a deliverer, so the cast across succeeds.
        const CEventDeliverer* owner = dynamic_cast<CEventDeliverer*>(dialog);
        T* widget = nullptr;
        // The search is recursive and returns controls of the editors too, in no order that
        // favours the dialog.
        for (T* candidate : dialog->findChildren<T*>(QString::fromLatin1(name))) {
            // Settles the matter as soon as a control owned by the dialog turns up, replacing any
            // fallback noted earlier.
            if (CEventDeliverer::ownerOf(candidate) == owner) {
                widget = candidate;
                break;
            }
            // The first namesake is kept so that a control which sits under another owner can
            // still be found by name.
            if (!widget)
                widget = candidate;
        }
        // Reports the missing name but goes on to return null, since a function with a return
        // value cannot use ASSERT.
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static CComboBox* combo(QWidget* dialog, const char* name) { return find<CComboBox>(dialog, name); }

    // Chooses an entry by its text the way the trader would, so that the combo
    // reports it (also when it is the current one already).
    static void choose(QWidget* dialog, const char* comboName, const char* text)
    {
        CComboBox* box = combo(dialog, comboName);
        const int index = box->findText(u(text));
        // findText gives -1 for an unknown text. The assertion leaves this helper alone, and the
        // test continues with the old selection.
        ASSERT_GE(index, 0) << text;
        // Clearing the selection first turns the next call into a real change; a combo reports
        // nothing when it is given the index it already has.
        box->setCurrentIndex(-1);
        box->setCurrentIndex(index);
    }

    // Works on a dialog that was never shown, because the question is whether the widget would
    // appear together with the dialog. It also sees hidden parents, unlike isHidden, which reads
    // the widget's own flag.
    static bool shown(QWidget* dialog, const char* name) { return find<QWidget>(dialog, name)->isVisibleTo(dialog); }

    // Returns the entries in their order in the combo, so comparisons with an expected list check
    // the sequence and the number as well.
    static QStringList texts(CComboBox* box)
    {
        QStringList result;
        for (int i = 0; i < box->count(); ++i)
            result << box->itemText(i);
        return result;
    }
};

// The widgets whose visibility the view switching decides, and the editors.
const char* const kViewWidgets[] = {
    "m_pRemarkRow",      "m_pPoolTypeRow",         "m_pCancelOnStopRow",      "m_pDelayRow",
    "m_pRunOptionRow",   "m_pNetLimitRow",         "m_pStrategyBalanceCheck", "m_pPeriodLabel",
    "m_pPeriodCombo",    "m_pTradeModeLabel",      "m_pTradeModeCombo",       "m_pFutureDirectionCombo",
    "m_pBalanceRow",     "m_pLossRow",             "m_pParamButtonRow",       "m_pHelpButton",
    "m_pCreditTradeTypeCombo", "m_pCreditTradeTypeLabel",
};

// Six editors serve all the strategies of the profile: the plain grid editor covers stock and
// option grids, the enhanced one both enhanced grids, and the revolve editor every framework.
const char* const kEditors[] = {
    "m_pFormulaParamWidget",           "grid_trade_param_widget",        "ratio_grid_trade_param_widget",
    "enhance_grid_trade_param_widget", "future_grid_trade_param_widget", "revolve_trade_param_widget",
};

// The set names the widgets from kViewWidgets that the view shows; those left out of it are
// expected to be hidden. A name missing from kViewWidgets would go unchecked. The height is what
// the view asks for, before the dialog's minimum applies.
struct ViewCase {
    const char* strategy;
    const char* accountType;
    const char* editor;
    std::set<std::string> shown;
    int height;
};

// The table covers each entry of the strategy list once. Formula views ask for 600 when the
// profile gives the formula parameters and for 310 when it gives none, as for 无参公式 and for 我的均线突破,
// which has no formula entry at all.
const std::vector<ViewCase>& viewCases()
{
    // The account type belongs to the case because it affects the rows: 本地回转 under 信用账号 also shows
    // the credit trade type and its label, while 日内回转 under 股票账号 does not. Being static, the table
    // is built on the first call and then shared.
    static const std::vector<ViewCase> cases = {
        {"双均线策略", "股票账号", "m_pFormulaParamWidget",
         {"m_pRemarkRow", "m_pDelayRow", "m_pStrategyBalanceCheck", "m_pPeriodLabel", "m_pPeriodCombo",
          "m_pParamButtonRow"},
         600},
        {"无参公式", "股票账号", "m_pFormulaParamWidget",
         {"m_pRemarkRow", "m_pDelayRow", "m_pStrategyBalanceCheck", "m_pPeriodLabel", "m_pPeriodCombo",
          "m_pParamButtonRow"},
         310},
        {"MACD策略", "股票账号", "m_pFormulaParamWidget",
         {"m_pDelayRow", "m_pPeriodLabel", "m_pPeriodCombo", "m_pParamButtonRow"}, 600},
        {"我的均线突破", "股票账号", "m_pFormulaParamWidget",
         {"m_pDelayRow", "m_pPeriodLabel", "m_pPeriodCombo", "m_pParamButtonRow"}, 310},
        {"网格策略", "股票账号", "grid_trade_param_widget",
         {"m_pRemarkRow", "m_pDelayRow", "m_pStrategyBalanceCheck"}, 600},
        {"期权网格", "股票期权账号", "grid_trade_param_widget",
         {"m_pRemarkRow", "m_pDelayRow", "m_pStrategyBalanceCheck"}, 600},
        {"比例网格", "股票账号", "ratio_grid_trade_param_widget",
         {"m_pRemarkRow", "m_pDelayRow", "m_pStrategyBalanceCheck"}, 700},
        {"增强网格策略", "股票账号", "enhance_grid_trade_param_widget",
         {"m_pRemarkRow", "m_pDelayRow", "m_pCancelOnStopRow", "m_pHelpButton"}, 700},
        {"增强网格策略V2", "信用账号", "enhance_grid_trade_param_widget",
         {"m_pRemarkRow", "m_pDelayRow", "m_pCancelOnStopRow", "m_pHelpButton", "m_pTradeModeLabel",
          "m_pTradeModeCombo"},
         700},
        {"期货网格", "股票账号", "future_grid_trade_param_widget",
         {"m_pRemarkRow", "m_pDelayRow", "m_pCancelOnStopRow", "m_pTradeModeLabel", "m_pFutureDirectionCombo"},
         600},
        {"日内回转", "股票账号", "revolve_trade_param_widget",
         {"m_pRunOptionRow", "m_pPeriodLabel", "m_pPeriodCombo", "m_pBalanceRow", "m_pLossRow"}, 600},
        {"本地回转", "信用账号", "revolve_trade_param_widget",
         {"m_pRunOptionRow", "m_pPeriodLabel", "m_pPeriodCombo", "m_pBalanceRow", "m_pLossRow",
          "m_pCreditTradeTypeCombo", "m_pCreditTradeTypeLabel"},
         600},
        {"篮子交易", "股票账号", "revolve_trade_param_widget",
         {"m_pRunOptionRow", "m_pPeriodLabel", "m_pPeriodCombo", "m_pBalanceRow", "m_pLossRow"}, 600},
    };
    return cases;
}

} // namespace

// Every strategy shows exactly its editor and rows, takes its height, and
// what it shows fits into the dialog. The net-limit row is never among them.
TEST_F(Dialog, ViewSwitchingShowsOneEditorWithItsRowsAndHeight)
{
    // Each round uses a new dialog, so a row left visible by one view cannot pass for the work of
    // the next.
    for (const ViewCase& c : viewCases()) {
        SCOPED_TRACE(c.strategy);
        Probe dialog;
        choose(&dialog, "m_pAccountTypeCombo", c.accountType);
        // The strategy comes last, so the checks below see the view as this choice leaves it, with
        // the account type already in place.
        choose(&dialog, "m_pStrategyCombo", c.strategy);

        // The conversion to std::string makes this a comparison of text; comparing two const char*
        // would compare addresses.
        for (const char* editor : kEditors)
            EXPECT_EQ(shown(&dialog, editor), std::string(editor) == c.editor) << editor;
        for (const char* name : kViewWidgets)
            EXPECT_EQ(shown(&dialog, name), c.shown.count(name) == 1) << name;
        const auto lines = dialog.findChildren<CSpliterLineWidget*>();
        // Fatal, because the next line indexes both lines without a further check.
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0]->isVisibleTo(&dialog) && lines[1]->isVisibleTo(&dialog));

        // 310 is below the dialog's minimum height of 400.
        EXPECT_EQ(dialog.height(), std::max(c.height, 400));
        // The minimum size hint depends on the rows now visible, so it has to be read after the
        // view was chosen. Anything larger than the dialog's inner area would be squeezed or cut.
        const QSize needed = find<CWidgetList>(&dialog, "m_pMainList")->minimumSizeHint();
        EXPECT_LE(needed.height(), dialog.maskRect().height()) << "rows squeezed or cut off";
        EXPECT_LE(needed.width(), dialog.maskRect().width()) << "rows cut off at the right";
        EXPECT_GE(dialog.width(), 750);

        // Lifts the minimum so that the view's own request can be seen. The height has to be
        // applied again through updateUi: the 310 view then really shrinks from 400 to 310, and
        // the 600 and 700 views stay as they are.
        dialog.setMinimumHeight(0);
        dialog.updateUi();
        EXPECT_EQ(dialog.height(), c.height) << "the height the view asks for";
    }
}

// Moves into and out of the option grid by two routes, because both the permitted code kinds and
// the grid editor's rows have to be put back when it is left.
TEST_F(Dialog, ViewSwitchingAdjustsCodeKindsAndTheGridEditor)
{
    Probe dialog;
    auto* code = find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget");
    // The table lies inside the grid editor, so it is reached through that editor and not through
    // find, which looks for the dialog's own controls first.
    auto* gridBase = dialog.findChild<CGridTradeParamWidget*>()->findChild<CMultiParamsTable*>("m_pBaseTable");
    // Rows are hidden and not removed, so the row number found once remains valid over the view
    // changes below.
    const int closeFirstRow = gridBase->rowOfItem(15);

    choose(&dialog, "m_pStrategyCombo", "期权网格");
    EXPECT_EQ(code->tradeType(), 32);
    EXPECT_FALSE(gridBase->isRowHidden(closeFirstRow)) << "the grid editor was adjusted for options";

    choose(&dialog, "m_pStrategyCombo", "网格策略");
    EXPECT_EQ(code->tradeType(), 0xF3FFFF);
    EXPECT_TRUE(gridBase->isRowHidden(closeFirstRow));

    // Leaves the option grid for a formula this time, which shows that resetting the code kinds
    // does not depend on entering another grid.
    choose(&dialog, "m_pStrategyCombo", "期权网格");
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    EXPECT_EQ(code->tradeType(), 0xF3FFFF);
}

// The futures grid replaces whatever account type was chosen and locks the combo. Leaving it
// releases the lock but keeps the futures type; the earlier 股票账号 is not restored.
TEST_F(Dialog, FuturesGridForcesAndLocksTheFuturesAccountType)
{
    CStrategySettingDialog dialog;
    CComboBox* type = combo(&dialog, "m_pAccountTypeCombo");
    choose(&dialog, "m_pAccountTypeCombo", "股票账号");

    choose(&dialog, "m_pStrategyCombo", "期货网格");
    EXPECT_EQ(type->currentText(), u("期货账号"));
    EXPECT_FALSE(type->isEnabled());
    // The forced type also has to reload the accounts: 80012345 is the one account of type 1 in
    // the profile.
    EXPECT_EQ(texts(combo(&dialog, "m_pAccountCombo")), QStringList({u("请选择账号"), u("80012345")}));

    choose(&dialog, "m_pStrategyCombo", "网格策略");
    EXPECT_TRUE(type->isEnabled());
    EXPECT_EQ(type->currentText(), u("期货账号"));
}

// Follows one dialog from an open framework to a locked one and on to a plain formula, checking
// the switches and the enabled state after each choice.
TEST_F(Dialog, FrameworkViewFollowsItsSwitchesAndTheStoreLock)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "日内回转");
    auto* balance = find<CCheckBox>(&dialog, "m_pBalanceCheck");
    // The profile gives 日内回转 a firstAutoBalance of true, and its texts do not name the current
    // user.
    EXPECT_TRUE(balance->isChecked()) << "a new trade takes the framework's first auto-balance";
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pBalanceTimeEdit")->isHidden());
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pLossLimitEdit")->isHidden()) << "loss stop is off";

    const char* const locked[] = {"m_pAccountCombo", "m_pCodeWidget", "m_pPeriodCombo", "m_pRunOptionRow",
                                  "m_pEditorList", "m_pLossRow", "m_pBalanceRow", "m_pOkButton"};
    // This framework lists trader01, the current user, among its texts, which is what locks it.
    // Its firstAutoBalance is false, so a box that stays checked shows the value was not applied.
    choose(&dialog, "m_pStrategyCombo", "篮子交易");
    EXPECT_TRUE(balance->isChecked()) << "only a framework the user may store takes the store's switch";
    for (const char* name : locked)
        EXPECT_FALSE(find<QWidget>(&dialog, name)->isEnabled()) << name;

    // Leaving the locked framework in a new trade unlocks the controls again.
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    for (const char* name : locked)
        EXPECT_TRUE(find<QWidget>(&dialog, name)->isEnabled()) << name;
}

// Choosing the same framework in a new trade ticks the auto-balance box. In edit mode the value
// comes from the record being edited, so the framework's first value must not overwrite it.
TEST_F(Dialog, EditModeKeepsTheRecordsAutoBalance)
{
    CStrategySettingDialog dialog;
    // Set before the strategy is chosen, since the choice consults the mode when it decides about
    // the switch.
    dialog.setMode(eGridStrategyModeEdit);
    auto* balance = find<CCheckBox>(&dialog, "m_pBalanceCheck");
    // Starts from unchecked, because the framework's value is true; a box that was already on
    // could not show whether it was overwritten.
    balance->setChecked(false);
    choose(&dialog, "m_pStrategyCombo", "日内回转");
    EXPECT_FALSE(balance->isChecked());
}

TEST_F(Dialog, EmptyStrategyListLeavesTheViewAlone)
{
    // With no rights granted, neither the catalogue nor the framework reaches the combo although
    // both exist in the host data.
    testhost::loadProfile(R"({ "userConfig": { "rights": {} },
                               "catalogs": { "系统策略": [ { "name": "网格策略", "scriptType": 1 } ] },
                               "frameworks": [ { "name": "日内回转" } ] })");
    Probe dialog;
    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->count(), 0);
    dialog.updateUi();
    // Without a chosen strategy there is no view to switch to, so the initial state remains. It
    // shows the formula widget together with the run options, a mixture that none of the views in
    // viewCases has.
    EXPECT_TRUE(shown(&dialog, "m_pFormulaParamWidget"));
    EXPECT_TRUE(shown(&dialog, "m_pRunOptionRow"));
    EXPECT_EQ(dialog.height(), 400);
}

// Checks the starting height with no strategies in the list, so no view switching has replaced it
// yet.
TEST_F(Dialog, StartsAt400WithoutUserConfigAnd750ForSystemStrategies)
{
    // The inner block ends the first dialog before the host data is exchanged for the second one.
    testhost::loadProfile("{}");
    {
        CStrategySettingDialog dialog;
        EXPECT_EQ(dialog.title(), u("新建策略交易"));
        EXPECT_EQ(dialog.minimumHeight(), 400);
        EXPECT_EQ(dialog.height(), 400);
        EXPECT_GE(dialog.width(), 750);
        EXPECT_LE(find<CWidgetList>(&dialog, "m_pMainList")->minimumSizeHint().width(), dialog.maskRect().width())
            << "the bottom bar is cut off";
    }
    // This single right gives the taller start even though, without the matching show right and a
    // catalogue, the strategy list is still empty.
    testhost::loadProfile(R"({ "userConfig": { "rights": { "hasSystemStrategyAuth": true } } })");
    CStrategySettingDialog dialog;
    EXPECT_EQ(dialog.height(), 750);
}

// ---------------------------------------------------------------------------
// Modes

namespace {

// Columns of the mode expectations: x enabled, . disabled, - unchanged.
const char* const kModeControls[] = {
    "m_pStrategyCombo", "m_pAccountCombo", "m_pAccountTypeCombo", "m_pCreditTradeTypeCombo", "m_pCodeWidget",
    "m_pPeriodCombo",   "m_pRunOptionRow", "m_pEditorList",       "m_pLossRow",              "m_pBalanceRow",
    "m_pOkButton",      "m_pForbidWhiteListCheck", "m_pTradeModeCombo", "m_pFutureDirectionCombo",
    "m_pPoolTypeGroup",
};

// The string has one character for each name in kModeControls, in the same order, so both have to
// be changed together. For instance ".xxxxxxxxxxxxxx" disables the strategy combo and enables the
// other fourteen controls.
struct ModeCase {
    int mode;
    const char* strategy;
    bool firstAccount; // the account combo on "请选择账号"
    const char* enabled;
};

} // namespace

// Applies each mode to a formula, an open framework and a locked framework, and compares the
// enabled state of fifteen controls with the table.
TEST_F(Dialog, ModesEnableTheirControls)
{
    // In mode 1 an open framework keeps strategy, account, account type and credit trade type
    // fixed: "....xxxxxxxxxxx". When no account is chosen, account and account type open up so
    // that one can be picked, also for a locked framework. Mode 2 leaves just the editor list
    // usable for a formula and nothing for a locked framework, and does not touch the OK button.
    // Mode 7 stands for a value without a rule and changes nothing.
    const std::vector<ModeCase> cases = {
        {0, "双均线策略", false, "xxxxxxx-xxxxxxx"},
        {0, "日内回转", false, "xxxxxxx-xxxxxxx"},
        {0, "篮子交易", false, "x......-......."},
        {1, "双均线策略", false, ".xxxxxxxxxxxxxx"},
        {1, "日内回转", false, "....xxxxxxxxxxx"},
        {1, "日内回转", true, ".xx.xxxxxxxxxxx"},
        {1, "篮子交易", false, "..............."},
        {1, "篮子交易", true, ".xx............"},
        {2, "双均线策略", false, ".......x..-...."},
        {2, "篮子交易", false, "..........-...."},
        {7, "双均线策略", false, "---------------"},
    };
    for (const ModeCase& c : cases) {
        // Two runs from opposite starting states tell setting a control from leaving it alone.
        // With one run, a control that happened to start in the expected state would pass either
        // way.
        for (bool before : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.strategy << " account "
                                            << (c.firstAccount ? "none" : "chosen") << " before " << before);
            CStrategySettingDialog dialog;
            // The account combo lists the accounts of the chosen type, so the type has to be set
            // before 10010001 can be found.
            choose(&dialog, "m_pAccountTypeCombo", "股票账号");
            choose(&dialog, "m_pStrategyCombo", c.strategy);
            if (!c.firstAccount)
                choose(&dialog, "m_pAccountCombo", "10010001");
            // Comes after the choices, because view switching enables and disables some of these
            // controls and would spoil the prepared state.
            for (const char* name : kModeControls)
                find<QWidget>(&dialog, name)->setEnabled(before);

            dialog.setMode(static_cast<EGridStrategyMode>(c.mode));

            for (size_t i = 0; i < std::size(kModeControls); ++i) {
                // A dash expects the prepared state, so it means true in one run and false in the
                // other; any other character gives the same expectation in both.
                const bool expected = c.enabled[i] == '-' ? before : c.enabled[i] == 'x';
                EXPECT_EQ(find<QWidget>(&dialog, kModeControls[i])->isEnabled(), expected) << kModeControls[i];
            }
            EXPECT_FALSE(shown(&dialog, "m_pNetLimitRow"));
        }
    }
}

// The lock on the account type has to hold whichever mode is set, including 7, for which no other
// control changes.
TEST_F(Dialog, FuturesGridLocksTheAccountTypeInEveryMode)
{
    for (int mode : {0, 1, 7}) {
        SCOPED_TRACE(mode);
        CStrategySettingDialog dialog;
        choose(&dialog, "m_pStrategyCombo", "期货网格");
        // A catalogue change remembers the strategy the modes look at.
        CFormulaOperateManager::instance()->notifyFormulaChanged(0, QString(), QString(), 0);
        // Undoes the lock that choosing the strategy had set, so the final check can pass just
        // through setMode locking the combo again.
        find<QWidget>(&dialog, "m_pAccountTypeCombo")->setEnabled(true);
        dialog.setMode(static_cast<EGridStrategyMode>(mode));
        EXPECT_FALSE(find<QWidget>(&dialog, "m_pAccountTypeCombo")->isEnabled());
    }
}

// ---------------------------------------------------------------------------
// Lists

TEST_F(Dialog, StrategyListHoldsFrameworksThenSystemThenOwnStrategies)
{
    // Checks order and item data together. The data is the script type for catalogue entries, 2
    // for a framework and -2 for a locked one, so code that reads it can tell the kinds apart
    // without looking at the name.
    CStrategySettingDialog dialog;
    CComboBox* box = combo(&dialog, "m_pStrategyCombo");
    const std::vector<std::pair<const char*, int>> expected = {
        {"日内回转", 2},     {"篮子交易", -2},     {"本地回转", 2},       {"网格策略", 1},
        {"期权网格", 1},     {"比例网格", 1},      {"增强网格策略", 1},   {"增强网格策略V2", 1},
        {"期货网格", 1},     {"双均线策略", 1},    {"无参公式", 1},       {"MACD策略", 0},
        {"我的均线突破", 3},
    };
    // Thirteen entries: 算法T0 is denied to the user, 日内回转 appears once although it is both a store
    // and a local framework, and the folder of 比例网格 adds no entry of its own. Fatal, because the
    // loop indexes the expected list by the combo's count.
    ASSERT_EQ(box->count(), static_cast<int>(expected.size())) << texts(box).join(',').toStdString();
    for (int i = 0; i < box->count(); ++i) {
        EXPECT_EQ(box->itemText(i), u(expected[i].first)) << i;
        EXPECT_EQ(box->itemData(i).toInt(), expected[i].second) << expected[i].first;
    }
    CUiResource* theme = CUiResource::instance();
    // QIcon has no equality operator; copies of one icon share a cache key, so the keys are
    // compared. The rows stand for the kinds: 0 and 2 are frameworks, 3 has script type 1 and 11
    // has script type 0.
    EXPECT_EQ(box->itemIcon(0).cacheKey(), theme->getIcon("ic_img_formula_cplus").cacheKey());
    EXPECT_EQ(box->itemIcon(2).cacheKey(), theme->getIcon("ic_img_formula_cplus").cacheKey());
    EXPECT_EQ(box->itemIcon(3).cacheKey(), theme->getIcon("ic_img_formula_python").cacheKey());
    EXPECT_EQ(box->itemIcon(11).cacheKey(), theme->getIcon("ic_img_formula_vba").cacheKey());
}

// Grants the rights one at a time, because each governs a different part of the list. The system
// catalogue needs two of them together, and either one alone leaves it out.
TEST_F(Dialog, StrategyListFollowsTheRights)
{
    struct Case {
        const char* rights;
        QStringList expected;
    };
    // The local right lists 日内回转 from the local frameworks even when the store's are not
    // permitted. 算法T0 shows up in the system list here because this profile denies no strategies.
    const std::vector<Case> cases = {
        {R"("hasShowTradeFrameworkPermission": true)", {u("日内回转"), u("篮子交易")}},
        {R"("hasLocalShowTradeFrameworkPermission": true)", {u("日内回转"), u("本地回转")}},
        {R"("hasSystemStrategyAuth": true)", {}},
        {R"("hasShowSystemStrategyAuth": true)", {}},
        {R"("hasSystemStrategyAuth": true, "hasShowSystemStrategyAuth": true)",
         {u("网格策略"), u("算法T0"), u("MACD策略")}},
        {R"("hasShowMineStrategyAuth": true)", {u("我的均线突破")}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        // The case's rights replace %1, so the JSON must not contain another percent sign followed
        // by a digit. An empty string leaves an empty rights object, which is still a user
        // configuration.
        const QString json = QString(R"({ "userConfig": { "rights": { %1 } },
            "catalogs": { "系统策略": [ { "name": "网格策略", "scriptType": 1, "modelType": 5 },
                                        { "name": "算法T0", "scriptType": 1, "modelType": 5 },
                                        { "name": "MACD策略", "scriptType": 0, "modelType": 3 } ],
                          "我的策略": [ { "name": "我的均线突破", "scriptType": 0 } ] },
            "frameworks": [ { "name": "日内回转" }, { "name": "篮子交易" } ],
            "localFrameworks": ["日内回转", "本地回转"] })")
                                 .arg(QString::fromUtf8(c.rights));
        // Each case replaces the host data before its own dialog reads it.
        testhost::loadProfile(json.toUtf8());
        CStrategySettingDialog dialog;
        EXPECT_EQ(texts(combo(&dialog, "m_pStrategyCombo")), c.expected);
    }
    testhost::loadProfile("{}");
    CStrategySettingDialog dialog;
    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->count(), 0) << "no user configuration, no strategies";
}

// Alpha is in both lists and stays a single entry, alpha differs in case and is added as another,
// and Gamma, listed twice locally, is taken once.
TEST_F(Dialog, LocalFrameworksAreMatchedCaseSensitively)
{
    testhost::loadProfile(R"({ "userConfig": { "userText": "trader01",
                                 "rights": { "hasShowTradeFrameworkPermission": true,
                                             "hasLocalShowTradeFrameworkPermission": true } },
                               "frameworks": [ { "name": "Alpha", "texts": ["trader01"] }, { "name": "Beta" } ],
                               "localFrameworks": ["Alpha", "alpha", "Gamma", "Gamma"] })");
    CStrategySettingDialog dialog;
    CComboBox* box = combo(&dialog, "m_pStrategyCombo");
    EXPECT_EQ(texts(box), QStringList({"Alpha", "Beta", "alpha", "Gamma"}));
    // The store's Alpha is locked for trader01. Had the local Alpha replaced it, the data would be
    // 2 and the lock would be lost.
    EXPECT_EQ(box->itemData(0).toInt(), -2) << "the store's entry is kept";
    EXPECT_EQ(box->itemData(2).toInt(), 2);
}

// Calls loadStrategy directly on a catalogue made for the test, with nested folders and denied
// names of two model types.
TEST_F(Dialog, CatalogueFoldersAreFlattenedAndDeniedAlgorithmsLeftOut)
{
    testhost::loadProfile(R"({ "userConfig": { "rights": {}, "deniedStrategies": ["算法T0", "受限目录"] },
        "catalogs": { "测试": [
          { "name": "A", "scriptType": 1 },
          { "folder": "F", "children": [ { "name": "B", "scriptType": 0 },
                                         { "folder": "G", "children": [ { "name": "C", "scriptType": 2 } ] } ] },
          { "name": "算法T0", "scriptType": 1, "modelType": 5 },
          { "name": "算法T1", "scriptType": 1, "modelType": 5 },
          { "name": "受限目录", "scriptType": 1, "modelType": 3 },
          { "name": "D", "scriptType": 1 } ] } })");
    Probe dialog;
    CComboBox* box = combo(&dialog, "m_pStrategyCombo");
    // No rights are granted, so the combo starts empty and afterwards holds exactly what this call
    // added. The raw pointer comes from the getCatalog result and is used within this one
    // statement.
    dialog.loadStrategy(CFormulaOperateManager::instance()->getCatalog(u("测试")).get(), box);
    // 受限目录 is on the denied list too but has model type 3, so it stays, while 算法T0 with model type
    // 5 goes. The nested entries B and C take the place of their folders between A and 算法T1.
    EXPECT_EQ(texts(box), QStringList({"A", "B", "C", u("算法T1"), u("受限目录"), "D"}))
        << "only algorithms (model type 5) are checked by name";
    // C lies two folders deep and still carries its own script type.
    EXPECT_EQ(box->itemData(2).toInt(), 2);
}

TEST_F(Dialog, FixedListsHoldTheirEntriesAndData)
{
    CStrategySettingDialog dialog;
    CComboBox* type = combo(&dialog, "m_pAccountTypeCombo");
    EXPECT_EQ(texts(type), QStringList({u("请选择账号类型"), u("股票账号"), u("期货账号"), u("信用账号"),
                                        u("股票期权账号"), u("沪港通账号"), u("深港通账号")}));
    // The placeholder has no data at all. Reading it as an int would give 0, so validity is what
    // separates it from an entry that really holds 0.
    EXPECT_FALSE(type->itemData(0).isValid());
    // The data does not follow the position: 股票账号 comes first with 2 and 深港通账号 last with 11. Code
    // that needs the type has to read the data and not the index.
    const int typeData[] = {2, 1, 3, 6, 7, 11};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(type->itemData(i + 1).toInt(), typeData[i]);

    CComboBox* period = combo(&dialog, "m_pPeriodCombo");
    // From 60 to 31536000 the values are lengths in seconds, for example 300 for five minutes,
    // 86400 for a day and 604800 for seven days. The five values after them are no such lengths,
    // and their order in the combo has to match getCycleName.
    const int periods[] = {60,       180,      300,      600, 900, 1800, 3600, 86400, 604800, 2592000,
                           7776000, 15552000, 31536000, 10,  11,  13,   0,    1};
    ASSERT_EQ(period->count(), 18);
    for (int i = 0; i < 18; ++i) {
        // The first seventeen texts come from getCycleName by position; the last entry, index 17,
        // has a text of its own.
        EXPECT_EQ(period->itemText(i), i < 17 ? getCycleName(i) : u("扩展分笔"));
        EXPECT_EQ(period->itemData(i).toInt(), periods[i]) << i;
    }

    struct List {
        const char* name;
        QStringList texts;
        std::vector<int> data;
    };
    // Each list needs as many numbers as texts, because the loop below reads the numbers by the
    // combo's index. The credit trade types begin at 1 where the other two lists begin at 0.
    const std::vector<List> lists = {
        {"m_pTradeModeCombo", {u("担保品买卖"), u("两融买卖")}, {0, 1}},
        {"m_pFutureDirectionCombo", {u("做多(买入开仓/卖出平仓)"), u("做空(卖出开仓/买入平仓)")}, {0, 1}},
        {"m_pCreditTradeTypeCombo", {u("担保品买卖"), u("优先担保品买卖"), u("优先融资买入")}, {1, 2, 3}},
    };
    for (const List& list : lists) {
        CComboBox* box = combo(&dialog, list.name);
        EXPECT_EQ(texts(box), list.texts) << list.name;
        for (int i = 0; i < box->count(); ++i)
            EXPECT_EQ(box->itemData(i).toInt(), list.data[static_cast<size_t>(i)]) << list.name;
    }
    auto* pool = find<CRadioButtonGroup>(&dialog, "m_pPoolTypeGroup");
    EXPECT_EQ(pool->checkedId(), 48);
    // Guards the dereference on the next line; the group returns null for an id it does not hold.
    ASSERT_NE(pool->button(49), nullptr);
    EXPECT_EQ(pool->button(49)->text(), u("专项"));
}

// A new dialog stands on "请选择账号类型", whose selection lists the accounts
// of type 0; each account type lists its own accounts by their display ids.
TEST_F(Dialog, AccountListFollowsTheAccountType)
{
    // No account type is chosen yet, so just the placeholder can be listed.
    CStrategySettingDialog dialog;
    CComboBox* accounts = combo(&dialog, "m_pAccountCombo");
    EXPECT_EQ(texts(accounts), QStringList({u("请选择账号")}));

    choose(&dialog, "m_pAccountTypeCombo", "股票账号");
    // Accounts without model trading, data centre entry or account info are listed as well. Those
    // conditions are checked later, when a record is built or the OK button is pressed.
    EXPECT_EQ(texts(accounts), QStringList({u("请选择账号"), "10010001", "10010002", "10010003", "10010004"}));
    EXPECT_FALSE(accounts->itemData(0).isValid());
    // The entry shows the display id but carries the full key, which puts the account type before
    // it. The display id alone does not tell the type.
    EXPECT_EQ(accounts->itemData(2).toString(), "2_10010002");

    choose(&dialog, "m_pAccountTypeCombo", "期货账号");
    EXPECT_EQ(texts(accounts), QStringList({u("请选择账号"), "80012345"}));
    EXPECT_EQ(accounts->itemData(1).toString(), "1_80012345");

    // No account in the profile has this type; the combo must drop the futures account and fall
    // back to the placeholder.
    choose(&dialog, "m_pAccountTypeCombo", "深港通账号");
    EXPECT_EQ(texts(accounts), QStringList({u("请选择账号")}));
}

// One dialog runs through all the pairs, so each call starts from the entry the one before left.
// Types 1, 2 and 3 select entries 0, 1 and 2, and 0 moves from entry 1 to entry 0. The last pair
// shows that 9 leaves entry 1 selected, so the order of the cases is part of the test.
TEST_F(Dialog, CreditTradeTypeMapsOntoItsEntries)
{
    Probe dialog;
    CComboBox* credit = combo(&dialog, "m_pCreditTradeTypeCombo");
    const std::vector<std::pair<int, int>> cases = {{2, 1}, {0, 0}, {3, 2}, {1, 0}, {-1, 0}, {4, 0}, {2, 1}, {9, 1}};
    for (const auto& c : cases) {
        dialog.setCurrentTradeType(c.first);
        EXPECT_EQ(credit->currentIndex(), c.second) << c.first;
    }
}

// ---------------------------------------------------------------------------
// Events

TEST_F(Dialog, CheckBoxesShowTheRowsTheyGovern)
{
    // A framework has a loss stop and a balance switch, and a formula has a separate balance
    // switch. Each must show and hide its own details.
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "日内回转");
    const char* const lossDetails[] = {"m_pLossLabel", "m_pLossLimitEdit", "m_pLossUnitLabel",
                                       "m_pBalanceOnLossCheck"};
    auto* loss = find<CCheckBox>(&dialog, "m_pLossCheck");
    // click() toggles the box and sends the signals a user's click would. The details are read
    // with isHidden, the widget's own flag, because the check box acts on exactly these widgets.
    loss->click();
    for (const char* name : lossDetails)
        EXPECT_FALSE(find<QWidget>(&dialog, name)->isHidden()) << name;
    // Ticked while the loss stop is on, so that switching the loss stop off has something to
    // clear. Otherwise a hidden option would keep its effect.
    find<CCheckBox>(&dialog, "m_pBalanceOnLossCheck")->click();
    loss->click();
    for (const char* name : lossDetails)
        EXPECT_TRUE(find<QWidget>(&dialog, name)->isHidden()) << name;
    EXPECT_FALSE(find<CCheckBox>(&dialog, "m_pBalanceOnLossCheck")->isChecked());

    auto* balance = find<CCheckBox>(&dialog, "m_pBalanceCheck");
    balance->click(); // first auto-balance had it on
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pBalanceTimeEdit")->isHidden());
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pBalanceLabel")->isHidden());
    balance->click();
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pBalanceTimeEdit")->isHidden());

    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pStrategyBalanceTimeEdit")->isHidden());
    // This is the strategies' own balance box, a different control from the framework's
    // m_pBalanceCheck used above.
    find<CCheckBox>(&dialog, "m_pStrategyBalanceCheck")->click();
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pStrategyBalanceTimeEdit")->isHidden());
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pStrategyBalanceLabel")->isHidden());
    // The switch survives the next view switching.
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    EXPECT_TRUE(shown(&dialog, "m_pStrategyBalanceTimeEdit"));
}

// The pool type matters just for margin trading, so its row has to come and go with the trade mode
// inside an unchanged view. Going back to 担保品买卖 checks the hiding as well.
TEST_F(Dialog, TradeModeShowsThePoolTypeForMarginTrading)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pAccountTypeCombo", "信用账号");
    choose(&dialog, "m_pStrategyCombo", "增强网格策略");
    choose(&dialog, "m_pTradeModeCombo", "两融买卖");
    EXPECT_TRUE(shown(&dialog, "m_pPoolTypeRow"));
    choose(&dialog, "m_pTradeModeCombo", "担保品买卖");
    EXPECT_FALSE(shown(&dialog, "m_pPoolTypeRow"));
}

// Follows a code from the dialog's code field into the price step used by the grid editor.
TEST_F(Dialog, ChosenCodeReachesTheGridEditors)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    auto* gridBase = dialog.findChild<CGridTradeParamWidget*>()->findChild<CMultiParamsTable*>("m_pBaseTable");
    QLineEdit* line = find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->lineEdit();
    line->setText("SH510300");
    // Setting the text does not commit the code; the Return key does, as when a trader types it.
    QTest::keyClick(line, Qt::Key_Return);
    // 510300 is the instrument in the profile with a tick of 0.001, the others having 0.01, so
    // this value can come from no other code.
    EXPECT_DOUBLE_EQ(gridBase->cellDelegate(9)->tick(), 0.001) << "the grid editor took the code's tick";
}

// The editors' own drop-downs use ids of the dialog's combos; their events end
// at the editor and never reload the dialog's accounts.
TEST_F(Dialog, EditorDropDownsDoNotReachTheDialog)
{
    // Chooses values that differ from the defaults first, so that a reload of the accounts would
    // be noticed as a lost selection.
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pAccountTypeCombo", "股票账号");
    choose(&dialog, "m_pAccountCombo", "10010002");
    choose(&dialog, "m_pStrategyCombo", "比例网格");
    QWidget* ratio = dialog.findChild<QWidget*>("ratio_grid_trade_param_widget");
    // These numbers are also in use as ids of the dialog's combos, and an event that climbed past
    // the editor would look like one of theirs.
    for (int id : {1, 4, 19, 20}) {
        // The editor becomes the parent, which puts it on the path the event takes upwards and
        // also makes it delete the combo later.
        auto* dropDown = new CComboBox(id, ratio);
        dropDown->addItem("a", 1);
        dropDown->addItem("b", 0);
        // The first addItem already made entry 0 current, so selecting entry 1 is a change and
        // produces an event.
        dropDown->setCurrentIndex(1);
    }
    EXPECT_EQ(combo(&dialog, "m_pAccountCombo")->currentText(), "10010002");
    EXPECT_EQ(combo(&dialog, "m_pAccountTypeCombo")->currentText(), u("股票账号"));
    EXPECT_FALSE(shown(&dialog, "m_pPoolTypeRow"));
}

// Covers the two buttons that discard something: one rereads the parameters, the other hides the
// dialog without delivering.
TEST_F(Dialog, CancelHidesAndLoadParamsRereadsTheSavedSet)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    auto* params = find<CFormulaParamVisualizeWidget>(&dialog, "m_pFormulaParamWidget");
    auto* model = qobject_cast<QStandardItemModel*>(params->table()->model());
    // Writes to the number role of the value column, which the widget compares to detect an edit,
    // in place of operating the cell editor.
    model->setData(model->index(0, CFormulaParamVisualizeWidget::eColValue), 9.0,
                   CFormulaParamVisualizeWidget::eNumberRole);
    // A precondition: without an edit on record, the check after loading would pass for the wrong
    // reason.
    ASSERT_TRUE(params->isCellValueChange());

    find<CPushButton>(&dialog, "load_param_button")->click();
    EXPECT_FALSE(params->isCellValueChange());
    // No set was saved in this test, so loading goes back to the formula's own value for SHORT, 5.
    EXPECT_DOUBLE_EQ(params->params().at(0).m_dValue, 5);

    // The dialog has to be visible first, since isVisible is false anyway for one that was never
    // shown.
    dialog.show();
    find<CPushButton>(&dialog, "cancel_button")->click();
    EXPECT_FALSE(dialog.isVisible());
}

// Both enhanced grids share one help button, which has to look at the chosen strategy to pick its
// dialog.
TEST_F(Dialog, HelpButtonOpensTheHelpOfTheChosenGrid)
{
    for (const char* strategy : {"增强网格策略", "增强网格策略V2"}) {
        CStrategySettingDialog dialog;
        choose(&dialog, "m_pStrategyCombo", strategy);
        QString opened;
        // The click below blocks in the help dialog's event loop, so the check is queued
        // beforehand and runs inside that loop. Closing the dialog there is what lets click()
        // return.
        QTimer::singleShot(0, [&] {
            if (QWidget* help = QApplication::activeModalWidget()) {
                opened = help->metaObject()->className();
                EXPECT_EQ(help->parentWidget(), &dialog);
                help->close();
            }
        });
        find<CPushButton>(&dialog, "m_pHelpButton")->click();
        // The class name of the window tells the two help dialogs apart; an empty name means that
        // nothing was opened.
        EXPECT_EQ(opened, std::string(strategy) == "增强网格策略V2" ? "CEnhanceGridV2HelpDialog"
                                                                 : "CEnhanceGridHelpDialog");
    }
}

// A formula brings its own period from the host's formula list: 300 seconds for 双均线策略 and one day
// for MACD策略.
TEST_F(Dialog, ChoosingAFormulaTakesItsDefaultPeriod)
{
    CStrategySettingDialog dialog;
    CComboBox* period = combo(&dialog, "m_pPeriodCombo");
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    EXPECT_EQ(period->currentData().toInt(), 300);
    choose(&dialog, "m_pStrategyCombo", "MACD策略");
    EXPECT_EQ(period->currentData().toInt(), 86400);
    // Moves to the 60-second entry, which differs from both defaults seen so far, so the next
    // check can tell keeping the period from resetting it.
    period->setCurrentIndex(0);
    choose(&dialog, "m_pStrategyCombo", "比例网格"); // no formula record: the period stays
    EXPECT_EQ(period->currentData().toInt(), 60);
}

// ---------------------------------------------------------------------------
// Catalogue changes

TEST_F(Dialog, CatalogueChangeKeepsTheChoiceWithoutSwitchingOnTheWay)
{
    // A catalogue change clears and refills the combo. The first entry becomes current on the way,
    // and the dialog must not treat that as the user's choice.
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    auto* balance = find<CCheckBox>(&dialog, "m_pBalanceCheck");
    // Makes sure the framework's value was applied once already. Clearing the box next turns it
    // into a detector: if the refill counted as a choice of 日内回转, it would be ticked again.
    ASSERT_TRUE(balance->isChecked()) << "set when the first framework was chosen at construction";
    balance->setChecked(false);

    // The event names the very strategy that is selected, so its entry is replaced while the
    // choice depends on it.
    CFormulaOperateManager::instance()->notifyFormulaChanged(1, u("系统策略"), u("网格策略"), 0);

    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u("网格策略"));
    EXPECT_TRUE(shown(&dialog, "grid_trade_param_widget"));
    EXPECT_FALSE(balance->isChecked()) << "the refill's pass over the first framework was not taken as a choice";
}

// The opposite case to the one above: here the old choice cannot be found again, so the entry that
// becomes current has to be treated as a real choice and bring its own view.
TEST_F(Dialog, CatalogueChangeWithoutTheChosenStrategyFollowsTheNewEntry)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    // The formula is gone from the catalogue; the list now starts with a grid.
    testhost::loadProfile(R"({ "userConfig": { "rights": { "hasSystemStrategyAuth": true,
                                                           "hasShowSystemStrategyAuth": true } },
                               "catalogs": { "系统策略": [ { "name": "网格策略", "scriptType": 1 } ] } })");
    // The dialog keeps its old list until this notification; loading the profile alone does not
    // refresh it.
    CFormulaOperateManager::instance()->notifyFormulaChanged(0, QString(), QString(), 0);

    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u("网格策略"));
    EXPECT_TRUE(shown(&dialog, "grid_trade_param_widget"));
    EXPECT_FALSE(shown(&dialog, "m_pFormulaParamWidget"));
}

// ---------------------------------------------------------------------------
// Painting and the hint

TEST_F(Dialog, PaintsTheClientAreaInsideTheFrame)
{
    // Reads single pixels from a grabbed image to pin down the edges of the painted area.
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "日内回转");
    dialog.show();
    const QImage image = dialog.grab().toImage();
    CUiResource* theme = CUiResource::instance();
    const QColor background = theme->getColor("tc_clr_grid_strategy_background");
    const QColor panel = theme->getColor("clr_global_panel_bg");
    // With a height of 600 the rows run from 0 to 599; the frame takes 599, so the fill ends on
    // 598. There is no gap at the bottom, whereas left and right keep one pixel of panel colour
    // between frame and fill.
    const int bottom = dialog.height() - 2; // last row of the fill: height - frame - 1
    EXPECT_EQ(image.pixelColor(2, bottom), background);
    EXPECT_EQ(image.pixelColor(dialog.width() - 3, bottom), background);
    EXPECT_EQ(image.pixelColor(1, bottom), panel) << "one pixel is left between frame and fill";
    EXPECT_EQ(image.pixelColor(dialog.width() - 2, bottom), panel);
    // Sampled in the middle of the width, away from the side gaps checked above.
    EXPECT_EQ(image.pixelColor(dialog.width() / 2, 31), background) << "the fill starts below the title bar";
}

// The host may show the hint and disable the OK button from outside. The hint starts hidden, and
// the state of the button lasts until the next view switching.
TEST_F(Dialog, HostControlsTheHintAndTheOkButton)
{
    CStrategySettingDialog dialog;
    auto* hint = find<QWidget>(&dialog, "m_pHintLabel");
    EXPECT_TRUE(hint->isHidden());
    dialog.setTxtHintState(true);
    EXPECT_FALSE(hint->isHidden());
    dialog.setTxtHintState(false);
    EXPECT_TRUE(hint->isHidden());

    dialog.setBtnOKState(false);
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pOkButton")->isEnabled());
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pOkButton")->isEnabled()) << "every view switching enables it";
}

// ---------------------------------------------------------------------------
// Records

namespace {

using StrategyPtr = boost::shared_ptr<CTradeStrategyData>;
using FrameworkPtr = boost::shared_ptr<TradeInterfaceData>;
using StockPtr = boost::shared_ptr<CFrameWorkInstrumentWhiteList>;

// Opens the record operations of the dialog.
class RecordProbe : public CStrategySettingDialog
{
public:
    using CStrategySettingDialog::getParam;
};

// A paused stock is written with a stop of 0, as 601318 below; the default of 1 is an enabled one.
// For tagged values the market and code members hold the tag and the volume holds the number.
StockPtr stock(const char* market, const char* code, qint64 volume, int stop = 1)
{
    StockPtr entry(new CFrameWorkInstrumentWhiteList);
    entry->m_strExchangeId = market;
    entry->m_strInstrumentId = code;
    entry->m_nStrategyVolume = volume;
    entry->m_nStockStop = stop;
    return entry;
}

// The values are chosen so that a field which is dropped, narrowed or confused with its neighbour
// shows up when the record comes back. Account and key must belong together, and a test on another
// kind of account also has to set m_nAccountType.
FrameworkPtr framework(const char* account = "10010001", const char* key = "2_10010001")
{
    FrameworkPtr record(new TradeInterfaceData);
    record->m_nId = 7;
    record->m_strName = "日内回转";
    record->m_strAccountDisplayId = account;
    record->m_nAccountType = 2;
    record->m_strAccountKey = key;
    record->m_strMainCode = "SH600000";
    record->m_nPeriod = 300;
    record->m_nHiddenA = 3;
    // Does not fit into 32 bits, so any detour through an int on the way through the dialog would
    // lose it.
    record->m_nHiddenB = 1LL << 40;
    record->m_nHiddenC = -5;
    record->m_nHiddenD = 99;
    record->m_bAutoBalance = true;
    record->m_nBalanceTime = 930;
    record->m_bAutoRun = true;
    record->m_bStopOnDaySwitch = true;
    record->m_bLossStop = true;
    record->m_bBalanceOnLossStop = true;
    // A limit with a fraction, since the dialog shows and saves whole amounts.
    record->m_dLossLimit = 20000.9;
    // These are the tags the two net limits are stored under. The first switches the net buy box
    // on with 1000000, and the -1 of the second leaves the net sell box off.
    record->m_vecStocks = {stock("xxxxxx", "xxxxxx", 1000000), stock("yyyyyy", "yyyyyy", -1)};
    return record;
}

// Serves every strategy by name, including names of frameworks for the tests that need a mismatch.
// Switches and modes are set to values other than zero, so a field that was not copied differs
// from a new record.
StrategyPtr strategy(const char* name)
{
    StrategyPtr record(new CTradeStrategyData);
    record->m_nId = 11;
    record->m_strName = QString::fromUtf8(name);
    record->m_strMainCode = "SH510300";
    record->m_nPeriod = 900;
    record->m_nHiddenA = 4;
    record->m_nHiddenB = 5;
    record->m_nHiddenC = 6;
    record->m_nHiddenD = 8;
    record->m_strAccountDisplayId = "10010001";
    record->m_nAccountType = 2;
    record->m_bAutoRun = true;
    record->m_bAutoBalance = true;
    // Marks the time as unset; the dialog turns it into its standard time.
    record->m_nBalanceTime = -1;
    record->m_nTradeMode = 1;
    record->m_nFutureDirection = 1;
    // The id of the second pool button, 专项, since 48 is the default and would not prove anything.
    record->m_nSecurityPoolType = 49;
    record->m_nLoginDelay = 1;
    record->m_bCancelOnStop = true;
    record->m_strRemark = QString::fromUtf8("备注");
    // Follows the assignment of the name, which the new parameter set receives here.
    record->m_pParams.reset(new CFromulaExpandData(record->m_strName));
    return record;
}

// The dialog entries (tag, value) that follow the stocks of a framework record.
std::vector<std::pair<std::string, qint64>> tags(const FrameworkPtr& record)
{
    // Turns the entries into plain pairs that gtest can compare and print, in record order. Every
    // pointer in the vector has to be set.
    std::vector<std::pair<std::string, qint64>> result;
    for (const StockPtr& entry : record->m_vecStocks)
        result.emplace_back(entry->m_strExchangeId + "/" + entry->m_strInstrumentId, entry->m_nStrategyVolume);
    return result;
}

// Records what reaches the host: event 3197 and a copy of its record.
struct HostRecords {
    // The listener captures this, so the object has to stay where it was built for as long as it
    // is registered.
    HostRecords()
    {
        handle = CHostEventBus::instance()->addListener([this](int type, int id, int value, const QString& text,
                                                               void* data) {
            // Leaves before data is touched, because the casts below fit just the record event.
            if (type != 3197)
                return false;
            ids.push_back(id);
            values.push_back(value);
            texts.push_back(text);
            // The value says which type lies behind the void pointer: 1 is a strategy record and 0
            // a framework record. Copying the shared pointer keeps the record alive for checks
            // after the event has ended; the record itself is not duplicated.
            if (value == 1)
                strategies.push_back(*static_cast<StrategyPtr*>(data));
            else
                frameworks.push_back(*static_cast<FrameworkPtr*>(data));
            return true;
        });
    }
    // Runs while the members still exist, so the bus cannot call into a destroyed recorder.
    ~HostRecords() { CHostEventBus::instance()->removeListener(handle); }

    int handle;
    // Entries with the same index in ids, values and texts come from one event. The two record
    // vectors grow separately, each with its own kind, so their indices can differ.
    std::vector<int> ids, values;
    QStringList texts;
    std::vector<StrategyPtr> strategies;
    std::vector<FrameworkPtr> frameworks;
};

// Answers the kit's message boxes and remembers what they asked.
struct Answers {
    // Gives the same answer to every box and appends each text, so a test can check both how often
    // it was asked and in which words.
    explicit Answers(QMessageBox::StandardButton answer)
    {
        CMessageBox::setResponder([this, answer](const QString&, const QString& text, QMessageBox::StandardButtons) {
            asked << text;
            return answer;
        });
        // The last tip is kept for the whole process; without clearing it, a test could find the
        // text of an earlier one.
        CMessageTip::clearLastText();
    }
    // An empty function takes the responder away, as the lambda refers to this object.
    ~Answers() { CMessageBox::setResponder({}); }

    QStringList asked;
};

} // namespace

// Sends a framework record through the controls and back. Most fields must return unchanged, while
// the stock vector is rebuilt from the revolve list, the net limits and the computed entries.
TEST_F(Dialog, FrameworkRecordRoundTripsWithItsTaggedEntries)
{
    RecordProbe dialog;
    dialog.setMode(eGridStrategyModeEdit);
    // The revolve list shows the record's white list and writes its rows back.
    FrameworkPtr in = framework();
    in->m_bUseWhiteList = 1;
    // Three kinds of row: an enabled stock, a paused one and one whose code the profile does not
    // contain.
    in->m_vecWhiteList = {stock("SH", "600000", 500), stock("SH", "601318", 300, 0), stock("SZ", "399999", 100)};
    dialog.setParam(in);

    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u("日内回转"));
    EXPECT_EQ(combo(&dialog, "m_pAccountCombo")->currentText(), "10010001");
    EXPECT_EQ(find<QLineEdit>(&dialog, "m_pLossLimitEdit")->text(), "20000") << "truncated toward zero";
    EXPECT_TRUE(find<CCheckBox>(&dialog, "m_pNetBuyCheck")->isChecked());
    EXPECT_FALSE(find<CCheckBox>(&dialog, "m_pNetSellCheck")->isChecked()) << "-1 is a limit that is off";
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pLossLimitEdit")->isHidden());
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pBalanceTimeEdit")->isHidden());

    // Stocks as the revolve editor writes them: enabled and paused; it leaves
    // out the stock the host does not know.
    FrameworkPtr out(new TradeInterfaceData);
    // Filled from a new record, so each value checked below was written by getParam.
    ASSERT_TRUE(dialog.getParam(out));
    EXPECT_EQ(out->m_nId, 7);
    EXPECT_EQ(out->m_strName, "日内回转");
    EXPECT_EQ(out->m_strAccountDisplayId, "10010001");
    EXPECT_EQ(out->m_strAccountKey, "2_10010001");
    EXPECT_EQ(out->m_nAccountType, 2);
    EXPECT_EQ(out->m_strMainCode, "SH600000");
    EXPECT_EQ(out->m_nPeriod, 300);
    EXPECT_EQ(out->m_nHiddenA, 3);
    EXPECT_EQ(out->m_nHiddenB, 1LL << 40);
    EXPECT_EQ(out->m_nHiddenC, -5);
    EXPECT_EQ(out->m_nHiddenD, 99);
    EXPECT_TRUE(out->m_bAutoBalance);
    EXPECT_EQ(out->m_nBalanceTime, 930);
    EXPECT_TRUE(out->m_bAutoRun);
    EXPECT_TRUE(out->m_bStopOnDaySwitch);
    EXPECT_TRUE(out->m_bLossStop);
    EXPECT_TRUE(out->m_bBalanceOnLossStop);
    // The fraction was cut when the limit was put into the edit field, and saving reads the field,
    // so 20000.9 becomes 20000 for good.
    EXPECT_DOUBLE_EQ(out->m_dLossLimit, 20000);
    EXPECT_EQ(out->m_nCreditTradeType, 0) << "not a credit account";
    // Stocks come first, then the two net limits, the market value and the commissions. The paused
    // 601318 adds nothing to the market value, which is in hundredths: 500 x 11.86 = 5930, times
    // 100 gives 593000. The commission rate is in millionths: 0.00025 x 1000000 = 250.
    const std::vector<std::pair<std::string, qint64>> expected = {
        {"SH/600000", 500},          {"SH/601318", 300},
        {"xxxxxx/xxxxxx", 1000000},
        {"yyyyyy/yyyyyy", -1},       {"marketvalue/marketvalue", 593000}, // 500 x 11.86 x 100
        {"commission/SZ000001", 250}, {"commission/SH600000", 0},         // no rate known
    };
    // Compares whole vectors, so a missing, additional or misplaced entry fails as well as a wrong
    // number.
    EXPECT_EQ(tags(out), expected);
    // Checked before the dereference below: the last computed entry also carries the account the
    // record belongs to.
    ASSERT_NE(out->m_vecStocks.back()->m_pAccountInfo, nullptr);
    EXPECT_EQ(out->m_vecStocks.back()->m_pAccountInfo->getKey(), "2_10010001");
}

TEST_F(Dialog, FrameworkRecordWithoutLookupOrSwitchesStoresMinusOne)
{
    // Inserts a setting ahead of a key that occurs once in the profile. The replacement works on a
    // copy, so the shared text stays intact.
    testhost::loadProfile(QByteArray(kProfile).replace("\"localFrameworks\"", "\"commissionLookup\": false, \"localFrameworks\""));
    RecordProbe dialog;
    FrameworkPtr in = framework();
    // Takes the net limits away together with the stocks, which is how a record without either
    // limit arrives.
    in->m_vecStocks.clear();
    in->m_bLossStop = false;     // check 8 stays on, but counts only under the loss stop
    in->m_nBalanceTime = -1;
    dialog.setParam(in);
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pBalanceOnLossCheck")->isHidden());
    // An unset time is shown as 14:45, and saving then writes that as 14 x 100 + 45 = 1445 instead
    // of -1.
    EXPECT_EQ(find<QTimeEdit>(&dialog, "m_pBalanceTimeEdit")->time(), QTime(14, 45));

    FrameworkPtr out(new TradeInterfaceData);
    ASSERT_TRUE(dialog.getParam(out));
    EXPECT_FALSE(out->m_bBalanceOnLossStop);
    EXPECT_EQ(out->m_nBalanceTime, 1445);
    // Both limits are still written, with -1 for off. The market value is 0 because no stock is
    // listed, and without the lookup there are no commission entries at all.
    const std::vector<std::pair<std::string, qint64>> expected = {
        {"xxxxxx/xxxxxx", -1}, {"yyyyyy/yyyyyy", -1}, {"marketvalue/marketvalue", 0}};
    EXPECT_EQ(tags(out), expected);
}

// On a stock account the credit trade type is saved as 0. Here display id, key and type all name
// the credit account, so the chosen value has to come back.
TEST_F(Dialog, FrameworkRecordOnACreditAccountCarriesTheCreditTradeType)
{
    RecordProbe dialog;
    FrameworkPtr in = framework("20020001", "3_20020001");
    in->m_nAccountType = 3;
    in->m_nCreditTradeType = 3;
    dialog.setParam(in);
    EXPECT_TRUE(shown(&dialog, "m_pCreditTradeTypeCombo"));
    FrameworkPtr out(new TradeInterfaceData);
    ASSERT_TRUE(dialog.getParam(out));
    EXPECT_EQ(out->m_nCreditTradeType, 3);
}

// Each case spoils one part of an otherwise usable record. The dialog still shows such a record,
// but getParam answers false and the caller has to check for it.
TEST_F(Dialog, FrameworkRecordIsRefusedWhenTheHostLacksItsParts)
{
    struct Case {
        const char* why;
        const char* name;
        const char* account;
        const char* key;
        const char* code;
    };
    // The third and fourth accounts appear in the account combo like any other; the missing data
    // centre entry or account info is noticed when the record is built.
    const std::vector<Case> cases = {
        {"unknown code", "日内回转", "10010001", "2_10010001", "SZ399999"},
        {"framework the user may not store", "篮子交易", "10010001", "2_10010001", "SH600000"},
        {"account not in the data centre", "日内回转", "10010003", "2_10010003", "SH600000"},
        {"account without info", "日内回转", "10010004", "2_10010004", "SH600000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RecordProbe dialog;
        FrameworkPtr in = framework(c.account, c.key);
        in->m_strName = c.name;
        in->m_strMainCode = c.code;
        dialog.setParam(in);
        EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u(c.name)) << "a locked framework is shown";
        FrameworkPtr out(new TradeInterfaceData);
        EXPECT_FALSE(dialog.getParam(out));
        // Asks the same dialog for the other record type, to show that the chosen entry decides
        // which of the two can be made.
        StrategyPtr asStrategy(new CTradeStrategyData);
        if (std::string(c.name) == "日内回转")
            EXPECT_FALSE(dialog.getParam(asStrategy)) << "a framework makes no strategy record";
    }
}

// The counterpart for strategy records: the formula widget supplies the parameters, and model type
// and script type are taken from the catalogue entry, as the input leaves them unset.
TEST_F(Dialog, StrategyRecordRoundTripsThroughTheFormulaWidget)
{
    RecordProbe dialog;
    StrategyPtr in = strategy("双均线策略");
    CFormulaParam param;
    param.m_strName = "SHORT";
    param.m_dValue = 8;
    param.m_dMax = 100;
    // One parameter, although the formula in the profile has two. The widget has to show the
    // record's set, so exactly one comes back with 8 and not the default of 5.
    in->m_pParams->m_vecParams = {param};
    dialog.setParam(in);

    EXPECT_EQ(find<QLineEdit>(&dialog, "m_pLoginDelayEdit")->text(), "10") << "a delay of 1 shows as 10";
    // The record's trade mode of 1 is 两融买卖, which brings the pool type row into view without a
    // choice by the user.
    EXPECT_TRUE(shown(&dialog, "m_pPoolTypeRow"));
    EXPECT_EQ(find<CFormulaParamVisualizeWidget>(&dialog, "m_pFormulaParamWidget")->params().at(0).m_dValue, 8);

    StrategyPtr out(new CTradeStrategyData);
    ASSERT_TRUE(dialog.getParam(out));
    EXPECT_EQ(out->m_nId, 11);
    EXPECT_EQ(out->m_strName, u("双均线策略"));
    EXPECT_EQ(out->m_strMainCode, "SH510300");
    EXPECT_EQ(out->m_nPeriod, 900);
    EXPECT_EQ(out->m_nHiddenA, 4);
    EXPECT_EQ(out->m_nHiddenB, 5);
    EXPECT_EQ(out->m_nHiddenC, 6);
    EXPECT_EQ(out->m_nHiddenD, 8);
    EXPECT_EQ(out->m_strAccountDisplayId, "10010001");
    EXPECT_EQ(out->m_nAccountType, 2);
    EXPECT_TRUE(out->m_bAutoRun);
    EXPECT_TRUE(out->m_bAutoBalance);
    EXPECT_EQ(out->m_nBalanceTime, 1445) << "an unset time shows and saves 14:45";
    EXPECT_EQ(out->m_nTradeMode, 1);
    EXPECT_EQ(out->m_nFutureDirection, 1);
    EXPECT_EQ(out->m_nSecurityPoolType, 49);
    // Not a faithful return: the record came in with 1, the field shows 10, and the field is what
    // gets saved.
    EXPECT_EQ(out->m_nLoginDelay, 10);
    EXPECT_TRUE(out->m_bCancelOnStop);
    EXPECT_EQ(out->m_strRemark, u("备注"));
    EXPECT_EQ(out->m_nModelType, 3);
    EXPECT_EQ(out->m_nScriptType, 1);
    ASSERT_NE(out->m_pParams, nullptr);
    // The delivered record must not share its parameters with the one passed in, or a later change
    // to one would reach the other.
    EXPECT_NE(out->m_pParams, in->m_pParams) << "a new parameter set";
    EXPECT_EQ(out->m_pParams->m_strName, u("双均线策略"));
    EXPECT_EQ(out->m_pParams->m_strAccount, "10010001");
    ASSERT_EQ(out->m_pParams->m_vecParams.size(), 1u);
    EXPECT_DOUBLE_EQ(out->m_pParams->m_vecParams[0].m_dValue, 8);
}

// Delays of 0 and 1 are raised to 10, while 2 and 30 stay as they are. A balance time of 5 is
// 00:05 and has to keep its value without the leading zeros. The enhanced grids store a period of
// 0.
TEST_F(Dialog, StrategyRecordDetailsMapAsRecorded)
{
    struct Case {
        const char* name;
        int loginDelay;
        int balanceTime;
        const char* shownDelay;
        qint64 storedPeriod;
    };
    // The plain grid keeps the record's 900 although its formula entry names 86400, so the
    // record's period has to win over the default that choosing the strategy brings.
    const std::vector<Case> cases = {
        {"网格策略", 0, 930, "10", 900},
        {"增强网格策略", 2, 1500, "2", 0},
        {"增强网格策略V2", 30, 5, "30", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordProbe dialog;
        StrategyPtr in = strategy(c.name);
        in->m_nLoginDelay = c.loginDelay;
        in->m_nBalanceTime = c.balanceTime;
        dialog.setParam(in);
        EXPECT_EQ(find<QLineEdit>(&dialog, "m_pLoginDelayEdit")->text(), c.shownDelay);
        StrategyPtr out(new CTradeStrategyData);
        ASSERT_TRUE(dialog.getParam(out));
        EXPECT_EQ(out->m_nBalanceTime, c.balanceTime);
        EXPECT_EQ(out->m_nPeriod, c.storedPeriod);
    }
}

// The search for a strategy record's name must pass over frameworks. Finding none leaves the
// earlier selection, where taking the framework would change the kind of record the dialog
// produces.
TEST_F(Dialog, StrategyRecordNamedLikeAFrameworkKeepsTheStrategyEntry)
{
    RecordProbe dialog;
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    dialog.setParam(strategy("日内回转"));
    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u("网格策略"));
}

// Loads a full record first, so that each default checked afterwards was set by newParam and not
// by the constructor.
TEST_F(Dialog, NewParamResetsTheFrameworkSide)
{
    RecordProbe dialog;
    dialog.setParam(framework());
    dialog.newParam();
    // Entry 0 is 日内回转, whose first auto-balance is true. The balance box checked below is off all
    // the same, so newParam has to clear it after the strategy is selected.
    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentIndex(), 0);
    EXPECT_EQ(combo(&dialog, "m_pAccountCombo")->currentIndex(), 0);
    EXPECT_EQ(combo(&dialog, "m_pPeriodCombo")->currentIndex(), 0);
    EXPECT_EQ(find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->getStockCode(), "SH000300");
    for (const char* name : {"m_pAutoRunCheck", "m_pStopOnSwitchCheck", "m_pLossCheck", "m_pBalanceOnLossCheck",
                             "m_pBalanceCheck", "m_pNetBuyCheck", "m_pNetSellCheck"})
        EXPECT_FALSE(find<CCheckBox>(&dialog, name)->isChecked()) << name;
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pBalanceTimeEdit")->isHidden()) << "hidden with its switch";
    EXPECT_EQ(find<QTimeEdit>(&dialog, "m_pBalanceTimeEdit")->time(), QTime(14, 45));
    EXPECT_EQ(find<QLineEdit>(&dialog, "m_pLossLimitEdit")->text(), "0");

    FrameworkPtr out(new TradeInterfaceData);
    // newParam leaves no account chosen, and the test picks one before it asks for a record. The
    // type goes first because it fills the account list.
    choose(&dialog, "m_pAccountTypeCombo", "股票账号");
    choose(&dialog, "m_pAccountCombo", "10010001");
    ASSERT_TRUE(dialog.getParam(out));
    // The id of the loaded record, 7, is gone. With -1 the result counts as new and cannot be
    // mistaken for a change to the old one.
    EXPECT_EQ(out->m_nId, -1);
    EXPECT_EQ(out->m_nHiddenB, 0);
    EXPECT_EQ(out->m_strMainCode, "SH000300");
}

// ---------------------------------------------------------------------------
// "确定" and "保存参数"

TEST_F(Dialog, OkWithoutAccountOnlyShowsTheTip)
{
    // Both helpers are declared before the dialog, so they are destroyed after it and cover its
    // whole life.
    Answers answers(QMessageBox::Ok);
    HostRecords host;
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    dialog.show();
    find<CPushButton>(&dialog, "m_pOkButton")->click();
    EXPECT_EQ(CMessageTip::lastText(), u("请选择账号"));
    // The missing account is reported by a tip that needs no answer. No message box opens, nothing
    // is delivered, and the dialog stays open for the choice to be made.
    EXPECT_TRUE(answers.asked.isEmpty());
    EXPECT_TRUE(host.ids.empty());
    EXPECT_TRUE(dialog.isVisible());
}

// Follows the OK button to the host for both kinds of record. The event's id is the mode, its
// value tells the kind, and its text is the account key for a framework and empty for a strategy.
TEST_F(Dialog, OkDeliversTheRecordForTheModeAndCloses)
{
    struct Case {
        const char* strategy;
        EGridStrategyMode mode;
        int value;
    };
    // The pairs cross mode and kind: a strategy in a new trade and a framework in edit mode.
    for (const Case& c : {Case{"网格策略", eGridStrategyModeNew, 1}, Case{"日内回转", eGridStrategyModeEdit, 0}}) {
        SCOPED_TRACE(c.strategy);
        Answers answers(QMessageBox::Ok);
        HostRecords host;
        CStrategySettingDialog dialog;
        dialog.setMode(c.mode);
        dialog.setParam(framework()); // the account key the host gets back with a framework
        // Comes after setParam, which selects the record's own framework; the later choice is the
        // one that counts.
        choose(&dialog, "m_pStrategyCombo", c.strategy);
        choose(&dialog, "m_pAccountCombo", "10010001");
        // The code has to be one the profile knows, otherwise no record is made and nothing would
        // arrive.
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH600000");
        dialog.show();
        find<CPushButton>(&dialog, "m_pOkButton")->click();

        // Fatal, since the lines below read the first event. Exactly one also excludes a second
        // delivery from the same click.
        ASSERT_EQ(host.ids.size(), 1u);
        EXPECT_EQ(host.ids[0], c.mode);
        EXPECT_EQ(host.values[0], c.value);
        if (c.value == 1) {
            EXPECT_EQ(host.texts[0], QString());
            ASSERT_EQ(host.strategies.size(), 1u);
            EXPECT_EQ(host.strategies[0]->m_strName, u("网格策略"));
            EXPECT_EQ(host.strategies[0]->m_strAccountDisplayId, "10010001");
        } else {
            EXPECT_EQ(host.texts[0], "2_10010001");
            ASSERT_EQ(host.frameworks.size(), 1u);
            EXPECT_EQ(host.frameworks[0]->m_strAccountKey, "2_10010001");
        }
        EXPECT_TRUE(answers.asked.isEmpty());
        EXPECT_FALSE(dialog.isVisible());
    }
}

// The account can be chosen but lacks the right to model trading. This is refused with a message
// box before any record is delivered, and the dialog stays open so that another account can be
// picked.
TEST_F(Dialog, OkRefusesAnAccountWithoutModelTrading)
{
    Answers answers(QMessageBox::Ok);
    HostRecords host;
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    choose(&dialog, "m_pAccountTypeCombo", "股票账号");
    choose(&dialog, "m_pAccountCombo", "10010002");
    dialog.show();
    find<CPushButton>(&dialog, "m_pOkButton")->click();
    EXPECT_EQ(answers.asked, QStringList({u("账号10010002没有模型交易功能的权限，不能下单！")}));
    EXPECT_TRUE(host.ids.empty());
    EXPECT_TRUE(dialog.isVisible());
}

// A record that cannot be built ends differently from a missing account or right: the dialog
// closes, and the host receives no event.
TEST_F(Dialog, OkWithARecordThatCannotBeUsedClosesWithoutDelivering)
{
    struct Case {
        const char* why;
        const char* strategy;
        const char* code;
    };
    const std::vector<Case> cases = {
        {"unknown code", "网格策略", "SZ399999"},
        // The host may enable "确定" again; the locked framework is still not stored,
        // neither as a framework nor as a strategy record.
        {"framework the user may not store", "篮子交易", "SH600000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Answers answers(QMessageBox::Ok);
        HostRecords host;
        CStrategySettingDialog dialog;
        choose(&dialog, "m_pAccountTypeCombo", "股票账号");
        choose(&dialog, "m_pAccountCombo", "10010001");
        choose(&dialog, "m_pStrategyCombo", c.strategy);
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode(c.code);
        // Choosing the locked framework disabled the button, and a click on a disabled button does
        // nothing. Enabling it has to follow the choice, as every view switching sets the button
        // again.
        dialog.setBtnOKState(true);
        dialog.show();
        find<CPushButton>(&dialog, "m_pOkButton")->click();
        EXPECT_TRUE(host.ids.empty());
        EXPECT_FALSE(dialog.isVisible());
    }
}

// Edited parameters lead to one question. Either answer delivers the record, but the answer
// decides which values it carries and whether a file is written.
TEST_F(Dialog, OkAsksOnceAboutEditedParameters)
{
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Ok}) {
        SCOPED_TRACE(answer == QMessageBox::Ok ? "save" : "keep the file");
        // Called again for each round, so a set saved by one answer cannot be found by the other.
        testhost::tempAppDir();
        Answers answers(answer);
        HostRecords host;
        CStrategySettingDialog dialog;
        choose(&dialog, "m_pStrategyCombo", "双均线策略");
        choose(&dialog, "m_pAccountTypeCombo", "股票账号");
        choose(&dialog, "m_pAccountCombo", "10010001");
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH600000");
        auto* params = find<CFormulaParamVisualizeWidget>(&dialog, "m_pFormulaParamWidget");
        auto* model = qobject_cast<QStandardItemModel*>(params->table()->model());
        // Changes SHORT from its default of 5 to 9, which marks the set as edited.
        model->setData(model->index(0, CFormulaParamVisualizeWidget::eColValue), 9.0,
                       CFormulaParamVisualizeWidget::eNumberRole);
        dialog.show();
        find<CPushButton>(&dialog, "m_pOkButton")->click();

        // A list with a single text also checks that the question was not repeated.
        EXPECT_EQ(answers.asked, QStringList({u("参数被修改,是否保存?")}));
        boost::shared_ptr<CFromulaExpandData> file = CFromulaExpandData::loadFile(u("双均线策略"));
        // Declining drops the edit: the parameters are read again, and with no file they fall back
        // to 5. Accepting saves 9 first, so reading them again gives 9.
        const double expected = answer == QMessageBox::Ok ? 9 : 5;
        if (answer == QMessageBox::Ok) {
            ASSERT_NE(file, nullptr);
            EXPECT_DOUBLE_EQ(file->m_vecParams.at(0).m_dValue, 9);
        } else {
            EXPECT_EQ(file, nullptr) << "nothing saved";
        }
        ASSERT_EQ(host.strategies.size(), 1u);
        EXPECT_DOUBLE_EQ(host.strategies[0]->m_pParams->m_vecParams.at(0).m_dValue, expected)
            << "the record carries what the widget shows after reloading";
    }
}

// Saves through the button without pressing OK, then reads the file back to see that the edited
// value is in it.
TEST_F(Dialog, SaveParamsWritesTheFormulasSet)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    auto* params = find<CFormulaParamVisualizeWidget>(&dialog, "m_pFormulaParamWidget");
    auto* model = qobject_cast<QStandardItemModel*>(params->table()->model());
    // Row 1 is LONG, changed from 20 to 30; the second row shows that more than the first
    // parameter is written.
    model->setData(model->index(1, CFormulaParamVisualizeWidget::eColValue), 30.0,
                   CFormulaParamVisualizeWidget::eNumberRole);
    find<CPushButton>(&dialog, "save_param_button")->click();

    boost::shared_ptr<CFromulaExpandData> file = CFromulaExpandData::loadFile(u("双均线策略"));
    ASSERT_NE(file, nullptr);
    EXPECT_DOUBLE_EQ(file->m_vecParams.at(1).m_dValue, 30);
    // Saving has to reset the edit mark, otherwise OK would ask again about values that are
    // already in the file.
    EXPECT_FALSE(params->isCellValueChange()) << "saved edits are no longer unsaved";

    choose(&dialog, "m_pStrategyCombo", "网格策略"); // no formula widget, nothing saved
    // The button belongs to the formula view, and under a grid the click has to leave no file
    // behind.
    find<CPushButton>(&dialog, "save_param_button")->click();
    EXPECT_EQ(CFromulaExpandData::loadFile(u("网格策略")), nullptr);
}

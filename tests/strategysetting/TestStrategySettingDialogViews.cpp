// SPDX-License-Identifier: MIT
#include "tests/strategysetting/StrategySettingDialogFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

using namespace dialogtest;

namespace {

// The widgets whose visibility the view switching decides, and the editors.
const char* const kViewWidgets[] = {
    "m_pRemarkRow",      "m_pPoolTypeRow",         "m_pCancelOnStopRow",      "m_pDelayRow",
    "m_pRunOptionRow",   "m_pNetLimitRow",         "m_pStrategyBalanceCheck", "m_pPeriodLabel",
    "m_pPeriodCombo",    "m_pTradeModeLabel",      "m_pTradeModeCombo",       "m_pFutureDirectionCombo",
    "m_pBalanceRow",     "m_pLossRow",             "m_pParamButtonRow",       "m_pHelpButton",
    "m_pCreditTradeTypeCombo", "m_pCreditTradeTypeLabel",
};

// The view test expects one of these to be visible and the other five hidden, so a new editor has
// to be added here before its hiding is checked.
const char* const kEditors[] = {
    "m_pFormulaParamWidget",           "grid_trade_param_widget",        "ratio_grid_trade_param_widget",
    "enhance_grid_trade_param_widget", "future_grid_trade_param_widget", "revolve_trade_param_widget",
};

// One expected view: the account type and strategy to choose, then the editor, rows and dialog
// height that must result.
struct ViewCase {
    const char* strategy;
    const char* accountType;
    const char* editor;
    // The exact set, not a minimum: a name in kViewWidgets that is missing here is expected to be
    // hidden. A name that is not in kViewWidgets is never looked up, so it checks nothing.
    std::set<std::string> shown;
    int height;
};

const std::vector<ViewCase>& viewCases()
{
    // Neighbouring cases often differ in one respect. 双均线策略 and 无参公式 show the same rows but differ
    // in height, 600 against 310. 日内回转 and 本地回转 share their rows except for the two credit trade
    // type widgets, which are expected with the credit account.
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
    for (const ViewCase& c : viewCases()) {
        SCOPED_TRACE(c.strategy);
        Probe dialog;
        choose(&dialog, "m_pAccountTypeCombo", c.accountType);
        choose(&dialog, "m_pStrategyCombo", c.strategy);

        for (const char* editor : kEditors)
            EXPECT_EQ(shown(&dialog, editor), std::string(editor) == c.editor) << editor;
        for (const char* name : kViewWidgets)
            EXPECT_EQ(shown(&dialog, name), c.shown.count(name) == 1) << name;
        const auto lines = dialog.findChildren<CSpliterLineWidget*>();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0]->isVisibleTo(&dialog) && lines[1]->isVisibleTo(&dialog));

        // The view's height, as far as the screen has it; what does not fit
        // scrolls inside the dialog, the rows keeping their size.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        EXPECT_EQ(dialog.height(), std::min(c.height, area.height()));
        EXPECT_GE(dialog.width(), std::min(750, area.width()));
        dialog.show();
        QApplication::processEvents();
        const QSize needed = find<CWidgetList>(&dialog, "m_pMainList")->minimumSizeHint();
        const QWidget* rows = find<QScrollArea>(&dialog, "m_pContentScroll")->widget();
        EXPECT_GE(rows->height(), needed.height()) << "rows squeezed";
        EXPECT_GE(rows->width(), needed.width()) << "rows squeezed at the right";
        if (dialog.width() < area.width())
            EXPECT_LE(needed.width(), dialog.maskRect().width()) << "rows cut off at the right";
        dialog.hide();
    }
}

TEST_F(Dialog, ViewSwitchingAdjustsCodeKindsAndTheGridEditor)
{
    Probe dialog;
    auto* code = find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget");
    auto* gridBase = dialog.findChild<CGridTradeParamWidget*>()->findChild<CMultiParamsTable*>("m_pBaseTable");
    // The row is looked up once and reused, because the editor is expected to hide and show this
    // row, not to remove it.
    const int closeFirstRow = gridBase->rowOfItem(15);

    choose(&dialog, "m_pStrategyCombo", "期权网格");
    EXPECT_EQ(code->tradeType(), 32);
    EXPECT_FALSE(gridBase->isRowHidden(closeFirstRow)) << "the grid editor was adjusted for options";

    choose(&dialog, "m_pStrategyCombo", "网格策略");
    EXPECT_EQ(code->tradeType(), 0xF3FFFF);
    EXPECT_TRUE(gridBase->isRowHidden(closeFirstRow));

    // Going back to options first makes the last check meaningful. Coming straight from 网格策略, the
    // trade type would already be 0xF3FFFF, and a formula view that failed to reset it would go
    // unnoticed.
    choose(&dialog, "m_pStrategyCombo", "期权网格");
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    EXPECT_EQ(code->tradeType(), 0xF3FFFF);
}

TEST_F(Dialog, FuturesGridForcesAndLocksTheFuturesAccountType)
{
    CStrategySettingDialog dialog;
    CComboBox* type = combo(&dialog, "m_pAccountTypeCombo");
    // Starting from the stock type makes the forced change to futures observable.
    choose(&dialog, "m_pAccountTypeCombo", "股票账号");

    choose(&dialog, "m_pStrategyCombo", "期货网格");
    EXPECT_EQ(type->currentText(), u("期货账号"));
    EXPECT_FALSE(type->isEnabled());
    // The account list must follow the forced type: the placeholder entry, then the futures
    // account.
    EXPECT_EQ(texts(combo(&dialog, "m_pAccountCombo")), QStringList({u("请选择账号"), u("80012345")}));

    choose(&dialog, "m_pStrategyCombo", "网格策略");
    EXPECT_TRUE(type->isEnabled());
    // Leaving the futures grid unlocks the combo but does not bring back the stock type chosen
    // earlier.
    EXPECT_EQ(type->currentText(), u("期货账号"));
}

TEST_F(Dialog, FrameworkViewFollowsItsSwitchesAndTheStoreLock)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "日内回转");
    auto* balance = find<CCheckBox>(&dialog, "m_pBalanceCheck");
    EXPECT_TRUE(balance->isChecked()) << "a new trade takes the framework's first auto-balance";
    // The dialog is never shown here, so isVisible would be false for every child. isHidden
    // reports the widget's own hidden state instead.
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pBalanceTimeEdit")->isHidden());
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pLossLimitEdit")->isHidden()) << "loss stop is off";

    const char* const locked[] = {"m_pAccountCombo", "m_pCodeWidget", "m_pPeriodCombo", "m_pRunOptionRow",
                                  "m_pEditorList", "m_pLossRow", "m_pBalanceRow", "m_pOkButton"};
    choose(&dialog, "m_pStrategyCombo", "篮子交易");
    EXPECT_TRUE(balance->isChecked()) << "only a framework the user may store takes the store's switch";
    // isEnabled is also false when a parent is disabled, so this checks what the user can operate,
    // whichever widget was actually disabled.
    for (const char* name : locked)
        EXPECT_FALSE(find<QWidget>(&dialog, name)->isEnabled()) << name;

    // Leaving the locked framework in a new trade unlocks the controls again.
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    for (const char* name : locked)
        EXPECT_TRUE(find<QWidget>(&dialog, name)->isEnabled()) << name;
}

TEST_F(Dialog, EditModeKeepsTheRecordsAutoBalance)
{
    CStrategySettingDialog dialog;
    // The mode has to be set before the strategy is chosen, because the choice is what would tick
    // the box. In a new trade the same choice leaves it checked.
    dialog.setMode(eGridStrategyModeEdit);
    auto* balance = find<CCheckBox>(&dialog, "m_pBalanceCheck");
    balance->setChecked(false);
    choose(&dialog, "m_pStrategyCombo", "日内回转");
    EXPECT_FALSE(balance->isChecked());
}

TEST_F(Dialog, EmptyStrategyListLeavesTheViewAlone)
{
    // The profile holds a catalog strategy and a framework, but its rights object is empty and
    // neither reaches the strategy combo.
    testhost::loadProfile(R"({ "userConfig": { "rights": {} },
                               "catalogs": { "系统策略": [ { "name": "网格策略", "scriptType": 1 } ] },
                               "frameworks": [ { "name": "日内回转" } ] })");
    Probe dialog;
    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->count(), 0);
    dialog.updateUi();
    // No view in viewCases shows the formula editor together with the run option row. Seeing both,
    // at the starting height of 400, shows that updateUi applied no view.
    EXPECT_TRUE(shown(&dialog, "m_pFormulaParamWidget"));
    EXPECT_TRUE(shown(&dialog, "m_pRunOptionRow"));
    EXPECT_EQ(dialog.height(), 400);
}

TEST_F(Dialog, StartsAt400WithoutUserConfigAnd750ForSystemStrategies)
{
    testhost::loadProfile("{}");
    {
        CStrategySettingDialog dialog;
        EXPECT_EQ(dialog.title(), u("新建策略交易"));
        EXPECT_EQ(dialog.minimumHeight(), 310) << "low enough for a formula without parameters";
        EXPECT_EQ(dialog.height(), 400);
        EXPECT_GE(dialog.width(), 750);
        EXPECT_LE(find<CWidgetList>(&dialog, "bottom_bar")->minimumSizeHint().width(), dialog.maskRect().width())
            << "the bottom bar is cut off";
    }
    testhost::loadProfile(R"({ "userConfig": { "rights": { "hasSystemStrategyAuth": true } } })");
    CStrategySettingDialog dialog;
    EXPECT_EQ(dialog.height(), std::min(750, QGuiApplication::primaryScreen()->availableGeometry().height()))
        << "as high as the screen has room for";
}

// A new trade opens on the host's default code; each grid view shows the price
// rows at the tick of the code standing in the code widget when it is chosen.
TEST_F(Dialog, GridViewsTakeTheTickOfTheCodeShown)
{
    struct Case {
        const char* strategy;
        const char* editor;
        // The ratio grid is checked at row 10, the other editors at row 1.
        int buyRow; // a row of the buy table that follows the code's tick
    };
    const Case cases[] = {
        {"网格策略", "grid_trade_param_widget", 1},
        {"期权网格", "grid_trade_param_widget", 1},
        {"比例网格", "ratio_grid_trade_param_widget", 10},
        {"增强网格策略", "enhance_grid_trade_param_widget", 1},
        {"增强网格策略V2", "enhance_grid_trade_param_widget", 1},
        {"期货网格", "future_grid_trade_param_widget", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strategy);
        CStrategySettingDialog dialog;
        dialog.setMode(eGridStrategyModeNew);
        dialog.newParam();
        // Set after newParam, so that it replaces the default code, and before the strategy is
        // chosen, since that is when the view takes the tick.
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH510300");
        choose(&dialog, "m_pStrategyCombo", c.strategy);
        // The search starts at the editor because the table name is shared by several grid editors
        // in the same dialog.
        auto* buy = dialog.findChild<QWidget*>(c.editor)->findChild<CMultiParamsTable*>("m_pBuyTable");
        ASSERT_NE(buy, nullptr);
        EXPECT_DOUBLE_EQ(buy->cellDelegate(c.buyRow)->tick(), 0.001);
    }
}

TEST_F(Dialog, OptionViewShowsTheWholeInstrumentName)
{
    CStrategySettingDialog dialog;
    auto* code = find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget");
    code->setStockCode("SH10009865");
    choose(&dialog, "m_pStrategyCombo", "期权网格");
    dialog.show();
    // The label has its final geometry only after the dialog is shown and pending layout events
    // have run.
    QCoreApplication::processEvents();
    auto* name = code->findChild<QWidget*>("code_name_label");
    ASSERT_NE(name, nullptr);
    EXPECT_LE(name->geometry().right(), code->lineEdit()->width()) << "the name runs past the code line";
    EXPECT_GE(name->x(), code->lineEdit()->fontMetrics().horizontalAdvance("SH10009865")) << "over the code";
}

// The grid editors have a fixed height; the parameter area of the taller views
// leaves its spare height below them, not above their captions.
TEST_F(Dialog, GridEditorsStandAtTheTopOfTheParameterArea)
{
    const char* const strategies[][2] = {
        {"网格策略", "grid_trade_param_widget"},
        {"比例网格", "ratio_grid_trade_param_widget"},
        {"增强网格策略", "enhance_grid_trade_param_widget"},
        {"期货网格", "future_grid_trade_param_widget"},
    };
    for (const auto& s : strategies) {
        SCOPED_TRACE(s[0]);
        CStrategySettingDialog dialog;
        choose(&dialog, "m_pStrategyCombo", s[0]);
        dialog.show();
        QCoreApplication::processEvents();
        // y is relative to the parent widget, so 0 means that no spare height lies above the
        // editor.
        EXPECT_EQ(dialog.findChild<QWidget*>(s[1])->y(), 0);
    }
}

// "预览委托" stands in every grid view and opens a read-only preview of the
// editor shown, on the main code and account chosen; it follows a change of
// strategy while it stays open.
TEST_F(Dialog, OrderPreviewOpensFromEveryGridViewForTheEditorShown)
{
    struct Case {
        const char* strategy;
        const char* accountType;
        bool offered;
        // Null where no preview is offered; the loop moves on before reading it.
        const char* firstQueue;
        int firstCount; // the editor's count at creation
    };
    const Case cases[] = {
        {"网格策略", "股票账号", true, "买入", 1},
        {"期权网格", "股票账号", true, "买入", 1},
        {"比例网格", "股票账号", true, "买入", 3},
        {"增强网格策略", "股票账号", true, "买入", 1},
        {"增强网格策略V2", "股票账号", true, "买入", 1},
        {"期货网格", "期货账号", true, "开仓（买入开仓）", 1},
        {"双均线策略", "股票账号", false, nullptr, 0},
        {"日内回转", "股票账号", false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strategy);
        CStrategySettingDialog dialog;
        dialog.setMode(eGridStrategyModeNew);
        dialog.newParam();
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH600000");
        choose(&dialog, "m_pAccountTypeCombo", c.accountType);
        choose(&dialog, "m_pStrategyCombo", c.strategy);
        EXPECT_EQ(shown(&dialog, "m_pOrderPreviewButton"), c.offered);
        if (!c.offered)
            continue;
        find<CPushButton>(&dialog, "m_pOrderPreviewButton")->click();
        // The preview is found as a child of this case's dialog and is destroyed with it, so a
        // later case cannot pick up an old one.
        auto* preview = dialog.findChild<CGridOrderPreviewDialog*>();
        ASSERT_NE(preview, nullptr);
        EXPECT_TRUE(preview->isVisible());
        EXPECT_EQ(preview->result().ladders[0].name, u(c.firstQueue));
        EXPECT_EQ(preview->result().ladders[0].requested, c.firstCount) << "the editor's own count";

        choose(&dialog, "m_pStrategyCombo", "双均线策略");
        // Lets pending events run before the still open preview is read again. Its first ladder
        // remains, with the count down from 1 or 3 to 0.
        QApplication::processEvents();
        EXPECT_EQ(preview->result().ladders[0].requested, 0) << "no grid editor shown any more";
    }
}

// SPDX-License-Identifier: MIT
#include "common/MessageBoxAnswers.h"
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/files/CFileClient.h"
#include "hostapi/kit/CFileDialog.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"
#include "hostapi/kit/tables/CStandardTable.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/store/CTradeDatabase.h"
#include "hostapi/support/CycleName.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "strategyparam/CStrategyBackParamSettingDialog.h"
#include "strategyparam/CStrategyParamSettingWidget.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using testhost::u;

// A user with every right but the local file-signal one; stock accounts
// among the other trader types; system strategies in a folder, one denied;
// a formula with and one without parameters; one store framework.
const char* const kProfile = R"({
  "userConfig": {
    "userText": "trader01",
    "rights": { "hasSystemStrategyAuth": true, "hasShowTradeFrameworkPermission": true },
    "deniedStrategies": ["算法T0"]
  },
  "accounts": [
    { "key": "2_10010001", "displayId": "10010001", "type": 2 },
    { "key": "1_80012345", "displayId": "80012345", "type": 1 },
    { "key": "3_20020001", "displayId": "20020001", "type": 3 },
    { "key": "6_30030001", "displayId": "30030001", "type": 6 },
    { "key": "7_40040001", "displayId": "40040001", "type": 7 },
    { "key": "11_50050001", "displayId": "50050001", "type": 11 },
    { "key": "2_10010002", "displayId": "10010002", "type": 2 }
  ],
  "instruments": [
    { "market": "SH", "code": "000300", "name": "沪深300", "priceTick": 0.01, "price": 4602.35 },
    { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 11.86 }
  ],
  "catalogs": {
    "系统策略": [
      { "name": "网格策略", "scriptType": 1, "modelType": 5 },
      { "name": "算法T0", "scriptType": 1, "modelType": 5 },
      { "folder": "均线", "children": [ { "name": "双均线策略", "scriptType": 1, "modelType": 3 } ] }
    ],
    "我的策略": [ { "name": "无参公式", "scriptType": 0, "modelType": 4 } ]
  },
  "formulas": [
    { "name": "网格策略", "period": 86400 },
    { "name": "双均线策略", "period": 300,
      "params": [ { "name": "SHORT", "value": 5, "min": 1, "max": 120, "step": 1 },
                  { "name": "LONG", "value": 20, "min": 2, "max": 250, "step": 1 } ] },
    { "name": "无参公式", "period": 60 }
  ],
  "frameworks": [ { "name": "日内回转", "firstAutoBalance": true } ],
  "localFrameworks": ["本地回转"]
})";

// Opens the protected record writers for the tests.
class Probe : public CStrategyParamSettingWidget
{
public:
    using CStrategyParamSettingWidget::CStrategyParamSettingWidget;
    using CStrategyParamSettingWidget::getParam;
};

// Keeps no data of its own: the helpers are static and work on whichever panel they are given, and
// the records they build are new on each call, so a test may change them freely.
struct Panel : ::testing::Test {
    void SetUp() override
    {
        testhost::loadProfile(kProfile);
        testhost::tempAppDir();
    }

    template <class T>
    static T* find(QWidget* panel, const char* name)
    {
        // The lookup covers the whole tree below the panel, so the editors nested inside it are
        // found too. A missing name is reported here but does not end the test.
        T* widget = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static CComboBox* combo(QWidget* panel, const char* name) { return find<CComboBox>(panel, name); }

    // Chooses an entry the way the trader would, so that the combo reports it.
    static void choose(QWidget* panel, const char* comboName, const QString& text)
    {
        CComboBox* box = combo(panel, comboName);
        // Finds the first entry with this text, which matters where a framework and a local
        // framework share a name.
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        // Selecting the entry that is already current would emit nothing, so the panel would not
        // react. Leaving it through -1 first turns the choice into a real change.
        box->setCurrentIndex(-1);
        box->setCurrentIndex(index);
    }

    // The panels in these tests are not shown on screen, so visibility is asked relative to the
    // panel: the answer is false only if the widget or a parent below the panel is hidden.
    static bool shown(QWidget* panel, const char* name) { return find<QWidget>(panel, name)->isVisibleTo(panel); }

    static QStringList texts(CComboBox* box)
    {
        QStringList result;
        for (int i = 0; i < box->count(); ++i)
            result << box->itemText(i);
        return result;
    }

    static void setCode(QWidget* panel, const char* code) { find<COpSelectCodeWidget>(panel, "m_pCodeWidget")->setStockCode(u(code)); }

    // Account 10010001 is the first in the profile and the code is one the profile knows, so the
    // record can be written back. Its UUID is not set, like that of a trade not yet stored. A name
    // outside the profile gives a framework the panel cannot find.
    static boost::shared_ptr<TradeInterfaceData> framework(const char* name = "日内回转")
    {
        boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData);
        record->m_nId = 4;
        record->m_strName = name;
        record->m_strAccountDisplayId = "10010001";
        record->m_strAccountKey = "2_10010001";
        record->m_strMainCode = "SH600000";
        record->m_nPeriod = 300;
        return record;
    }

    // Uses the second account, 10010002, so that a panel which ignored the record and stayed on
    // its first account would be noticed. The parameter set is left unset; tests that need one
    // attach it.
    static boost::shared_ptr<CTradeStrategyData> strategy(const char* name, int id = 0)
    {
        boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData);
        record->m_nId = id;
        record->m_strName = u(name);
        record->m_strMainCode = "SH600000";
        record->m_nPeriod = 300;
        record->m_strAccountDisplayId = "10010002";
        return record;
    }

    static std::vector<CFormulaParam> params(std::initializer_list<std::pair<const char*, double>> values)
    {
        std::vector<CFormulaParam> result;
        for (const auto& value : values) {
            CFormulaParam param;
            param.m_strName = value.first;
            param.m_dValue = value.second;
            // Set well above the values used here, so that numbers such as 55 lie inside the
            // range.
            param.m_dMax = 1000;
            result.push_back(param);
        }
        return result;
    }
};

// The strategy list follows the rights, and the first entry becomes current and sets the height.
// Frameworks and system strategies both need 600; without any right the list is empty, no view is
// chosen and the height stays at the minimum of 200. The denied strategy is missing even where
// system strategies are allowed.
TEST_F(Panel, SizeAndListedStrategiesFollowTheUsersRights)
{
    struct Case {
        const char* rights;
        QSize size;
        QStringList strategies;
    };
    const std::vector<Case> cases = {
        {R"({"hasSystemStrategyAuth": true, "hasShowTradeFrameworkPermission": true})", {750, 600},
         {u("日内回转"), u("网格策略"), u("双均线策略")}},
        {R"({"hasSystemStrategyAuth": true})", {750, 600}, {u("网格策略"), u("双均线策略")}},
        // The framework listed first switches the view, which takes its height.
        {R"({"hasShowTradeFrameworkPermission": true, "hasLocalFileSignalFrameWorkDbfAuth": true})", {750, 600},
         {u("日内回转"), u("本地回转")}},
        {R"({})", {750, 200}, {}},
    };
    for (const Case& c : cases) {
        // Without the own catalogue no view switching resizes the panel.
        testhost::loadProfile(QByteArray(R"({"userConfig": {"rights": )") + c.rights + R"(, "deniedStrategies": ["算法T0"]},
          "catalogs": { "系统策略": [ { "name": "网格策略", "scriptType": 1, "modelType": 5 },
                                      { "name": "算法T0", "scriptType": 1, "modelType": 5 },
                                      { "folder": "均线", "children": [ { "name": "双均线策略", "scriptType": 1, "modelType": 3 } ] } ] },
          "formulas": [ { "name": "网格策略" } ],
          "frameworks": [ { "name": "日内回转" } ], "localFrameworks": ["本地回转"] })");
        // Built after the profile is in place, because the list and the size checked below are
        // already settled when the constructor returns.
        CStrategyParamSettingWidget panel;
        // Only the actual size follows the view; the minimum height stays 200, so the panel can
        // shrink again.
        EXPECT_EQ(panel.minimumSize(), QSize(750, 200)) << c.rights;
        EXPECT_EQ(panel.size(), c.size) << c.rights;
        EXPECT_EQ(texts(combo(&panel, "m_pStrategyCombo")), c.strategies) << c.rights;
    }
}

// The entries of a catalogue folder are listed flat among the others: 双均线策略 sits in a folder and
// still follows 网格策略 directly.
TEST_F(Panel, ListsFrameworksFirstThenSystemThenOwnStrategiesWithTheirKinds)
{
    CStrategyParamSettingWidget panel;
    CComboBox* strategies = combo(&panel, "m_pStrategyCombo");
    ASSERT_EQ(texts(strategies), (QStringList{u("日内回转"), u("网格策略"), u("双均线策略"), u("无参公式")}));
    // Each entry carries its kind as item data: 2 for a framework, 1 for a system strategy and 0
    // for one of the user's own. The panel's strategyKind uses the same numbers and adds -1 for no
    // kind.
    const int kinds[] = {2, 1, 1, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(strategies->itemData(i).toInt(), kinds[i]) << i;
}

// Unlike the setting dialog the panel marks no framework locked for the user
// and lists every local framework, one of a listed name too.
TEST_F(Panel, FrameworksAreNeverLockedAndEveryLocalFrameworkIsListed)
{
    testhost::loadProfile(R"({"userConfig": {"userText": "trader01",
        "rights": {"hasShowTradeFrameworkPermission": true, "hasLocalFileSignalFrameWorkDbfAuth": true}},
      "frameworks": [ { "name": "Alpha", "texts": ["trader01"] }, { "name": "Beta" } ],
      "localFrameworks": ["Beta", "Gamma"] })");
    CStrategyParamSettingWidget panel;
    CComboBox* strategies = combo(&panel, "m_pStrategyCombo");
    // Beta comes twice, once from the frameworks and once from the local ones, so a name alone
    // does not tell the two apart in this combo.
    ASSERT_EQ(texts(strategies), (QStringList{"Alpha", "Beta", "Beta", "Gamma"}));
    for (int i = 0; i < strategies->count(); ++i)
        EXPECT_EQ(strategies->itemData(i).toInt(), 2) << i;
}

// Of the seven accounts in the profile the two of type 2 are offered. The entry shows the display
// id and carries the key as data, since records need both: the framework record stores the pair.
TEST_F(Panel, AccountComboOffersOnlyStockAccountsWithTheirKeys)
{
    CStrategyParamSettingWidget panel;
    CComboBox* accounts = combo(&panel, "m_pAccountCombo");
    ASSERT_EQ(texts(accounts), (QStringList{"10010001", "10010002"}));
    EXPECT_EQ(accounts->itemData(0).toString(), "2_10010001");
    EXPECT_EQ(accounts->itemData(1).toString(), "2_10010002");
}

// Entry i is named by getCycleName(i) up to index 16; the eighteenth has a label of its own and
// data 1. Other tests choose periods through these positions: getCycleName(2) is the entry of 300
// seconds and getCycleName(7) that of 86400.
TEST_F(Panel, PeriodComboHasTheSeventeenCyclesAndExtendedTicks)
{
    CStrategyParamSettingWidget panel;
    CComboBox* periods = combo(&panel, "m_pPeriodCombo");
    const int data[] = {60, 180, 300, 600, 900, 1800, 3600, 86400, 604800, 2592000, 7776000, 15552000, 31536000,
                        10, 11, 13, 0, 1};
    ASSERT_EQ(periods->count(), 18);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(periods->itemData(i).toInt(), data[i]) << i;
        EXPECT_EQ(periods->itemText(i), i < 17 ? getCycleName(i) : u("扩展分笔")) << i;
    }
}

// The kind alone does not decide the view: among the strategies, the grid one gets the grid
// editor, one with parameters gets the formula editor and its buttons, and one without parameters
// shows none of these rows, which lets the panel fold to 240.
TEST_F(Panel, EachStrategyKindShowsItsViewAtItsHeight)
{
    struct Case {
        const char* strategy;
        std::set<std::string> shown;
        int height;
    };
    // The whole list is checked for each case, so a widget left over from the view before fails
    // just as a missing one does.
    const char* const widgets[] = {"m_pRunOptionRow",      "m_pTopLine",        "revolve_trade_param_widget",
                                   "grid_trade_param_widget", "m_pFormulaParamWidget", "m_pParamButtonRow",
                                   "m_pBalanceRow",        "m_pLossRow"};
    const std::vector<Case> cases = {
        {"日内回转", {"m_pRunOptionRow", "m_pTopLine", "revolve_trade_param_widget", "m_pBalanceRow", "m_pLossRow"}, 600},
        {"网格策略", {"m_pTopLine", "grid_trade_param_widget"}, 600},
        {"双均线策略", {"m_pTopLine", "m_pFormulaParamWidget", "m_pParamButtonRow"}, 600},
        {"无参公式", {}, 240},
    };
    // One panel runs through the cases in turn, so that each choice has to undo the view before
    // it. The last step also shows the height going back from 600 to 240.
    CStrategyParamSettingWidget panel;
    for (const Case& c : cases) {
        choose(&panel, "m_pStrategyCombo", u(c.strategy));
        for (const char* widget : widgets)
            EXPECT_EQ(shown(&panel, widget), c.shown.count(widget) == 1) << c.strategy << " " << widget;
        EXPECT_EQ(panel.height(), c.height) << c.strategy;
        EXPECT_EQ(panel.width(), 750) << c.strategy;
    }
}

// The panel has the grid editor for "网格策略" alone: the setting dialog's other
// grid strategies are formulas here, shown and written by the formula widget,
// and the enhanced grid keeps the period chosen.
TEST_F(Panel, OtherGridStrategiesAreFormulasOfTheFormulaWidget)
{
    testhost::loadProfile(R"({"userConfig": {"rights": {"hasSystemStrategyAuth": true}},
      "accounts": [ { "key": "2_10010001", "displayId": "10010001", "type": 2 } ],
      "instruments": [ { "market": "SH", "code": "000300", "name": "沪深300" } ],
      "catalogs": { "系统策略": [ { "name": "期权网格", "scriptType": 1, "modelType": 5 },
                                  { "name": "比例网格", "scriptType": 1, "modelType": 5 },
                                  { "name": "增强网格策略", "scriptType": 1, "modelType": 5 },
                                  { "name": "期货网格", "scriptType": 1, "modelType": 5 } ] },
      "formulas": [ { "name": "期权网格", "params": [ { "name": "N", "value": 3, "max": 10 } ] },
                    { "name": "比例网格", "params": [ { "name": "N", "value": 3, "max": 10 } ] },
                    { "name": "增强网格策略", "params": [ { "name": "N", "value": 3, "max": 10 } ] },
                    { "name": "期货网格", "params": [ { "name": "N", "value": 3, "max": 10 } ] } ] })");
    Probe panel;
    // Gives the panel an instrument and an account the profile knows; getParam refuses a main code
    // without an instrument.
    panel.newParam();
    for (const char* strategy : {"期权网格", "比例网格", "增强网格策略", "期货网格"}) {
        SCOPED_TRACE(strategy);
        choose(&panel, "m_pStrategyCombo", u(strategy));
        choose(&panel, "m_pPeriodCombo", getCycleName(2));
        EXPECT_TRUE(shown(&panel, "m_pFormulaParamWidget"));
        EXPECT_FALSE(shown(&panel, "grid_trade_param_widget"));
        EXPECT_EQ(panel.height(), 600);
        boost::shared_ptr<CTradeStrategyData> written(new CTradeStrategyData);
        ASSERT_TRUE(panel.getParam(written));
        // The combo stands at 60 after newParam, so 300 shows that the chosen period reaches the
        // record and that no strategy here puts its own in its place.
        EXPECT_EQ(written->m_nPeriod, 300);
        ASSERT_TRUE(written->m_pParams);
        ASSERT_EQ(written->m_pParams->m_vecParams.size(), 1u);
        EXPECT_EQ(written->m_pParams->m_vecParams[0].m_dValue, 3);
    }
}

// The details appear and vanish with their check boxes, and the two boxes work independently:
// switching the loss on leaves the balance time alone.
TEST_F(Panel, FrameworkViewShowsLossAndBalanceDetailsOnlyWhenTheirBoxesAreOn)
{
    CStrategyParamSettingWidget panel;
    choose(&panel, "m_pStrategyCombo", u("日内回转"));
    EXPECT_FALSE(shown(&panel, "m_pLossLimitEdit"));
    EXPECT_FALSE(shown(&panel, "m_pBalanceTimeEdit"));
    // A click without a position lands in the middle of the widget, which may lie right of the box
    // and its label where a check box ignores it. The point 5, 5 falls on the box itself.
    QTest::mouseClick(find<CCheckBox>(&panel, "m_pLossCheck"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(shown(&panel, "m_pLossLimitEdit"));
    EXPECT_TRUE(shown(&panel, "m_pLossLabel"));
    QTest::mouseClick(find<CCheckBox>(&panel, "m_pBalanceCheck"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(shown(&panel, "m_pBalanceTimeEdit"));
    QTest::mouseClick(find<CCheckBox>(&panel, "m_pLossCheck"), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(shown(&panel, "m_pLossLimitEdit"));
}

// Read-only mode locks everything listed here. Otherwise the strategy can be chosen only for a new
// trade on the home page. The account is open on the home page, except for an edited framework
// trade, whose stored entry is found by its account. Code, period and the remaining fields stay
// open in both writing modes.
TEST_F(Panel, ModesAndHomePageDecideWhatCanBeChanged)
{
    struct Case {
        bool homePage;
        EGridStrategyMode mode;
        const char* strategy;
        bool account;
        bool strategies;
        bool others;
    };
    const std::vector<Case> cases = {
        {true, eGridStrategyModeNew, "双均线策略", true, true, true},
        {false, eGridStrategyModeNew, "双均线策略", false, false, true},
        {true, eGridStrategyModeEdit, "双均线策略", true, false, true},
        {true, eGridStrategyModeEdit, "日内回转", false, false, true},
        {false, eGridStrategyModeEdit, "双均线策略", false, false, true},
        {true, eGridStrategyModeReadOnly, "双均线策略", false, false, false},
    };
    for (const Case& c : cases) {
        CStrategyParamSettingWidget panel;
        // The strategy comes before the mode because the account lock in edit mode depends on
        // whether the current entry is a framework.
        choose(&panel, "m_pStrategyCombo", u(c.strategy));
        panel.setHomePageType(c.homePage);
        panel.setMode(c.mode);
        const std::string label = std::string(c.strategy) + " mode " + std::to_string(c.mode) + (c.homePage ? " home" : "");
        EXPECT_EQ(combo(&panel, "m_pAccountCombo")->isEnabled(), c.account) << label;
        EXPECT_EQ(combo(&panel, "m_pStrategyCombo")->isEnabled(), c.strategies) << label;
        for (const char* other : {"m_pCodeWidget", "m_pPeriodCombo", "m_pAutoRunCheck", "m_pLossLimitEdit",
                                  "m_pBalanceTimeEdit", "m_pFormulaParamWidget"})
            EXPECT_EQ(find<QWidget>(&panel, other)->isEnabled(), c.others) << label << " " << other;
    }
}

// The balance time is one number made of hour times 100 plus minute, so 930 is 09:30. The values
// -1 and 2575 name no time of day and fall back to 14:45, which is then written as 1445. The loss
// limit loses its fraction, 1234.9 becoming 1234, and is held between 0 and 2147483647.
TEST_F(Panel, BalanceTimeAndLossLimitRoundTripThroughTheFrameworkRecord)
{
    struct Case {
        int balanceTime;
        double lossLimit;
        QString shownTime;
        QString shownLimit;
        int storedTime;
        double storedLimit;
    };
    // Infinity and NaN need cases of their own: converting them to an integer unchecked is
    // undefined in C++, and NaN fails both range comparisons, so it has to be brought to 0
    // explicitly.
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {-1, 1234.9, "14:45", "1234", 1445, 1234.0},
        {930, 0, "09:30", "0", 930, 0},
        {2575, 2147483647.0, "14:45", "2147483647", 1445, 2147483647.0},
        // Limits the edit cannot hold are clamped to its range, never wrapped.
        {1500, 3.0e9, "15:00", "2147483647", 1500, 2147483647.0},
        {1500, -5.5, "15:00", "0", 1500, 0},
        {1500, inf, "15:00", "2147483647", 1500, 2147483647.0},
        {1500, -inf, "15:00", "0", 1500, 0},
        {1500, std::nan(""), "15:00", "0", 1500, 0},
    };
    for (const Case& c : cases) {
        testhost::loadProfile(kProfile);
        Probe panel;
        boost::shared_ptr<TradeInterfaceData> record = framework();
        record->m_nBalanceTime = c.balanceTime;
        record->m_dLossLimit = c.lossLimit;
        record->m_bLossStop = true;
        panel.setParam(record);
        EXPECT_EQ(find<QTimeEdit>(&panel, "m_pBalanceTimeEdit")->time().toString("HH:mm"), c.shownTime) << c.lossLimit;
        EXPECT_EQ(find<CLineEdit>(&panel, "m_pLossLimitEdit")->text(), c.shownLimit) << c.lossLimit;
        // An empty record is filled, so the values compared below can only have come from the
        // panel.
        boost::shared_ptr<TradeInterfaceData> written(new TradeInterfaceData);
        ASSERT_TRUE(panel.getParam(written));
        EXPECT_EQ(written->m_nBalanceTime, c.storedTime) << c.lossLimit;
        // The limits are whole numbers far below 2 to the power of 53, so a double holds them
        // exactly and equality is the right test.
        EXPECT_EQ(written->m_dLossLimit, c.storedLimit) << c.lossLimit;
    }
}

// Id and hidden values have no widget here, so the panel has to remember them between setParam and
// getParam. Losing them would damage a trade merely by opening and saving it.
TEST_F(Panel, FrameworkRecordCarriesItsHiddenValuesAndFields)
{
    Probe panel;
    boost::shared_ptr<TradeInterfaceData> record = framework();
    record->m_nHiddenA = 7;
    // These three lie beyond 32 bits, since 5000000000 is more than 4294967296; a copy through an
    // int on the way would change them.
    record->m_nHiddenB = 5000000000LL;
    record->m_nHiddenC = -6000000000LL;
    record->m_nHiddenD = 9000000000LL;
    record->m_bAutoRun = true;
    record->m_bAutoBalance = true;
    record->m_nBalanceTime = 1450;
    panel.setParam(record);
    EXPECT_EQ(panel.strategyKind(), 2);
    // The record switches automatic balancing on and leaves the loss stop off, and the two detail
    // fields follow these flags without a click.
    EXPECT_TRUE(shown(&panel, "m_pBalanceTimeEdit"));
    EXPECT_FALSE(shown(&panel, "m_pLossLimitEdit"));

    boost::shared_ptr<TradeInterfaceData> written(new TradeInterfaceData);
    ASSERT_TRUE(panel.getParam(written));
    EXPECT_EQ(written->m_nId, 4);
    EXPECT_EQ(written->m_nHiddenA, 7);
    EXPECT_EQ(written->m_nHiddenB, 5000000000LL);
    EXPECT_EQ(written->m_nHiddenC, -6000000000LL);
    EXPECT_EQ(written->m_nHiddenD, 9000000000LL);
    EXPECT_EQ(written->m_strName, "日内回转");
    EXPECT_EQ(written->m_strAccountDisplayId, "10010001");
    EXPECT_EQ(written->m_strAccountKey, "2_10010001");
    EXPECT_EQ(written->m_strMainCode, "SH600000");
    EXPECT_EQ(written->m_nPeriod, 300);
    EXPECT_TRUE(written->m_bAutoRun);
    EXPECT_TRUE(written->m_bAutoBalance);
    EXPECT_EQ(written->m_nBalanceTime, 1450);
}

// A framework that is not listed cannot be selected, so the combo keeps its old text while the
// kind becomes -1. Writing a framework record needs kind 2 and fails; a strategy record can still
// be filled. The combo's text therefore does not prove that a kind is set.
TEST_F(Panel, UnknownFrameworkLeavesNoKindSoOnlyAStrategyRecordCanBeWritten)
{
    Probe panel;
    choose(&panel, "m_pStrategyCombo", u("双均线策略"));
    panel.setParam(framework("不存在的框架"));
    EXPECT_EQ(panel.strategyKind(), -1);
    EXPECT_EQ(combo(&panel, "m_pStrategyCombo")->currentText(), u("双均线策略"));
    EXPECT_FALSE(panel.getParam(boost::shared_ptr<TradeInterfaceData>(new TradeInterfaceData)));
    EXPECT_TRUE(panel.getParam(boost::shared_ptr<CTradeStrategyData>(new CTradeStrategyData)));
}

TEST_F(Panel, MainCodeWithoutInstrumentWritesNoRecordAndStoresNothing)
{
    Probe panel;
    panel.newParam();
    // The profile has no such instrument. The other fields were filled validly by newParam, so the
    // code is the one reason left for the refusals.
    setCode(&panel, "SH999999");
    for (const char* strategy : {"日内回转", "双均线策略"}) {
        choose(&panel, "m_pStrategyCombo", u(strategy));
        // Both record types are tried for either kind: the unknown code stops the writing before
        // the kind could matter, and saving has to report false and not store a partly filled
        // trade.
        EXPECT_FALSE(panel.getParam(boost::shared_ptr<TradeInterfaceData>(new TradeInterfaceData))) << strategy;
        EXPECT_FALSE(panel.getParam(boost::shared_ptr<CTradeStrategyData>(new CTradeStrategyData))) << strategy;
        EXPECT_FALSE(panel.saveStrategyParam()) << strategy;
    }
    EXPECT_TRUE(CStrategyTradeManager::instance()->strategies().empty());
    EXPECT_TRUE(CTradeFrameworkSource::instance()->interfaces().empty());
}

// A trade has its own parameter set beside the one saved for the formula. Showing the trade must
// bring 8 and 55 into the editor, not the formula's 5 and 20, and saving must write these back to
// the trade.
TEST_F(Panel, StoredTradeShowsAndSavesItsOwnParametersNotTheFormulasSavedSet)
{
    boost::shared_ptr<CTradeStrategyData> stored = strategy("双均线策略", 3);
    stored->m_pParams.reset(new CFromulaExpandData(u("双均线策略")));
    stored->m_pParams->m_vecParams = params({{"SHORT", 8}, {"LONG", 55}});
    CStrategyTradeManager::instance()->insertStrategy(stored);

    Probe panel;
    // Another trade of another strategy was shown before.
    choose(&panel, "m_pStrategyCombo", u("网格策略"));
    panel.setMode(eGridStrategyModeEdit);
    // The panel gets a copy, so that a change in the store can be traced to the save and not to a
    // record shared with the panel.
    panel.setParam(boost::shared_ptr<CTradeStrategyData>(new CTradeStrategyData(*stored)));
    auto* editor = find<CFormulaParamVisualizeWidget>(&panel, "m_pFormulaParamWidget");
    ASSERT_TRUE(editor->isVisibleTo(&panel));
    // Checked before the elements are read, because indexing past the end of the list would be
    // undefined.
    ASSERT_EQ(editor->paramCount(), 2);
    EXPECT_EQ(editor->params()[0].m_dValue, 8);
    EXPECT_EQ(editor->params()[1].m_dValue, 55);

    ASSERT_TRUE(panel.saveStrategyParam());
    boost::shared_ptr<CTradeStrategyData> saved;
    ASSERT_TRUE(CStrategyTradeManager::instance()->getStrategy(3, saved));
    ASSERT_EQ(saved->m_pParams->m_vecParams.size(), 2u);
    EXPECT_EQ(saved->m_pParams->m_vecParams[1].m_dValue, 55);
    // The set came without an account; saving stamps it with the display id of the account the
    // trade belongs to.
    EXPECT_EQ(saved->m_pParams->m_strAccount, "10010002");

    // Choosing the strategy again shows the formula's own set.
    choose(&panel, "m_pStrategyCombo", u("双均线策略"));
    // Choosing by hand asks for the strategy and no longer for the stored trade, so LONG goes from
    // 55 to the formula's own 20.
    EXPECT_EQ(editor->params()[1].m_dValue, 20);
}

// Edit mode updates and fails if there is nothing to update; the other modes, read-only included,
// add. A framework trade can exist once per name and account, so adding it again fails and the
// count stays 1. Strategy trades have no such limit, and a second one is added even though the
// record shown has the same id.
TEST_F(Panel, SavingAddsOrUpdatesByModeAndSaysWhetherTheStoreTookIt)
{
    struct Case {
        const char* label;
        EGridStrategyMode mode;
        bool framework;
        bool storedBefore;
        bool result;
        size_t storedAfter;
    };
    const std::vector<Case> cases = {
        {"new framework", eGridStrategyModeNew, true, false, true, 1},
        {"new framework already stored", eGridStrategyModeNew, true, true, false, 1},
        {"edited framework", eGridStrategyModeEdit, true, true, true, 1},
        {"edited framework not stored", eGridStrategyModeEdit, true, false, false, 0},
        {"new strategy", eGridStrategyModeNew, false, false, true, 1},
        {"new strategy, one stored", eGridStrategyModeNew, false, true, true, 2},
        {"edited strategy", eGridStrategyModeEdit, false, true, true, 1},
        {"edited strategy not stored", eGridStrategyModeEdit, false, false, false, 0},
        {"read-only strategy adds", eGridStrategyModeReadOnly, false, false, true, 1},
    };
    for (const Case& c : cases) {
        // Loaded again for each case so that the counts below start from an empty store.
        testhost::loadProfile(kProfile);
        CStrategyParamSettingWidget panel;
        panel.setMode(c.mode);
        size_t count = 0;
        if (c.framework) {
            boost::shared_ptr<TradeInterfaceData> record = framework();
            // Store and panel get separate objects; with a shared one, an edit in the panel would
            // already be an edit of the store.
            if (c.storedBefore)
                CTradeFrameworkSource::instance()->insertInterface(boost::shared_ptr<TradeInterfaceData>(new TradeInterfaceData(*record)));
            panel.setParam(record);
            EXPECT_EQ(panel.saveStrategyParam(), c.result) << c.label;
            count = CTradeFrameworkSource::instance()->interfaces().size();
        } else {
            boost::shared_ptr<CTradeStrategyData> record = strategy("双均线策略", 1);
            if (c.storedBefore)
                CStrategyTradeManager::instance()->insertStrategy(boost::shared_ptr<CTradeStrategyData>(new CTradeStrategyData(*record)));
            panel.setParam(record);
            EXPECT_EQ(panel.saveStrategyParam(), c.result) << c.label;
            count = CStrategyTradeManager::instance()->strategies().size();
        }
        EXPECT_EQ(count, c.storedAfter) << c.label;
    }
}

// Lets the database refuse the write itself and checks three things: the save reports false, the
// trades held by the services stay as they were, and the entry in the panel survives so that the
// trader can try again.
TEST_F(Panel, AStoreThatRefusesTheWriteFailsTheSaveAndKeepsWhatWasStored)
{
    struct Case {
        const char* label;
        EGridStrategyMode mode;
        bool framework;
    };
    const std::vector<Case> cases = {
        {"new framework", eGridStrategyModeNew, true},
        {"edited framework", eGridStrategyModeEdit, true},
        {"new strategy", eGridStrategyModeNew, false},
        {"edited strategy", eGridStrategyModeEdit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testhost::loadProfile(kProfile);
        // The loop variable is a reference into the vector, so the pointer difference is the index
        // of the case, 0 to 3, and each case gets a database file of its own.
        const QString path = QDir(testhost::tempDir()).filePath(QString("refusing-%1.db").arg(&c - cases.data()));
        CTradeDatabase database;
        // Anything but a newly created file would bring rows from elsewhere and spoil the counts.
        ASSERT_EQ(database.open(path), CTradeDatabase::eCreated);
        ASSERT_TRUE(database.attachStores()) << database.message().toStdString();
        const bool edit = c.mode == eGridStrategyModeEdit;
        boost::shared_ptr<TradeInterfaceData> frameworkRecord = framework();
        boost::shared_ptr<CTradeStrategyData> strategyRecord = strategy("双均线策略");
        QString error;
        if (edit && c.framework)
            ASSERT_TRUE(CTradeFrameworkSource::instance()->addInterface(
                boost::shared_ptr<TradeInterfaceData>(new TradeInterfaceData(*frameworkRecord)), error, true));
        // The trade to be edited has to be stored now, while the tables still accept writes; once
        // the triggers exist, this would fail as well.
        if (edit && !c.framework) {
            ASSERT_TRUE(CStrategyTradeManager::instance()->addStrategy(strategyRecord));
            // The panel must not share its record with the service. The copy is made before reset
            // lets go of the old object, so reading through the same pointer is fine.
            strategyRecord.reset(new CTradeStrategyData(*strategyRecord));
        }
        const QString table = c.framework ? "framework_trades" : "strategy_trades";
        // Whichever statement the store writes with.
        QSqlQuery refuse(QSqlDatabase::database(database.connectionName(), false));
        // A trigger for each kind of write, so that the test does not depend on how the store
        // saves. RAISE with ABORT makes the statement fail and undoes what it had changed.
        for (const char* statement : {"INSERT", "UPDATE"})
            ASSERT_TRUE(refuse.exec(QString("CREATE TRIGGER refuse_%1 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                        .arg(statement, table)))
                << refuse.lastError().text().toStdString();

        CStrategyParamSettingWidget panel;
        panel.setMode(c.mode);
        if (c.framework)
            panel.setParam(frameworkRecord);
        else
            panel.setParam(strategyRecord);
        // Remembered before the edit, as the value the store has to keep.
        const qint64 storedPeriod = c.framework ? frameworkRecord->m_nPeriod : strategyRecord->m_nPeriod;
        CComboBox* period = combo(&panel, "m_pPeriodCombo");
        ASSERT_GT(period->count(), 1);
        // Takes the next period and wraps at the end, so the index is valid wherever the combo
        // stands. The records have 300, which is index 2, so index 3 with 600 is chosen.
        const int typed = (period->currentIndex() + 1) % period->count();
        period->setCurrentIndex(typed);
        // If the chosen period equalled the stored one, the check that the store kept its value
        // would prove nothing.
        ASSERT_NE(period->currentData().toLongLong(), storedPeriod);
        EXPECT_FALSE(panel.saveStrategyParam());
        if (c.framework) {
            const auto stored = CTradeFrameworkSource::instance()->interfaces();
            // A refused insert must not leave the trade in the list in memory, and a refused
            // update must leave its single trade there with the old period.
            ASSERT_EQ(stored.size(), edit ? 1u : 0u);
            if (edit)
                EXPECT_EQ(stored[0]->m_nPeriod, storedPeriod);
        } else {
            const auto stored = CStrategyTradeManager::instance()->strategies();
            ASSERT_EQ(stored.size(), edit ? 1u : 0u);
            if (edit)
                EXPECT_EQ(stored[0]->m_nPeriod, storedPeriod);
        }
        // What the trader chose is still in the panel.
        EXPECT_EQ(period->currentIndex(), typed);
    }
}

// The code SH000300 comes from newParam and the account from the choice made after it. The
// parameter set did not exist before: saving builds it from the formula's two parameters and gives
// it the strategy's name and the account's display id.
TEST_F(Panel, NewStrategyTradeIsAddedWithAFreshSetNamedAfterTheStrategy)
{
    CStrategyParamSettingWidget panel;
    panel.newParam();
    choose(&panel, "m_pStrategyCombo", u("双均线策略"));
    choose(&panel, "m_pAccountCombo", "10010002");
    ASSERT_TRUE(panel.saveStrategyParam());
    const auto stored = CStrategyTradeManager::instance()->strategies();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->m_strName, u("双均线策略"));
    EXPECT_EQ(stored[0]->m_strMainCode, "SH000300");
    EXPECT_EQ(stored[0]->m_strAccountDisplayId, "10010002");
    ASSERT_TRUE(stored[0]->m_pParams);
    EXPECT_EQ(stored[0]->m_pParams->m_strName, u("双均线策略"));
    EXPECT_EQ(stored[0]->m_pParams->m_strAccount, "10010002");
    EXPECT_EQ(stored[0]->m_pParams->m_vecParams.size(), 2u);
}

TEST_F(Panel, FrameworkEntryGetsAFreshUuidWhenAddedAndKeepsItsOwnWhenUpdated)
{
    // Lower-case hexadecimal groups of 8, 4, 4, 4 and 12 digits without braces; regex_match needs
    // the whole text to fit, so braces or blanks around it would fail.
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    {
        CStrategyParamSettingWidget panel;
        panel.setParam(framework());
        ASSERT_TRUE(panel.saveStrategyParam());
    }
    // The lookup goes by framework name and account key, the pair the save used. The entry's UUID
    // and id are copied out at once, so that a later change of the same object cannot hide a
    // difference.
    boost::shared_ptr<TradeInterfaceData> added = CTradeFrameworkSource::instance()->checkInterface("日内回转", "2_10010001");
    ASSERT_TRUE(added);
    ASSERT_TRUE(std::regex_match(added->m_strUuid, uuid)) << added->m_strUuid;
    const std::string first = added->m_strUuid;
    const int id = added->m_nId;

    CStrategyParamSettingWidget editor;
    editor.setMode(eGridStrategyModeEdit);
    // The record shown may come without the stored identity (the back-test
    // dialog builds a fresh one).
    editor.setParam(framework());
    ASSERT_TRUE(editor.saveStrategyParam());
    boost::shared_ptr<TradeInterfaceData> updated = CTradeFrameworkSource::instance()->checkInterface("日内回转", "2_10010001");
    // The record handed to the editor had no UUID, so the match shows that the update took over
    // the stored one and neither emptied it nor made a new one.
    EXPECT_EQ(updated->m_strUuid, first);
    EXPECT_EQ(updated->m_nId, id);
}

TEST_F(Panel, UpdateKeepsWhatThePanelDoesNotShow)
{
    boost::shared_ptr<CTradeStrategyData> stored = strategy("双均线策略", 2);
    stored->m_strRemark = u("沪深300均线");
    stored->m_nLoginDelay = 30;
    stored->m_nModelType = 3;
    CStrategyTradeManager::instance()->insertStrategy(stored);
    boost::shared_ptr<TradeInterfaceData> storedFramework = framework();
    storedFramework->m_bForbidWhiteList = true;
    storedFramework->m_nCreditTradeType = 3;
    // The net limits the dialog stored, as tagged entries of the stock list.
    for (const char* tag : {"xxxxxx", "yyyyyy"}) {
        boost::shared_ptr<CFrameWorkInstrumentWhiteList> limit(new CFrameWorkInstrumentWhiteList);
        limit->m_strExchangeId = limit->m_strInstrumentId = tag;
        limit->m_nStrategyVolume = tag[0] == 'x' ? 2000 : -1;
        storedFramework->m_vecStocks.push_back(limit);
    }
    CTradeFrameworkSource::instance()->insertInterface(storedFramework);

    CStrategyParamSettingWidget panel;
    panel.setMode(eGridStrategyModeEdit);
    panel.setParam(boost::shared_ptr<CTradeStrategyData>(new CTradeStrategyData(*stored)));
    choose(&panel, "m_pPeriodCombo", getCycleName(7));
    ASSERT_TRUE(panel.saveStrategyParam());
    boost::shared_ptr<CTradeStrategyData> saved;
    ASSERT_TRUE(CStrategyTradeManager::instance()->getStrategy(2, saved));
    EXPECT_EQ(saved->m_nPeriod, 86400);
    EXPECT_EQ(saved->m_strRemark, u("沪深300均线"));
    EXPECT_EQ(saved->m_nLoginDelay, 30);
    EXPECT_EQ(saved->m_nModelType, 3);

    panel.setParam(boost::shared_ptr<TradeInterfaceData>(new TradeInterfaceData(*storedFramework)));
    ASSERT_TRUE(panel.saveStrategyParam());
    boost::shared_ptr<TradeInterfaceData> savedFramework =
        CTradeFrameworkSource::instance()->checkInterface("日内回转", "2_10010001");
    EXPECT_TRUE(savedFramework->m_bForbidWhiteList);
    EXPECT_EQ(savedFramework->m_nCreditTradeType, 3);
    std::map<std::string, qint64> tagged;
    for (const auto& entry : savedFramework->m_vecStocks)
        tagged[entry->m_strExchangeId] = entry->m_nStrategyVolume;
    EXPECT_EQ(tagged["xxxxxx"], 2000) << "the net buy limit stays";
    EXPECT_EQ(tagged["yyyyyy"], -1);
    EXPECT_EQ(tagged.count("marketvalue"), 1u);
}

// Choosing a framework makes the panel read the account's positions, which could overwrite the
// record's own list. The stored white list must win: its flag stays 1 and its volume 500.
TEST_F(Panel, StoredFrameworkKeepsItsWhiteListChoiceAfterTheAccountIsRead)
{
    boost::shared_ptr<TradeInterfaceData> record = framework();
    record->m_bUseWhiteList = 1;
    boost::shared_ptr<CFrameWorkInstrumentWhiteList> stock(new CFrameWorkInstrumentWhiteList);
    stock->m_strExchangeId = "SH";
    stock->m_strInstrumentId = "600000";
    stock->m_nStrategyVolume = 500;
    // The same entry serves both lists, as the trade's stocks here are exactly its white list.
    record->m_vecWhiteList.push_back(stock);
    record->m_vecStocks.push_back(stock);

    Probe panel;
    // Another strategy was shown before, so choosing the framework reads the
    // account's positions.
    choose(&panel, "m_pStrategyCombo", u("双均线策略"));
    panel.setMode(eGridStrategyModeEdit);
    panel.setParam(record);
    boost::shared_ptr<TradeInterfaceData> written(new TradeInterfaceData);
    ASSERT_TRUE(panel.getParam(written));
    EXPECT_EQ(written->m_bUseWhiteList, 1);
    ASSERT_EQ(written->m_vecWhiteList.size(), 1u);
    EXPECT_EQ(written->m_vecWhiteList[0]->m_nStrategyVolume, 500);
}

// The values set here differ from those of an empty trade, so anything remembered by the panel
// would show in the record written after newParam.
TEST_F(Panel, NewParamCarriesNothingOfTheTradeShownBefore)
{
    Probe panel;
    boost::shared_ptr<TradeInterfaceData> record = framework();
    record->m_nHiddenA = 1;
    record->m_nHiddenB = 2;
    record->m_nHiddenC = 3;
    record->m_nHiddenD = 77;
    record->m_bAutoRun = true;
    record->m_bLossStop = true;
    record->m_dLossLimit = 500;
    record->m_bAutoBalance = true;
    record->m_nBalanceTime = 1000;
    panel.setParam(record);
    panel.newParam();

    EXPECT_EQ(find<COpSelectCodeWidget>(&panel, "m_pCodeWidget")->getStockCode(), "SH000300");
    EXPECT_EQ(combo(&panel, "m_pPeriodCombo")->currentIndex(), 0);
    EXPECT_EQ(combo(&panel, "m_pStrategyCombo")->currentIndex(), 0);
    EXPECT_EQ(combo(&panel, "m_pAccountCombo")->currentIndex(), 0);
    // The first entry in the list is the framework, so a new trade starts as kind 2 and a
    // framework record can be written from it.
    EXPECT_EQ(panel.strategyKind(), 2);
    EXPECT_FALSE(shown(&panel, "m_pLossLimitEdit"));
    EXPECT_FALSE(shown(&panel, "m_pBalanceTimeEdit"));

    boost::shared_ptr<TradeInterfaceData> written(new TradeInterfaceData);
    ASSERT_TRUE(panel.getParam(written));
    // The id of -1 marks a trade that is not stored yet. The id 4 of the trade shown before must
    // not remain, or saving could be taken for that trade.
    EXPECT_EQ(written->m_nId, -1);
    EXPECT_EQ(written->m_nHiddenA, 0);
    EXPECT_EQ(written->m_nHiddenB, 0);
    EXPECT_EQ(written->m_nHiddenC, 0);
    EXPECT_EQ(written->m_nHiddenD, 0);
    EXPECT_FALSE(written->m_bAutoRun);
    EXPECT_FALSE(written->m_bLossStop);
    EXPECT_EQ(written->m_dLossLimit, 0);
    EXPECT_FALSE(written->m_bAutoBalance);
    // The default of 14:45 returns in place of the 1000 shown before.
    EXPECT_EQ(written->m_nBalanceTime, 1445);
}

// With a single strategy the combo already stands at index 0 when newParam selects it, so the
// index does not change and Qt reports nothing. The editor must be refilled all the same: the
// trade's 9 has to give way to the formula's 5.
TEST_F(Panel, NewParamAfterAStoredTradeOfTheFirstStrategyShowsTheFormulasSet)
{
    testhost::loadProfile(R"({"userConfig": {"rights": {"hasSystemStrategyAuth": true}},
      "accounts": [ { "key": "2_10010001", "displayId": "10010001", "type": 2 } ],
      "instruments": [ { "market": "SH", "code": "000300", "name": "沪深300" } ],
      "catalogs": { "系统策略": [ { "name": "双均线策略", "scriptType": 1, "modelType": 3 } ] },
      "formulas": [ { "name": "双均线策略", "params": [ { "name": "SHORT", "value": 5, "max": 100 } ] } ] })");
    CStrategyParamSettingWidget panel;
    boost::shared_ptr<CTradeStrategyData> record = strategy("双均线策略", 1);
    record->m_pParams.reset(new CFromulaExpandData(u("双均线策略")));
    record->m_pParams->m_vecParams = params({{"SHORT", 9}});
    panel.setParam(record);
    auto* editor = find<CFormulaParamVisualizeWidget>(&panel, "m_pFormulaParamWidget");
    ASSERT_EQ(editor->params().at(0).m_dValue, 9);
    panel.newParam();
    EXPECT_EQ(editor->params().at(0).m_dValue, 5);
}

TEST_F(Panel, ParameterButtonsWorkOnlyWhileTheFormulaEditorIsShown)
{
    CStrategyParamSettingWidget panel;
    choose(&panel, "m_pStrategyCombo", u("双均线策略"));
    auto* editor = find<CFormulaParamVisualizeWidget>(&panel, "m_pFormulaParamWidget");
    QStandardItemModel* model = qobject_cast<QStandardItemModel*>(editor->table()->model());
    ASSERT_NE(model, nullptr);
    // The editor's cell holds the number under a role of its own beside the text it displays. Both
    // are set, as they would agree after a trader's edit.
    model->setData(model->index(0, CFormulaParamVisualizeWidget::eColValue), 12.0, CFormulaParamVisualizeWidget::eNumberRole);
    model->setData(model->index(0, CFormulaParamVisualizeWidget::eColValue), "12", Qt::DisplayRole);
    QTest::mouseClick(find<CPushButton>(&panel, "save_param_button"), Qt::LeftButton);

    CFormulaOperateManager* formulas = CFormulaOperateManager::instance();
    // Loads the saved set again before reading it, so that the 12 is the value that was stored and
    // not one left in memory.
    formulas->loadFormulaExpandData(u("双均线策略"));
    EXPECT_EQ(formulas->getFormulaExpandData(u("双均线策略"))->m_vecParams.at(0).m_dValue, 12);

    // With the grid editor shown, neither button touches the formula editor.
    choose(&panel, "m_pStrategyCombo", u("网格策略"));
    // The hidden editor is emptied by hand. If the event reached it, parameters could turn up
    // again, so a count of 0 afterwards shows it was left alone.
    editor->setFormulaDetail({});
    panel.handleEvent(5, 1004, 0, QString(), nullptr);
    EXPECT_EQ(editor->paramCount(), 0);
    EXPECT_FALSE(editor->isVisibleTo(&panel));
}

} // namespace

namespace {

TEST_F(Panel, SavingParametersThatCannotBeWrittenSaysSo)
{
    // The application-data directory is a plain file: no set can be written.
    const QString blocked = testhost::tempDir() + "/blocked";
    // Opening for writing creates the file. Since a file now has the directory's name, no folder
    // or parameter set can be made below it.
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CHostDirectories::instance()->setAppDataDir(blocked);

    CStrategyParamSettingWidget panel;
    choose(&panel, "m_pStrategyCombo", u("双均线策略"));
    auto* editor = find<CFormulaParamVisualizeWidget>(&panel, "m_pFormulaParamWidget");
    QStandardItemModel* model = qobject_cast<QStandardItemModel*>(editor->table()->model());
    // The number role alone is set here, without the display text; the 12 read back at the end
    // shows that saving uses the number.
    model->setData(model->index(0, CFormulaParamVisualizeWidget::eColValue), 12.0, CFormulaParamVisualizeWidget::eNumberRole);
    {
        // Answers the message box in the trader's place, as a modal box would otherwise halt the
        // test. The block ends its life before a second one is made for the successful save.
        testhost::MessageBoxAnswers answers(QMessageBox::Ok);
        QTest::mouseClick(find<CPushButton>(&panel, "save_param_button"), Qt::LeftButton);
        ASSERT_EQ(answers.asked.size(), 1);
        // Just the beginning is compared, because the reason after the colon depends on the
        // system.
        EXPECT_TRUE(answers.asked[0].startsWith(u("保存失败:"))) << answers.asked[0].toStdString();
    }
    // The service keeps the set as saved; the trader's edit stays in the widget.
    CFormulaOperateManager* formulas = CFormulaOperateManager::instance();
    // The failed save must not reach the service's copy: it still has 5 while the editor has 12,
    // so the trader can press the button again without typing.
    EXPECT_EQ(formulas->getFormulaExpandData(u("双均线策略"))->m_vecParams.at(0).m_dValue, 5);
    EXPECT_EQ(editor->params().at(0).m_dValue, 12);

    // A directory that can be written takes the set without a word.
    testhost::tempAppDir();
    // Starts with an empty list of questions, so the check below covers the second save alone.
    testhost::MessageBoxAnswers answers(QMessageBox::Ok);
    QTest::mouseClick(find<CPushButton>(&panel, "save_param_button"), Qt::LeftButton);
    EXPECT_TRUE(answers.asked.isEmpty());
    formulas->loadFormulaExpandData(u("双均线策略"));
    EXPECT_EQ(formulas->getFormulaExpandData(u("双均线策略"))->m_vecParams.at(0).m_dValue, 12);
}

} // namespace

namespace {

// The account holds 600000, which the record given to setParam does not list. Finding it in the
// written trade shows that newParam read the positions, even though choosing the framework was no
// change for the combo.
TEST_F(Panel, NewFrameworkTradeListsTheAccountsPositions)
{
    testhost::loadProfile(R"({"userConfig": {"rights": {"hasShowTradeFrameworkPermission": true}},
      "accounts": [ { "key": "2_10010001", "displayId": "10010001", "type": 2,
                      "positions": [ { "market": "SH", "code": "600000", "volume": 1000, "canUse": 600, "enable": 600 } ] } ],
      "instruments": [ { "market": "SH", "code": "000300", "name": "沪深300" },
                       { "market": "SH", "code": "600000", "name": "浦发银行", "price": 11.86, "stockTypes": [100001] } ],
      "frameworks": [ { "name": "日内回转" } ] })");
    // The framework is the first and only strategy: it is current before
    // newParam, whose choice of it must still read the account.
    Probe panel;
    panel.setParam(framework());
    panel.newParam();
    boost::shared_ptr<TradeInterfaceData> written(new TradeInterfaceData);
    ASSERT_TRUE(panel.getParam(written));
    // Positions are listed with the white list switched off; they fill the stocks of the trade
    // without turning it into a white-list trade.
    EXPECT_EQ(written->m_bUseWhiteList, 0);
    bool listed = false;
    // The entries are pointers, so each is tested before it is read, and one match is enough
    // whatever else is listed.
    for (const auto& stock : written->m_vecStocks)
        listed = listed || (stock && stock->m_strInstrumentId == "600000");
    EXPECT_TRUE(listed);
}

} // namespace

namespace {

// A framework trade handed over without an account (the home page's new
// trade, the back-test dialog's framework formula): the revolve editor works
// on the account the panel shows. It lists that account's positions, and its
// white-list import reads a file for it.
TEST_F(Panel, RevolveEditorWorksOnThePanelsAccountForARecordWithoutOne)
{
    testhost::loadProfile(R"({"userConfig": {"rights": {"hasShowTradeFrameworkPermission": true}},
      "accounts": [ { "key": "2_10010001", "displayId": "10010001", "type": 2,
                      "positions": [ { "market": "SH", "code": "600000", "volume": 1000, "canUse": 600, "enable": 600 } ] } ],
      "instruments": [ { "market": "SH", "code": "000300", "name": "沪深300" },
                       { "market": "SH", "code": "600000", "name": "浦发银行", "price": 11.86, "stockTypes": [100001] } ],
      "formulas": [ { "name": "日内回转", "mainCode": "SH000300", "period": 60, "language": 2 } ],
      "frameworks": [ { "name": "日内回转" } ] })");
    // The list gives 300 for the same code the account holds with 600 usable, so the volume in the
    // table tells which source it came from.
    const QString list = QDir(testhost::tempDir()).filePath("white.csv");
    {
        QFile file(list);
        // The file is closed when the block ends, so its line is fully written before the import
        // opens it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_GT(file.write("600000.SH,300\n"), 0);
    }
    // Makes the import finish inside handleEvent, so the table can be checked in the next
    // statement without waiting.
    CFileClient::instance()->setSynchronous(true);
    // Stands in for the file dialog and returns the path at once. The path is captured by value,
    // so the function does not depend on this local variable.
    CFileDialog::setResponder([list](CFileDialog::EKind, const QString&, const QString&, const QString&) { return list; });
    testhost::MessageBoxAnswers answers(QMessageBox::Ok);

    // Each entry builds its own window and puts it into owner. For the dialog the returned panel
    // is a part of it, so the panel may be used only as long as owner lives and must not be
    // deleted by itself.
    struct Case {
        const char* entry;
        std::function<CStrategyParamSettingWidget*(std::unique_ptr<QWidget>&)> open;
    };
    const Case cases[] = {
        {"home page", [](std::unique_ptr<QWidget>& owner) {
             auto* panel = new CStrategyParamSettingWidget;
             owner.reset(panel);
             // Page type and mode are set before the record, so the panel is already the home
             // page's new-trade form when the framework arrives with nothing but a name.
             panel->setHomePageType(true);
             panel->setMode(eGridStrategyModeNew);
             boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData);
             record->m_strName = "日内回转";
             panel->setParam(record);
             return panel;
         }},
        {"back-test dialog", [](std::unique_ptr<QWidget>& owner) {
             auto* dialog = new CStrategyBackParamSettingDialog;
             owner.reset(dialog);
             dialog->setFormulaDetail(boost::shared_ptr<CFormulaDetail>(
                 new CFormulaDetail(*CFormulaOperateManager::instance()->getFormula(u("日内回转")))));
             return dialog->paramWidget();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::unique_ptr<QWidget> owner;
        CStrategyParamSettingWidget* panel = c.open(owner);
        // The records name no account, so the panel stays on its first one. This is the account
        // the revolve editor has to take over.
        ASSERT_EQ(combo(panel, "m_pAccountCombo")->currentText(), "10010001");
        auto* revolve = find<CRevolveTradeParamWidget>(panel, "revolve_trade_param_widget");
        auto* table = find<CStandardTable>(revolve, "m_pStockTable");
        // Sums the table up as code and volume from columns 3 and 7. rowID turns the position on
        // screen into the row's id, which itemText expects; the two need not be equal.
        const auto rows = [table] {
            QStringList shown;
            for (int index = 0; index < table->rowCount(); ++index) {
                const int row = table->rowID(index);
                shown << table->itemText(row, 3) + "/" + table->itemText(row, 7);
            }
            return shown.join(' ').toStdString();
        };
        // The position has a volume of 1000, of which 600 can be used, and it is the usable part
        // that is listed.
        EXPECT_EQ(rows(), "600000/600") << "the account's positions";

        revolve->handleEvent(5, 1, 0, QString(), nullptr); // "白名单"
        revolve->handleEvent(5, 9, 0, QString(), nullptr); // "导入白名单"
        // The imported 300 replaces the 600 of the position, and still in a single row: the import
        // does not list the code a second time.
        EXPECT_EQ(rows(), "600000/300") << "the imported list";
        boost::shared_ptr<TradeInterfaceData> written(new TradeInterfaceData);
        // Asks the revolve editor directly and not the panel, so that the result shows what the
        // import left in this editor.
        revolve->getParam(written);
        ASSERT_EQ(written->m_vecWhiteList.size(), 1u);
        EXPECT_EQ(written->m_vecWhiteList[0]->m_nStrategyVolume, 300);
    }
    // Responder and synchronous mode belong to the whole test program, not to this panel. Left in
    // place, later tests would get the path of this list for any file dialog.
    CFileDialog::setResponder({});
    CFileClient::instance()->setSynchronous(false);
}

} // namespace

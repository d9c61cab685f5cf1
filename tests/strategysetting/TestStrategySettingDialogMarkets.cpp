// SPDX-License-Identifier: MIT
// The checks at "确定" over the markets: strategy x instrument x account, as a
// trader sets a new trade up in the dialog, each row with the verdict and the
// message the trader sees.
#include "tests/strategysetting/StrategySettingDialogFixture.h"

#include "gridparam/CGridParamEditorBase.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "strategysetting/CTradeSaveService.h"

#include <cmath>

using namespace dialogtest;

namespace {

// Every board and kind the checks tell apart, and an account of every type.
// The convertible and Shanghai bonds name no lot, nor do the Beijing and Hong
// Kong shares, the CFFEX index option and GOOG name a type.
const char* const kMarkets = R"({
  "userConfig": {
    "userText": "trader01",
    "rights": { "hasSystemStrategyAuth": true, "hasShowSystemStrategyAuth": true, "hasShowMineStrategyAuth": true,
                "hasShowTradeFrameworkPermission": true, "hasLocalShowTradeFrameworkPermission": true }
  },
  "accounts": [
    { "key": "2_10010001", "displayId": "10010001", "type": 2,
      "positions": [ { "market": "SH", "code": "600000", "volume": 10000, "canUse": 10000, "enable": 10000 },
                     { "market": "SH", "code": "10009865", "volume": 50, "canUse": 50, "enable": 50 } ] },
    { "key": "3_20020001", "displayId": "20020001", "type": 3 },
    { "key": "1_80012345", "displayId": "80012345", "type": 1 },
    { "key": "6_30030001", "displayId": "30030001", "type": 6,
      "positions": [ { "market": "SH", "code": "10009865", "volume": 50, "canUse": 50, "enable": 50 } ] },
    { "key": "7_40040001", "displayId": "40040001", "type": 7 },
    { "key": "11_50050001", "displayId": "50050001", "type": 11 },
    { "key": "12_60060001", "displayId": "60060001", "type": 12 }
  ],
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 11.86, "stockTypes": [100001] },
    { "market": "SH", "code": "688981", "name": "中芯国际", "priceTick": 0.01, "price": 112.6, "minTradeUnit": 200,
      "stockTypes": [100001, 277] },
    { "market": "BJ", "code": "830799", "name": "艾融软件", "priceTick": 0.01, "price": 30.15 },
    { "market": "SH", "code": "510300", "name": "沪深300ETF", "priceTick": 0.001, "price": 4.712, "stockTypes": [100003] },
    { "market": "SH", "code": "113052", "name": "兴业转债", "priceTick": 0.001, "price": 112.5, "unit": "张",
      "stockTypes": [10019] },
    { "market": "SH", "code": "019547", "name": "16国债19", "priceTick": 0.001, "price": 100.2, "unit": "张",
      "stockTypes": [126] },
    { "market": "SH", "code": "000300", "name": "沪深300", "priceTick": 0.01, "price": 4602.35, "stockTypes": [100004] },
    { "market": "SH", "code": "10009865", "name": "50ETF购3月2800", "priceTick": 0.0001, "price": 0.3215, "unit": "张",
      "minTradeUnit": 1, "stockTypes": [100006] },
    { "market": "CFFEX", "code": "IF2603", "name": "IF2603", "priceTick": 0.2, "price": 4598.4, "unit": "手",
      "minTradeUnit": 1, "stockTypes": [100007] },
    { "market": "CFFEX", "code": "IO2603-C-4000", "name": "沪深300购3月4000", "priceTick": 0.2, "price": 612.4 },
    { "market": "HK", "code": "00700", "name": "腾讯控股", "priceTick": 0.2, "price": 385.6 },
    { "market": "HK", "code": "09988", "name": "阿里巴巴-W", "priceTick": 0.05, "price": 82.3, "minTradeUnit": 100,
      "stockTypes": [100020] },
    { "market": "US", "code": "GOOG", "name": "谷歌", "priceTick": 0.01, "price": 362.71, "minTradeUnit": 1 }
  ],
  "catalogs": {
    "系统策略": [
      { "name": "网格策略", "scriptType": 1, "modelType": 5 },
      { "name": "期权网格", "scriptType": 1, "modelType": 5 },
      { "name": "比例网格", "scriptType": 1, "modelType": 5 },
      { "name": "增强网格策略", "scriptType": 1, "modelType": 5 },
      { "name": "增强网格策略V2", "scriptType": 1, "modelType": 5 },
      { "name": "期货网格", "scriptType": 1, "modelType": 5 }
    ]
  },
  "frameworks": [ { "name": "日内回转", "texts": ["trader02"], "firstAutoBalance": false } ]
})";

struct Markets : Dialog {
    void SetUp() override
    {
        testhost::loadProfile(kMarkets);
        testhost::tempAppDir();
    }
};

// One trade as the trader sets it up: strategy, account type (null: the
// strategy chooses it), account, main code; then the grid's parameters.
struct Trade {
    const char* strategy;
    const char* accountType;
    const char* account;
    const char* code;
};

// A grid that trades on `code` without a note: two buys from the last price
// down by ten ticks, two sells above it when `sells`, `volume` a side, the
// limits as given (-1: half the price below and above it); prices on steps
// of a cent at least, as the editors keep them. A futures grid
// whose trade names an account type runs short: it opens with sells from the
// price up and closes with buys from ten ticks below it down.
boost::shared_ptr<CFromulaExpandData> gridFor(const Trade& trade, int volume, bool sells = false,
                                              double buyLimit = -1, double sellLimit = -1)
{
    const boost::shared_ptr<CInstrumentDetail> detail = CStockManager::instance()->getInstrumentDetail(u(trade.code));
    EXPECT_TRUE(detail) << trade.code;
    const double tick = std::max(detail->m_dPriceTick, 0.01);
    const double base = std::round(detail->m_dPrice / tick) * tick;
    const double low = buyLimit >= 0 ? buyLimit : std::round(base * 0.5 / tick) * tick;
    const double high = sellLimit >= 0 ? sellLimit : std::round(base * 1.5 / tick) * tick;
    const QString name = u(trade.strategy);
    auto set = boost::make_shared<CFromulaExpandData>(name);
    set->m_dBuyBasePrice = base;
    set->m_nBuyOrderVolume = volume;
    set->m_nBuyOrderCount = 2;
    set->m_dSellBasePrice = base + 10 * tick;
    set->m_nSellOrderVolume = volume;
    set->m_nSellOrderCount = sells ? 2 : 0;
    if (name == u("期货网格") && trade.accountType)
        set->m_dSellBasePrice = base - 10 * tick;
    if (name == u("期货网格")) {
        set->m_dFutureBuyLimitPrice = trade.accountType ? high : low;
        set->m_dFutureSellLimitPrice = trade.accountType ? low : high;
    } else {
        set->m_dBuyLowestPrice = low;
        set->m_dSellHighestPrice = high;
    }
    set->m_dGridSpacing = 10 * tick;
    set->m_dBaseSpread = 10 * tick;
    set->m_dSlippage = 0;
    set->m_nBuySpreadUnit = set->m_nSellSpreadUnit = 0;
    set->m_nBuyGridSpacingUnit = set->m_nSellGridSpacingUnit = 0;
    set->m_dBuyBaseSpread = set->m_dSellBaseSpread = 10 * tick;
    set->m_dBuyGridSpacing = set->m_dSellGridSpacing = 10 * tick;
    return set;
}

void open(CStrategySettingDialog& dialog, const Trade& trade)
{
    dialog.newParam();
    Dialog::choose(&dialog, "m_pStrategyCombo", trade.strategy);
    if (trade.accountType && std::string(trade.strategy) != "期货网格")
        Dialog::choose(&dialog, "m_pAccountTypeCombo", trade.accountType);
    Dialog::choose(&dialog, "m_pAccountCombo", trade.account);
    Dialog::find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode(u(trade.code));
    dialog.show();
}

void setGrid(CStrategySettingDialog& dialog, const boost::shared_ptr<CFromulaExpandData>& set)
{
    for (CGridParamEditorBase* editor : dialog.findChildren<CGridParamEditorBase*>()) {
        if (editor->isVisibleTo(&dialog))
            editor->setParam(set);
    }
}

struct Verdict {
    Trade trade;
    int volume;          // 0: the editor's own parameters
    const char* message; // null: handed over without a word
};

// "确定" on the trade: handed over without a box, or refused with exactly
// `message` and the dialog left open.
void expectVerdict(const Verdict& c, bool answerNotes = false)
{
    SCOPED_TRACE(std::string(c.trade.strategy) + " " + c.trade.code + " on " + c.trade.account + " x "
                 + std::to_string(c.volume));
    Answers answers(QMessageBox::Yes);
    HostRecords host;
    CStrategySettingDialog dialog;
    open(dialog, c.trade);
    if (c.volume > 0)
        setGrid(dialog, gridFor(c.trade, c.volume));
    Dialog::find<CPushButton>(&dialog, "m_pOkButton")->click();
    if (c.message) {
        EXPECT_EQ(answers.asked.join('|').toStdString(), c.message);
        EXPECT_TRUE(host.ids.empty());
        EXPECT_TRUE(dialog.isVisible());
        return;
    }
    EXPECT_EQ(host.ids.size(), 1u) << answers.asked.join('|').toStdString();
    if (!answerNotes)
        EXPECT_TRUE(answers.asked.isEmpty()) << answers.asked.join('|').toStdString();
    for (const QString& text : answers.asked)
        EXPECT_TRUE(text.startsWith(u("委托预览提示:"))) << text.toStdString();
}

} // namespace

// An order is held to the trading unit of its market, board and kind; the
// lot the host names takes precedence, and the enhanced grid keeps its bond
// lots.
TEST_F(Markets, OrderVolumesAreHeldToTheTradingUnitOfTheBoardAndKind)
{
    const std::vector<Verdict> cases = {
        {{"网格策略", "股票账号", "10010001", "SH600000"}, 300, nullptr},
        {{"网格策略", "股票账号", "10010001", "SH600000"}, 150,
         "网格参数有误,不能保存:\n· 买入单笔大小 150股 不是交易单位 100股 的整数倍"},
        // Beijing: 100 shares, then steps of 1, like STAR's 200 then 1.
        {{"网格策略", "股票账号", "10010001", "BJ830799"}, 101, nullptr},
        {{"网格策略", "股票账号", "10010001", "BJ830799"}, 99,
         "网格参数有误,不能保存:\n· 买入单笔大小 99股 不足最小委托 100股"},
        {{"网格策略", "股票账号", "10010001", "SH688981"}, 201, nullptr},
        {{"网格策略", "股票账号", "10010001", "SH688981"}, 199,
         "网格参数有误,不能保存:\n· 买入单笔大小 199股 不足最小委托 200股"},
        {{"网格策略", "股票账号", "10010001", "SH510300"}, 1000, nullptr},
        // A convertible bond whose entry names no lot trades in 10 张.
        {{"网格策略", "股票账号", "10010001", "SH113052"}, 10, nullptr},
        {{"增强网格策略", "股票账号", "10010001", "SH113052"}, 30, nullptr},
        {{"增强网格策略V2", "信用账号", "20020001", "SH113052"}, 20, nullptr},
        // The enhanced grid places Shanghai bonds in lots of 1000 张.
        {{"增强网格策略", "股票账号", "10010001", "SH019547"}, 1500,
         "网格参数有误,不能保存:\n· 买入单笔大小 1500张 不是交易单位 1000张 的整数倍"},
        {{"增强网格策略", "股票账号", "10010001", "SH019547"}, 2000, nullptr},
        {{"网格策略", "股票账号", "10010001", "SH019547"}, 30, nullptr},
        {{"期权网格", "股票期权账号", "30030001", "SH10009865"}, 3, nullptr},
        {{"期货网格", nullptr, "80012345", "CFFEXIF2603"}, 1, nullptr},
        {{"网格策略", "美股账号", "60060001", "USGOOG"}, 7, nullptr},
    };
    for (const Verdict& c : cases)
        expectVerdict(c);
}

// Where the host gives no type, the market and the code tell the kind.
TEST_F(Markets, KindsComeFromTheMarketAndTheCodeWhereTheHostGivesNoType)
{
    const std::vector<Verdict> cases = {
        {{"网格策略", "股票账号", "10010001", "BJ830799"}, 100, nullptr},
        {{"增强网格策略", "信用账号", "20020001", "BJ830799"}, 200, nullptr},
        {{"网格策略", "沪港通账号", "40040001", "HK00700"}, 100, nullptr},
        {{"网格策略", "深港通账号", "50050001", "HK09988"}, 100, nullptr},
        {{"网格策略", "股票账号", "10010001", "HK00700"}, 100,
         "账号10010001是股票账号,不能交易港股(主图代码HK00700)"},
        {{"网格策略", "股票账号", "10010001", "USGOOG"}, 100,
         "账号10010001是股票账号,不能交易美股(主图代码USGOOG)"},
        {{"网格策略", "沪港通账号", "40040001", "USGOOG"}, 100,
         "账号40040001是沪港通账号,不能交易美股(主图代码USGOOG)"},
        {{"网格策略", "美股账号", "60060001", "HK00700"}, 100,
         "账号60060001是美股账号,不能交易港股(主图代码HK00700)"},
        {{"期货网格", nullptr, "80012345", "CFFEXIO2603-C-4000"}, 1,
         "主图代码CFFEXIO2603-C-4000不是期货合约,不能用于期货网格"},
        {{"期权网格", "期货账号", "80012345", "CFFEXIO2603-C-4000"}, 1, nullptr},
        {{"期权网格", "股票期权账号", "30030001", "CFFEXIO2603-C-4000"}, 1,
         "账号30030001是股票期权账号,不能交易主图代码CFFEXIO2603-C-4000(期权)"},
    };
    for (const Verdict& c : cases)
        expectVerdict(c);
}

// The grids that trade their main code check it; the ratio grid trades its
// pool and a revolve trade its stock list, so any code the host charts will
// do as their main code, and the account is what they check.
TEST_F(Markets, EachStrategyChecksTheInstrumentsItTrades)
{
    const std::vector<Verdict> cases = {
        {{"网格策略", "股票账号", "10010001", "SH000300"}, 0, "主图代码SH000300是指数,不能用于网格交易"},
        {{"增强网格策略", "股票账号", "10010001", "SH000300"}, 0, "主图代码SH000300是指数,不能用于网格交易"},
        {{"增强网格策略V2", "股票账号", "10010001", "SH000300"}, 0, "主图代码SH000300是指数,不能用于网格交易"},
        {{"期权网格", "股票期权账号", "30030001", "SH000300"}, 0, "主图代码SH000300是指数,不能用于网格交易"},
        {{"期货网格", nullptr, "80012345", "SH000300"}, 0, "主图代码SH000300是指数,不能用于网格交易"},
        {{"比例网格", "股票账号", "10010001", "SH000300"}, 0, nullptr},
        {{"比例网格", "信用账号", "20020001", "SH10009865"}, 0, nullptr},
        {{"比例网格", "期货账号", "80012345", "SH510300"}, 0, "账号80012345是期货账号,不能交易比例网格的股票池"},
        {{"比例网格", "股票期权账号", "30030001", "SH000300"}, 0,
         "账号30030001是股票期权账号,不能交易比例网格的股票池"},
        {{"日内回转", "股票账号", "10010001", "SH000300"}, 0, nullptr},
        {{"日内回转", "信用账号", "20020001", "CFFEXIF2603"}, 0, nullptr},
        {{"日内回转", "期货账号", "80012345", "SH600000"}, 0,
         "账号80012345是期货账号,日内回转只能用于股票账号或信用账号"},
        {{"日内回转", "股票期权账号", "30030001", "SH000300"}, 0,
         "账号30030001是股票期权账号,日内回转只能用于股票账号或信用账号"},
        {{"日内回转", "沪港通账号", "40040001", "HK00700"}, 0,
         "账号40040001是沪港通账号,日内回转只能用于股票账号或信用账号"},
        {{"日内回转", "美股账号", "60060001", "USGOOG"}, 0,
         "账号60060001是美股账号,日内回转只能用于股票账号或信用账号"},
    };
    for (const Verdict& c : cases)
        expectVerdict(c, true);
}

// A lowest buy or highest sell price of 0 is not set, on both sides of every
// grid: no refusal, no note, and the preview's queues run uncapped.
TEST_F(Markets, ALimitOfZeroIsNotSetOnEitherSideOfEveryGrid)
{
    struct Case {
        Trade trade; // a futures grid with an account type runs short
        int volume;
        double buyLimit, sellLimit;
    };
    const std::vector<Case> cases = {
        {{"网格策略", "股票账号", "10010001", "SH600000"}, 100, 0, 0},
        {{"网格策略", "股票账号", "10010001", "SH600000"}, 100, 10.60, 0},
        {{"网格策略", "股票账号", "10010001", "SH600000"}, 100, 0, 13.00},
        {{"增强网格策略", "股票账号", "10010001", "SH600000"}, 100, 0, 0},
        {{"增强网格策略V2", "股票账号", "10010001", "SH600000"}, 100, 0, 0},
        {{"期权网格", "股票期权账号", "30030001", "SH10009865"}, 5, 0, 0},
        {{"期货网格", nullptr, "80012345", "CFFEXIF2603"}, 1, 0, 0},
        {{"期货网格", "short", "80012345", "CFFEXIF2603"}, 1, 0, 0},
    };
    for (const Case& c : cases) {
        const bool shortFutures = c.trade.accountType && std::string(c.trade.accountType) == "short";
        SCOPED_TRACE(std::string(c.trade.strategy) + (shortFutures ? " short " : " ") + std::to_string(c.buyLimit)
                     + " / " + std::to_string(c.sellLimit));
        Answers answers(QMessageBox::Yes);
        HostRecords host;
        CStrategySettingDialog dialog;
        open(dialog, c.trade);
        if (shortFutures)
            choose(&dialog, "m_pFutureDirectionCombo", "做空(卖出开仓/买入平仓)");
        setGrid(dialog, gridFor(c.trade, c.volume, true, c.buyLimit, c.sellLimit));

        find<CPushButton>(&dialog, "m_pOrderPreviewButton")->click();
        auto* preview = dialog.findChild<CGridOrderPreviewDialog*>();
        ASSERT_TRUE(preview);
        preview->refresh();
        for (const CGridOrderPreview::Ladder& ladder : preview->result().ladders)
            EXPECT_EQ(ladder.placed, 2) << ladder.name.toStdString();
        preview->close();

        find<CPushButton>(&dialog, "m_pOkButton")->click();
        EXPECT_TRUE(answers.asked.isEmpty()) << answers.asked.join('|').toStdString();
        EXPECT_EQ(host.ids.size(), 1u);
    }
}

// Every trade the sample profile stores opens with 编辑 and, saved without an
// edit, is handed over as stored: storing it writes nothing. The preview's
// notes about the account's cash and positions may be asked about (是).
TEST(SampleTrades, EveryStoredTradeOfTheSampleOpensAndSavesUnchanged)
{
    testhost::loadSampleProfile();
    testhost::tempAppDir();
    std::vector<StrategyPtr> strategies;
    for (int id = 1;; ++id) {
        StrategyPtr stored;
        if (!CStrategyTradeManager::instance()->getStrategy(id, stored) || !stored)
            break;
        strategies.push_back(stored);
    }
    const auto frameworks = CTradeFrameworkSource::instance()->interfaces();
    ASSERT_EQ(strategies.size(), 5u);
    ASSERT_EQ(frameworks.size(), 1u);

    for (const StrategyPtr& stored : strategies) {
        SCOPED_TRACE(stored->m_nId);
        Answers answers(QMessageBox::Yes);
        HostRecords host;
        CStrategySettingDialog dialog;
        dialog.setMode(eGridStrategyModeEdit);
        dialog.setParam(StrategyPtr(new CTradeStrategyData(*stored)));
        dialog.setMode(eGridStrategyModeEdit);
        dialog.show();
        Dialog::find<CPushButton>(&dialog, "m_pOkButton")->click();
        for (const QString& text : answers.asked)
            EXPECT_TRUE(text.startsWith(u("委托预览提示:"))) << text.toStdString();
        ASSERT_EQ(host.strategies.size(), 1u) << answers.asked.join('|').toStdString();
        QString error;
        bool unchanged = false;
        EXPECT_TRUE(CTradeSaveService::storeStrategy(eGridStrategyModeEdit, host.strategies[0], error, &unchanged))
            << error.toStdString();
        EXPECT_TRUE(unchanged);
    }
    for (const FrameworkPtr& stored : frameworks) {
        SCOPED_TRACE(stored->m_strName);
        Answers answers(QMessageBox::Yes);
        HostRecords host;
        CStrategySettingDialog dialog;
        dialog.setMode(eGridStrategyModeEdit);
        dialog.setIsCheckWhiteList(eGridStrategyModeEdit);
        dialog.setParam(FrameworkPtr(new TradeInterfaceData(*stored)));
        dialog.setMode(eGridStrategyModeEdit);
        dialog.show();
        Dialog::find<CPushButton>(&dialog, "m_pOkButton")->click();
        EXPECT_TRUE(answers.asked.isEmpty()) << answers.asked.join('|').toStdString();
        ASSERT_EQ(host.frameworks.size(), 1u);
        QString error;
        bool unchanged = false;
        EXPECT_TRUE(
            CTradeSaveService::storeFramework(eGridStrategyModeEdit, host.frameworks[0], stored, error, &unchanged))
            << error.toStdString();
        EXPECT_TRUE(unchanged);
    }
}

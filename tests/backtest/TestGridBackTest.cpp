// SPDX-License-Identifier: MIT
#include "BackTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>

// Every expected fill and figure below is worked out by hand from the replay
// rules in backtest/CGridBackTest.h. Unless a case says otherwise the grid is
// GridShape's: buys at 10.00 (level 1) and 9.90 (level 2), 100 shares each,
// reverse sells one spread (0.20) higher, at 10.20 and 10.10.

namespace {

using namespace backtesting;

struct FillCase {
    const char* name;
    std::vector<CBar> bars;
    QStringList fills;
};

// The crossing rule: the path open, nearer extreme, other extreme, close.
TEST(GridBackTest, FillsTheOrdersThePathCrossesInTheOrderItReachesThem)
{
    const std::vector<FillCase> cases = {
        {"a dip through the first buy fills it at its price",
         {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00)},
         lines({"2024-01-02 买1 10.00 x100"})},
        {"a bar above every buy fills nothing", {bar("2024-01-02", 10.05, 10.10, 10.01, 10.06)}, {}},
        {"a gap below both buys fills them at the open, the higher first",
         {bar("2024-01-02", 9.85, 9.88, 9.80, 9.86)},
         lines({"2024-01-02 买1 9.85 x100", "2024-01-02 买2 9.85 x100"})},
        {"down first (the low is nearer): the buy, then its reverse sell on the way up",
         {bar("2024-01-02", 10.05, 10.25, 9.95, 10.20)},
         lines({"2024-01-02 买1 10.00 x100", "2024-01-02 卖1 10.20 x100 反向"})},
        {"up first (the high is nearer): the reverse sells are not reached again",
         {bar("2024-01-02", 10.05, 10.08, 9.85, 9.90)},
         lines({"2024-01-02 买1 10.00 x100", "2024-01-02 买2 9.90 x100"})},
        {"up to the high, the reverse sells fill from the lower one up",
         {bar("2024-01-02", 10.10, 10.30, 9.90, 10.10)},
         lines({"2024-01-02 买1 10.00 x100", "2024-01-02 买2 9.90 x100", "2024-01-02 卖2 10.10 x100 反向",
                "2024-01-02 卖1 10.20 x100 反向"})},
        // 0.25 both ways, exact in binary: high first would buy once only.
        {"on a tie the low comes first: buy, sell on the way up, buy again down to the close",
         {bar("2024-01-02", 10.25, 10.50, 10.00, 10.00)},
         lines({"2024-01-02 买1 10.00 x100", "2024-01-02 卖1 10.20 x100 反向", "2024-01-02 买1 10.00 x100"})},
        {"a reverse sell that filled re-arms its level's buy for a later bar",
         {bar("2024-01-02", 10.05, 10.25, 9.95, 10.20), bar("2024-01-03", 10.10, 10.12, 9.98, 10.00)},
         lines({"2024-01-02 买1 10.00 x100", "2024-01-02 卖1 10.20 x100 反向", "2024-01-03 买1 10.00 x100"})},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CBackTestResult result = run(plainGrid(GridShape()), c.bars);
        EXPECT_TRUE(result.m_bComplete) << result.m_strError.toStdString();
        EXPECT_EQ(joined(fillLines(result)), joined(c.fills));
    }
}

TEST(GridBackTest, ARoundTripEarnsTheSpreadAndTheDayCloseValuesThePosition)
{
    const CBackTestResult result
        = run(plainGrid(GridShape()),
              {bar("2024-01-02", 10.05, 10.25, 9.95, 10.20), bar("2024-01-03", 10.05, 10.08, 9.95, 9.97)});
    ASSERT_EQ(result.m_vecDays.size(), 2u);
    // Day 1: bought 100 at 10.00 and sold at 10.20: +20 in cash, no shares.
    EXPECT_DOUBLE_EQ(result.m_vecDays[0].cash, 100020);
    EXPECT_EQ(result.m_vecDays[0].position, 0);
    EXPECT_DOUBLE_EQ(result.m_vecDays[0].equity, 100020);
    // Day 2: bought again at 10.00, valued at the close 9.97.
    EXPECT_DOUBLE_EQ(result.m_vecDays[1].cash, 99020);
    EXPECT_EQ(result.m_vecDays[1].position, 100);
    EXPECT_NEAR(result.m_vecDays[1].equity, 99020 + 997, 1e-9);
    EXPECT_EQ(result.m_stats.roundTrips, 1);
    EXPECT_EQ(result.m_stats.winningRoundTrips, 1);
    EXPECT_DOUBLE_EQ(result.m_stats.turnover, 1000 + 1020 + 1000);
}

// The deal ratio limits what the bar's fills take together, in whole lots.
TEST(GridBackTest, TheDealRatioLimitsEachBarsFillsAndTheRestWaits)
{
    struct Case {
        const char* name;
        double ratio;
        int buyCount;
        std::vector<CBar> bars;
        QStringList fills;
    };
    GridShape shape;
    shape.volume = 500;
    const std::vector<Case> cases = {
        {"the whole volume", 1.0, 1, {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00, 10000)},
         lines({"2024-01-02 买1 10.00 x500"})},
        {"half of 300 is 150, cut to a lot of 100; the next bar takes the other 400",
         0.5,
         1,
         {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00, 300), bar("2024-01-03", 10.05, 10.08, 9.95, 10.00, 1000)},
         lines({"2024-01-02 买1 10.00 x100", "2024-01-03 买1 10.00 x400"})},
        {"less than a lot fills nothing",
         0.1,
         1,
         {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00, 999), bar("2024-01-03", 10.05, 10.08, 9.95, 10.00, 5000)},
         lines({"2024-01-03 买1 10.00 x500"})},
        {"two levels share one bar's 600: the first takes 500, the second 100",
         0.06,
         2,
         {bar("2024-01-02", 9.85, 9.88, 9.80, 9.86, 10000)},
         lines({"2024-01-02 买1 9.85 x500", "2024-01-02 买2 9.85 x100"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shape.buyCount = c.buyCount;
        CBackTestInput input = plainGrid(shape);
        input.param.m_dMaxDealRatio = c.ratio;
        EXPECT_EQ(joined(fillLines(run(input, c.bars))), joined(c.fills));
    }
}

// A bar volume beyond any whole number of shares is cut to what a volume can
// hold, not wrapped round to a negative deal volume that fills nothing.
TEST(GridBackTest, AnEnormousBarVolumeStillFillsTheOrders)
{
    const CBackTestResult result = run(plainGrid(GridShape()), {bar("2024-01-02", 9.85, 9.88, 9.80, 9.86, 1e90)});
    EXPECT_EQ(joined(fillLines(result)), joined(lines({"2024-01-02 买1 9.85 x100", "2024-01-02 买2 9.85 x100"})));
}

TEST(GridBackTest, ASharesBoughtToday_AreSoldTomorrowAtTheEarliest)
{
    struct Case {
        const char* name;
        int rule;
        std::vector<CBar> bars;
        QStringList fills;
    };
    const CBar roundTripDay = bar("2024-01-02", 10.05, 10.25, 9.95, 10.20);
    const std::vector<Case> cases = {
        {"A shares: the reverse sell waits for the next day", CBackTestInput::eRuleAShare,
         {roundTripDay, bar("2024-01-03", 10.15, 10.22, 10.12, 10.18)},
         lines({"2024-01-02 买1 10.00 x100", "2024-01-03 卖1 10.20 x100 反向"})},
        {"A shares: a next day opening above the sell fills it at the open", CBackTestInput::eRuleAShare,
         {roundTripDay, bar("2024-01-03", 10.30, 10.35, 10.25, 10.30)},
         lines({"2024-01-02 买1 10.00 x100", "2024-01-03 卖1 10.30 x100 反向"})},
        {"T+0 stock: the same bar sells", CBackTestInput::eRuleStock,
         {roundTripDay, bar("2024-01-03", 10.15, 10.22, 10.12, 10.18)},
         lines({"2024-01-02 买1 10.00 x100", "2024-01-02 卖1 10.20 x100 反向"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joined(fillLines(run(plainGrid(GridShape(), c.rule), c.bars))), joined(c.fills));
    }
}

TEST(GridBackTest, NoOrderFillsBeyondTheDaysLimitPrices)
{
    struct Case {
        const char* name;
        GridShape shape;
        double slippageTicks;
        std::vector<CBar> bars;
        QStringList fills;
    };
    GridShape one;
    one.buyCount = 1;
    GridShape nearLimit = one;
    nearLimit.buyBase = 9.48;
    const std::vector<Case> cases = {
        {"a buy priced above the limit-up is refused that day", one, 0,
         {bar("2024-01-02", 9.40, 9.50, 9.00, 9.20, 100000, 8.00, 9.50)}, {}},
        {"the same bar without limits fills it at the open", one, 0,
         {bar("2024-01-02", 9.40, 9.50, 9.00, 9.20)}, lines({"2024-01-02 买1 9.40 x100"})},
        {"a sell priced below the limit-down is refused, and fills the day after", one, 0,
         {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00), bar("2024-01-03", 11.50, 11.60, 11.40, 11.50, 100000, 10.50, 12.00),
          bar("2024-01-04", 10.30, 10.35, 10.25, 10.30, 100000, 9.20, 11.20)},
         lines({"2024-01-02 买1 10.00 x100", "2024-01-04 卖1 10.30 x100 反向"})},
        {"the slippage stops at the limit-up, the bar's high", nearLimit, 5,
         {bar("2024-01-02", 9.49, 9.50, 9.40, 9.50, 100000, 7.77, 9.50)}, lines({"2024-01-02 买1 9.50 x100"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBackTestInput input = plainGrid(c.shape);
        input.param.m_nSlippageType = 0;
        input.param.m_dSlippageValue = c.slippageTicks;
        EXPECT_EQ(joined(fillLines(run(input, c.bars))), joined(c.fills));
    }
}

// One round trip: 100 bought at 10.00 on day 1 (1000 yuan), sold at 10.20 on
// day 2 (1020 yuan).
TEST(GridBackTest, FeesFollowTheSettingsWithTheMinimumAndTheStampTaxOnASharesSellsOnly)
{
    struct Case {
        const char* name;
        int rule;
        int feeType;
        double buyCommission;
        double closeYesterday;
        double minimum;
        double buyStamp;
        double sellStamp;
        double buyFee;
        double sellFee;
        double stampTax;
    };
    const Case cases[] = {
        {"rates below the minimum pay the minimum; stamp tax on the sell only", CBackTestInput::eRuleAShare, 0,
         0.0003, 0.0003, 5, 0.001, 0.001, 5, 5 + 1.02, 1.02},
        {"rates without a minimum", CBackTestInput::eRuleAShare, 0, 0.0003, 0.0003, 0, 0.001, 0.001, 0.3,
         0.306 + 1.02, 1.02},
        {"a stock outside the A shares pays the buy stamp tax too", CBackTestInput::eRuleStock, 0, 0.0003, 0.0003,
         0, 0.001, 0.001, 0.3 + 1.0, 0.306 + 1.02, 2.02},
        {"fixed fees per fill, the minimum not applied", CBackTestInput::eRuleAShare, 1, 3, 4, 10, 0, 0.001, 3,
         4 + 1.02, 1.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBackTestInput input = plainGrid(GridShape(), c.rule);
        input.param.m_nFeeType = c.feeType;
        input.param.m_dBuyCommission = c.buyCommission;
        input.param.m_dCloseYesterdayCommission = c.closeYesterday;
        input.param.m_dCloseTodayCommission = 0.5; // never used: stock sells close yesterday's shares
        input.param.m_dMinCommission = c.minimum;
        input.param.m_dBuyStampTax = c.buyStamp;
        input.param.m_dSellStampTax = c.sellStamp;
        const CBackTestResult result = run(input, {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00),
                                                   bar("2024-01-03", 10.15, 10.22, 10.12, 10.18)});
        ASSERT_EQ(result.m_vecFills.size(), 2u);
        EXPECT_NEAR(result.m_vecFills[0].fee, c.buyFee, 1e-9);
        EXPECT_NEAR(result.m_vecFills[1].fee, c.sellFee, 1e-9);
        EXPECT_NEAR(result.m_stats.fees, c.buyFee + c.sellFee, 1e-9);
        EXPECT_NEAR(result.m_stats.stampTax, c.stampTax, 1e-9);
        EXPECT_NEAR(result.m_stats.endCash, 100000 - 1000 - c.buyFee + 1020 - c.sellFee, 1e-9);
    }
}

TEST(GridBackTest, SlippageMovesEachFillAgainstTheTrader)
{
    struct Case {
        const char* name;
        int type;
        double value;
        double buyPrice;
        double sellPrice;
    };
    const Case cases[] = {
        {"two ticks", 0, 2, 10.02, 10.18},
        {"a fixed 0.05 yuan", 1, 0.05, 10.05, 10.15},
        {"0.1 % of the price", 2, 0.001, 10.01, 10.20 - 0.0102},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBackTestInput input = plainGrid(GridShape());
        input.param.m_nSlippageType = c.type;
        input.param.m_dSlippageValue = c.value;
        const CBackTestResult result = run(input, {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00),
                                                   bar("2024-01-03", 10.15, 10.22, 10.12, 10.18)});
        ASSERT_EQ(result.m_vecFills.size(), 2u);
        EXPECT_NEAR(result.m_vecFills[0].price, c.buyPrice, 1e-9);
        EXPECT_NEAR(result.m_vecFills[1].price, c.sellPrice, 1e-9);
        EXPECT_NEAR(result.m_stats.slippage, (c.buyPrice - 10.00 + 10.20 - c.sellPrice) * 100, 1e-9);
    }
}

// A bar that opens beyond an order fills it at the open: the price gained on
// the gap is the trader's, and only the set slippage counts as paid.
TEST(GridBackTest, SlippagePaidIsTheMoveFromThePriceReachedNotAGapsGain)
{
    GridShape one;
    one.buyCount = 1;
    CBackTestInput input = plainGrid(one);
    input.param.m_nSlippageType = 0;
    input.param.m_dSlippageValue = 2;
    const CBackTestResult result = run(input, {bar("2024-01-02", 9.80, 9.85, 9.70, 9.75),
                                               bar("2024-01-03", 10.40, 10.45, 10.30, 10.35)});
    ASSERT_EQ(result.m_vecFills.size(), 2u);
    EXPECT_NEAR(result.m_vecFills[0].price, 9.82, 1e-9) << "the open plus two ticks";
    EXPECT_NEAR(result.m_vecFills[1].price, 10.38, 1e-9) << "the open less two ticks";
    EXPECT_NEAR(result.m_vecFills[0].slippage, 0.02 * 100, 1e-9);
    EXPECT_NEAR(result.m_vecFills[1].slippage, 0.02 * 100, 1e-9);
    EXPECT_NEAR(result.m_stats.slippage, 0.04 * 100, 1e-9);
}

// A short futures grid on an index future: sells to open at 4000 and 4010
// (one contract each, the open table's base 4000, spacing 10), buys to close
// one spread (20) lower, at 3980 and 3990; 300 yuan a point, margin 10 %.
CBackTestInput shortFutures(double capital)
{
    auto set = boost::make_shared<CFromulaExpandData>(u("期货网格"));
    set->m_dBuyBasePrice = 4000;
    set->m_dFutureBuyLimitPrice = 4100;
    set->m_nBuyOrderVolume = 1;
    set->m_nBuyOrderCount = 2;
    set->m_dSellBasePrice = 3900;
    set->m_dFutureSellLimitPrice = 3000;
    set->m_nSellOrderVolume = 1;
    set->m_nSellOrderCount = 0;
    set->m_dGridSpacing = 10;
    set->m_dBaseSpread = 20;
    CBackTestInput input;
    input.trade.m_strName = u("期货网格");
    input.trade.m_nFutureDirection = 1;
    input.trade.m_pParams = set;
    input.instrument.m_strExchangeId = "CFFEX";
    input.instrument.m_strInstrumentId = "IF2403";
    input.instrument.m_dPriceTick = 0.2;
    input.instrument.m_nMinTradeUnit = 1;
    input.instrument.m_strUnit = "手";
    input.param = plainParam(capital);
    input.param.m_dMarginRatio = 0.1;
    input.param.m_dBuyCommission = 0.00005;
    input.param.m_dCloseYesterdayCommission = 0.0001;
    input.param.m_dCloseTodayCommission = 0.001;
    input.contractMultiplier = 300;
    return input;
}

TEST(GridBackTest, AShortFuturesGridSellsToOpenAndBuysToCloseWithItsFeesAndMargin)
{
    struct Case {
        const char* name;
        double capital;
        std::vector<CBar> bars;
        QStringList fills;
        double fees;
        double endEquity;
    };
    // Opening fees: 4000 x 300 x 0.00005 = 60 and 4010 x 300 x 0.00005 = 60.15.
    const std::vector<Case> cases = {
        {"closed the next day at the close-yesterday rate",
         1000000,
         {bar("2024-03-04", 3995, 4015, 3990, 4012, 1000), bar("2024-03-05", 4000, 4002, 3975, 3980, 1000)},
         lines({"2024-03-04 卖1 4000.00 x1", "2024-03-04 卖2 4010.00 x1", "2024-03-05 买2 3990.00 x1 反向",
                "2024-03-05 买1 3980.00 x1 反向"}),
         60 + 60.15 + 3990 * 300 * 0.0001 + 3980 * 300 * 0.0001,
         1000000 + 2 * 20 * 300 - (60 + 60.15 + 119.7 + 119.4)},
        {"closed the same day at the close-today rate",
         1000000,
         {bar("2024-03-04", 3995, 4015, 3970, 3975, 1000)},
         lines({"2024-03-04 卖1 4000.00 x1", "2024-03-04 卖2 4010.00 x1", "2024-03-04 买2 3990.00 x1 反向",
                "2024-03-04 买1 3980.00 x1 反向"}),
         60 + 60.15 + 1197 + 1194,
         1000000 + 2 * 20 * 300 - (60 + 60.15 + 1197 + 1194)},
        {"150000 yuan hold the margin of one contract (120000), not of two (240600)",
         150000,
         {bar("2024-03-04", 3995, 4015, 3990, 4012, 1000)},
         lines({"2024-03-04 卖1 4000.00 x1"}),
         60,
         150000 - (4012 - 4000) * 300 - 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CBackTestResult result = run(shortFutures(c.capital), c.bars);
        EXPECT_TRUE(result.m_bComplete) << result.m_strError.toStdString();
        EXPECT_EQ(joined(fillLines(result)), joined(c.fills));
        EXPECT_NEAR(result.m_stats.fees, c.fees, 1e-6);
        EXPECT_NEAR(result.m_stats.endEquity, c.endEquity, 1e-6);
    }
}

// "结束前仓位复原" at 14:50 on one-minute bars; 14:50 and 14:55 bars follow
// a 09:31 bar that buys level 1.
TEST(GridBackTest, TheEndOfDayRestoreTradesBackToTheMorningsPosition)
{
    struct Case {
        const char* name;
        const char* restore;
        int rule;
        std::vector<CBar> bars;
        QStringList fills;
    };
    const std::vector<CBar> day = {bar("2024-01-02 09:31:00", 10.05, 10.08, 9.95, 10.00),
                                   bar("2024-01-02 14:50:00", 10.02, 10.06, 10.01, 10.05),
                                   bar("2024-01-02 14:55:00", 10.00, 10.02, 9.90, 9.95),
                                   bar("2024-01-03 09:31:00", 10.05, 10.08, 9.95, 10.00)};
    std::vector<CBar> twoDays = day;
    twoDays.back() = bar("2024-01-03 09:31:00", 10.15, 10.22, 10.12, 10.18);
    twoDays.push_back(bar("2024-01-03 14:50:00", 10.10, 10.12, 10.05, 10.10));
    const std::vector<Case> cases = {
        {"sold back at the 14:50 close; no grid fill after it; the buy is armed again the next day", "是",
         CBackTestInput::eRuleStock, day,
         lines({"2024-01-02 09:31:00 买1 10.00 x100", "2024-01-02 14:50:00 卖0 10.05 x100",
                "2024-01-03 09:31:00 买1 10.00 x100"})},
        {"without the restore the grid trades on", "否", CBackTestInput::eRuleStock, day,
         lines({"2024-01-02 09:31:00 买1 10.00 x100", "2024-01-02 14:55:00 买2 9.90 x100"})},
        {"A shares bought today cannot go back; the next day's sale is bought back", "是",
         CBackTestInput::eRuleAShare, twoDays,
         lines({"2024-01-02 09:31:00 买1 10.00 x100", "2024-01-03 09:31:00 卖1 10.20 x100 反向",
                "2024-01-03 14:50:00 买0 10.10 x100"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBackTestInput input = plainGrid(GridShape(), c.rule);
        input.trade.m_pParams->m_strRestoreBeforeEnd = u(c.restore);
        const CBackTestResult result = run(input, c.bars);
        EXPECT_EQ(joined(fillLines(result)), joined(c.fills));
    }
}

TEST(GridBackTest, DailyBarsAreNeverRestored)
{
    CBackTestInput input = plainGrid(GridShape());
    input.trade.m_pParams->m_strRestoreBeforeEnd = u("是");
    const CBackTestResult result
        = run(input, {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00), bar("2024-01-03", 10.00, 10.02, 9.85, 9.90)});
    EXPECT_EQ(joined(fillLines(result)), joined(lines({"2024-01-02 买1 10.00 x100", "2024-01-03 买2 9.90 x100"})));
}

// The ratio grid's base is the first bar's open (10.00): level 1 buys 1000
// yuan at 1 % below (9.90, 101 shares cut to a lot: 100), its reverse sells
// 2 % above the fill price (10.098 on the tick: 10.10).
TEST(GridBackTest, TheRatioGridTradesItsLevelsAroundTheFirstOpen)
{
    auto set = boost::make_shared<CFromulaExpandData>(u("比例网格"));
    set->m_nBuyLevelCount = 2;
    set->m_nSellLevelCount = 0;
    set->m_dInitBuyRatio = 0.01;
    set->m_dBuyGridSpacing = 0.01;
    set->m_nInitBuyAmount = 1000;
    set->m_dBuyAmountStepRatio = 1;
    set->m_dMaxBuyDrop = 0.1;
    set->m_nReverseOrder = 1;
    set->m_dReverseOrderRatio = 0.02;
    CBackTestInput input = plainGrid(GridShape());
    input.trade.m_strName = u("比例网格");
    input.trade.m_pParams = set;
    const CBackTestResult result
        = run(input, {bar("2024-01-02", 10.00, 10.02, 9.85, 9.95), bar("2024-01-03", 9.95, 10.12, 9.94, 10.10)});
    EXPECT_EQ(joined(fillLines(result)),
              joined(lines({"2024-01-02 买1 9.90 x100", "2024-01-03 卖1 10.10 x100 反向"})));
}

// Capital 100000; 100 shares bought at 10.00 on day 1, then closes of 10.00,
// 9.00 and 9.50: day equities 100000, 99900, 99950.
TEST(GridBackTest, StatisticsOfTheDayCloses)
{
    GridShape shape;
    shape.buyCount = 1;
    shape.spread = 5; // its reverse sell never fills
    const CBackTestResult result
        = run(plainGrid(shape), {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00), bar("2024-01-03", 9.20, 9.30, 8.90, 9.00),
                                 bar("2024-01-04", 9.10, 9.60, 9.05, 9.50)});
    const CBackTestStats& s = result.m_stats;
    EXPECT_NEAR(s.endEquity, 99950, 1e-9);
    EXPECT_NEAR(s.totalReturn, -0.0005, 1e-12);
    EXPECT_NEAR(s.annualReturn, std::pow(0.9995, 250.0 / 3) - 1, 1e-12);
    EXPECT_NEAR(s.maxDrawdown, 0.001, 1e-12);
    EXPECT_EQ(s.drawdownStart, CBar::dayOf(timeAt("2024-01-02")));
    EXPECT_EQ(s.drawdownEnd, CBar::dayOf(timeAt("2024-01-03")));
    // Daily returns 0, -0.001 and 50 / 99900: mean -0.00016649983, sample
    // deviation 0.00076398108, times sqrt(250).
    EXPECT_NEAR(s.sharpe, -3.44588838, 1e-6);
    // Without benchmark bars the benchmark holds the instrument from the first close.
    ASSERT_EQ(result.m_vecDays.size(), 3u);
    EXPECT_NEAR(result.m_vecDays[1].benchmarkEquity, 90000, 1e-9);
    EXPECT_NEAR(result.m_vecDays[2].benchmarkEquity, 95000, 1e-9);
    EXPECT_EQ(s.fills, 1);
    EXPECT_EQ(s.endPosition, 100);
    EXPECT_EQ(s.days, 3);
}

TEST(GridBackTest, TheBenchmarksOwnBarsGiveItsEquityWhenGiven)
{
    CGridBackTest engine(plainGrid(GridShape()));
    // The benchmark's closes: 3000 on day 1, none on day 2 (the last one holds), 3300 on day 3.
    engine.addBenchmarkBar(bar("2024-01-01", 2900, 2950, 2880, 2900));
    engine.addBenchmarkBar(bar("2024-01-02", 2990, 3010, 2980, 3000));
    engine.addBenchmarkBar(bar("2024-01-04", 3200, 3310, 3190, 3300));
    engine.feed(bar("2024-01-02", 10.05, 10.10, 10.01, 10.06));
    engine.feed(bar("2024-01-03", 10.05, 10.10, 10.01, 10.06));
    engine.feed(bar("2024-01-04", 10.05, 10.10, 10.01, 10.06));
    const CBackTestResult result = engine.finish();
    ASSERT_EQ(result.m_vecDays.size(), 3u);
    EXPECT_NEAR(result.m_vecDays[0].benchmarkEquity, 100000 * 3000 / 3000.0, 1e-9);
    EXPECT_NEAR(result.m_vecDays[1].benchmarkEquity, 100000, 1e-9);
    EXPECT_NEAR(result.m_vecDays[2].benchmarkEquity, 110000, 1e-9);
    EXPECT_NEAR(result.m_stats.benchmarkReturn, 0.1, 1e-12);
}

TEST(GridBackTest, OnlyBarsInsideTheSettingsRangeCount)
{
    CBackTestInput input = plainGrid(GridShape());
    input.param.m_strStartTime = "2024-01-03 00:00:00";
    input.param.m_strEndTime = "2024-01-04 23:59:59";
    const CBackTestResult result
        = run(input, {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00), bar("2024-01-03", 10.05, 10.10, 10.01, 10.06),
                      bar("2024-01-04", 10.05, 10.08, 9.95, 10.00), bar("2024-01-05", 9.85, 9.88, 9.80, 9.86)});
    EXPECT_EQ(joined(fillLines(result)), joined(lines({"2024-01-04 买1 10.00 x100"})));
    EXPECT_EQ(result.m_stats.days, 2);
    EXPECT_EQ(result.m_stats.bars, 2);

    input.param.m_strStartTime = "2025-01-01 00:00:00";
    input.param.m_strEndTime = "2025-12-31 00:00:00";
    const CBackTestResult outside = run(input, {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00)});
    EXPECT_FALSE(outside.m_bComplete);
    EXPECT_EQ(outside.m_strError, u("回测区间内没有 K 线"));
}

TEST(GridBackTest, RefusesInputsThatCannotRunAndSaysWhy)
{
    struct Case {
        const char* name;
        CBackTestInput input;
    };
    std::vector<Case> cases;
    CBackTestInput notGrid = plainGrid(GridShape());
    notGrid.trade.m_strName = u("日内回转");
    cases.push_back({"not a grid strategy", notGrid});
    CBackTestInput noSet = plainGrid(GridShape());
    noSet.trade.m_pParams.reset();
    cases.push_back({"no parameter set", noSet});
    CBackTestInput noCapital = plainGrid(GridShape());
    noCapital.param.m_dInitialCapital = 0;
    cases.push_back({"no capital", noCapital});
    CBackTestInput noDeal = plainGrid(GridShape());
    noDeal.param.m_dMaxDealRatio = 0;
    cases.push_back({"a deal ratio of 0", noDeal});
    GridShape nothing;
    nothing.buyCount = 0;
    cases.push_back({"a grid that places no order", plainGrid(nothing)});
    CBackTestInput backwards = plainGrid(GridShape());
    backwards.param.m_strStartTime = "2024-02-01 00:00:00";
    backwards.param.m_strEndTime = "2024-01-01 00:00:00";
    cases.push_back({"a range that ends before it starts", backwards});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGridBackTest engine(c.input);
        EXPECT_FALSE(engine.isValid());
        EXPECT_FALSE(engine.errorText().isEmpty());
        EXPECT_FALSE(engine.feed(bar("2024-01-02", 9.85, 9.88, 9.80, 9.86)));
        const CBackTestResult result = engine.finish();
        EXPECT_FALSE(result.m_bComplete);
        EXPECT_EQ(result.m_strError, engine.errorText());
        EXPECT_TRUE(result.m_vecFills.empty());
    }
}

TEST(GridBackTest, AFillCallbackSeesEveryFillAndMayKeepThemOutOfTheResult)
{
    const std::vector<CBar> bars = {bar("2024-01-02", 10.05, 10.25, 9.95, 10.20),
                                    bar("2024-01-03", 10.10, 10.12, 9.85, 10.00)};
    const CBackTestResult kept = run(plainGrid(GridShape()), bars);
    CGridBackTest engine(plainGrid(GridShape()));
    CBackTestResult seen;
    engine.setFillCallback([&seen](const CBackTestFill& fill) { seen.m_vecFills.push_back(fill); }, false);
    engine.feed(bars.data(), bars.size());
    const CBackTestResult streamed = engine.finish();
    EXPECT_TRUE(streamed.m_vecFills.empty());
    EXPECT_EQ(joined(fillLines(seen)), joined(fillLines(kept)));
    EXPECT_EQ(streamed.m_stats.fills, 4);
    EXPECT_EQ(streamed.m_stats.roundTrips, kept.m_stats.roundTrips);
    EXPECT_DOUBLE_EQ(streamed.m_stats.endEquity, kept.m_stats.endEquity);
}

TEST(GridBackTest, ABarOutOfOrderStopsTheRunAndNamesItsTime)
{
    CGridBackTest engine(plainGrid(GridShape()));
    EXPECT_TRUE(engine.feed(bar("2024-01-03", 10.05, 10.10, 10.01, 10.06)));
    EXPECT_FALSE(engine.feed(bar("2024-01-02", 9.85, 9.88, 9.80, 9.86)));
    EXPECT_FALSE(engine.feed(bar("2024-01-04", 9.85, 9.88, 9.80, 9.86)));
    const CBackTestResult result = engine.finish();
    EXPECT_FALSE(result.m_bComplete);
    EXPECT_TRUE(result.m_strError.contains(QLatin1String("2024-01-02 00:00:00"))) << result.m_strError.toStdString();
    EXPECT_TRUE(result.m_vecFills.empty());
}

} // namespace

// The engine reads the same table of trading units as the preview and the
// checks: an instrument whose record names no lot trades in its market's
// unit, and a board that trades on in steps of 1 fills odd volumes.
TEST(GridBackTest, OrdersAndFillsFollowTheTradingUnitOfTheBoardAndKind)
{
    struct Case {
        const char* name;
        const char* market;
        std::vector<int> types;
        int lot; // the record's; 0: none named
        int volume;
    };
    const std::vector<Case> cases = {
        {"a convertible bond without a lot: 10 张", "SH", {10019}, 0, 10},
        {"a Beijing share: 100, then steps of 1", "BJ", {}, 0, 101},
        {"a STAR share: 200, then steps of 1", "SH", {100001, 277}, 200, 201},
        {"an A share without a lot: 100", "SH", {100001}, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridShape shape;
        shape.buyCount = 1;
        shape.volume = c.volume;
        CBackTestInput input = plainGrid(shape);
        input.instrument.m_strExchangeId = c.market;
        input.instrument.m_vecStockTypes = c.types;
        input.instrument.m_nMinTradeUnit = c.lot;
        const CBackTestResult result = run(input, {bar("2024-01-02", 10.05, 10.25, 9.95, 10.20)});
        EXPECT_TRUE(result.m_bComplete) << result.m_strError.toStdString();
        for (const QString& note : result.m_vecNotes)
            EXPECT_FALSE(note.contains(u("单笔大小"))) << note.toStdString();
        const std::string volume = " x" + std::to_string(c.volume);
        EXPECT_EQ(joined(fillLines(result)),
                  joined(lines({("2024-01-02 买1 10.00" + volume).c_str(), ("2024-01-02 卖1 10.20" + volume + " 反向").c_str()})));
    }
}

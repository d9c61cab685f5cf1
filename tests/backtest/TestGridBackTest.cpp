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

// An expected line reads time, side (买 buys, 卖 sells) with its level, price, x volume, and 反向 when
// the fill belongs to a reverse order. An empty list expects no fill at all.
struct FillCase {
    const char* name;
    std::vector<CBar> bars;
    QStringList fills;
};

// The crossing rule: the path open, nearer extreme, other extreme, close.
TEST(GridBackTest, FillsTheOrdersThePathCrossesInTheOrderItReachesThem)
{
    // The path decides what is reachable. With open 10.05, high 10.08 and low 9.85 the high is
    // 0.03 away and the low 0.20, so the price goes 10.05, 10.08, 9.85, 9.90: both buys fill on
    // the way down, and the last rise ends short of the reverse sells at 10.10 and 10.20. With
    // high 10.25 and low 9.95 the low is nearer, so the buy comes early enough for its sell to
    // fill in the same bar.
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
        // A refused run has no fills either, so without this check the case that expects none
        // could pass on an engine that did not run.
        EXPECT_TRUE(result.m_bComplete) << result.m_strError.toStdString();
        EXPECT_EQ(joined(fillLines(result)), joined(c.fills));
    }
}

TEST(GridBackTest, ARoundTripEarnsTheSpreadAndTheDayCloseValuesThePosition)
{
    // Day 1 goes 10.05, 9.95, 10.25, 10.20 and completes a round trip inside one bar. Day 2 goes
    // 10.05, 10.08, 9.95, 9.97: level 1 buys again, while level 2 at 9.90 stays out of reach.
    const CBackTestResult result
        = run(plainGrid(GridShape()),
              {bar("2024-01-02", 10.05, 10.25, 9.95, 10.20), bar("2024-01-03", 10.05, 10.08, 9.95, 9.97)});
    // The checks below index both days, so a wrong count has to end the test here.
    ASSERT_EQ(result.m_vecDays.size(), 2u);
    // Day 1: bought 100 at 10.00 and sold at 10.20: +20 in cash, no shares.
    EXPECT_DOUBLE_EQ(result.m_vecDays[0].cash, 100020);
    EXPECT_EQ(result.m_vecDays[0].position, 0);
    EXPECT_DOUBLE_EQ(result.m_vecDays[0].equity, 100020);
    // Day 2: bought again at 10.00, valued at the close 9.97.
    EXPECT_DOUBLE_EQ(result.m_vecDays[1].cash, 99020);
    EXPECT_EQ(result.m_vecDays[1].position, 100);
    EXPECT_NEAR(result.m_vecDays[1].equity, 99020 + 997, 1e-9);
    // The second buy is still open at the end and so does not count. The one finished trip gained
    // 20 yuan, which makes it a winner.
    EXPECT_EQ(result.m_stats.roundTrips, 1);
    EXPECT_EQ(result.m_stats.winningRoundTrips, 1);
    // Turnover adds up both sides of the trading: two buys of 1000 yuan and one sale of 1020.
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
    // Five lots per level, so that a bar's share of the volume can fill an order in part.
    GridShape shape;
    shape.volume = 500;
    // The cap is volume times ratio, rounded down to a lot of 100. At ratio 0.1 a volume of 999
    // allows 99.9 shares, which is less than a lot, so the order waits; the next bar's 5000 allows
    // 500 and fills it whole. At ratio 0.06 a volume of 10000 allows 600 for the whole bar, not
    // for each level.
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
        // The level count has to be set before plainGrid reads the shape on the next line.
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
    // 1e90 is far above the largest 64-bit integer, about 9.2e18, and C++ leaves the conversion of
    // such a double to an integer undefined. The cut therefore has to happen while the value is
    // still a double.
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
    // The path is 10.05, 9.95, 10.25, 10.20, so this one bar reaches the buy at 10.00 and then its
    // reverse sell at 10.20. Whether the sale happens on it depends on the market rule alone.
    const CBar roundTripDay = bar("2024-01-02", 10.05, 10.25, 9.95, 10.20);
    // The waiting sell keeps its price overnight. On a day that goes 10.15, 10.12, 10.22, 10.18 it
    // fills at 10.20 when the price crosses it; on a day that opens at 10.30, already above it, it
    // takes the better open.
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

// Limit prices on the bar: no order beyond them, and no buy at a locked
// limit-up nor a sell at a locked limit-down.
TEST(GridBackTest, LimitPricesRefuseOrdersBeyondThemAndFillsAtALockedLimit)
{
    struct Case {
        const char* name;
        GridShape shape;
        std::vector<CBar> bars;
        QStringList fills;
    };
    GridShape one;
    one.buyCount = 1;
    GridShape atLimit = one;
    atLimit.buyBase = 9.50;
    GridShape belowLimit = one;
    belowLimit.buyBase = 9.48;
    // A buy at 8.80 whose reverse sell rests at 9.00, the next day's limit-down.
    GridShape sellAtLimit = one;
    sellAtLimit.buyBase = 8.80;
    const std::vector<Case> cases = {
        {"a buy priced above the limit-up (10.00 > 9.50) is refused that day", one,
         {bar("2024-01-02", 9.40, 9.50, 9.00, 9.20, 100000, 8.00, 9.50)}, {}},
        {"the same bar without limits fills it at the open", one,
         {bar("2024-01-02", 9.40, 9.50, 9.00, 9.20)}, lines({"2024-01-02 买1 9.40 x100"})},
        {"a sell priced below the limit-down is refused, and fills the day after at the open", one,
         {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00), bar("2024-01-03", 11.50, 11.60, 11.40, 11.50, 100000, 10.50, 12.00),
          bar("2024-01-04", 10.30, 10.35, 10.25, 10.30, 100000, 9.20, 11.20)},
         lines({"2024-01-02 买1 10.00 x100", "2024-01-04 卖1 10.30 x100 反向"})},
        // The day opens and stays at its limit-up 9.50: the buy at 9.50 is
        // behind the queue there; the next day, no longer locked, fills it.
        {"a buy at a locked limit-up does not fill", atLimit,
         {bar("2024-01-02", 9.50, 9.50, 9.50, 9.50, 100000, 7.78, 9.50),
          bar("2024-01-03", 9.52, 9.60, 9.45, 9.55, 100000, 8.55, 10.45)},
         lines({"2024-01-03 买1 9.50 x100"})},
        {"a buy inside the limits (9.48 < 9.50) fills at its price", belowLimit,
         {bar("2024-01-02", 9.50, 9.50, 9.45, 9.50, 100000, 7.78, 9.50)}, lines({"2024-01-02 买1 9.48 x100"})},
        // Bought at 8.80; the next day is locked at its limit-down 9.00 where
        // the reverse sell rests; the day after opens at 9.05, above it.
        {"a sell at a locked limit-down does not fill", sellAtLimit,
         {bar("2024-01-02", 8.90, 8.95, 8.75, 8.85), bar("2024-01-03", 9.00, 9.00, 9.00, 9.00, 100000, 9.00, 11.00),
          bar("2024-01-04", 9.05, 9.10, 9.00, 9.05, 100000, 8.10, 9.90)},
         lines({"2024-01-02 买1 8.80 x100", "2024-01-04 卖1 9.05 x100 反向"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(joined(fillLines(run(plainGrid(c.shape), c.bars))), joined(c.fills));
    }
}

// One round trip: 100 bought at 10.00 on day 1 (1000 yuan), sold at 10.20 on
// day 2 (1020 yuan).
TEST(GridBackTest, FeesFollowTheSettingsWithTheMinimumAndTheStampTaxOnASharesSellsOnly)
{
    // buyFee and sellFee are the whole charge on a fill, stamp tax included; stampTax is the part
    // of both that is tax.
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
    // The buy's commission is 1000 x 0.0003 = 0.30 and the sale's 1020 x 0.0003 = 0.306, both
    // below a minimum of 5. Stamp tax is added after the minimum is applied, so the sale costs 5 +
    // 1.02 and not 5. The A-share cases set a buy stamp rate in the first two rows, yet the buy
    // pays none; under the stock rule the same rate adds 1000 x 0.001 = 1.00. Fixed fees of 3 and
    // 4 stand even with a minimum of 10.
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
        // At this rate the sale would cost 510 yuan, so a wrong choice of rate could not pass
        // unnoticed.
        input.param.m_dCloseTodayCommission = 0.5; // never used: stock sells close yesterday's shares
        input.param.m_dMinCommission = c.minimum;
        input.param.m_dBuyStampTax = c.buyStamp;
        input.param.m_dSellStampTax = c.sellStamp;
        // The sale falls on the second day, which lets the same bars serve the A-share rule and
        // the stock rule.
        const CBackTestResult result = run(input, {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00),
                                                   bar("2024-01-03", 10.15, 10.22, 10.12, 10.18)});
        ASSERT_EQ(result.m_vecFills.size(), 2u);
        EXPECT_NEAR(result.m_vecFills[0].fee, c.buyFee, 1e-9);
        EXPECT_NEAR(result.m_vecFills[1].fee, c.sellFee, 1e-9);
        EXPECT_NEAR(result.m_stats.fees, c.buyFee + c.sellFee, 1e-9);
        EXPECT_NEAR(result.m_stats.stampTax, c.stampTax, 1e-9);
        // In the first case this is 100000 - 1000 - 5 + 1020 - 6.02 = 100008.98.
        EXPECT_NEAR(result.m_stats.endCash, 100000 - 1000 - c.buyFee + 1020 - c.sellFee, 1e-9);
    }
}

// The slippage setting is a cost of each fill, paid from the cash beside the
// fee; the fill keeps the order's price (or the open it gapped to). Day 1
// buys 100 at 10.00 (touched), day 2 sells the reverse at 10.20 (touched).
TEST(GridBackTest, SlippageIsACostOfEachFillAndNeverMovesThePrice)
{
    struct Case {
        const char* name;
        int type;
        double value;
        double buySlippage;
        double sellSlippage;
    };
    const Case cases[] = {
        // 2 x 0.01 x 100 shares = 2 on each side.
        {"two ticks", 0, 2, 2, 2},
        // 0.05 x 100 = 5 on each side.
        {"a fixed 0.05 yuan", 1, 0.05, 5, 5},
        // 0.1 % of 10.00 x 100 = 1; of 10.20 x 100 = 1.02.
        {"0.1 % of the fill price", 2, 0.001, 1, 1.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBackTestInput input = plainGrid(GridShape());
        input.param.m_nSlippageType = c.type;
        input.param.m_dSlippageValue = c.value;
        const CBackTestResult result = run(input, {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00),
                                                   bar("2024-01-03", 10.15, 10.22, 10.12, 10.18)});
        ASSERT_EQ(result.m_vecFills.size(), 2u);
        EXPECT_DOUBLE_EQ(result.m_vecFills[0].price, 10.00);
        EXPECT_DOUBLE_EQ(result.m_vecFills[1].price, 10.20);
        EXPECT_NEAR(result.m_vecFills[0].slippage, c.buySlippage, 1e-9);
        EXPECT_NEAR(result.m_vecFills[1].slippage, c.sellSlippage, 1e-9);
        EXPECT_NEAR(result.m_stats.slippage, c.buySlippage + c.sellSlippage, 1e-9);
        // 100000 - 1000 - buy slippage after day 1; + 1020 - sell slippage after day 2.
        EXPECT_NEAR(result.m_vecFills[0].cash, 100000 - 1000 - c.buySlippage, 1e-9);
        EXPECT_NEAR(result.m_stats.endCash, 100000 + 20 - c.buySlippage - c.sellSlippage, 1e-9);
        // The round trip earned 20 less both slippages: still a win.
        EXPECT_NEAR(result.m_stats.realisedProfit, 20 - c.buySlippage - c.sellSlippage, 1e-9);
    }
}

// A limit order never fills worse than its price: a touched order at its
// price, a gapped one at the open; the reverse order then rests one spread
// (0.20) from the price it filled at.
TEST(GridBackTest, FillsAreAtTheOrderPriceOrTheBetterOpenAndTheReverseFollowsTheFill)
{
    struct Case {
        const char* name;
        GridShape shape;
        std::vector<CBar> bars;
        QStringList fills;
    };
    const std::vector<Case> cases = {
        // Both buys (10.00, 9.90) gap to 9.85; their reverse sells rest at
        // 9.85 + 0.20 = 10.05, not at 10.20 and 10.10. The next bar's high
        // 10.06 reaches 10.05, filling them in the order they were placed.
        {"a gap down: the reverse sells rest one spread above the open they filled at", GridShape(),
         {bar("2024-01-02", 9.85, 9.88, 9.80, 9.86), bar("2024-01-03", 10.00, 10.06, 9.98, 10.05)},
         lines({"2024-01-02 买1 9.85 x100", "2024-01-02 买2 9.85 x100", "2024-01-03 卖1 10.05 x100 反向",
                "2024-01-03 卖2 10.05 x100 反向"})},
        // The reverse sells' fills rest the buys again at the levels' own
        // prices (10.00 and 9.90); the third bar dips to 9.95: level 1 only.
        {"the reverse's fill rests the level's own order at its price", GridShape(),
         {bar("2024-01-02", 9.85, 9.88, 9.80, 9.86), bar("2024-01-03", 10.00, 10.06, 9.98, 10.05),
          bar("2024-01-04", 10.02, 10.03, 9.95, 9.96)},
         lines({"2024-01-02 买1 9.85 x100", "2024-01-02 买2 9.85 x100", "2024-01-03 卖1 10.05 x100 反向",
                "2024-01-03 卖2 10.05 x100 反向", "2024-01-04 买1 10.00 x100"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CBackTestResult result = run(plainGrid(c.shape), c.bars);
        EXPECT_TRUE(result.m_bComplete) << result.m_strError.toStdString();
        EXPECT_EQ(joined(fillLines(result)), joined(c.fills));
        for (const CBackTestFill& fill : result.m_vecFills) {
            EXPECT_TRUE(fill.side == CBackTestFill::eBuy ? fill.price <= fill.orderPrice
                                                         : fill.price >= fill.orderPrice);
        }
    }
}

// The stock's cash pays the amount, the fees and the slippage: 100 shares at
// 10.00 with 0.05 yuan of slippage need 1000 + 5.
TEST(GridBackTest, TheCashMustCoverTheSlippageOfABuy)
{
    struct Case {
        const char* name;
        double capital;
        int fills;
    };
    const Case cases[] = {{"1004.99 is short of 1005", 1004.99, 0}, {"1005 is enough", 1005, 1}};
    GridShape one;
    one.buyCount = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBackTestInput input = plainGrid(one);
        input.param.m_dInitialCapital = c.capital;
        input.param.m_dSlippageValue = 0.05;
        const CBackTestResult result = run(input, {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00)});
        ASSERT_EQ(int(result.m_vecFills.size()), c.fills);
        if (c.fills > 0)
            EXPECT_NEAR(result.m_stats.endCash, 0, 1e-9);
    }
}

// The path's nearer extreme comes first; distances within half a tick (0.005)
// of each other count as a tie, and a tie goes low first. One buy at 10.00
// with a reverse sell at 10.10 (spread 0.10) on a T+0 stock: low first buys
// and then sells on the way up to a high at or above 10.10; high first buys
// on the way down and never comes back up to 10.10.
TEST(GridBackTest, ThePathsTieComparesInTicks)
{
    struct Case {
        const char* name;
        double high;
        QStringList fills;
    };
    const QStringList lowFirst = lines({"2024-01-02 买1 10.00 x100", "2024-01-02 卖1 10.10 x100 反向"});
    const QStringList highFirst = lines({"2024-01-02 买1 10.00 x100"});
    const Case cases[] = {
        // 10.05 - 9.95 = 0.10000000000000142 in doubles, 10.15 - 10.05 = 0.1
        // and a little less: a tie by ticks, low first.
        {"an equal distance of 0.10 both ways goes low first", 10.15, lowFirst},
        // Up 0.096, down 0.10: 0.004 apart, under half a tick: a tie.
        {"0.004 apart is still a tie", 10.146, lowFirst},
        // Up 0.104, down 0.10: the low is nearer.
        {"the low is nearer", 10.154, lowFirst},
        // Up 0.09, down 0.10: 0.01 apart, the high is nearer.
        {"the high is nearer by a tick", 10.14, highFirst},
    };
    GridShape one;
    one.buyCount = 1;
    one.spread = 0.10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CBackTestResult result = run(plainGrid(one), {bar("2024-01-02", 10.05, c.high, 9.95, 10.05)});
        EXPECT_EQ(joined(fillLines(result)), joined(c.fills));
    }
}

// A short futures grid on an index future: sells to open at 4000 and 4010
// (one contract each, the open table's base 4000, spacing 10), buys to close
// one spread (20) lower, at 3980 and 3990; 300 yuan a point, margin 10 %.
CBackTestInput shortFutures(double capital)
{
    auto set = boost::make_shared<CFromulaExpandData>(u("期货网格"));
    set->m_dBuyBasePrice = 4000;
    // This bounds the opening queue from above; 4010, the higher of the two opening prices, lies
    // below it and is kept.
    set->m_dFutureBuyLimitPrice = 4100;
    set->m_nBuyOrderVolume = 1;
    set->m_nBuyOrderCount = 2;
    set->m_dSellBasePrice = 3900;
    set->m_dFutureSellLimitPrice = 3000;
    set->m_nSellOrderVolume = 1;
    // With no closing orders of its own, the grid closes a contract just through the reverse order
    // of an opening fill.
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
    // The three rates for opening, closing an older position and closing one opened the same day
    // all differ, the last being ten times the second, so the fee shows which rate was used.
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

// The short grid's sells (4000, 4010) gap up to the open 4030: both fill
// there, and their reverse buys rest one spread (20) below it, at 4010 each
// (not at 3980 and 3990). High first (up 5, down 25): 4035, then down to 4005
// through the two buys, which rest the sells again at 4000 and 4010; up to
// the close 4020 the sell at 4000, below the price, fills at the 4005 reached,
// the one at 4010 at its price.
// Fees: opens 4030 x 300 x 0.00005 = 60.45 twice, 4005 x 15 = 60.075 and
// 4010 x 15 = 60.15; closes today 4010 x 300 x 0.001 = 1203 twice: 2647.125.
// Equity: 1000000 + 2 round trips x 20 x 300 + the shorts at 4005 and 4010
// valued at 4020 (-4500 - 3000) - fees = 1001852.875.
TEST(GridBackTest, AGapThroughShortSellsRestsTheirReverseBuysOneSpreadBelowTheOpen)
{
    const CBackTestResult result = run(shortFutures(1000000), {bar("2024-03-04", 4030, 4035, 4005, 4020, 1000)});
    EXPECT_EQ(joined(fillLines(result)),
              joined(lines({"2024-03-04 卖1 4030.00 x1", "2024-03-04 卖2 4030.00 x1", "2024-03-04 买1 4010.00 x1 反向",
                            "2024-03-04 买2 4010.00 x1 反向", "2024-03-04 卖1 4005.00 x1",
                            "2024-03-04 卖2 4010.00 x1"})));
    EXPECT_NEAR(result.m_stats.fees, 2647.125, 1e-6);
    EXPECT_NEAR(result.m_stats.endEquity, 1001852.875, 1e-6);
    EXPECT_EQ(result.m_stats.roundTrips, 2);
    EXPECT_NEAR(result.m_stats.realisedProfit, 2 * 20 * 300 - 2 * 60.45 - 2 * 1203, 1e-6);
}

// A long grid on the index future (one contract bought at 4000, 300 a
// point, no fees), margin 5 %, capital 100000. Bought in full the cash is
// 100000 - 1200000 = -1100000, so at a price p the equity is
// -1100000 + 300 p and the margin 0.05 x 300 p = 15 p: the equity meets the
// margin at p = 1100000 / 285 = 3859.649, the path's first tick below it
// 3859.6.
CBackTestInput longFutures(double margin)
{
    CBackTestInput input = shortFutures(100000);
    input.trade.m_nFutureDirection = 0;
    CFromulaExpandData& set = *input.trade.m_pParams;
    set.m_dBuyBasePrice = 4000;
    set.m_dFutureBuyLimitPrice = 3000;
    set.m_nBuyOrderCount = 1;
    set.m_dSellBasePrice = 5000;
    set.m_dFutureSellLimitPrice = 6000;
    input.param.m_dMarginRatio = margin;
    input.param.m_dBuyCommission = 0;
    input.param.m_dCloseYesterdayCommission = 0;
    input.param.m_dCloseTodayCommission = 0;
    return input;
}

// The short grid of shortFutures with one contract, no fees, margin 5 %,
// capital 100000: sold at 4000 the cash is 100000 + 1200000 = 1300000, the
// equity at p is 1300000 - 300 p and the margin 15 p: they meet at
// p = 1300000 / 315 = 4126.984, the path's first tick above it 4127.0.
CBackTestInput oneShortContract()
{
    CBackTestInput input = shortFutures(100000);
    input.trade.m_pParams->m_nBuyOrderCount = 1;
    input.param.m_dMarginRatio = 0.05;
    input.param.m_dBuyCommission = 0;
    input.param.m_dCloseYesterdayCommission = 0;
    input.param.m_dCloseTodayCommission = 0;
    return input;
}

TEST(GridBackTest, AFuturesPositionWhoseMarginTheEquityNoLongerCoversIsClosed)
{
    struct Case {
        const char* name;
        CBackTestInput input;
        std::vector<CBar> bars;
        QStringList fills;
        double endEquity;
        bool wipedOut;
    };
    // Day 1 (high first: up 2, down 20) buys at 4000 on the way down.
    const CBar day1 = bar("2024-03-04", 4010, 4012, 3990, 3995, 1000);
    const std::vector<Case> cases = {
        // Day 2 opens at 3900 (equity 70000, margin 58500), runs up to 3905
        // and down to 3800 through 3859.649: closed at 3859.6, cash
        // -1100000 + 3859.6 x 300 = 57880. The buy at 4000 rests again but
        // opens nothing more that day. Day 3 opens at 3800 below it: 57880
        // covers 0.05 x 3800 x 300 = 57000, so it buys there; low first to
        // 3798 (equity 57280, margin 56970), up to 3830 through its reverse
        // at 3820 (57880 + 20 x 300 = 63880), which rests the buy at 4000
        // again: down to the close 3825 it fills at the 3830 reached, valued
        // at 3825: 63880 - 5 x 300 = 62380.
        {"closed where the equity meets the margin; trading resumes the next day", longFutures(0.05),
         {day1, bar("2024-03-05", 3900, 3905, 3800, 3850, 1000), bar("2024-03-06", 3800, 3830, 3798, 3825, 1000)},
         lines({"2024-03-04 买1 4000.00 x1", "2024-03-05 卖0 3859.60 x1", "2024-03-06 买1 3800.00 x1",
                "2024-03-06 卖1 3820.00 x1 反向", "2024-03-06 买1 3830.00 x1"}),
         62380, false},
        // Day 2 opens at 3600: the equity -1100000 + 1080000 = -20000 is
        // below zero already: closed at the open, the account wiped out.
        {"a gap beyond the equity closes at the open and says the account is wiped out", longFutures(0.05),
         {day1, bar("2024-03-05", 3600, 3610, 3590, 3605, 1000), bar("2024-03-06", 3600, 3610, 3590, 3605, 1000)},
         lines({"2024-03-04 买1 4000.00 x1", "2024-03-05 卖0 3600.00 x1"}), -20000, true},
        // Day 1 low first (down 5, up 15) sells at 4000 on the way up. Day 2
        // opens at 4100 (equity 70000, margin 61500), low first to 4095, up
        // to 4150 through 4126.984: bought back at 4127.0, cash
        // 1300000 - 4127 x 300 = 61900; the sell at 4000 rests again below
        // the price but opens nothing more that day.
        {"a short position is closed on the way up", oneShortContract(),
         {bar("2024-03-04", 3995, 4010, 3990, 4005, 1000), bar("2024-03-05", 4100, 4150, 4095, 4140, 1000)},
         lines({"2024-03-04 卖1 4000.00 x1", "2024-03-05 买0 4127.00 x1"}), 61900, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CBackTestResult result = run(c.input, c.bars);
        EXPECT_TRUE(result.m_bComplete) << result.m_strError.toStdString();
        EXPECT_EQ(joined(fillLines(result)), joined(c.fills));
        ASSERT_GE(result.m_vecFills.size(), 2u);
        EXPECT_TRUE(result.m_vecFills[1].forcedClose);
        EXPECT_FALSE(result.m_vecFills[0].forcedClose);
        EXPECT_NEAR(result.m_stats.endEquity, c.endEquity, 1e-6);
        EXPECT_EQ(result.m_stats.forcedCloses, 1);
        EXPECT_EQ(result.m_stats.firstForcedCloseDay, CBar::dayOf(timeAt("2024-03-05")));
        EXPECT_EQ(result.m_stats.wipedOut, c.wipedOut);
        const QString notes = QStringList(result.m_vecNotes.begin(), result.m_vecNotes.end()).join('|');
        EXPECT_TRUE(notes.contains(u("强制平仓"))) << notes.toStdString();
        EXPECT_EQ(notes.contains(u("穿仓")), c.wipedOut) << notes.toStdString();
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
    // The 14:50 bar itself reaches no grid order, so a fill there comes from the restore. The
    // 14:55 bar touches level 2 at 9.90 exactly, which is enough to fill it when the grid is still
    // trading and shows that it has stopped when it is not.
    const std::vector<CBar> day = {bar("2024-01-02 09:31:00", 10.05, 10.08, 9.95, 10.00),
                                   bar("2024-01-02 14:50:00", 10.02, 10.06, 10.01, 10.05),
                                   bar("2024-01-02 14:55:00", 10.00, 10.02, 9.90, 9.95),
                                   bar("2024-01-03 09:31:00", 10.05, 10.08, 9.95, 10.00)};
    // The extra day starts with the 100 shares that could not be sold on the day they were bought.
    // Its first bar goes 10.15, 10.12, 10.22, 10.18 and sells them at 10.20, so the restore has
    // something to buy back.
    std::vector<CBar> twoDays = day;
    twoDays.back() = bar("2024-01-03 09:31:00", 10.15, 10.22, 10.12, 10.18);
    twoDays.push_back(bar("2024-01-03 14:50:00", 10.10, 10.12, 10.05, 10.10));
    // Level 0 marks the restore's own trades, which fill at the bar's close. In the A-share case
    // nothing can be sold at 14:50 on the first day, and still level 2 does not buy at 14:55: the
    // grid stops for the day even when the position could not be brought back.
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
    // A restore at the end of day 1 would sell the 100 shares at the close of 10.00. Instead the
    // position is carried over, and level 2 adds to it when day 2 falls to 9.85.
    const CBackTestResult result
        = run(input, {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00), bar("2024-01-03", 10.00, 10.02, 9.85, 9.90)});
    EXPECT_EQ(joined(fillLines(result)), joined(lines({"2024-01-02 买1 10.00 x100", "2024-01-03 买2 9.90 x100"})));
}

// The ratio grid's base is the first bar's open (10.00): level 1 buys 1000
// yuan at 1 % below (9.90, 101 shares cut to a lot: 100), its reverse sells
// 2 % above the fill price (10.098 on the tick: 10.10).
TEST(GridBackTest, TheRatioGridTradesItsLevelsAroundTheFirstOpen)
{
    // Without sell levels, the sale on day 2 can come just from the reverse order. Level 2 lies
    // near 9.80, below the low of 9.85, which is why day 1 has one fill. The bar that sets the
    // base can already trade against it.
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
    // The strategy name and the parameter set have to be replaced together; the instrument and the
    // account settings stay those of the plain grid.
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
    // Without benchmark bars the benchmark holds the instrument from the
    // first open, 10.05: 100000 x 9.00 / 10.05 and 100000 x 9.50 / 10.05.
    ASSERT_EQ(result.m_vecDays.size(), 3u);
    EXPECT_NEAR(result.m_vecDays[0].benchmarkEquity, 100000 * 10.00 / 10.05, 1e-6);
    EXPECT_NEAR(result.m_vecDays[1].benchmarkEquity, 89552.2388, 1e-4);
    EXPECT_NEAR(result.m_vecDays[2].benchmarkEquity, 94527.3632, 1e-4);
    EXPECT_TRUE(result.m_strBenchmark.isEmpty());
    // Daily P&L: 0, -100, +50: one loss day, one profit day, mean -50 / 3,
    // sample deviation sqrt(((50/3)^2 + (250/3)^2 + (200/3)^2) / 2) = 76.376.
    EXPECT_EQ(s.profitDays, 1);
    EXPECT_EQ(s.lossDays, 1);
    EXPECT_NEAR(s.dailyPnlMean, -50.0 / 3, 1e-9);
    EXPECT_NEAR(s.dailyPnlStd, 76.3762616, 1e-6);
    // Below the peak (100000) on days 2 and 3: two days; -0.0005 / 0.001.
    EXPECT_EQ(s.longestDrawdownDays, 2);
    EXPECT_NEAR(s.returnDrawdownRatio, -0.5, 1e-9);
    // No round trip: the whole -50 is the open position's.
    EXPECT_NEAR(s.realisedProfit, 0, 1e-12);
    EXPECT_NEAR(s.openProfit, -50, 1e-9);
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
    engine.setBenchmarkName(QStringLiteral("000300.SH"));
    const CBackTestResult result = engine.finish();
    // Bought at the open of the strategy's first day, 2990 (not at 2900, the
    // day before, nor at the close 3000).
    ASSERT_EQ(result.m_vecDays.size(), 3u);
    EXPECT_NEAR(result.m_vecDays[0].benchmarkEquity, 100000 * 3000 / 2990.0, 1e-9);
    EXPECT_NEAR(result.m_vecDays[1].benchmarkEquity, 100000 * 3000 / 2990.0, 1e-9);
    EXPECT_NEAR(result.m_vecDays[2].benchmarkEquity, 100000 * 3300 / 2990.0, 1e-9);
    EXPECT_NEAR(result.m_stats.benchmarkReturn, 3300 / 2990.0 - 1, 1e-12);
    EXPECT_EQ(result.m_strBenchmark, QStringLiteral("000300.SH"));
}

TEST(GridBackTest, OnlyBarsInsideTheSettingsRangeCount)
{
    // The bars outside the range are ones that would trade: 2 January reaches level 1, and 5
    // January opens below both buys. The bar of 3 January stands exactly at the start time and is
    // counted, so the start is inclusive.
    CBackTestInput input = plainGrid(GridShape());
    input.param.m_strStartTime = "2024-01-03 00:00:00";
    input.param.m_strEndTime = "2024-01-04 23:59:59";
    const CBackTestResult result
        = run(input, {bar("2024-01-02", 10.05, 10.08, 9.95, 10.00), bar("2024-01-03", 10.05, 10.10, 10.01, 10.06),
                      bar("2024-01-04", 10.05, 10.08, 9.95, 10.00), bar("2024-01-05", 9.85, 9.88, 9.80, 9.86)});
    EXPECT_EQ(joined(fillLines(result)), joined(lines({"2024-01-04 买1 10.00 x100"})));
    EXPECT_EQ(result.m_stats.days, 2);
    EXPECT_EQ(result.m_stats.bars, 2);

    // A range that is well formed but holds no bar ends as an incomplete run with a message, not
    // as an empty success.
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

// Settings that cannot mean what they say: the run does not start, and the
// message names the setting and its value.
TEST(GridBackTest, RefusesTimesThatAreNoTimesAMarginOfZeroAndAnEndBeforeTheStart)
{
    struct Case {
        const char* name;
        const char* start;
        const char* end;
        bool futures;
        double margin;
        const char* says;
    };
    const Case cases[] = {
        {"a start that is no date", "2024-13-01 00:00:00", "", false, 0.1, "回测开始时间“2024-13-01 00:00:00”不是时间"},
        {"an end that is no time", "", "yesterday", false, 0.1, "回测结束时间“yesterday”不是时间"},
        {"a date without its time", "2024-01-02", "", false, 0.1, "回测开始时间“2024-01-02”不是时间"},
        {"an end before the start", "2024-02-01 00:00:00", "2024-01-01 00:00:00", false, 0.1,
         "回测结束时间 2024-01-01 00:00:00 早于开始时间 2024-02-01 00:00:00"},
        {"futures with a margin ratio of 0", "", "", true, 0, "保证金比例为 0%"},
        {"futures with a negative margin ratio", "", "", true, -0.1, "保证金比例为 -10%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBackTestInput input = c.futures ? longFutures(c.margin) : plainGrid(GridShape());
        input.param.m_strStartTime = c.start;
        input.param.m_strEndTime = c.end;
        CGridBackTest engine(input);
        EXPECT_FALSE(engine.isValid());
        EXPECT_TRUE(engine.errorText().startsWith(u(c.says))) << engine.errorText().toStdString();
        EXPECT_TRUE(engine.errorText().contains(u("回测未开始")));
        EXPECT_FALSE(engine.feed(bar("2024-01-02", 9.85, 9.88, 9.80, 9.86)));
        EXPECT_FALSE(engine.finish().m_bComplete);
    }
    // Empty bounds leave the range open; a stock ignores the margin ratio.
    CBackTestInput open = plainGrid(GridShape());
    open.param.m_dMarginRatio = 0;
    EXPECT_TRUE(CGridBackTest(open).isValid());
}

TEST(GridBackTest, AFillCallbackSeesEveryFillAndMayKeepThemOutOfTheResult)
{
    // Day 1 buys and sells level 1. Day 2 goes 10.10, 10.12, 9.85, 10.00 and buys levels 1 and 2.
    // That makes four fills and one finished round trip.
    const std::vector<CBar> bars = {bar("2024-01-02", 10.05, 10.25, 9.95, 10.20),
                                    bar("2024-01-03", 10.10, 10.12, 9.85, 10.00)};
    const CBackTestResult kept = run(plainGrid(GridShape()), bars);
    CGridBackTest engine(plainGrid(GridShape()));
    CBackTestResult seen;
    // The false keeps the fills out of the result. The callback writes to seen by reference, so
    // seen has to stay alive as long as the engine may still call it.
    engine.setFillCallback([&seen](const CBackTestFill& fill) { seen.m_vecFills.push_back(fill); }, false);
    engine.feed(bars.data(), bars.size());
    const CBackTestResult streamed = engine.finish();
    EXPECT_TRUE(streamed.m_vecFills.empty());
    EXPECT_EQ(joined(fillLines(seen)), joined(fillLines(kept)));
    // The statistics still count the fills that the result does not hold.
    EXPECT_EQ(streamed.m_stats.fills, 4);
    EXPECT_EQ(streamed.m_stats.roundTrips, kept.m_stats.roundTrips);
    EXPECT_DOUBLE_EQ(streamed.m_stats.endEquity, kept.m_stats.endEquity);
}

TEST(GridBackTest, ABarOutOfOrderStopsTheRunAndNamesItsTime)
{
    CGridBackTest engine(plainGrid(GridShape()));
    EXPECT_TRUE(engine.feed(bar("2024-01-03", 10.05, 10.10, 10.01, 10.06)));
    EXPECT_FALSE(engine.feed(bar("2024-01-02", 9.85, 9.88, 9.80, 9.86)));
    // This bar is later than the one accepted first and would fill both buys. It is refused all
    // the same: after an error the engine takes no more bars.
    EXPECT_FALSE(engine.feed(bar("2024-01-04", 9.85, 9.88, 9.80, 9.86)));
    const CBackTestResult result = engine.finish();
    EXPECT_FALSE(result.m_bComplete);
    // The message names the bar that went backwards, not the one before it; a daily bar's time is
    // midnight.
    EXPECT_TRUE(result.m_strError.contains(QLatin1String("2024-01-02 00:00:00"))) << result.m_strError.toStdString();
    EXPECT_TRUE(result.m_vecFills.empty());
}

} // namespace

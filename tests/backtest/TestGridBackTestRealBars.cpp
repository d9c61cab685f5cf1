// SPDX-License-Identifier: MIT
#include "backtest/CBarFileParser.h"
#include "backtest/CBackTestRunner.h"
#include "gridparam/CGridOrderPreview.h"

#include "BackTestFixture.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

// Grids of every editor over real daily bars (matplotlib's GOOG 2004-2008 and
// MSFT 2003, tests/data/bars/): the account the fills and bars imply, worked
// out again here from the fills alone, must be the one the engine reports.

namespace {

using namespace backtesting;

std::vector<CBar> readBars(const char* name)
{
    std::vector<CBar> bars;
    QString error;
    EXPECT_TRUE(parseBarsFile(QStringLiteral(TEST_DATA_DIR "/bars/") + QString::fromUtf8(name), &bars, &error))
        << error.toStdString();
    return bars;
}

struct RealCase {
    const char* name;
    const char* file;
    CBackTestInput input;
};

boost::shared_ptr<CFromulaExpandData> gridSet(const char* name, double buyBase, double sellBase, int volume,
                                              int count, double spacing, double spread)
{
    GridShape shape;
    shape.buyBase = buyBase;
    shape.sellBase = sellBase;
    shape.sellHighest = 100000;
    shape.buyCount = shape.sellCount = count;
    shape.volume = volume;
    shape.spacing = spacing;
    shape.spread = spread;
    auto set = testhost::gridSet(shape, u(name));
    // The futures editor's limits: a long grid's open (buy) queue stops at its
    // lowest price, a short grid's open (sell) queue at its highest.
    set->m_dFutureBuyLimitPrice = buyBase > sellBase ? 100000 : 0.01;
    set->m_dFutureSellLimitPrice = buyBase > sellBase ? 0.01 : 100000;
    return set;
}

BackTestParam realParam(double capital)
{
    // At most about 100 shares of GOOG's daily volume: partial fills.
    BackTestParam p = testhost::shareCosts(capital, 0.00002);
    p.m_dMarginRatio = 0.12;
    p.m_dCloseTodayCommission = 0.0005;
    p.m_dBuyStampTax = 0.001;
    return p;
}

std::vector<RealCase> realCases()
{
    std::vector<RealCase> cases;
    {
        CBackTestInput input;
        input.trade.m_strName = u("网格策略");
        // The 40 buys run from 200 down to 200 - 39 x 5 = 5. An order of 300 shares against about
        // 100 a day needs several bars, so this case covers orders left part filled overnight.
        input.trade.m_pParams = gridSet("网格策略", 200, 210, 300, 40, 5, 8);
        input.instrument = aShare();
        input.param = realParam(1000000);
        input.marketRule = CBackTestInput::eRuleAShare;
        cases.push_back({"plain grid on GOOG under A-share rules", "goog-daily.csv", input});
    }
    {
        CBackTestInput input;
        input.trade.m_strName = u("增强网格策略V2");
        // Spacing and spread are passed as 0 because this grid takes them per side, in percent,
        // from the fields set below.
        auto set = gridSet("增强网格策略V2", 450, 470, 100, 30, 0, 0);
        set->m_nBuyGridSpacingUnit = CGridOrderPreview::eUnitPercent;
        set->m_dBuyGridSpacing = 2;
        set->m_nBuySpreadUnit = CGridOrderPreview::eUnitPercent;
        set->m_dBuyBaseSpread = 3;
        set->m_nSellGridSpacingUnit = CGridOrderPreview::eUnitPercent;
        set->m_dSellGridSpacing = 2;
        set->m_nSellSpreadUnit = CGridOrderPreview::eUnitPercent;
        set->m_dSellBaseSpread = 3;
        set->m_dSlippage = 0.05;
        input.trade.m_pParams = set;
        input.instrument = aShare();
        input.instrument.m_strExchangeId = "US";
        input.param = realParam(2000000);
        input.param.m_dMaxDealRatio = 1;
        cases.push_back({"enhanced percent grid on GOOG, T+0", "goog-daily.csv", input});
    }
    {
        CBackTestInput input;
        input.trade.m_strName = u("比例网格");
        auto set = boost::make_shared<CFromulaExpandData>(u("比例网格"));
        set->m_nBuyLevelCount = 30;
        set->m_nSellLevelCount = 0;
        set->m_dInitBuyRatio = 0.005;
        set->m_dBuyGridSpacing = 0.005;
        set->m_nInitBuyAmount = 20000;
        set->m_dBuyAmountStepRatio = 1.05;
        set->m_dMaxBuyDrop = 0.5;
        set->m_nReverseOrder = 1;
        set->m_dReverseOrderRatio = 0.01;
        input.trade.m_pParams = set;
        input.instrument = aShare();
        input.param = realParam(1000000);
        input.param.m_dMaxDealRatio = 1;
        input.marketRule = CBackTestInput::eRuleAShare;
        cases.push_back({"ratio grid on MSFT under A-share rules", "msft-daily.csv", input});
    }
    // Direction 0 is long and 1 is short. With 15 levels 0.2 apart, the long grid opens from 27
    // down to 24.2 and closes from 28 up to 30.8; the short one opens from 26 up to 28.8 and
    // closes from 25 down to 22.2.
    for (int direction : {0, 1}) {
        CBackTestInput input;
        input.trade.m_strName = u("期货网格");
        input.trade.m_nFutureDirection = direction;
        // Long: buy to open from 27 down, sell to close from 28 up; short the other way.
        input.trade.m_pParams = direction == 0 ? gridSet("期货网格", 27, 28, 2, 15, 0.2, 0.3)
                                               : gridSet("期货网格", 26, 25, 2, 15, 0.2, 0.3);
        input.instrument.m_strExchangeId = "DCE";
        input.instrument.m_strInstrumentId = "m2405";
        input.instrument.m_dPriceTick = 0.01;
        input.instrument.m_nMinTradeUnit = 1;
        input.param = realParam(100000);
        input.param.m_dMaxDealRatio = 1;
        input.param.m_dMinCommission = 0;
        input.contractMultiplier = 100;
        cases.push_back({direction == 0 ? "long futures grid on MSFT" : "short futures grid on MSFT", "msft-daily.csv",
                         input});
    }
    return cases;
}

TEST(GridBackTestRealBars, TheAccountFollowsFromTheFillsAtEveryStep)
{
    for (const RealCase& c : realCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<CBar> bars = readBars(c.file);
        ASSERT_FALSE(bars.empty());
        const bool futures = c.input.trade.m_strName == u("期货网格");
        const double multiplier = futures ? c.input.contractMultiplier : 1.0;
        std::map<qint64, const CBar*> barAt;
        for (const CBar& b : bars)
            barAt[b.time] = &b;

        CGridBackTest engine(c.input);
        ASSERT_TRUE(engine.isValid()) << engine.errorText().toStdString();
        std::vector<CGridBackTest::BarState> states;
        engine.setBarCallback([&states](const CGridBackTest::BarState& state) { states.push_back(state); });
        ASSERT_TRUE(engine.feed(bars.data(), bars.size()));
        const CBackTestResult result = engine.finish();
        ASSERT_TRUE(result.m_bComplete) << result.m_strError.toStdString();
        ASSERT_GT(result.m_vecFills.size(), 20u) << "the case should trade";

        double cash = c.input.param.m_dInitialCapital;
        qint64 position = 0;
        double fees = 0;
        double slippage = 0;
        qint64 day = -1;
        qint64 dayStartPosition = 0;
        qint64 soldToday = 0;
        size_t next = 0;
        for (const CGridBackTest::BarState& state : states) {
            if (CBar::dayOf(state.time) != day) {
                day = CBar::dayOf(state.time);
                dayStartPosition = position;
                soldToday = 0;
            }
            for (; next < result.m_vecFills.size() && result.m_vecFills[next].time == state.time; ++next) {
                const CBackTestFill& fill = result.m_vecFills[next];
                const CBar& b = *barAt.at(fill.time);
                // No fill outside the bar's range.
                EXPECT_GE(fill.price, b.low - 1e-9);
                EXPECT_LE(fill.price, b.high + 1e-9);
                EXPECT_GT(fill.volume, 0);
                const double amount = fill.price * double(fill.volume) * multiplier;
                const bool buy = fill.side == CBackTestFill::eBuy;
                // A limit order never fills worse than its price; the
                // slippage is a cost paid beside the fee.
                if (fill.level > 0)
                    EXPECT_TRUE(buy ? fill.price <= fill.orderPrice : fill.price >= fill.orderPrice);
                EXPECT_GE(fill.slippage, 0);
                cash += buy ? -amount - fill.fee - fill.slippage : amount - fill.fee - fill.slippage;
                position += buy ? fill.volume : -fill.volume;
                fees += fill.fee;
                slippage += fill.slippage;
                EXPECT_NEAR(fill.cash, cash, 1e-6 * std::max(1.0, std::abs(cash)));
                EXPECT_EQ(fill.position, position);
                // No sale beyond the position: stocks and long futures never go
                // short, a short grid never long; A shares sell only what was
                // held in the morning.
                if (futures && c.input.trade.m_nFutureDirection == 1)
                    EXPECT_LE(position, 0);
                else
                    EXPECT_GE(position, 0);
                if (!buy && c.input.marketRule == CBackTestInput::eRuleAShare) {
                    soldToday += fill.volume;
                    EXPECT_LE(soldToday, dayStartPosition);
                }
                EXPECT_GE(fill.fee, 0);
            }
            // Cash plus the position's value is the equity after every bar.
            EXPECT_NEAR(state.cash, cash, 1e-6 * std::max(1.0, std::abs(cash)));
            EXPECT_EQ(state.position, position);
            EXPECT_NEAR(state.equity, cash + double(position) * state.close * multiplier, 1e-6 * std::abs(cash));
        }
        EXPECT_EQ(next, result.m_vecFills.size());
        EXPECT_EQ(states.size(), bars.size());

        // The fees and the slippage add up; the day closes are the bars'.
        EXPECT_NEAR(result.m_stats.fees, fees, 1e-6);
        EXPECT_NEAR(result.m_stats.slippage, slippage, 1e-6);
        EXPECT_NEAR(result.m_stats.endCash, cash, 1e-6 * std::abs(cash));
        EXPECT_EQ(result.m_stats.endPosition, position);
        ASSERT_EQ(size_t(result.m_stats.days), result.m_vecDays.size());
        for (const CBackTestDay& d : result.m_vecDays) {
            const CBar& last = *barAt.at(d.day * 86400);
            EXPECT_DOUBLE_EQ(d.close, last.close);
            EXPECT_NEAR(d.equity, d.cash + double(d.position) * d.close * multiplier, 1e-6 * std::abs(d.cash));
        }
        // A round trip ends with a reverse order's fill.
        int reverseFills = 0;
        for (const CBackTestFill& fill : result.m_vecFills)
            reverseFills += fill.reverse ? 1 : 0;
        EXPECT_LE(result.m_stats.roundTrips, reverseFills);
        EXPECT_LE(result.m_stats.winningRoundTrips, result.m_stats.roundTrips);
        EXPECT_GE(result.m_stats.maxDrawdown, 0);
        EXPECT_LT(result.m_stats.maxDrawdown, 1);
    }
}

// The runner reads the same bars in chunks: any chunk size gives the same
// result, and a cancel between chunks keeps what was replayed.
TEST(GridBackTestRealBars, TheRunnerGivesTheSameResultForAnyChunkAndStopsOnCancel)
{
    // The first case is the grid with part fills, so open order volumes have to survive the border
    // between two chunks.
    const RealCase c = realCases().front();
    const std::vector<CBar> bars = readBars(c.file);
    const CBackTestResult whole = [&] {
        CGridBackTest engine(c.input);
        engine.feed(bars.data(), bars.size());
        return engine.finish();
    }();
    // One bar at a time, an uneven size, and a size above the number of daily bars in five years,
    // which makes a single chunk.
    for (size_t chunk : {size_t(1), size_t(7), size_t(4096)}) {
        SCOPED_TRACE(chunk);
        CBarVectorSource source(bars);
        std::vector<int> percents;
        const CBackTestResult result
            = CBackTestRunner::run(c.input, source, nullptr, [&percents](int p) { percents.push_back(p); }, nullptr,
                                   chunk);
        EXPECT_TRUE(result.m_bComplete);
        EXPECT_EQ(joined(fillLines(result)), joined(fillLines(whole)));
        // Calling back on an empty vector is undefined, so an empty list has to end the test
        // first.
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), 100);
    }

    std::atomic<bool> cancel(false);
    CBarVectorSource source(bars);
    size_t calls = 0;
    const CBackTestResult cancelled = CBackTestRunner::run(
        c.input, source, nullptr,
        [&](int) {
            // Progress is reported after each chunk, so the flag goes up once two chunks of 100
            // bars are done, and the third is not replayed. That is where the 200 bars below come
            // from.
            if (++calls == 2)
                cancel = true;
        },
        &cancel, 100);
    EXPECT_TRUE(cancelled.m_bCancelled);
    EXPECT_FALSE(cancelled.m_bComplete);
    EXPECT_EQ(cancelled.m_stats.bars, 200);
}

} // namespace

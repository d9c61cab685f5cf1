// SPDX-License-Identifier: MIT
#include "backtest/CBackTestRunner.h"
#include "backtest/CBarFileParser.h"
#include "backtest/CParamSweep.h"
#include "backtest/IBarSource.h"

#include "BackTestFixture.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QTime>
#include <QTextStream>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

// The parameter sweep over the real GOOG daily bars (tests/data/bars/): the
// ranges it enumerates, the combinations the grid check refuses, the pool,
// cancel, the in-sample / out-of-sample split, and that a sweep's run is the
// single back-test of its parameters, fill for fill.

namespace {

using namespace backtesting;

const std::vector<CBar>& googBars()
{
    static const std::vector<CBar> bars = [] {
        std::vector<CBar> read;
        QString error;
        EXPECT_TRUE(parseBarsFile(QStringLiteral(TEST_DATA_DIR "/bars/goog-daily.csv"), &read, &error))
            << error.toStdString();
        return read;
    }();
    return bars;
}

// A plain grid over GOOG's bars: buys from 690 down, one sell at 760, so that
// the first open fills most of the ladder and the later bars trade the rest.
CBackTestInput sampleInput()
{
    GridShape shape;
    shape.buyBase = 690;
    shape.buyLowest = 110;
    shape.buyCount = 30;
    shape.sellBase = 760;
    shape.sellHighest = 800;
    shape.sellCount = 1;
    shape.volume = 100;
    shape.spacing = 20;
    shape.spread = 20;
    auto set = testhost::gridSet(shape);
    set->m_strRestoreBeforeEnd = u("否");
    CBackTestInput input;
    input.trade.m_strName = u("网格策略");
    input.trade.m_pParams = set;
    input.instrument.m_strExchangeId = "US";
    input.instrument.m_strInstrumentId = "GOOG";
    input.instrument.m_dPriceTick = 0.01;
    input.instrument.m_nMinTradeUnit = 1;
    input.param = testhost::shareCosts(1000000, 0.25);
    input.marketRule = CBackTestInput::eRuleStock;
    return input;
}

CParamSweep::Check googCheck()
{
    CGridOrderPreview::Market market;
    market.tick = 0.01;
    market.minVolume = 1;
    market.volumeStep = 1;
    return CParamSweep::previewCheck(market);
}

CSweepRange range(const char* key, double from, double to, double step)
{
    CSweepRange r;
    r.key = QString::fromLatin1(key);
    r.from = from;
    r.to = to;
    r.step = step;
    return r;
}

CSweepSetup spacingSpreadSetup(qint64 split = 0)
{
    CSweepSetup setup;
    setup.ranges = {range("m_dGridSpacing", 10, 40, 10), range("m_dBaseSpread", 10, 30, 10)};
    setup.target = ESweepTarget::TotalReturn;
    setup.splitTime = split;
    return setup;
}

std::vector<CBar> slice(const std::vector<CBar>& bars, std::size_t first, std::size_t end)
{
    return std::vector<CBar>(bars.begin() + first, bars.begin() + end);
}

CBackTestResult singleRun(const CBackTestInput& input, const std::vector<CBar>& bars)
{
    CBarVectorSource source(bars);
    return CBackTestRunner::run(input, source, nullptr);
}

TEST(ParamSweep, RangesGiveTheirValues)
{
    struct Case {
        const char* what;
        double from, to, step;
        bool integer;
        std::vector<double> values;
        bool empty;
    };
    const Case cases[] = {
        {"from above to", 5, 1, 1, false, {}, true},
        {"no step over a range", 1, 5, 0, false, {}, true},
        {"negative step", 1, 5, -1, false, {}, true},
        {"one value", 7.5, 7.5, 0, false, {7.5}, false},
        {"one value, any step", 3, 3, 2, false, {3}, false},
        {"step divides", 10, 40, 10, false, {10, 20, 30, 40}, false},
        {"step does not divide", 1, 2, 0.3, false, {1, 1.3, 1.6, 1.9}, false},
        {"tenths without residue", 0.1, 0.3, 0.1, false, {0.1, 0.2, 0.3}, false},
        {"whole numbers rounded, each once", 1, 3, 0.4, true, {1, 2, 3}, false},
        {"volumes", 100, 300, 150, true, {100, 250}, false},
    };
    for (const Case& c : cases) {
        const CSweepRange r = range("m_dGridSpacing", c.from, c.to, c.step);
        EXPECT_EQ(r.values(c.integer), c.values) << c.what;
        EXPECT_EQ(r.error().isEmpty(), !c.empty) << c.what;
    }
}

TEST(ParamSweep, RefusesRangesItCannotRun)
{
    const CBackTestInput input = sampleInput();
    struct Case {
        const char* what;
        std::vector<CSweepRange> ranges;
        const char* says;
    };
    const Case cases[] = {
        {"no range", {}, "请至少选择"},
        {"an empty range", {range("m_dGridSpacing", 30, 10, 5)}, "网格间距: 起始值"},
        {"a parameter the grid does not have", {range("m_dInitBuyRatio", 1, 2, 1)}, "没有参数"},
        {"one parameter twice", {range("m_dGridSpacing", 1, 2, 1), range("m_dGridSpacing", 3, 4, 1)}, "选了两次"},
        {"too many combinations",
         {range("m_dGridSpacing", 1, 1000, 1), range("m_dBaseSpread", 1, 1000, 1)},
         "组合超过"},
    };
    for (const Case& c : cases) {
        CSweepSetup setup;
        setup.ranges = c.ranges;
        CParamSweep sweep(input, setup);
        EXPECT_FALSE(sweep.prepare(googCheck())) << c.what;
        EXPECT_TRUE(sweep.error().contains(u(c.says))) << c.what << ": " << sweep.error().toStdString();
    }
}

TEST(ParamSweep, SkipsAndCountsTheCombinationsTheGridCheckRefuses)
{
    // A spacing of 0 is a fault at 确定: 3 spacings x 2 spreads, 2 refused.
    CSweepSetup plain;
    plain.ranges = {range("m_dGridSpacing", 0, 20, 10), range("m_dBaseSpread", 10, 20, 10)};
    CParamSweep second(sampleInput(), plain);
    ASSERT_TRUE(second.prepare(googCheck()));
    EXPECT_EQ(second.result().combinations, 6);
    EXPECT_EQ(second.result().skipped, 2);
    ASSERT_EQ(second.result().rows.size(), 4u);
    EXPECT_EQ(second.result().rows.front().values, (std::vector<double>{10, 10}));
    EXPECT_EQ(second.result().rows.back().values, (std::vector<double>{20, 20}));

    // A base price off the tick is refused in every combination: nothing runs.
    CSweepSetup offTick;
    offTick.ranges = {range("m_dBuyBasePrice", 690.005, 690.005, 0), range("m_dBaseSpread", 10, 20, 10)};
    CParamSweep third(sampleInput(), offTick);
    ASSERT_TRUE(third.prepare(googCheck()));
    EXPECT_EQ(third.result().combinations, 2);
    EXPECT_EQ(third.result().skipped, 2);
    third.run(googBars(), {}, 4);
    EXPECT_EQ(third.result().best, -1);
    EXPECT_FALSE(third.result().cancelled);
}

TEST(ParamSweep, TheBestRunIsTheSingleBackTestOfItsParametersFillForFill)
{
    const std::vector<CBar>& bars = googBars();
    CParamSweep sweep(sampleInput(), spacingSpreadSetup());
    ASSERT_TRUE(sweep.prepare(googCheck()));
    sweep.run(bars, {}, 4);
    const CSweepResult& result = sweep.result();
    ASSERT_EQ(result.doneCount(), 12);
    ASSERT_GE(result.best, 0);
    for (const CSweepRow& row : result.rows)
        EXPECT_LE(row.score, result.rows[result.best].score);

    const CBackTestInput chosen = sweep.inputOf(result.best);
    const CBackTestResult single = singleRun(chosen, bars);
    ASSERT_TRUE(single.m_bComplete) << single.m_strError.toStdString();
    const CSweepRow& best = result.rows[result.best];
    EXPECT_EQ(best.stats.fills, single.m_stats.fills);
    EXPECT_EQ(best.stats.totalReturn, single.m_stats.totalReturn);
    EXPECT_EQ(best.stats.endEquity, single.m_stats.endEquity);
    EXPECT_EQ(best.stats.maxDrawdown, single.m_stats.maxDrawdown);
    EXPECT_GT(single.m_stats.fills, 10);

    const CBackTestResult detail = CParamSweep::runOne(chosen, bars.data(), bars.size(), {}, true);
    EXPECT_EQ(joined(fillLines(detail)), joined(fillLines(single)));
    ASSERT_EQ(detail.m_vecFills.size(), single.m_vecFills.size());
    for (std::size_t i = 0; i < detail.m_vecFills.size(); ++i) {
        EXPECT_EQ(detail.m_vecFills[i].cash, single.m_vecFills[i].cash) << i;
        EXPECT_EQ(detail.m_vecFills[i].fee, single.m_vecFills[i].fee) << i;
    }
    // The chosen set differs from the trade's only in the swept values.
    EXPECT_EQ(chosen.trade.m_pParams->m_dGridSpacing, best.values[0]);
    EXPECT_EQ(chosen.trade.m_pParams->m_dBaseSpread, best.values[1]);
    EXPECT_EQ(chosen.trade.m_pParams->m_nBuyOrderCount, 30);
}

TEST(ParamSweep, OneThreadAndManyGiveTheSameRows)
{
    const std::vector<CBar>& bars = googBars();
    CParamSweep one(sampleInput(), spacingSpreadSetup());
    CParamSweep many(sampleInput(), spacingSpreadSetup());
    ASSERT_TRUE(one.prepare(googCheck()));
    ASSERT_TRUE(many.prepare(googCheck()));
    one.run(bars, {}, 1);
    many.run(bars, {}, 8);
    ASSERT_EQ(one.result().rows.size(), many.result().rows.size());
    for (std::size_t i = 0; i < one.result().rows.size(); ++i) {
        EXPECT_EQ(one.result().rows[i].values, many.result().rows[i].values);
        EXPECT_EQ(one.result().rows[i].stats.endEquity, many.result().rows[i].stats.endEquity) << i;
        EXPECT_EQ(one.result().rows[i].stats.fills, many.result().rows[i].stats.fills) << i;
    }
    EXPECT_EQ(one.result().best, many.result().best);
}

TEST(ParamSweep, CancelStopsWithinARunAndKeepsWhatFinished)
{
    const std::vector<CBar>& bars = googBars();
    CSweepSetup setup;
    setup.ranges = {range("m_dGridSpacing", 5, 40, 5), range("m_dBaseSpread", 5, 40, 5)};
    CParamSweep sweep(sampleInput(), setup);
    ASSERT_TRUE(sweep.prepare(googCheck()));
    const int threads = 2;
    std::atomic<bool> cancel{false};
    sweep.run(bars, {}, threads, [&](int done, int) {
        if (done >= 3)
            cancel = true;
    }, &cancel);
    const CSweepResult& result = sweep.result();
    EXPECT_TRUE(result.cancelled);
    // The runs going when the flag rose stop in their chunk: no more than one
    // per thread finishes after it.
    EXPECT_GE(result.doneCount(), 3);
    EXPECT_LE(result.doneCount(), 3 + threads);
    EXPECT_LT(result.doneCount(), int(result.rows.size()));
    ASSERT_GE(result.best, 0);
    EXPECT_TRUE(result.rows[result.best].done);
    // What finished is what a whole sweep computes for those rows.
    for (const CSweepRow& row : result.rows) {
        if (!row.done)
            continue;
        CParamSweep whole(sampleInput(), setup);
        const CBackTestResult single = singleRun(whole.inputOf(row.values), bars);
        EXPECT_EQ(row.stats.endEquity, single.m_stats.endEquity);
    }

    // A flag raised before the start runs nothing.
    CParamSweep early(sampleInput(), setup);
    ASSERT_TRUE(early.prepare(googCheck()));
    std::atomic<bool> raised{true};
    early.run(bars, {}, 4, {}, &raised);
    EXPECT_EQ(early.result().doneCount(), 0);
    EXPECT_TRUE(early.result().cancelled);
    EXPECT_EQ(early.result().best, -1);
}

TEST(ParamSweep, ChoosesOnTheInSamplePartOnly)
{
    const std::vector<CBar>& bars = googBars();
    const qint64 split = CParamSweep::defaultSplit(bars, BackTestParam());
    // 70 % of the 1,517 days from 2004-08-19 to 2008-10-14, at a day's start.
    EXPECT_EQ(CBar::timeText(split), QStringLiteral("2007-07-16 00:00:00"));
    const std::size_t at = CParamSweep::splitIndex(bars, split);
    ASSERT_GT(at, 0u);
    ASSERT_LT(at, bars.size());
    EXPECT_LT(bars[at - 1].time, split);
    EXPECT_GE(bars[at].time, split);
    EXPECT_EQ(CParamSweep::splitIndex(bars, 0), bars.size());

    BackTestParam ranged;
    ranged.m_strStartTime = "2005-01-01 00:00:00";
    ranged.m_strEndTime = "2005-12-31 00:00:00";
    EXPECT_EQ(CBar::timeText(CParamSweep::defaultSplit(bars, ranged)).left(7), QStringLiteral("2005-09"));

    CParamSweep sweep(sampleInput(), spacingSpreadSetup(split));
    ASSERT_TRUE(sweep.prepare(googCheck()));
    sweep.run(bars, {}, 0);
    const CSweepResult& result = sweep.result();
    ASSERT_GE(result.best, 0);
    const std::vector<CBar> inSample = slice(bars, 0, at);
    int bestInSample = -1;
    double bestScore = 0;
    for (int i = 0; i < int(result.rows.size()); ++i) {
        // Each row is the run over the bars before the split.
        const CBackTestResult single = singleRun(sweep.inputOf(i), inSample);
        EXPECT_EQ(result.rows[i].stats.endEquity, single.m_stats.endEquity) << i;
        EXPECT_EQ(result.rows[i].stats.days, single.m_stats.days) << i;
        if (bestInSample < 0 || single.m_stats.totalReturn > bestScore) {
            bestInSample = i;
            bestScore = single.m_stats.totalReturn;
        }
    }
    EXPECT_EQ(result.best, bestInSample);

    // The chosen parameters on the part they were not chosen on start with
    // the initial capital on the split's day.
    const CBackTestResult outOfSample =
        CParamSweep::runOne(sweep.inputOf(result.best), bars.data() + at, bars.size() - at, {}, true);
    ASSERT_TRUE(outOfSample.m_bComplete);
    ASSERT_FALSE(outOfSample.m_vecDays.empty());
    EXPECT_GE(outOfSample.m_vecDays.front().day, CBar::dayOf(split));
    EXPECT_EQ(outOfSample.m_stats.initialCapital, 1000000);
}

TEST(ParamSweep, WalkForwardChoosesAnewForEachWindowOnTheBarsBeforeIt)
{
    const std::vector<CBar>& bars = googBars();
    const qint64 split = CParamSweep::defaultSplit(bars, BackTestParam());
    CParamSweep sweep(sampleInput(), spacingSpreadSetup(split));
    ASSERT_TRUE(sweep.prepare(googCheck()));
    int reported = 0;
    const CWalkForward walk = sweep.walkForward(bars, {}, 3, 4, [&](int done, int total) {
        EXPECT_EQ(total, 36);
        reported = std::max(reported, done);
    });
    EXPECT_EQ(reported, 36);
    ASSERT_EQ(walk.windows.size(), 3u);
    EXPECT_FALSE(walk.cancelled);
    EXPECT_EQ(walk.windows.front().splitTime, split);
    EXPECT_EQ(walk.windows.back().endTime, 0);
    double growth = 1;
    qint64 outOfSampleBars = 0;
    for (std::size_t i = 0; i < walk.windows.size(); ++i) {
        const CWalkWindow& window = walk.windows[i];
        SCOPED_TRACE(i);
        if (i + 1 < walk.windows.size())
            EXPECT_EQ(window.endTime, walk.windows[i + 1].splitTime) << "the windows follow each other";
        // The choice is a plain sweep's with the split at the window's start.
        CParamSweep plain(sampleInput(), spacingSpreadSetup(window.splitTime));
        ASSERT_TRUE(plain.prepare(googCheck()));
        plain.run(bars, {}, 1);
        ASSERT_TRUE(window.chosen);
        EXPECT_EQ(window.values, plain.result().rows[plain.result().best].values);
        EXPECT_EQ(window.inSample.endEquity, plain.result().rows[plain.result().best].stats.endEquity);
        // Its test is the single run over the window's bars.
        const std::size_t begin = CParamSweep::splitIndex(bars, window.splitTime);
        const std::size_t end = window.endTime ? CParamSweep::splitIndex(bars, window.endTime) : bars.size();
        const CBackTestResult single = singleRun(plain.inputOf(window.values), slice(bars, begin, end));
        EXPECT_EQ(window.outOfSample.endEquity, single.m_stats.endEquity);
        outOfSampleBars += window.outOfSample.bars;
        growth *= 1 + window.outOfSample.totalReturn;
    }
    EXPECT_EQ(outOfSampleBars, qint64(bars.size() - CParamSweep::splitIndex(bars, split))) << "every bar tested once";
    EXPECT_DOUBLE_EQ(walk.outOfSampleReturn(), growth - 1);

    // One window is the single split.
    const CWalkForward one = sweep.walkForward(bars, {}, 1, 2);
    ASSERT_EQ(one.windows.size(), 1u);
    CParamSweep single(sampleInput(), spacingSpreadSetup(split));
    ASSERT_TRUE(single.prepare(googCheck()));
    single.run(bars, {}, 2);
    EXPECT_EQ(one.windows[0].values, single.result().rows[single.result().best].values);

    // Cancel keeps the windows done; no split, no walk.
    std::atomic<bool> cancel{false};
    const CWalkForward stopped = sweep.walkForward(bars, {}, 3, 1, [&](int done, int) { cancel = done >= 14; }, &cancel);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(stopped.windows.size(), 1u);
    CParamSweep unsplit(sampleInput(), spacingSpreadSetup(0));
    ASSERT_TRUE(unsplit.prepare(googCheck()));
    EXPECT_TRUE(unsplit.walkForward(bars, {}, 3, 1).windows.empty());

    CWalkForward read;
    QString error;
    ASSERT_TRUE(CWalkForward::fromJson(walk.toJson(), &read, &error)) << error.toStdString();
    ASSERT_EQ(read.windows.size(), 3u);
    EXPECT_EQ(read.windows[1].splitTime, walk.windows[1].splitTime);
    EXPECT_EQ(read.windows[1].values, walk.windows[1].values);
    EXPECT_DOUBLE_EQ(read.outOfSampleReturn(), walk.outOfSampleReturn());
}

TEST(ParamSweep, TargetsRankTheirWay)
{
    CBackTestStats a;
    a.totalReturn = 0.2;
    a.annualReturn = 0.05;
    a.sharpe = 0.5;
    a.maxDrawdown = 0.4;
    CBackTestStats b;
    b.totalReturn = 0.1;
    b.annualReturn = 0.08;
    b.sharpe = 1.2;
    b.maxDrawdown = 0.1;
    struct Case {
        ESweepTarget target;
        bool aFirst;
    };
    const Case cases[] = {{ESweepTarget::TotalReturn, true},
                          {ESweepTarget::AnnualReturn, false},
                          {ESweepTarget::Sharpe, false},
                          {ESweepTarget::ReturnOverDrawdown, false}, // 0.5 against 1.0
                          {ESweepTarget::MaxDrawdown, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(CParamSweep::score(c.target, a) > CParamSweep::score(c.target, b), c.aFirst)
            << CParamSweep::targetName(c.target).toStdString();
    }
    CBackTestStats flat;
    flat.totalReturn = 0.01;
    EXPECT_TRUE(std::isfinite(CParamSweep::score(ESweepTarget::ReturnOverDrawdown, flat)));
}

TEST(ParamSweep, ResultRoundTripsThroughJson)
{
    CParamSweep sweep(sampleInput(), spacingSpreadSetup(CParamSweep::defaultSplit(googBars(), BackTestParam())));
    ASSERT_TRUE(sweep.prepare(googCheck()));
    std::atomic<bool> cancel{false};
    sweep.run(googBars(), {}, 1, [&](int done, int) { cancel = done >= 5; }, &cancel);
    const CSweepResult& written = sweep.result();
    CSweepResult read;
    QString error;
    ASSERT_TRUE(CSweepResult::fromJson(written.toJson(), &read, &error)) << error.toStdString();
    EXPECT_EQ(read.setup.splitTime, written.setup.splitTime);
    EXPECT_EQ(read.setup.ranges.size(), 2u);
    EXPECT_EQ(read.setup.ranges[1].key, QStringLiteral("m_dBaseSpread"));
    EXPECT_EQ(read.cancelled, written.cancelled);
    EXPECT_EQ(read.combinations, written.combinations);
    EXPECT_EQ(read.best, written.best);
    ASSERT_EQ(read.rows.size(), written.rows.size());
    for (std::size_t i = 0; i < read.rows.size(); ++i) {
        EXPECT_EQ(read.rows[i].values, written.rows[i].values);
        EXPECT_EQ(read.rows[i].done, written.rows[i].done);
        EXPECT_EQ(read.rows[i].stats.endEquity, written.rows[i].stats.endEquity);
        EXPECT_EQ(read.rows[i].stats.sharpe, written.rows[i].stats.sharpe);
    }

    // Every statistic keeps its value, each a different one.
    CBackTestStats all;
    double next = 1.5;
    for (double* field : {&all.initialCapital, &all.endEquity, &all.totalReturn, &all.annualReturn,
                          &all.benchmarkReturn, &all.maxDrawdown, &all.sharpe, &all.winRate, &all.realisedProfit,
                          &all.openProfit, &all.fees, &all.stampTax, &all.slippage, &all.returnDrawdownRatio,
                          &all.dailyPnlMean, &all.dailyPnlStd, &all.turnover, &all.endCash})
        *field = (next += 1.25);
    for (int* field : {&all.fills, &all.roundTrips, &all.winningRoundTrips, &all.forcedCloses, &all.profitDays,
                       &all.lossDays, &all.longestDrawdownDays, &all.days})
        *field = int(next += 3);
    for (qint64* field : {&all.drawdownStart, &all.drawdownEnd, &all.firstForcedCloseDay, &all.endPosition, &all.bars})
        *field = qint64(next += 7);
    all.wipedOut = true;
    EXPECT_EQ(CSweepResult::statsJson(CSweepResult::statsOf(CSweepResult::statsJson(all))), CSweepResult::statsJson(all));
    EXPECT_EQ(CSweepResult::statsJson(all).size(), 32) << "one key per statistic";

    CSweepResult untouched = read;
    QJsonObject other = written.toJson();
    other[QStringLiteral("format")] = 7;
    EXPECT_FALSE(CSweepResult::fromJson(other, &untouched, &error));
    EXPECT_EQ(untouched.rows.size(), read.rows.size());

    // A stored number beyond what it is read into refuses the record and
    // names the field; nothing reaches an undefined conversion.
    const struct {
        const char* field;
        double value;
        const char* named;
    } outOfRange[] = {{"fills", 1e72, "rows[0].stats.fills"},
                      {"bars", -1e300, "rows[0].stats.bars"},
                      {"days", 3e9, "rows[0].stats.days"}};
    for (const auto& c : outOfRange) {
        QJsonObject damaged = written.toJson();
        QJsonArray rows = damaged[QStringLiteral("rows")].toArray();
        QJsonObject row = rows[0].toObject();
        QJsonObject stats = row[QStringLiteral("stats")].toObject();
        stats[QLatin1String(c.field)] = c.value;
        row[QStringLiteral("stats")] = stats;
        rows[0] = row;
        damaged[QStringLiteral("rows")] = rows;
        EXPECT_FALSE(CSweepResult::fromJson(damaged, &untouched, &error)) << c.field;
        EXPECT_TRUE(error.contains(QLatin1String(c.named))) << error.toStdString();
    }
    QJsonObject damaged = written.toJson();
    damaged[QStringLiteral("combinations")] = 1e72;
    EXPECT_FALSE(CSweepResult::fromJson(damaged, &untouched, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("combinations"))) << error.toStdString();
    EXPECT_EQ(untouched.rows.size(), read.rows.size());
}

TEST(ParamSweep, RatioGridParametersAreShownInPercent)
{
    CSweepParameter spacing;
    ASSERT_TRUE(CSweepParameter::find(u("比例网格"), QStringLiteral("m_dBuyGridSpacing"), &spacing));
    EXPECT_EQ(spacing.unit, QStringLiteral("%"));
    CFromulaExpandData set(u("比例网格"));
    spacing.writeTo(set, 1.5);
    EXPECT_DOUBLE_EQ(set.m_dBuyGridSpacing, 0.015);
    set.m_dBuyGridSpacing = 0.03;
    EXPECT_EQ(spacing.valueIn(set), 3.0);
    CSweepParameter count;
    ASSERT_TRUE(CSweepParameter::find(u("比例网格"), QStringLiteral("m_nBuyLevelCount"), &count));
    count.writeTo(set, 4.6);
    EXPECT_EQ(set.m_nBuyLevelCount, 5);
    EXPECT_TRUE(CSweepParameter::of(u("双均线策略")).empty());
    EXPECT_FALSE(CSweepParameter::find(u("网格策略"), QStringLiteral("m_dInitBuyRatio"), nullptr));
}

} // namespace

namespace {

// The engine reads its times without Qt's parser (which locks the process
// while it builds a local time); it takes and refuses what that parser does
// for the formats the settings and the restore cells write.
TEST(BarTimes, ParseWhatQtsParserOfTheSameFormatsTakes)
{
    const char* const times[] = {"2004-08-19 09:31:00", "2004-8-19 9:31:00",    "2004-08-19 9:31:0",
                                 "2004-02-29 00:00:00", "2005-02-29 00:00:00",  "2004-08-19 24:00:00",
                                 " 2004-08-19 09:31:00", "2004-08-19 09:31:00 ", "2004-08-19T09:31:00",
                                 "12004-08-19 09:31:00", "2004-08-19 09:31:60", "1969-12-31 23:59:59",
                                 "2004-13-01 00:00:00", "2004-08-19 09:3x:00",  ""};
    for (const char* text : times) {
        QDateTime qt = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        qint64 time = 0;
        const bool ours = CBar::parseTime(QString::fromLatin1(text), &time);
        EXPECT_EQ(ours, qt.isValid()) << text;
        if (ours && qt.isValid()) {
            qt.setTimeSpec(Qt::UTC);
            EXPECT_EQ(time, qt.toSecsSinceEpoch()) << text;
        }
    }
    const char* const clocks[] = {"14:50:00.000", "14:50:00", "14:50", " 14:50 ", "9:5",  "14:5:00", "25:00",
                                  "14:50:00.5",   "23:59:59", "00:00", "14:60",   "1450", ""};
    for (const char* text : clocks) {
        int qtSecond = -1;
        for (const char* format : {"hh:mm:ss.zzz", "hh:mm:ss", "hh:mm"}) {
            const QTime parsed = QTime::fromString(QString::fromLatin1(text).trimmed(), QLatin1String(format));
            if (parsed.isValid()) {
                qtSecond = parsed.msecsSinceStartOfDay() / 1000;
                break;
            }
        }
        int second = -1;
        const bool ours = CBar::parseTimeOfDay(QString::fromLatin1(text), &second);
        EXPECT_EQ(ours, qtSecond >= 0) << text;
        if (ours)
            EXPECT_EQ(second, qtSecond) << text;
    }
}

} // namespace

// SPDX-License-Identifier: MIT
// The grid back-test engine over 1,000,000 one-minute bars with a 100-level
// grid, against the bare loop that walks the same bars and counts the same
// level crossings by stepping from the last level (the sorted order prices,
// an index that moves with the price, no search), timed alternating in one
// run; and the engine's peak memory
// at 100,000 and 1,000,000 bars, each in a fresh child process that streams
// the bars from a generator (no bar is stored), fills kept and fills handed
// to a callback. Ends with the target table.

#include "BenchSupport.h"

#include "backtest/CBackTestInput.h"
#include "backtest/CGridBackTest.h"
#include "tests/common/BackTestInputs.h"
#include "tests/common/MinuteBars.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using testhost::CMinuteBars;

// 50 buys from 9.98 down and 50 sells from 10.02 up, 0.05 apart, 100 shares
// each, reverse orders 0.05 away; T+0 so that both sides trade all day.
CBackTestInput hundredLevelGrid()
{
    testhost::GridShape shape;
    shape.buyBase = 9.98;
    shape.sellBase = 10.02;
    shape.buyCount = shape.sellCount = 50;
    shape.spacing = shape.spread = 0.05;
    CBackTestInput input = testhost::gridInput(testhost::gridSet(shape));
    input.marketRule = CBackTestInput::eRuleStock;
    input.param = testhost::shareCosts(1e7, 0.25);
    return input;
}

// Every price an order of the grid may rest at: the levels and their
// reverse prices, sorted (what the bare scan looks for).
std::vector<double> orderPrices()
{
    std::vector<double> prices;
    for (int i = 0; i < 50; ++i) {
        const double buy = 9.98 - 0.05 * i;
        const double sell = 10.02 + 0.05 * i;
        prices.insert(prices.end(), {buy, buy + 0.05, sell, sell - 0.05});
    }
    std::sort(prices.begin(), prices.end());
    prices.erase(std::unique(prices.begin(), prices.end(),
                             [](double a, double b) { return std::abs(a - b) < 1e-9; }),
                 prices.end());
    return prices;
}

const std::vector<CBar>& millionBars()
{
    static const std::vector<CBar> bars = [] {
        std::vector<CBar> made(1000000);
        CMinuteBars source;
        for (CBar& bar : made)
            source.next(&bar);
        return made;
    }();
    return bars;
}

// The order prices each bar's range reaches (those within [low, high]),
// counted by stepping an index from where the last bar left it: `at` is the
// first price above the last close.
qint64 steppedCrossings(const std::vector<CBar>& bars, const std::vector<double>& prices)
{
    const size_t size = prices.size();
    size_t at = 0;
    qint64 count = 0;
    for (const CBar& bar : bars) {
        size_t down = at;
        while (down > 0 && prices[down - 1] >= bar.low)
            --down;
        size_t up = at;
        while (up < size && prices[up] <= bar.high)
            ++up;
        // [down, up) lies within the range, except prices below the low that
        // the walk up passed (a bar entirely above the last close) or above
        // the high that the walk down passed.
        while (down < up && prices[down] < bar.low)
            ++down;
        while (up > down && prices[up - 1] > bar.high)
            --up;
        count += qint64(up - down);
        while (at > 0 && prices[at - 1] > bar.close)
            --at;
        while (at < size && prices[at] <= bar.close)
            ++at;
    }
    return count;
}

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// The engine, then the bare scan, once per iteration; the iteration time is
// the engine's.
void B0_MillionMinuteBars(benchmark::State& state)
{
    const std::vector<CBar>& bars = millionBars();
    const CBackTestInput input = hundredLevelGrid();
    const std::vector<double> prices = orderPrices();
    std::vector<double> engineTimes;
    std::vector<double> scanTimes;
    qint64 fills = 0;
    qint64 crossings = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        CGridBackTest engine(input);
        engine.feed(bars.data(), bars.size());
        const CBackTestResult result = engine.finish();
        benchmark::DoNotOptimize(result.m_stats.endEquity);
        const double engineMs = elapsedMs(timer);
        fills = result.m_stats.fills;

        timer.restart();
        const qint64 count = steppedCrossings(bars, prices);
        benchmark::DoNotOptimize(count);
        const double scanMs = elapsedMs(timer);
        crossings = count;

        engineTimes.push_back(engineMs);
        scanTimes.push_back(scanMs);
        state.SetIterationTime(engineMs / 1000.0);
    }
    const double engineMedian = bench::median(engineTimes);
    const double scanMedian = bench::median(scanTimes);
    state.counters["kit"] = engineMedian;
    state.counters["base"] = scanMedian;
    state.counters["ratio"] = scanMedian > 0 ? engineMedian / scanMedian : 0;
    state.counters["fills"] = double(fills);
    state.counters["crossings"] = double(crossings);
}

// A child process: streams `count` bars through the engine and prints its
// peak resident memory in KB.
int memoryChild(qint64 count, bool keepFills)
{
    CGridBackTest engine(hundredLevelGrid());
    qint64 fills = 0;
    if (!keepFills)
        engine.setFillCallback([&fills](const CBackTestFill&) { ++fills; }, false);
    CMinuteBars source;
    std::vector<CBar> chunk(4096);
    for (qint64 done = 0; done < count;) {
        const qint64 n = std::min<qint64>(qint64(chunk.size()), count - done);
        for (qint64 i = 0; i < n; ++i)
            source.next(&chunk[size_t(i)]);
        if (!engine.feed(chunk.data(), size_t(n)))
            return 2;
        done += n;
    }
    const CBackTestResult result = engine.finish();
    const long long peak = bench::peakRss();
    if (peak < 0 || !result.m_bComplete)
        return 2;
    std::fprintf(stderr, "%lld bars: %d fills, %d days, peak %lld KB\n", count, result.m_stats.fills,
                 result.m_stats.days, peak / 1024);
    std::printf("%.1f\n", double(peak) / 1024.0);
    return 0;
}

// Peak RSS at 1,000,000 bars ("kit") against 100,000 bars ("base"), three
// fresh processes each, alternating.
void peakRss(benchmark::State& state, const char* fills)
{
    std::vector<double> million;
    std::vector<double> hundredThousand;
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            million.push_back(bench::runChild({QStringLiteral("--child-rss=1000000"), QString::fromLatin1(fills)}));
            hundredThousand.push_back(
                bench::runChild({QStringLiteral("--child-rss=100000"), QString::fromLatin1(fills)}));
        }
    }
    if (*std::min_element(million.begin(), million.end()) < 0
        || *std::min_element(hundredThousand.begin(), hundredThousand.end()) < 0) {
        state.SkipWithError("a child process failed");
        return;
    }
    state.counters["kit"] = bench::median(million);
    state.counters["base"] = bench::median(hundredThousand);
    state.counters["ratio"] = bench::median(million) / bench::median(hundredThousand);
}

void B1_PeakRssFillsStreamed(benchmark::State& state)
{
    peakRss(state, "stream");
}

void B2_PeakRssFillsKept(benchmark::State& state)
{
    peakRss(state, "keep");
}

} // namespace

BENCHMARK(B0_MillionMinuteBars)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(B1_PeakRssFillsStreamed)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(B2_PeakRssFillsKept)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 3 && std::strncmp(argv[1], "--child-rss=", 12) == 0)
        return memoryChild(std::atoll(argv[1] + 12), std::strcmp(argv[2], "keep") == 0);
    QCoreApplication app(argc, argv);
    bench::addTarget({"B0_MillionMinuteBars/iterations:7/manual_time",
                      "1,000,000 minute bars, 100-level grid, vs a stepping crossing count", "ms", 2.0, 0});
    bench::addTarget({"B1_PeakRssFillsStreamed/iterations:1",
                      "Peak RSS, 1,000,000 vs 100,000 bars, fills streamed", "KB", 1.10, 0});
    bench::addTarget({"B2_PeakRssFillsKept/iterations:1", "Peak RSS, 1,000,000 vs 100,000 bars, fills kept", "KB",
                      1.10, 0});
    return bench::runAndReport(argc, argv);
}

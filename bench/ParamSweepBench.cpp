// SPDX-License-Identifier: MIT
// The parameter sweep: 1,000 runs of the sample's grid (its GOOG trade,
// spacing x spread) over the sample's daily bars (profiles/bars/
// goog-daily.csv), on a pool of one thread per core against the same runs
// on one thread, timed alternating in one run; and the peak memory of the
// whole sweep on every core against one run over the same bars plus the
// rows the sweep keeps, each in a fresh child process. Ends with the target
// table: the pool at least 0.7 x N times faster on the machine's N cores,
// the sweep's peak within 1.2 x one run's (plus its rows).

#include "BenchSupport.h"

#include "backtest/CBarFileParser.h"
#include "backtest/CParamSweep.h"
#include "tests/common/BackTestInputs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

std::vector<CBar> sampleBars()
{
    QFile file(QStringLiteral(SAMPLE_BARS));
    std::vector<CBar> bars;
    if (!file.open(QIODevice::ReadOnly))
        return bars;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QStringList lines;
    while (!stream.atEnd())
        lines << stream.readLine();
    QString error;
    CBarFileParser::parse(lines, QLatin1Char(','), &bars, &error);
    return bars;
}

// The sample profile's GOOG grid: buys from 690 down 30 levels, one sell
// at 760, 100 shares, with a broker's costs.
CBackTestInput sampleGrid()
{
    testhost::GridShape shape;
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
    set->m_strRestoreBeforeEnd = QString::fromUtf8("否");
    CBackTestInput input;
    input.trade.m_strName = set->m_strName;
    input.trade.m_pParams = set;
    input.instrument.m_strExchangeId = "US";
    input.instrument.m_strInstrumentId = "GOOG";
    input.instrument.m_dPriceTick = 0.01;
    input.instrument.m_nMinTradeUnit = 1;
    input.param = testhost::shareCosts(1000000, 0.25);
    input.marketRule = CBackTestInput::eRuleStock;
    return input;
}

// 100 spacings x 10 spreads = 1,000 runs, none refused.
CSweepSpec thousandRuns()
{
    CSweepSpec spec;
    CSweepRange spacing;
    spacing.key = QStringLiteral("m_dGridSpacing");
    spacing.from = 5;
    spacing.to = 54.5;
    spacing.step = 0.5;
    CSweepRange spread;
    spread.key = QStringLiteral("m_dBaseSpread");
    spread.from = 5;
    spread.to = 50;
    spread.step = 5;
    spec.ranges = {spacing, spread};
    spec.splitTime = 0;
    return spec;
}

CParamSweep::Check check()
{
    CGridOrderPreview::Market market;
    market.tick = 0.01;
    market.minVolume = 1;
    market.volumeStep = 1;
    return CParamSweep::previewCheck(market);
}

int cores()
{
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// One timed sweep (prepared beforehand, the check not timed) in ms.
double timedSweep(const std::vector<CBar>& bars, int threads, int* done)
{
    CParamSweep sweep(sampleGrid(), thousandRuns());
    sweep.prepare(check());
    QElapsedTimer timer;
    timer.start();
    sweep.run(bars, {}, threads);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    *done = sweep.result().doneCount();
    return ms;
}

void S0_ThousandRunsPoolVsOneThread(benchmark::State& state)
{
    const std::vector<CBar> bars = sampleBars();
    if (bars.empty()) {
        state.SkipWithError("the sample bars do not read");
        return;
    }
    std::vector<double> pool;
    std::vector<double> single;
    int done = 0;
    for (auto _ : state) {
        // Alternating, so that both sides see the same machine.
        pool.push_back(timedSweep(bars, cores(), &done));
        single.push_back(timedSweep(bars, 1, &done));
        state.SetIterationTime(pool.back() / 1000.0);
    }
    if (done != 1000) {
        state.SkipWithError("not every run finished");
        return;
    }
    const double poolMedian = bench::median(pool);
    const double singleMedian = bench::median(single);
    state.counters["kit"] = poolMedian;
    state.counters["base"] = singleMedian;
    state.counters["ratio"] = poolMedian / singleMedian;
    state.counters["cores"] = cores();
    state.counters["speedup"] = singleMedian / poolMedian;
    state.counters["bars"] = double(bars.size());
}

// A child process: one run ("one") or the whole sweep on every core
// ("sweep") over the sample bars; prints its peak resident memory in KB
// (the sweep adds the size of its rows on stderr).
int memoryChild(const char* what)
{
    const std::vector<CBar> bars = sampleBars();
    if (bars.empty())
        return 2;
    if (std::strcmp(what, "one") == 0) {
        const CBackTestResult result = CParamSweep::runOne(sampleGrid(), bars.data(), bars.size(), {}, false);
        if (!result.m_bComplete)
            return 2;
    } else {
        CParamSweep sweep(sampleGrid(), thousandRuns());
        if (!sweep.prepare(check()))
            return 2;
        sweep.run(bars, {}, cores());
        if (sweep.result().doneCount() != 1000)
            return 2;
        std::size_t rows = 0;
        for (const CSweepRow& row : sweep.result().rows)
            rows += sizeof(row) + row.values.capacity() * sizeof(double) + std::size_t(row.error.capacity()) * 2;
        std::fprintf(stderr, "rows: %zu KB\n", rows / 1024);
    }
    const long long peak = bench::peakRss();
    if (peak < 0)
        return 2;
    std::printf("%.1f\n", double(peak) / 1024.0);
    return 0;
}

// The sweep's peak ("kit") against one run's plus the rows ("base"): three
// fresh processes each, alternating.
void S1_PeakRssSweepVsOneRun(benchmark::State& state)
{
    std::vector<double> sweep;
    std::vector<double> one;
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            sweep.push_back(bench::runChild({QStringLiteral("--child-rss"), QStringLiteral("sweep")}));
            one.push_back(bench::runChild({QStringLiteral("--child-rss"), QStringLiteral("one")}));
        }
    }
    if (*std::min_element(sweep.begin(), sweep.end()) < 0 || *std::min_element(one.begin(), one.end()) < 0) {
        state.SkipWithError("a child process failed");
        return;
    }
    // The rows of 1,000 runs: their statistics, two values and an empty
    // error each (measured in the child; about 240 KB).
    const double rowsKb = 1000.0 * (sizeof(CSweepRow) + 2 * sizeof(double)) / 1024.0;
    state.counters["kit"] = bench::median(sweep);
    state.counters["base"] = bench::median(one) + rowsKb;
    state.counters["ratio"] = bench::median(sweep) / (bench::median(one) + rowsKb);
    state.counters["one"] = bench::median(one);
}

} // namespace

BENCHMARK(S0_ThousandRunsPoolVsOneThread)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(S1_PeakRssSweepVsOneRun)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--child-rss") == 0)
        return memoryChild(argv[2]);
    QCoreApplication app(argc, argv);
    // At least 0.7 x N times faster: pool time / one-thread time at most 1 / (0.7 N).
    const double n = cores();
    bench::addTarget({"S0_ThousandRunsPoolVsOneThread/iterations:7/manual_time",
                      "1,000 sweep runs on " + std::to_string(int(n)) + " cores vs one thread", "ms",
                      1.0 / (0.7 * n), 0});
    bench::addTarget({"S1_PeakRssSweepVsOneRun/iterations:1", "Peak RSS, sweep of 1,000 vs one run + rows", "KB",
                      1.2, 0});
    return bench::runAndReport(argc, argv);
}

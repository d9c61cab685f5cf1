// SPDX-License-Identifier: MIT
// The parameter sweep: 1,000 runs of the sample's grid (its GOOG trade,
// spacing x spread around its own values) over the sample's daily bars (profiles/bars/
// goog-daily.csv), on a pool of one thread per core against the same runs
// on one thread, timed alternating in one run; and the peak memory of the
// whole sweep on every core against one run over the same bars plus the
// rows the sweep keeps, each in a fresh child process. Ends with the target
// table: the pool at least 0.7 x N times faster on the machine's N cores,
// the sweep's peak within 1.2 x one run's (plus its rows).

#include "BenchSupport.h"

#include "backtest/CBarFileParser.h"
#include "backtest/CParamSweep.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "tests/common/BackTestInputs.h"

#include <boost/make_shared.hpp>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <algorithm>
#include <cmath>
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

// The sample profile's grid trade on GOOG (its trade with the bars), read
// from profiles/sample.json as stored there, with a broker's costs.
CBackTestInput sampleGrid()
{
    CBackTestInput input;
    QFile file(QStringLiteral(SAMPLE_PROFILE));
    if (!file.open(QIODevice::ReadOnly))
        return input;
    const QJsonObject profile = QJsonDocument::fromJson(file.readAll()).object();
    for (const QJsonValue& value : profile.value(QStringLiteral("strategyTrades")).toArray()) {
        const QJsonObject trade = value.toObject();
        if (trade.value(QStringLiteral("m_strMainCode")).toString() != QStringLiteral("USGOOG"))
            continue;
        input.trade.m_strName = trade.value(QStringLiteral("m_strName")).toString();
        auto set = boost::make_shared<CFromulaExpandData>(input.trade.m_strName);
        set->readJson(trade.value(QStringLiteral("m_pParams")).toObject());
        input.trade.m_pParams = set;
    }
    input.instrument.m_strExchangeId = "US";
    input.instrument.m_strInstrumentId = "GOOG";
    input.instrument.m_dPriceTick = 0.01;
    input.instrument.m_nMinTradeUnit = 1;
    input.param = testhost::shareCosts(1000000, 0.25);
    input.marketRule = CBackTestInput::eRuleStock;
    return input;
}

// 100 spacings x 10 spreads = 1,000 runs around the trade's own values (the
// sell side's where the editor keeps them per side), none refused.
CSweepSetup thousandRuns()
{
    const CBackTestInput input = sampleGrid();
    CSweepSetup setup;
    int counts[] = {100, 10};
    for (const char* key : {"m_dGridSpacing", "m_dBaseSpread", "m_dSellGridSpacing", "m_dSellBaseSpread"}) {
        CSweepParameter parameter;
        if (setup.ranges.size() == 2 || !input.trade.m_pParams
            || !CSweepParameter::find(input.trade.m_strName, QString::fromLatin1(key), &parameter))
            continue;
        const double now = parameter.valueIn(*input.trade.m_pParams);
        const int count = counts[setup.ranges.size()];
        CSweepRange range;
        range.key = parameter.key;
        range.step = std::round(now / count * 100.0) / 100.0;
        range.from = std::round(now / 2 * 100.0) / 100.0;
        range.to = range.from + (count - 1) * range.step + range.step / 2;
        setup.ranges.push_back(range);
    }
    return setup;
}

CParamSweep::Check check()
{
    CGridOrderPreview::Market market;
    market.tick = 0.01;
    market.minVolume = 1;
    market.volumeStep = 1;
    return CParamSweep::previewCheck(market);
}

// The machine's cores, or SWEEP_BENCH_THREADS when set (to see how the pool
// scales on a machine that others share).
int cores()
{
    const int asked = qEnvironmentVariableIntValue("SWEEP_BENCH_THREADS");
    return asked > 0 ? asked : int(std::max(1u, std::thread::hardware_concurrency()));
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

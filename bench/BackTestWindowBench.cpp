// SPDX-License-Identifier: MIT
// The back-test window over a 1,000,000-line minute file (about 55 MB):
// from 运行回测 to the painted result (the file streamed through the engine on
// the worker thread, the statistics, charts and fill list shown and the
// window painted), against a plain loop that reads the same file with QFile
// and splits each line into its fields (no conversion), timed alternating in
// one run; the window is built once beforehand, as a trader's stays open.
// Ends with the target table.

#include "BenchSupport.h"

#include "hostapi/profile/CHostProfile.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "shell/backtest/CBackTestWindow.h"
#include "tests/common/MinuteBars.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

const qint64 kLines = 1000000;

QString minuteFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("minutes.csv"));
        if (!testhost::writeMinuteFile(file, kLines))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        return file;
    }();
    return path;
}

// A grid trade on an instrument whose bars file is the minute file: 50 buys
// from 9.98 down and 50 sells from 10.02 up, 0.05 apart, 100 shares each.
bool loadProfile(const QString& bars)
{
    const QString json = QStringLiteral(R"({
  "instruments": [ { "market": "SZ", "code": "000001", "name": "minutes", "priceTick": 0.01, "price": 10,
                     "minTradeUnit": 100, "barsFile": "%1" } ],
  "catalogs": { "x": [ { "name": "网格策略", "scriptType": 1, "modelType": 5 } ] },
  "formulas": [ { "name": "网格策略", "mainCode": "SZ000001", "period": 60,
                  "backTest": { "m_dInitialCapital": 10000000, "m_dMaxDealRatio": 0.25, "m_nSlippageType": 0,
                                "m_dSlippageValue": 1, "m_dBuyCommission": 0.0003,
                                "m_dCloseYesterdayCommission": 0.0003, "m_dMinCommission": 5,
                                "m_dSellStampTax": 0.001 } } ],
  "strategyTrades": [
    { "m_nId": 1, "m_nScriptType": 1, "m_strName": "网格策略", "m_strMainCode": "SZ000001", "m_nPeriod": 60,
      "m_strAccountDisplayId": "1", "m_nAccountType": 2,
      "m_pParams": { "m_dBuyBasePrice": 9.98, "m_dBuyLowestPrice": 0.01, "m_nBuyOrderVolume": 100,
                     "m_nBuyOrderCount": 50, "m_dSellBasePrice": 10.02, "m_dSellHighestPrice": 1000,
                     "m_nSellOrderVolume": 100, "m_nSellOrderCount": 50, "m_dBaseSpread": 0.05,
                     "m_dGridSpacing": 0.05, "m_strRestoreBeforeEnd": "否" } } ]
})")
                             .arg(bars);
    QString error;
    if (!CHostProfile::loadJson(json.toUtf8(), &error)) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

double elapsedMs(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// 运行回测 to the painted result, then the plain read, once per iteration.
void W0_MillionLineFileToPaintedResult(benchmark::State& state)
{
    const QString bars = minuteFile();
    if (!loadProfile(bars)) {
        state.SkipWithError("no profile");
        return;
    }
    boost::shared_ptr<CTradeStrategyData> trade;
    CStrategyTradeManager::instance()->getStrategy(1, trade);
    CBackTestWindow window;
    window.setTrade(trade);
    window.show();
    bench::settle();
    std::vector<double> kit;
    std::vector<double> base;
    qint64 fills = 0;
    qint64 fields = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QEventLoop loop;
        QObject::connect(&window, &CBackTestWindow::sigRunEnded, &loop, &QEventLoop::quit);
        if (!window.runBackTest()) {
            state.SkipWithError("the run did not start");
            return;
        }
        loop.exec();
        window.repaint();
        const double kitMs = elapsedMs(timer);
        if (!window.report() || window.report()->m_result.m_stats.bars != kLines) {
            state.SkipWithError(qPrintable(window.statusText()));
            return;
        }
        fills = window.report()->m_result.m_stats.fills;

        timer.restart();
        QFile file(bars);
        file.open(QIODevice::ReadOnly);
        qint64 count = 0;
        while (!file.atEnd())
            count += file.readLine().split(',').size();
        benchmark::DoNotOptimize(count);
        const double baseMs = elapsedMs(timer);
        fields = count;

        kit.push_back(kitMs);
        base.push_back(baseMs);
        state.SetIterationTime(kitMs / 1000.0);
    }
    state.counters["kit"] = bench::median(kit);
    state.counters["base"] = bench::median(base);
    state.counters["ratio"] = bench::median(kit) / bench::median(base);
    state.counters["fills"] = double(fills);
    state.counters["fields"] = double(fields);
}

} // namespace

BENCHMARK(W0_MillionLineFileToPaintedResult)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    bench::addTarget({"W0_MillionLineFileToPaintedResult/iterations:5/manual_time",
                      "1,000,000-line minute file to the painted result, vs QFile read and split", "ms", 3.0, 0});
    return bench::runAndReport(argc, argv);
}

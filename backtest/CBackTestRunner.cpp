// SPDX-License-Identifier: MIT
#include "backtest/CBackTestRunner.h"

#include "backtest/CGridBackTest.h"

#include <algorithm>
#include <vector>

CBackTestResult CBackTestRunner::run(const CBackTestInput& input, IBarSource& bars, IBarSource* benchmark,
                                     const std::function<void(int)>& progress, const std::atomic<bool>* cancel,
                                     std::size_t chunk)
{
    CGridBackTest engine(input);
    if (!engine.isValid())
        return engine.finish();
    auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };

    chunk = std::max<std::size_t>(1, chunk);
    std::vector<CBar> buffer(chunk);
    if (benchmark) {
        engine.setBenchmarkName(QString::fromStdString(input.param.m_strBenchmark));
        std::size_t read = 0;
        while ((read = benchmark->read(buffer.data(), chunk)) > 0) {
            for (std::size_t i = 0; i < read; ++i)
                engine.addBenchmarkBar(buffer[i]);
        }
    }
    int lastPercent = -1;
    bool stopped = false;
    bool wasCancelled = false;
    while (!stopped) {
        if (cancelled()) {
            wasCancelled = true;
            break;
        }
        const std::size_t read = bars.read(buffer.data(), chunk);
        if (read == 0)
            break;
        stopped = !engine.feed(buffer.data(), read);
        const int percent = std::min(100, std::max(0, int(bars.progress() * 100)));
        if (progress && percent != lastPercent) {
            progress(percent);
            lastPercent = percent;
        }
    }
    CBackTestResult result = engine.finish();
    if (wasCancelled) {
        result.m_bCancelled = true;
        result.m_bComplete = false;
    }
    return result;
}

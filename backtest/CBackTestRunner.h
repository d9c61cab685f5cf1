// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/BackTestExport.h"
#include "backtest/CBackTestInput.h"
#include "backtest/CBackTestResult.h"
#include "backtest/IBarSource.h"

#include <atomic>
#include <cstddef>
#include <functional>

// Runs a whole back-test from bar sources, for a worker thread: reads the
// bars in chunks, reports progress and looks at the cancel flag between
// chunks. Nothing here touches a widget or a host service.
class BACKTEST_EXPORT CBackTestRunner
{
public:
    // progress(percent 0..100) is called on the running thread after each
    // chunk (a GUI caller queues it to its own thread). When *cancel turns
    // true the run stops after the current chunk and the result has
    // m_bCancelled set and m_bComplete false. benchmark may be null (the
    // instrument itself is then the benchmark); its bars are the settings'
    // benchmark (the result's m_strBenchmark names it when any bar counted). The result's
    // m_strBarsFile and m_strBarsChecksum are left to the caller.
    static CBackTestResult run(const CBackTestInput& input, IBarSource& bars, IBarSource* benchmark,
                               const std::function<void(int)>& progress = {},
                               const std::atomic<bool>* cancel = nullptr, std::size_t chunk = 4096);
};

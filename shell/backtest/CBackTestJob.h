// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/CBar.h"
#include "hostapi/records/BackTestParam.h"
#include "shell/backtest/CBackTestWorker.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

class CTradeStrategyData;

// What one back-test run needs: the trade (its grid parameter set, main code
// and direction), the settings, the bars file of the main code and, when the
// host names one, the benchmark's bars file.
struct CBackTestRequest
{
    boost::shared_ptr<CTradeStrategyData> m_pTrade;
    BackTestParam m_settings;
    QString m_strBarsFile;
    QString m_strBenchmarkFile;
};

// The back-test engine as a job of the worker: replays bars already read
// (CBarFileLoader, on the GUI thread) through CBackTestRunner with the
// trade's grid and the settings, and fills in the bars file and its
// checksum, which it computes on the worker thread. The instrument's facts
// are read from the host's stock service when the job is made (GUI thread),
// so that the worker touches no service.
class CBackTestJob
{
public:
    using Bars = std::shared_ptr<const std::vector<CBar>>;

    // `benchmark` may be null or empty: the instrument's own closes are then
    // the benchmark.
    static CBackTestWorker::Job make(const CBackTestRequest& request, Bars bars, Bars benchmark);
    // The job that reads the request's bars file (and the benchmark's) itself,
    // as CSV a block at a time on the worker thread (CBarFileSource), while
    // the engine replays them: no file is held whole, the progress follows the
    // bytes read and a cancel stops between chunks. A file that cannot be read
    // or a bad row fails the run with a message naming the file and the line.
    // For files that are no workbooks (CBarFileSource::isWorkbook).
    static CBackTestWorker::Job makeStreamed(const CBackTestRequest& request);
    // The bars file the host profile names for the instrument (a stock key,
    // "SH600000"); empty when none.
    static QString barsFileOf(const QString& stockKey);
    // "sha256:" and the hex digest of the file; empty when it cannot be read.
    static QString fileChecksum(const QString& path);
    // The settings' range as bar times (an empty bound is open).
    static void rangeOf(const BackTestParam& settings, qint64* start, qint64* end);
    // Why a run over `count` bars from `first` to `last`, none of them inside
    // the settings' range, replays nothing: the file has no bars, or where
    // its bars lie.
    static QString rangeMiss(const BackTestParam& settings, qint64 count, qint64 first, qint64 last);
};

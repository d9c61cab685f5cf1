// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/BackTestExport.h"
#include "backtest/CBackTestInput.h"
#include "backtest/CBackTestResult.h"
#include "backtest/CBar.h"
#include "gridparam/CGridOrderPreview.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class CFromulaExpandData;
class CTradeStrategyData;

// A parameter of a grid's parameter set that a sweep may vary: the member it
// writes (its name is its key, "m_dGridSpacing"), the label the trader knows
// it by in the grid's editor, the unit shown, whether it is a whole number,
// and the factor from the shown value to the stored one (the ratio grid's
// percent cells store fractions: 0.01).
struct BACKTEST_EXPORT CSweepParameter
{
    QString key;
    QString label;
    QString unit;
    bool integer = false;
    double scale = 1.0;

    // The parameters the editor of the strategy has that a sweep varies
    // (base prices, spacing and its unit, spread and its unit, order volume
    // and count; for the ratio grid its ratios, amounts and levels); empty
    // for a strategy that is no grid.
    static std::vector<CSweepParameter> of(const QString& strategyName);
    // The parameter of that key for the strategy; false when it has none.
    static bool find(const QString& strategyName, const QString& key, CSweepParameter* parameter);

    // The shown value of the parameter in `set` (stored value / scale).
    double valueIn(const CFromulaExpandData& set) const;
    // Writes a shown value into `set` (integers rounded to the nearest).
    void writeTo(CFromulaExpandData& set, double shown) const;
};

// One parameter's values: from, to and step, in the parameter's shown unit.
// The values are from + k x step for k = 0, 1, ... up to `to` (a step that
// does not divide the range stops at the last value within it; `to` itself
// is not added); from == to is that one value. A range with from above to,
// or a step at or below 0 over more than one value, is empty, and error()
// says why. Whole-number parameters take the values rounded, each once.
struct BACKTEST_EXPORT CSweepRange
{
    QString key;
    double from = 0;
    double to = 0;
    double step = 0;

    std::vector<double> values(bool integer = false) const;
    QString error() const;
};

// What a sweep ranks its runs by. Every target is "higher is better" after
// score(): the maximum drawdown counts negative.
enum class ESweepTarget {
    TotalReturn = 0,
    AnnualReturn = 1,
    Sharpe = 2,
    ReturnOverDrawdown = 3,
    MaxDrawdown = 4,
};

// One run of a sweep: its parameter values (in the ranges' order, shown
// units), whether it ran to its end, and its statistics.
struct BACKTEST_EXPORT CSweepRow
{
    std::vector<double> values;
    bool done = false;     // ran, completely or with an error (false: not run, or cancelled)
    bool complete = false; // the engine's m_bComplete
    QString error;
    CBackTestStats stats;
    double score = 0;
};

// What a sweep is asked: the ranges, the target, and where the in-sample
// part ends (a bar time; the out-of-sample part starts there). splitTime 0
// is no split: the whole range is in sample.
struct BACKTEST_EXPORT CSweepSetup
{
    std::vector<CSweepRange> ranges;
    ESweepTarget target = ESweepTarget::TotalReturn;
    qint64 splitTime = 0;

    QJsonObject toJson() const;
    static bool fromJson(const QJsonObject& json, CSweepSetup* setup, QString* error = nullptr);
};

// What a sweep produced: the setup it ran, the runs (every runnable
// combination, run or not), how many combinations the grid check refused,
// whether it was cancelled, and the best run by the target (-1: none).
// toJson/fromJson round-trip it for the trade store.
struct BACKTEST_EXPORT CSweepResult
{
    CSweepSetup setup;
    std::vector<CSweepRow> rows;
    qint64 combinations = 0; // every combination of the ranges
    qint64 skipped = 0;      // refused by the check, not run
    bool cancelled = false;
    int best = -1;

    int doneCount() const;
    // Ranks the finished complete rows by the target and sets best.
    void chooseBest();

    QJsonObject toJson() const;
    static bool fromJson(const QJsonObject& json, CSweepResult* result, QString* error = nullptr);
    // The statistics of a run as the rows keep them.
    static QJsonObject statsJson(const CBackTestStats& stats);
    static CBackTestStats statsOf(const QJsonObject& json);
};

// One window of a walk-forward test: the parameters chosen on the bars from
// the start up to `splitTime`, and how they did there and on the bars from
// there up to `endTime` (exclusive; 0: to the last bar).
struct BACKTEST_EXPORT CWalkWindow
{
    qint64 splitTime = 0;
    qint64 endTime = 0;
    bool chosen = false; // false: no run finished, or the test was cancelled first
    std::vector<double> values;
    CBackTestStats inSample;
    CBackTestStats outOfSample;
};

// A walk-forward test: the out-of-sample part of a sweep cut into windows of
// equal time, the parameters chosen anew for each on all the bars before it.
struct BACKTEST_EXPORT CWalkForward
{
    std::vector<CWalkWindow> windows;
    bool cancelled = false;

    // The windows' out-of-sample returns compounded (each starts afresh with
    // the initial capital, so this is the return of carrying the capital
    // from one window to the next).
    double outOfSampleReturn() const;
    QJsonObject toJson() const;
    static bool fromJson(const QJsonObject& json, CWalkForward* walk, QString* error = nullptr);
};

// Sweeps a grid trade's parameters over bars: every combination of the
// ranges is a parameter set of its own over the trade's; those that the
// check refuses (the grid check of "确定": faults of the order preview) are
// counted and not run; the others run on a pool of threads, one engine per
// run over the same bars (read once, shared read-only, never copied). The
// runs see only the in-sample bars; the chosen parameters are then run on
// each part in full (fills and days kept) for the trader to compare.
//
// No widget and no host service: the check is given by the caller, who may
// ask the host (on its own thread, in prepare()).
class BACKTEST_EXPORT CParamSweep
{
public:
    // The faults that refuse a combination: the trade with the
    // combination's parameter set; empty when it may run.
    using Check = std::function<QStringList(const CTradeStrategyData& trade)>;
    // Runs done and runs to do, from the pool's threads.
    using Progress = std::function<void(int done, int total)>;

    // The largest number of combinations a sweep takes.
    static const qint64 kMaxCombinations = 200000;

    // The product of the ranges' value counts (0 when one is empty), as
    // prepare() would enumerate it, saturated at kMaxCombinations + 1.
    static qint64 combinationCount(const QString& strategyName, const std::vector<CSweepRange>& ranges);

    // base: the trade, instrument and settings every run shares.
    CParamSweep(const CBackTestInput& base, CSweepSetup setup);

    // Enumerates the combinations and runs the check on each (the caller's
    // thread). false with error() when a range is empty or unknown, the
    // ranges repeat a parameter, or there are too many combinations.
    bool prepare(const Check& check);
    QString error() const;
    // After prepare(): the rows to run (done false) and the refused count.
    const CSweepResult& result() const;
    // The parameter set of row `row` (the trade's with the row's values).
    CBackTestInput inputOf(int row) const;
    CBackTestInput inputOf(const std::vector<double>& values) const;

    // Runs every prepared row over the bars before the split (all of them
    // without one) on `threads` threads (0: one per core), blocking. A raised
    // cancel flag stops each run within its current chunk of bars; the runs
    // that finished stay. benchmark may be empty. Then chooses the best.
    void run(const std::vector<CBar>& bars, const std::vector<CBar>& benchmark, int threads,
             const Progress& progress = {}, const std::atomic<bool>* cancel = nullptr);

    // The walk-forward test over the prepared rows: the part from the setup's
    // split to the last bar cut into `windows` windows of equal time (each
    // starting on a day); for each, the rows run over every bar before it
    // (as run() runs them) and the best is run on the window. The setup needs
    // a split inside the bars. Blocking; progress counts the runs of all
    // windows; a raised cancel flag stops it and keeps the windows done.
    CWalkForward walkForward(const std::vector<CBar>& bars, const std::vector<CBar>& benchmark, int windows,
                             int threads, const Progress& progress = {},
                             const std::atomic<bool>* cancel = nullptr) const;

    // One run of `input` over bars[first, first + count), as the sweep runs
    // it; fills and days are kept only when asked.
    static CBackTestResult runOne(const CBackTestInput& input, const CBar* bars, std::size_t count,
                                  const std::vector<CBar>& benchmark, bool keepDetail,
                                  const std::atomic<bool>* cancel = nullptr);

    // Where the split falls in bars: the index of the first bar at or after
    // splitTime (bars.size() without a split).
    static std::size_t splitIndex(const std::vector<CBar>& bars, qint64 splitTime);
    // The default split: the day at 70 % of the time from the first to the
    // last bar inside the settings' range (0 when there are no such bars).
    static qint64 defaultSplit(const std::vector<CBar>& bars, const BackTestParam& settings);

    // The score of statistics under a target (higher is better).
    static double score(ESweepTarget target, const CBackTestStats& stats);
    static QString targetName(ESweepTarget target);

    // A check over CGridOrderPreview with the given market facts, for
    // callers without the host (tests, benchmarks).
    static Check previewCheck(const CGridOrderPreview::Market& market);

private:
    CBackTestInput m_base;
    std::vector<CSweepParameter> m_vecParameters; // in the ranges' order
    CSweepResult m_result;
    QString m_strError;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/BackTestExport.h"
#include "backtest/CBackTestInput.h"
#include "backtest/CBackTestResult.h"
#include "backtest/CBar.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>

// Replays a grid trade over bars, one bar at a time, and collects the fills,
// the day closes and the statistics. No QObject and no host service: a worker
// thread may own it; it is not safe to share between threads.
//
// The ladder is CGridOrderPreview's: its two initial queues (every grid
// editor: plain, option, enhanced in both forms, ratio, futures long and
// short) rest as orders. The ratio grid's base is the first bar's open (bars
// carry no previous close); a queue rests its first 500 levels, the ones the
// ladder lists (a note says when more were asked for). The account starts
// with the initial capital and no position, so a stock grid's sell queue
// sells what its buys bought.
//
// Refused before any bar (isValid false, errorText names the setting): no
// initial capital, a deal ratio of 0, a slippage setting out of range, a
// start or end time that is set but does not read as "yyyy-MM-dd hh:mm:ss",
// an end before the start, a futures run with a margin ratio of 0 or less, a
// grid that places no order. An empty start or end leaves that side open.
//
// Replay rules:
// - bars outside the settings' start and end times are skipped; the others
//   must come in strictly rising time;
// - within a bar the price runs open, the extreme nearer the open, the other
//   extreme, close; the two distances count as equal when they differ by less
//   than half a tick, and then the low comes first;
// - a resting order fills when that path reaches its price, in the order the
//   path reaches them: at its own price when the path touches it, at the open
//   when the bar opens beyond it; never at a price worse than the order's;
// - the slippage setting (ticks, yuan or a ratio of the fill price, per unit)
//   is a cost of each fill beside the fees: it is paid from the cash, shown
//   with the fill and summed in the statistics, and leaves the price alone;
// - the bar's fills together take at most the maximum deal ratio x the bar's
//   volume, in whole trading units; what is left of an order rests for later
//   bars;
// - a fill places its reverse order at the filled volume, one base spread
//   from the price it filled at (a percent spread: that percent of the fill
//   price), on the tick (CGridOrderPreview::reversePrice): a buy fill sells
//   higher, a sell fill buys lower; the reverse order's fill rests the level's
//   own order again at the level's price; a level without a spread (the ratio
//   grid without reverse orders) fills once; an order that rests beyond the
//   price when it is placed (a level's order again after a gap) fills where
//   the path next moves towards it, at the price reached there;
// - A shares: shares bought on a day cannot be sold that day; no sale beyond
//   the position and no buy beyond the cash, fees and slippage included;
//   futures open and close in both directions (a long grid buys to open and
//   sells to close, a short one the other way) and open only while the
//   equity covers the margin of the whole position;
// - limit prices, where the bar carries them: an order priced beyond them does
//   not fill that day (the exchange refuses it), and a buy does not fill at
//   the limit-up price nor a sell at the limit-down price (the queue at a
//   locked limit is ahead of the order); orders inside the limits fill as
//   above;
// - futures margin: when the equity falls below the margin the open position
//   needs (margin ratio x position x price x multiplier) at a point of the
//   path, the position is closed there, at the price where the equity met
//   the margin (the open, when the bar opens beyond it), with its fees and
//   slippage; the fill is marked as a forced close, the result's notes and
//   stats say so, the grid's orders return to the initial ladder and nothing
//   opens again until the next day; a close-out that leaves the equity below
//   zero says the account is wiped out;
// - fees: commission by rate of the traded amount (or a fixed amount per
//   fill), not below the minimum commission where one is set; opening uses
//   the buy commission, closing the close-yesterday or close-today one
//   (futures close yesterday's contracts first; stock sells always close
//   yesterday's); stamp tax on stock trades only, on A shares on sells only;
// - "结束前仓位复原" = "是" (ratio grid: switch 1): the first bar of a day
//   at or after the restore time replays no grid order; at its close (the
//   restore price type is not modelled) the position is traded back to the
//   day's opening position (whole units, as far as T+1, the cash and the
//   margin allow; the deal ratio does not apply), the grid's orders return to
//   their state at the day's start and rest until the next day; a restore
//   that cannot trade in full leaves the orders as they are (a note says so).
//   Daily bars (00:00:00) carry no time of day and are never restored.
//
// Benchmark: the benchmark's own bars when the caller adds them, else the
// instrument held from the first bar's open; either is bought at the open of
// the first day the strategy can trade (CBackTestResult::m_strBenchmark says
// which).
//
// Cash for futures counts the contracts as if paid in full (a short sale adds
// its amount), so that cash + position x price x multiplier is the equity for
// every instrument; margin limits opening and forces the close above.
class BACKTEST_EXPORT CGridBackTest
{
public:
    // The account after one bar, for a caller that wants every bar (the
    // result keeps day closes only).
    struct BarState {
        qint64 time = 0;
        double close = 0;
        double cash = 0;
        qint64 position = 0;
        double equity = 0;
    };

    explicit CGridBackTest(const CBackTestInput& input);
    ~CGridBackTest();
    CGridBackTest(const CGridBackTest&) = delete;
    CGridBackTest& operator=(const CGridBackTest&) = delete;

    // false when the input cannot run (not a grid strategy, no parameter
    // set, no order placed, or a refused setting above); errorText says
    // which and why, and feeding does nothing.
    bool isValid() const;
    QString errorText() const;

    // A bar of the benchmark: each day's first open and last close count.
    // Benchmark bars may come before, between or after the instrument's bars;
    // a caller that adds any names the benchmark with setBenchmarkName.
    void addBenchmarkBar(const CBar& bar);
    // The benchmark's name for the result ("000300.SH"); without benchmark
    // bars the result's benchmark stays empty (the instrument held).
    void setBenchmarkName(const QString& name);

    // Replays one bar, or count bars in order. false when a bar is out of
    // order or has impossible prices (low above high, a price of 0 or less, a
    // negative volume): the run stops there and the result says why.
    bool feed(const CBar& bar);
    bool feed(const CBar* bars, std::size_t count);

    // Called after every bar inside the range, on the caller's thread.
    void setBarCallback(std::function<void(const BarState&)> callback);
    // Called with every fill as it is made, on the caller's thread. With
    // keepFills false the result's fill list stays empty (the statistics
    // still count every fill): for a caller that writes the fills away
    // itself, so that memory grows with the days only.
    void setFillCallback(std::function<void(const CBackTestFill&)> callback, bool keepFills = true);

    // Closes the last day and computes the statistics. Call once, after the
    // last bar; the engine takes no more bars afterwards. A run without a
    // bar inside the range is not complete (its error says so). The fills
    // and days are handed over: a later call returns the result without them.
    CBackTestResult finish();

    // Bars replayed so far (inside the range).
    qint64 barCount() const;

private:
    class CState;
    std::unique_ptr<CState> m_pState;
};

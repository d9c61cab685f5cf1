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
// short) rest as orders, each with the reverse order its fill places. The
// ratio grid's base is the first bar's open (bars carry no previous close);
// a queue rests its first 500 levels, the ones the ladder lists (a note says
// when more were asked for). The account starts with the initial capital
// and no position, so a stock grid's sell queue sells what its buys bought.
//
// Replay rules:
// - bars outside the settings' start and end times are skipped; the others
//   must come in strictly rising time;
// - within a bar the price runs open, the extreme nearer the open (the low
//   on a tie), the other extreme, close; a resting order fills when that path
//   reaches its price, in the order the path reaches them, at the order's
//   price (at the open when the bar opens beyond it) with the settings'
//   slippage (ticks, yuan or a ratio of the price) against the trader: buys
//   higher, sells lower, never outside the bar's range;
// - the bar's fills together take at most the maximum deal ratio x the bar's
//   volume, in whole trading units; what is left of an order rests for later
//   bars;
// - a fill places the level's reverse order at the filled volume (a buy fill
//   sells at the reverse price, whose fill buys at the level's price again);
//   a level without a reverse price fills once;
// - A shares: shares bought on a day cannot be sold that day; no sale beyond
//   the position and no buy beyond the cash, fees included; futures open and
//   close in both directions (a long grid buys to open and sells to close, a
//   short one the other way) and open only while the equity covers the
//   margin of the whole position;
// - with limit prices on the bar, an order priced beyond them does not fill
//   that day (the exchange refuses it);
// - fees: commission by rate of the traded amount (or a fixed amount per
//   fill), not below the minimum commission where one is set; opening uses
//   the buy commission, closing the close-yesterday or close-today one
//   (futures close yesterday's contracts first; stock sells always close
//   yesterday's); stamp tax on stock trades only, on A shares on sells only;
// - "结束前仓位复原" = "是" (ratio grid: switch 1): the first bar of a day
//   at or after the restore time replays no grid order; at its close (the
//   restore price type is not modelled) the position is traded back to the day's opening position with the slippage
//   (whole units, as far as T+1, the cash and the margin allow; the deal
//   ratio does not apply), the grid's orders return to their state at the
//   day's start and rest until the next day; a restore that cannot trade in
//   full leaves the orders as they are (a note says so). Daily bars (00:00:00)
//   carry no time of day and are never restored.
//
// Cash for futures counts the contracts as if paid in full (a short sale adds
// its amount), so that cash + position x price x multiplier is the equity for
// every instrument; margin only limits opening.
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
    // set, no order placed, no initial capital, bad settings); errorText
    // says why and feeding does nothing.
    bool isValid() const;
    QString errorText() const;

    // A bar of the benchmark; only each day's last close counts. Benchmark
    // bars may come before, between or after the instrument's bars.
    void addBenchmarkBar(const CBar& bar);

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
    // bar inside the range is not complete (its error says so).
    CBackTestResult finish();

    // Bars replayed so far (inside the range).
    qint64 barCount() const;

private:
    class CState;
    std::unique_ptr<CState> m_pState;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/BackTestExport.h"
#include "hostapi/records/BackTestParam.h"

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

#include <vector>

// One order filled by a back-test.
struct BACKTEST_EXPORT CBackTestFill
{
    enum ESide { eBuy = 0, eSell = 1 };

    qint64 time = 0;  // the bar's time (CBar)
    int side = eBuy;
    // The grid level (from 1) and queue (0 the first, 1 the second queue of
    // the ladder) whose order filled; level 0 is the end-of-day restore or a
    // forced close.
    int queue = 0;
    int level = 0;
    // true when the fill is the reverse order that an earlier fill placed.
    bool reverse = false;
    // true for the close of a futures position whose margin the equity no
    // longer covered.
    bool forcedClose = false;
    double orderPrice = 0; // the resting order's price
    double price = 0;      // the price filled at: the order's, or the open when the bar opened beyond it
    qint64 volume = 0;
    double fee = 0;        // commission and stamp tax
    double slippage = 0;   // the slippage setting's cost of this fill (paid from the cash like the fee)
    // The position (signed: short is negative) and the cash after the fill.
    qint64 position = 0;
    double cash = 0;
};

// The account at the close of one day of the range.
struct BACKTEST_EXPORT CBackTestDay
{
    qint64 day = 0; // days since 1970-01-01 (CBar::dayOf)
    // The instrument's prices over the day's bars.
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double cash = 0;
    qint64 position = 0;
    // cash + position x close x multiplier.
    double equity = 0;
    // The initial capital held in the benchmark since the first day's open
    // (the benchmark's bars when given, else the instrument's).
    double benchmarkEquity = 0;
};

struct BACKTEST_EXPORT CBackTestStats
{
    double initialCapital = 0;
    double endEquity = 0;
    // Fractions (0.12 for 12 %). The annual return compounds the total
    // return over 250 trading days per year of the range's days.
    double totalReturn = 0;
    double annualReturn = 0;
    double benchmarkReturn = 0;
    // The largest fall of the day-close equity from a previous peak, as a
    // fraction of that peak, with the days of the peak and of the trough
    // (0 and 0 when the equity never fell).
    double maxDrawdown = 0;
    qint64 drawdownStart = 0;
    qint64 drawdownEnd = 0;
    // Mean over standard deviation of the daily returns, times sqrt(250); 0
    // with fewer than two days or no variation.
    double sharpe = 0;
    int fills = 0;
    // A round trip is a grid order's fill and the fill of the reverse order it
    // placed; it wins when it earned more than its fees and slippage.
    int roundTrips = 0;
    int winningRoundTrips = 0;
    double winRate = 0;
    // What the round trips earned, net of their fees and slippage; and the
    // rest of the result (end equity - capital - realised): the open
    // position at the last close with its opening costs, restores and
    // forced closes.
    double realisedProfit = 0;
    double openProfit = 0;
    double fees = 0;       // commissions and stamp taxes
    double stampTax = 0;   // the stamp tax part of fees
    double slippage = 0;   // the slippage settings' cost, summed over the fills
    // Futures positions closed because the margin was no longer covered; the
    // day of the first; whether a close-out left the equity below zero.
    int forcedCloses = 0;
    qint64 firstForcedCloseDay = 0;
    bool wipedOut = false;
    // Days whose equity rose (fell) against the day before (the first day
    // against the capital).
    int profitDays = 0;
    int lossDays = 0;
    // The longest stretch, in trading days, from a peak of the day-close
    // equity until a day closes at or above it again (or the last day).
    int longestDrawdownDays = 0;
    // The total return over the largest drawdown; 0 without a drawdown.
    double returnDrawdownRatio = 0;
    // The mean and sample standard deviation of the day-to-day change of the
    // equity, in money (0 with fewer than two days for the deviation).
    double dailyPnlMean = 0;
    double dailyPnlStd = 0;
    double turnover = 0;   // traded amount, buys and sells
    qint64 endPosition = 0;
    double endCash = 0;
    qint64 bars = 0;       // bars inside the range
    int days = 0;
};

// What a back-test produced, with what it ran on. Memory grows with fills and
// days, never with bars. toJson and fromJson round-trip every field, so a
// caller can keep a result (the trade database keeps the last one per trade)
// and show it again.
class BACKTEST_EXPORT CBackTestResult
{
public:
    // What the run was given, for the result window's "settings used".
    QString m_strStrategyName;
    QString m_strInstrument;     // "SH600000"
    QString m_strBarsFile;       // filled by the caller that read the bars
    QString m_strBarsChecksum;   // likewise (for example a SHA-256 in hex)
    // The benchmark the days' benchmark equity followed ("000300.SH"); empty
    // when it is the instrument itself, held from the first open.
    QString m_strBenchmark;
    BackTestParam m_param;

    // false when the run stopped on an error (m_strError says why) or was
    // cancelled; the fills and days then cover the bars that were fed.
    bool m_bComplete = false;
    bool m_bCancelled = false;
    QString m_strError;
    // What the trader should know about the run, in plain Chinese: the
    // ladder's warnings (CGridOrderPreview) and the engine's own notes.
    std::vector<QString> m_vecNotes;

    std::vector<CBackTestFill> m_vecFills;
    std::vector<CBackTestDay> m_vecDays;
    CBackTestStats m_stats;

    QJsonObject toJson() const;
    // Replaces *result with the one in json; false, leaving *result as it
    // was, when json is not a result this class wrote or holds a number
    // beyond what its field is read into (error says why and names it).
    static bool fromJson(const QJsonObject& json, CBackTestResult* result, QString* error = nullptr);

    // The statistics as a result stores them (its "stats"), and back; false
    // when a day does not read or a number is beyond what its field is read
    // into (*outOfRange then names the field). Other stored runs (a sweep's
    // rows) keep their statistics the same way.
    static QJsonObject statsToJson(const CBackTestStats& stats);
    static bool statsFromJson(const QJsonObject& json, CBackTestStats* stats, QString* outOfRange = nullptr);
};

// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/BackTestExport.h"

#include <QDateTime>
#include <QtGlobal>

// One bar of an instrument's history: its time, the four prices and the
// traded volume, and the day's limit prices when the source carries them.
//
// Times are seconds since 1970-01-01 00:00:00 on the exchange's own clock,
// with no time zone: a daily bar of 2004-08-19 and a minute bar of 09:31 on
// that day fall on the same day whatever zone the machine runs in. A daily
// bar has the time 00:00:00 of its day.
struct BACKTEST_EXPORT CBar
{
    qint64 time = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;
    // The day's limit-down and limit-up prices; 0 when the bar carries none.
    double lowerLimit = 0;
    double upperLimit = 0;

    // The day of a bar time (days since 1970-01-01) and its second of the day.
    static qint64 dayOf(qint64 time);
    static int secondOfDay(qint64 time);
    // A bar time from a date and time read off the exchange's clock, and back
    // (both in Qt::UTC, which only stands for "no zone").
    static qint64 timeOf(const QDate& date, const QTime& time = QTime(0, 0));
    static QDateTime dateTimeOf(qint64 time);
    // "yyyy-MM-dd hh:mm:ss", the form BackTestParam and the result's JSON use;
    // parseTime returns false for any other text.
    static QString timeText(qint64 time);
    static bool parseTime(const QString& text, qint64* time);
    // A time of day "hh:mm:ss.zzz", "hh:mm:ss" or "hh:mm" (surrounding blanks
    // ignored) as its second of the day; false for any other text. Both
    // parsers read the digits themselves: Qt's parser builds a local time
    // under a process-wide lock, which made engines built on many threads
    // at once (a parameter sweep) wait for each other.
    static bool parseTimeOfDay(const QString& text, int* second);
};

// SPDX-License-Identifier: MIT
#include "backtest/CBar.h"

namespace {
const qint64 kSecondsPerDay = 86400;
const char* const kTimeFormat = "yyyy-MM-dd hh:mm:ss";
}

// Second -1 gives -(86400 / 86400), day -1; so does -86400, while -86401 gives day -2.
qint64 CBar::dayOf(qint64 time)
{
    // Floor division: a time before 1970 still falls on its own day.
    return time >= 0 ? time / kSecondsPerDay : -((-time + kSecondsPerDay - 1) / kSecondsPerDay);
}

int CBar::secondOfDay(qint64 time)
{
    return int(time - dayOf(time) * kSecondsPerDay);
}

qint64 CBar::timeOf(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC).toSecsSinceEpoch();
}

QDateTime CBar::dateTimeOf(qint64 time)
{
    return QDateTime::fromSecsSinceEpoch(time, Qt::UTC);
}

QString CBar::timeText(qint64 time)
{
    return dateTimeOf(time).toString(QLatin1String(kTimeFormat));
}

namespace {

// The number of `count` digits at `at`; -1 when one is no digit.
int digits(const QString& text, int at, int count)
{
    int value = 0;
    for (int i = at; i < at + count; ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// "hh:mm:ss" at `at` as seconds of the day; -1 when it is none.
int clockAt(const QString& text, int at, bool withSeconds)
{
    if (text.at(at + 2) != QLatin1Char(':') || (withSeconds && text.at(at + 5) != QLatin1Char(':')))
        return -1;
    const int hour = digits(text, at, 2);
    const int minute = digits(text, at + 3, 2);
    const int second = withSeconds ? digits(text, at + 6, 2) : 0;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return -1;
    return hour * 3600 + minute * 60 + second;
}

} // namespace

bool CBar::parseTime(const QString& text, qint64* time)
{
    // Exactly "yyyy-MM-dd hh:mm:ss", as Qt's parser of that format takes it.
    if (text.size() != 19 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-')
        || text.at(10) != QLatin1Char(' '))
        return false;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    const int second = clockAt(text, 11, true);
    if (year < 0 || month < 0 || day < 0 || second < 0 || !QDate::isValid(year, month, day))
        return false;
    *time = (QDate(year, month, day).toJulianDay() - QDate(1970, 1, 1).toJulianDay()) * kSecondsPerDay + second;
    return true;
}

bool CBar::parseTimeOfDay(const QString& text, int* second)
{
    const QString clock = text.trimmed();
    int value = -1;
    if (clock.size() == 5)
        value = clockAt(clock, 0, false);
    else if (clock.size() == 8)
        value = clockAt(clock, 0, true);
    else if (clock.size() == 12 && clock.at(8) == QLatin1Char('.') && digits(clock, 9, 3) >= 0)
        value = clockAt(clock, 0, true);
    if (value < 0)
        return false;
    *second = value;
    return true;
}

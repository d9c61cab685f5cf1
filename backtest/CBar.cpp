// SPDX-License-Identifier: MIT
#include "backtest/CBar.h"

namespace {
const qint64 kSecondsPerDay = 86400;
const char* const kTimeFormat = "yyyy-MM-dd hh:mm:ss";
}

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

bool CBar::parseTime(const QString& text, qint64* time)
{
    QDateTime parsed = QDateTime::fromString(text, QLatin1String(kTimeFormat));
    if (!parsed.isValid())
        return false;
    parsed.setTimeSpec(Qt::UTC);
    *time = parsed.toSecsSinceEpoch();
    return true;
}

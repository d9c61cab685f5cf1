// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/CBar.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>

#include <algorithm>

// One-minute bars of a price that wanders around a centre on a 0.01 tick (a
// mean-reverting walk, so that a fixed grid keeps trading for years of
// minutes), 240 a day from 09:31, with a volume of 5,000 to 15,000; and the
// CSV file of them that a trader's minute export looks like. Header only,
// for the tests and the benchmarks.
namespace testhost {

class CMinuteBars
{
public:
    static const qint64 kMinutesPerDay = 240;

    explicit CMinuteBars(int centreTicks = 1000)
        : m_nTicks(centreTicks)
        , m_nCentre(centreTicks)
    {
    }

    bool next(CBar* bar)
    {
        const qint64 day = m_nIndex / kMinutesPerDay;
        const qint64 minute = m_nIndex % kMinutesPerDay;
        bar->time = m_nStart + day * 86400 + (9 * 60 + 31 + minute) * 60;
        int ticks = m_nTicks;
        int high = ticks;
        int low = ticks;
        for (int step = 0; step < 3; ++step) {
            ticks += int(random() % 5) - 2 - (ticks - m_nCentre) / 150;
            high = std::max(high, ticks);
            low = std::min(low, ticks);
        }
        bar->open = m_nTicks / 100.0;
        bar->high = high / 100.0;
        bar->low = low / 100.0;
        bar->close = ticks / 100.0;
        bar->volume = 5000 + double(random() % 10001);
        m_nTicks = ticks;
        ++m_nIndex;
        return true;
    }

private:
    quint64 random()
    {
        m_nState ^= m_nState << 13;
        m_nState ^= m_nState >> 7;
        m_nState ^= m_nState << 17;
        return m_nState;
    }

    quint64 m_nState = 0x9E3779B97F4A7C15ULL;
    qint64 m_nIndex = 0;
    int m_nTicks;
    int m_nCentre;
    qint64 m_nStart = CBar::timeOf(QDate(2020, 1, 2));
};

// "日期,时间,开盘,最高,最低,收盘,成交量" and `count` rows of the walk
// ("2020-01-02,09:31:00,10.00,10.02,9.99,10.01,12345"); false when the file
// cannot be written whole.
inline bool writeMinuteFile(const QString& path, qint64 count, int centreTicks = 1000)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray text = QByteArray("\xE6\x97\xA5\xE6\x9C\x9F,\xE6\x97\xB6\xE9\x97\xB4,\xE5\xBC\x80\xE7\x9B\x98,"
                                 "\xE6\x9C\x80\xE9\xAB\x98,\xE6\x9C\x80\xE4\xBD\x8E,\xE6\x94\xB6\xE7\x9B\x98,"
                                 "\xE6\x88\x90\xE4\xBA\xA4\xE9\x87\x8F\n");
    CMinuteBars walk(centreTicks);
    CBar bar;
    for (qint64 i = 0; i < count; ++i) {
        walk.next(&bar);
        text += CBar::dateTimeOf(bar.time).toString(QStringLiteral("yyyy-MM-dd,hh:mm:ss,")).toLatin1();
        text += QByteArray::number(bar.open, 'f', 2) + ',' + QByteArray::number(bar.high, 'f', 2) + ','
                + QByteArray::number(bar.low, 'f', 2) + ',' + QByteArray::number(bar.close, 'f', 2) + ','
                + QByteArray::number(qint64(bar.volume)) + '\n';
        if (text.size() > (1 << 20)) {
            if (file.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    return file.write(text) == text.size() && file.flush();
}

} // namespace testhost

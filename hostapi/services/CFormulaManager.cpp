// SPDX-License-Identifier: MIT
#include "hostapi/services/CFormulaManager.h"

#include <QDateTime>

namespace {

// China keeps UTC+8 all year, so a fixed offset is exact and needs no zone data.
const int kShanghaiOffsetSeconds = 8 * 3600;

bool inSessions(qint64 msecsSinceEpoch)
{
    const QDateTime local =
        QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::OffsetFromUTC, kShanghaiOffsetSeconds);
    // Qt numbers the days from Monday as 1 to Sunday as 7.
    if (local.date().dayOfWeek() > 5)
        return false;
    const int minutes = local.time().hour() * 60 + local.time().minute();
    const auto within = [minutes](int startHour, int startMinute, int endHour, int endMinute) {
        // Counts whole minutes since midnight: 09:30 is 570 and 11:30 is 690, so 11:29:59 counts
        // as 689 and still trades.
        return minutes >= startHour * 60 + startMinute && minutes < endHour * 60 + endMinute;
    };
    return within(9, 30, 11, 30) || within(13, 0, 15, 0);
}

} // namespace

CFormulaManager* CFormulaManager::instance()
{
    static CFormulaManager manager;
    return &manager;
}

bool CFormulaManager::isTradingTime(const std::string& market, qint64 msecsSinceEpoch) const
{
    Q_UNUSED(market)
    switch (m_eTradingTime) {
    case eTradingTimeAlways:
        return true;
    case eTradingTimeNever:
        return false;
    case eTradingTimeSessions:
        break;
    }
    return inSessions(msecsSinceEpoch);
}

bool CFormulaManager::isTradingTime(const std::string& market) const
{
    return isTradingTime(market, currentMSecs());
}

qint64 CFormulaManager::currentMSecs() const
{
    // Calling an empty std::function would throw, so it is tested first.
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void CFormulaManager::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
}

CFormulaManager::ETradingTime CFormulaManager::tradingTime() const
{
    return m_eTradingTime;
}

void CFormulaManager::setTradingTime(ETradingTime mode)
{
    m_eTradingTime = mode;
}

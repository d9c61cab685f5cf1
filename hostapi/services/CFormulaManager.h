// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QtGlobal>

#include <functional>
#include <string>

// The host's market clock: whether a market is trading at a given time.
class HOSTAPI_EXPORT CFormulaManager
{
public:
    enum ETradingTime {
        eTradingTimeSessions = 0, // Shanghai time, Mon-Fri 09:30-11:30 and 13:00-15:00
        eTradingTimeAlways = 1,
        eTradingTimeNever = 2,
    };

    static CFormulaManager* instance();

    // Whether market trades at msecsSinceEpoch (UTC milliseconds). In session
    // mode the sessions are half-open: 09:30:00 trades, 11:30:00 does not.
    // Every market follows the same sessions; holidays are not known.
    bool isTradingTime(const std::string& market, qint64 msecsSinceEpoch) const;
    // The same at the host clock's current time.
    bool isTradingTime(const std::string& market = "SH") const;

    // The host clock: UTC milliseconds now. Tests replace it.
    qint64 currentMSecs() const;
    // Replaces the clock; an empty function restores the system clock.
    void setClock(std::function<qint64()> clock);

    ETradingTime tradingTime() const;
    void setTradingTime(ETradingTime mode);

private:
    CFormulaManager() = default;

    ETradingTime m_eTradingTime = eTradingTimeSessions;
    std::function<qint64()> m_clock;
};

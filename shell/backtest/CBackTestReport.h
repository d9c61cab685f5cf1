// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/CBackTestResult.h"

#include <QString>
#include <QtGlobal>

// One back-test run as the back-test window shows it and the trade store
// keeps it: the engine's result (with the strategy, instrument, bars file,
// checksum and settings it ran on) and what the engine does not know: the
// trade it belongs to, the trade's parameter set as it was (to tell later
// whether the trade has changed since), and when the run ended
// (milliseconds since the epoch).
struct CBackTestReport
{
    int m_nTradeId = 0;
    QString m_strTradeParams;
    qint64 m_nRunAt = 0;
    CBackTestResult m_result;
};

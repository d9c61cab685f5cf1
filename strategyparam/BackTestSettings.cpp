// SPDX-License-Identifier: MIT
#include "strategyparam/BackTestSettings.h"

#include <QDateTime>

namespace {

const char* const kTimeFormat = "yyyy-MM-dd hh:mm:ss";

} // namespace

BackTestSettings::BackTestSettings()
    : m_strBenchmark("000300.SH")
    , m_dInitialCapital(1000000.0)
    , m_dMarginRatio(5.0)
    , m_nSlippageType(2)
    , m_dSlippageValue(0.0)
    , m_nFeeType(0)
    , m_dCloseTodayCommission(0.0)
    , m_dMinCommission(0.0)
    , m_dBuyStampTax(0.0)
    , m_dSellStampTax(0.0)
    , m_dBuyCommission(0.0)
    , m_dCloseYesterdayCommission(0.0)
    , m_dMaxDealRatio(100.0)
{
    const QDateTime now = QDateTime::currentDateTime();
    // Calendar months, not 365 days: Qt clamps a missing day, so 29 February 2024 gives 28
    // February 2023.
    m_strStartTime = now.addMonths(-12).toString(kTimeFormat).toStdString();
    m_strEndTime = now.toString(kTimeFormat).toStdString();
}

// SPDX-License-Identifier: MIT
#pragma once

#include "strategytrade/StrategyTradeExport.h"

#include <string>

// The back-test settings as the back-test panel shows them: ratios in percent
// (5 % is 5.0), times "yyyy-MM-dd hh:mm:ss", the benchmark "code.market".
// The default is what a formula without stored settings shows: the last 12
// months up to now, benchmark "000300.SH", capital 1,000,000, margin 5 %,
// slippage as 0 % of the traded amount, fees as a ratio of the traded amount,
// and a maximum deal ratio of 100 %.
class STRATEGYTRADE_EXPORT BackTestSettings
{
public:
    BackTestSettings();

    std::string m_strStartTime;
    std::string m_strEndTime;
    std::string m_strBenchmark;
    double m_dInitialCapital;
    double m_dMarginRatio;
    int m_nSlippageType;
    double m_dSlippageValue;
    int m_nFeeType;
    double m_dCloseTodayCommission;
    double m_dMinCommission;
    double m_dBuyStampTax;
    double m_dSellStampTax;
    double m_dBuyCommission;
    double m_dCloseYesterdayCommission;
    double m_dMaxDealRatio;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <string>

// The back-test settings that the host keeps with a formula (CFormulaDetail).
// Ratios are fractions (5 % is 0.05); times are "yyyy-MM-dd hh:mm:ss"; the
// benchmark is "code.market" ("000300.SH").
class HOSTAPI_EXPORT BackTestParam
{
public:
    std::string m_strStartTime;
    std::string m_strEndTime;
    std::string m_strBenchmark;
    double m_dInitialCapital = 0.0;
    double m_dMarginRatio = 0.0;
    int m_nSlippageType = 0;
    double m_dSlippageValue = 0.0;
    double m_dMaxDealRatio = 0.0;
    int m_nFeeType = 0;
    double m_dCloseTodayCommission = 0.0;
    double m_dMinCommission = 0.0;
    double m_dBuyStampTax = 0.0;
    double m_dSellStampTax = 0.0;
    double m_dBuyCommission = 0.0;
    double m_dCloseYesterdayCommission = 0.0;
};

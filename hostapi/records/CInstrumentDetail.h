// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <string>
#include <vector>

// The host's record of one instrument. Texts are UTF-8. The price is the
// valuation price the host uses for market values.
class HOSTAPI_EXPORT CInstrumentDetail
{
public:
    std::string m_strExchangeId;
    std::string m_strInstrumentId;
    std::string m_strInstrumentName;
    double m_dPriceTick = 0.01;
    double m_dPrice = 0.0;
    // Unit of a volume ("股", "手", "张").
    std::string m_strUnit = "股";
    // The lot the host names for the instrument; 0 when it names none (the
    // module's table of trading units then decides by market and kind).
    int m_nMinTradeUnit = 0;
    // Today's limit-up and limit-down prices; 0 when the host does not know them.
    double m_dUpLimitPrice = 0.0;
    double m_dDownLimitPrice = 0.0;
    // The host's stock types the instrument belongs to (see StockTypeCenter).
    std::vector<int> m_vecStockTypes;
};

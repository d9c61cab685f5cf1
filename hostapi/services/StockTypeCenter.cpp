// SPDX-License-Identifier: MIT
#include "hostapi/services/StockTypeCenter.h"

#include "hostapi/services/CStockManager.h"

#include <algorithm>

StockTypeCenter* StockTypeCenter::instance()
{
    static StockTypeCenter center;
    return &center;
}

bool StockTypeCenter::isTypedStock(int type, const std::string& market, const std::string& code) const
{
    const auto detail = CStockManager::instance()->getInstrumentDetail(market, code);
    if (!detail)
        return false;
    const std::vector<int>& types = detail->m_vecStockTypes;
    return std::find(types.begin(), types.end(), type) != types.end();
}

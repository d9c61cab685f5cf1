// SPDX-License-Identifier: MIT
#include "hostapi/services/CExchangeClient.h"

#include "hostapi/services/CStockManager.h"

CExchangeClient* CExchangeClient::instance()
{
    static CExchangeClient client;
    return &client;
}

double CExchangeClient::getCodePriceTick(const QString& code) const
{
    if (const auto detail = CStockManager::instance()->getInstrumentDetail(code))
        return detail->m_dPriceTick;
    auto it = m_mapTicks.find(code);
    const int dot = code.indexOf(QLatin1Char('.'));
    // A dot at index 0 has no code before it, so it is not swapped; "600000.SH" is retried as
    // "SH600000".
    if (it == m_mapTicks.end() && dot > 0)
        it = m_mapTicks.find(code.mid(dot + 1) + code.left(dot));
    return it == m_mapTicks.end() ? 0.01 : it->second;
}

void CExchangeClient::setCodePriceTick(const QString& code, double tick)
{
    m_mapTicks[code] = tick;
}

void CExchangeClient::clear()
{
    m_mapTicks.clear();
}

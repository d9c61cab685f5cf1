// SPDX-License-Identifier: MIT
#include "hostapi/services/CStockManager.h"

#include <algorithm>

CStockManager* CStockManager::instance()
{
    static CStockManager manager;
    return &manager;
}

boost::shared_ptr<CInstrumentDetail> CStockManager::getInstrumentDetail(const QString& code) const
{
    // Without this, the scan below could match an instrument whose id is empty.
    if (code.isEmpty())
        return {};
    const auto byKey = m_mapInstruments.find(code.toStdString());
    if (byKey != m_mapInstruments.end())
        return byKey->second;

    const int dot = code.indexOf(QLatin1Char('.'));
    // The dot must be the only one and not come first: "600000.SH" is looked up as market "SH",
    // code "600000". A miss here is final and does not go on to the scan.
    if (dot > 0 && dot == code.lastIndexOf(QLatin1Char('.')))
        return getInstrumentDetail(code.mid(dot + 1).toStdString(), code.left(dot).toStdString());

    // Neither a key nor a dotted code, so every instrument is scanned for a matching bare id.
    boost::shared_ptr<CInstrumentDetail> only;
    const std::string bare = code.toStdString();
    for (const auto& entry : m_mapInstruments) {
        if (entry.second->m_strInstrumentId != bare)
            continue;
        // A second match makes the code ambiguous: with both "SH000001" and "SZ000001" held,
        // "000001" gives null instead of an arbitrary one.
        if (only)
            return {};
        only = entry.second;
    }
    return only;
}

boost::shared_ptr<CInstrumentDetail> CStockManager::getInstrumentDetail(const std::string& market,
                                                                        const std::string& code) const
{
    const auto it = m_mapInstruments.find(stockKey(market, code));
    return it == m_mapInstruments.end() ? boost::shared_ptr<CInstrumentDetail>() : it->second;
}

std::vector<boost::shared_ptr<CInstrumentDetail>> CStockManager::instruments() const
{
    std::vector<std::pair<std::string, boost::shared_ptr<CInstrumentDetail>>> sorted(m_mapInstruments.begin(),
                                                                                      m_mapInstruments.end());
    // The hash map has no useful order, so the pairs are sorted by key to give callers a stable
    // list.
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& left, const auto& right) { return left.first < right.first; });
    std::vector<boost::shared_ptr<CInstrumentDetail>> all;
    all.reserve(sorted.size());
    for (const auto& entry : sorted)
        all.push_back(entry.second);
    return all;
}

void CStockManager::addInstrument(const boost::shared_ptr<CInstrumentDetail>& detail)
{
    if (!detail)
        return;
    const std::string key = stockKey(detail->m_strExchangeId, detail->m_strInstrumentId);
    // The key is fixed here; editing the exchange or instrument id of the shared record afterwards
    // does not move it.
    m_mapInstruments[key] = detail;
}

void CStockManager::clear()
{
    m_mapInstruments.clear();
}

std::string stockKey(const std::string& market, const std::string& code)
{
    return market + code;
}

QString stockKey(const QString& market, const QString& code)
{
    return market + code;
}

std::string getStockUnit(const std::string& market, const std::string& code)
{
    const auto detail = CStockManager::instance()->getInstrumentDetail(market, code);
    return detail ? detail->m_strUnit : std::string("股");
}

int getTradeMinUnit(const std::string& market, const std::string& code)
{
    const auto detail = CStockManager::instance()->getInstrumentDetail(market, code);
    return detail && detail->m_nMinTradeUnit > 0 ? detail->m_nMinTradeUnit : 100;
}

/*
 * Keeps the known instruments under the key market + code and answers lookups by several
 * spellings. Two containers hold the same shared pointers: m_hashInstruments serves lookups by
 * key, m_mapInstruments the scans.
 */
#include "hostapi/CStockManager.h"

CStockManager* CStockManager::instance()
{
    static CStockManager manager;
    return &manager;
}

boost::shared_ptr<CInstrumentDetail> CStockManager::getInstrumentDetail(const QString& code) const
{
    if (code.isEmpty())
        return {};
    // First the text is tried as a full key, such as "SH600000".
    const auto byKey = m_hashInstruments.find(code.toStdString());
    if (byKey != m_hashInstruments.end())
        return byKey->second;

    const int dot = code.indexOf(QLatin1Char('.'));
    // "600000.SH" becomes market "SH" and code "600000". This answer is final: a miss does not go
    // on to the scan.
    if (dot > 0 && dot == code.lastIndexOf(QLatin1Char('.')))
        return getInstrumentDetail(code.mid(dot + 1).toStdString(), code.left(dot).toStdString());

    boost::shared_ptr<CInstrumentDetail> only;
    const std::string bare = code.toStdString();
    for (const auto& entry : m_mapInstruments) {
        if (entry.second->m_strInstrumentId != bare)
            continue;
        // A bare code listed in two markets is ambiguous, so nothing is returned rather than an
        // arbitrary match.
        if (only)
            return {};
        only = entry.second;
    }
    return only;
}

boost::shared_ptr<CInstrumentDetail> CStockManager::getInstrumentDetail(const std::string& market,
                                                                        const std::string& code) const
{
    const auto it = m_hashInstruments.find(stockKey(market, code));
    return it == m_hashInstruments.end() ? boost::shared_ptr<CInstrumentDetail>() : it->second;
}

std::vector<boost::shared_ptr<CInstrumentDetail>> CStockManager::instruments() const
{
    std::vector<boost::shared_ptr<CInstrumentDetail>> all;
    for (const auto& entry : m_mapInstruments)
        all.push_back(entry.second);
    return all;
}

void CStockManager::addInstrument(const boost::shared_ptr<CInstrumentDetail>& detail)
{
    if (!detail)
        return;
    const std::string key = stockKey(detail->m_strExchangeId, detail->m_strInstrumentId);
    // An instrument with the same key is replaced. Both containers must change together, or
    // lookups and instruments() would disagree.
    m_mapInstruments[key] = detail;
    m_hashInstruments[key] = detail;
}

void CStockManager::clear()
{
    m_mapInstruments.clear();
    m_hashInstruments.clear();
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
    // An unknown instrument gets "股", just as getTradeMinUnit() falls back to 100.
    return detail ? detail->m_strUnit : std::string("股");
}

int getTradeMinUnit(const std::string& market, const std::string& code)
{
    const auto detail = CStockManager::instance()->getInstrumentDetail(market, code);
    return detail ? detail->m_nMinTradeUnit : 100;
}

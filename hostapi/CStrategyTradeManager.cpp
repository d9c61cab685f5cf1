/*
 * Keeps strategy records in a map ordered by id and shares them by pointer, so a caller that edits
 * a record obtained here edits the stored one as well.
 */
#include "hostapi/CStrategyTradeManager.h"

#include <algorithm>

CStrategyTradeManager* CStrategyTradeManager::instance()
{
    static CStrategyTradeManager manager;
    return &manager;
}

bool CStrategyTradeManager::getStrategy(int id, boost::shared_ptr<CTradeStrategyData>& out) const
{
    const auto it = m_mapStrategies.find(id);
    if (it == m_mapStrategies.end())
        return false;
    out = it->second;
    return true;
}

bool CStrategyTradeManager::addStrategy(const boost::shared_ptr<CTradeStrategyData>& record)
{
    if (!record)
        return false;
    // The last key is the highest because the map is sorted. The maximum with 0 keeps new ids
    // positive: keys 3 and 7 give 8, while an empty map or a lone key of -5 gives 1.
    const int highest = m_mapStrategies.empty() ? 0 : m_mapStrategies.rbegin()->first;
    record->m_nId = std::max(highest, 0) + 1;
    m_mapStrategies[record->m_nId] = record;
    return true;
}

bool CStrategyTradeManager::updateStrategy(const boost::shared_ptr<CTradeStrategyData>& record)
{
    if (!record)
        return false;
    const auto it = m_mapStrategies.find(record->m_nId);
    if (it == m_mapStrategies.end())
        return false;
    // Only the pointer is swapped, so holders of the previous record keep it, detached from the
    // store.
    it->second = record;
    return true;
}

std::vector<boost::shared_ptr<CTradeStrategyData>> CStrategyTradeManager::strategies() const
{
    std::vector<boost::shared_ptr<CTradeStrategyData>> all;
    for (const auto& entry : m_mapStrategies)
        all.push_back(entry.second);
    return all;
}

void CStrategyTradeManager::insertStrategy(const boost::shared_ptr<CTradeStrategyData>& record)
{
    if (record)
        m_mapStrategies[record->m_nId] = record;
}

void CStrategyTradeManager::clear()
{
    m_mapStrategies.clear();
}

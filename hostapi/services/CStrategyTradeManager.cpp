// SPDX-License-Identifier: MIT
#include "hostapi/services/CStrategyTradeManager.h"

#include "hostapi/services/ITradeStore.h"
#include "hostapi/support/Utf8Text.h"

#include <QDateTime>

#include <algorithm>
#include <limits>

using hostkit::u;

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
        return fail(u("没有策略记录"));
    int highest = m_mapStrategies.empty() ? 0 : m_mapStrategies.rbegin()->first;
    // A damaged row the store keeps holds its id: the new trade goes above it.
    if (m_pStore) {
        for (const CDamagedTradeRow& row : m_pStore->damagedRows()) {
            if (row.m_eKind == CDamagedTradeRow::eStrategyTrade && row.m_nId > highest
                && row.m_nId < std::numeric_limits<int>::max())
                highest = static_cast<int>(row.m_nId);
        }
    }
    const int previousId = record->m_nId;
    record->m_nId = std::max(highest, 0) + 1;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QString error;
    if (m_pStore && !m_pStore->saveStrategy(*record, now, error)) {
        record->m_nId = previousId;
        return fail(error);
    }
    m_mapStrategies[record->m_nId] = record;
    m_mapChangedAt[record->m_nId] = now;
    m_strLastError.clear();
    return true;
}

bool CStrategyTradeManager::updateStrategy(const boost::shared_ptr<CTradeStrategyData>& record)
{
    if (!record)
        return fail(u("没有策略记录"));
    const auto it = m_mapStrategies.find(record->m_nId);
    if (it == m_mapStrategies.end())
        return fail(u("策略交易 %1 不存在").arg(record->m_nId));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QString error;
    if (m_pStore && !m_pStore->saveStrategy(*record, now, error))
        return fail(error);
    it->second = record;
    m_mapChangedAt[record->m_nId] = now;
    m_strLastError.clear();
    return true;
}

bool CStrategyTradeManager::deleteStrategy(int id)
{
    const auto it = m_mapStrategies.find(id);
    if (it == m_mapStrategies.end())
        return fail(u("策略交易 %1 不存在").arg(id));
    QString error;
    if (m_pStore && !m_pStore->deleteStrategy(id, error))
        return fail(error);
    m_mapStrategies.erase(it);
    m_mapChangedAt.erase(id);
    m_strLastError.clear();
    return true;
}

bool CStrategyTradeManager::restoreStrategy(const boost::shared_ptr<CTradeStrategyData>& record, qint64 changedAt)
{
    if (!record)
        return fail(u("没有策略记录"));
    const int previousId = record->m_nId;
    if (record->m_nId <= 0 || m_mapStrategies.count(record->m_nId) != 0) {
        const int highest = m_mapStrategies.empty() ? 0 : m_mapStrategies.rbegin()->first;
        record->m_nId = std::max(highest, 0) + 1;
    }
    QString error;
    if (m_pStore && !m_pStore->saveStrategy(*record, changedAt, error)) {
        record->m_nId = previousId;
        return fail(error);
    }
    m_mapStrategies[record->m_nId] = record;
    m_mapChangedAt[record->m_nId] = changedAt;
    m_strLastError.clear();
    return true;
}

std::vector<boost::shared_ptr<CTradeStrategyData>> CStrategyTradeManager::strategies() const
{
    std::vector<boost::shared_ptr<CTradeStrategyData>> all;
    for (const auto& entry : m_mapStrategies)
        all.push_back(entry.second);
    return all;
}

qint64 CStrategyTradeManager::changedAt(int id) const
{
    const auto it = m_mapChangedAt.find(id);
    return it == m_mapChangedAt.end() ? 0 : it->second;
}

QString CStrategyTradeManager::lastError() const
{
    return m_strLastError;
}

void CStrategyTradeManager::insertStrategy(const boost::shared_ptr<CTradeStrategyData>& record)
{
    if (record)
        m_mapStrategies[record->m_nId] = record;
}

void CStrategyTradeManager::clear()
{
    m_mapStrategies.clear();
    m_mapChangedAt.clear();
    m_strLastError.clear();
}

void CStrategyTradeManager::setStore(ITradeStore* store)
{
    m_pStore = store;
}

ITradeStore* CStrategyTradeManager::store() const
{
    return m_pStore;
}

void CStrategyTradeManager::replaceAll(
    const std::vector<std::pair<boost::shared_ptr<CTradeStrategyData>, qint64>>& records)
{
    clear();
    for (const auto& entry : records) {
        m_mapStrategies[entry.first->m_nId] = entry.first;
        m_mapChangedAt[entry.first->m_nId] = entry.second;
    }
}

bool CStrategyTradeManager::fail(const QString& error)
{
    m_strLastError = error;
    return false;
}

// SPDX-License-Identifier: MIT
#include "hostapi/services/CStrategyTradeManager.h"

#include "hostapi/services/ITradeStore.h"
#include "hostapi/support/Utf8Text.h"

#include <QDateTime>

#include <algorithm>
#include <limits>
#include <set>

using hostkit::u;

CStrategyTradeManager* CStrategyTradeManager::instance()
{
    static CStrategyTradeManager manager;
    return &manager;
}

bool CStrategyTradeManager::readWhole(int id)
{
    if (!m_setUnread.count(id))
        return true;
    return readWhole(std::vector<int>{id});
}

bool CStrategyTradeManager::readWhole(const std::vector<int>& ids)
{
    std::vector<int> wanted;
    for (const int id : ids) {
        if (m_setUnread.count(id) && m_mapStrategies.count(id))
            wanted.push_back(id);
        else
            m_setUnread.erase(id);
    }
    if (wanted.empty())
        return true;
    std::vector<std::pair<boost::shared_ptr<CTradeStrategyData>, qint64>> read;
    std::vector<CDamagedTradeRow> damaged;
    QString error;
    if (!m_pStore || !m_pStore->readWholeStrategies(wanted, read, damaged, error))
        return fail(error.isEmpty() ? u("策略交易无法读取") : error);
    for (const int id : wanted)
        m_setUnread.erase(id);
    std::set<int> found;
    for (const auto& whole : read) {
        const int id = whole.first->m_nId;
        const auto record = m_mapStrategies.find(id);
        if (record == m_mapStrategies.end())
            continue;
        *record->second = *whole.first;
        m_mapChangedAt[id] = whole.second;
        found.insert(id);
    }
    for (const CDamagedTradeRow& row : damaged) {
        m_mapStrategies.erase(static_cast<int>(row.m_nId));
        m_mapChangedAt.erase(static_cast<int>(row.m_nId));
        found.insert(static_cast<int>(row.m_nId));
    }
    // A row gone from the store since the list was read is gone here too.
    for (const int id : wanted) {
        if (!found.count(id)) {
            m_mapStrategies.erase(id);
            m_mapChangedAt.erase(id);
        }
    }
    if (m_damageListener) {
        for (const CDamagedTradeRow& row : damaged)
            m_damageListener(row);
    }
    return true;
}

int CStrategyTradeManager::readUnreadRecords(int count)
{
    std::vector<int> ids;
    for (auto it = m_mapStrategies.lower_bound(m_nUnreadFrom);
         it != m_mapStrategies.end() && static_cast<int>(ids.size()) < count && !m_setUnread.empty(); ++it) {
        if (m_setUnread.count(it->first))
            ids.push_back(it->first);
        m_nUnreadFrom = it->first;
    }
    if (!readWhole(ids)) {
        // A store that cannot be read now is not asked again and again: the
        // records are read when they are asked for.
        return 0;
    }
    return static_cast<int>(m_setUnread.size());
}

void CStrategyTradeManager::setDamageListener(std::function<void(const CDamagedTradeRow&)> listener,
                                              const void* owner)
{
    // Removing is the owner's: a later listener stays when an earlier owner goes.
    if (!listener && owner != m_pDamageListenerOwner)
        return;
    m_damageListener = std::move(listener);
    m_pDamageListenerOwner = m_damageListener ? owner : nullptr;
}

bool CStrategyTradeManager::getStrategy(int id, boost::shared_ptr<CTradeStrategyData>& out) const
{
    // Reading a record whole changes what the manager holds, not what it is.
    if (m_setUnread.count(id) && !const_cast<CStrategyTradeManager*>(this)->readWhole(id))
        return false;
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
    if (!readWhole(record->m_nId))
        return false;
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
    if (!readWhole(id))
        return false;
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
    if (!m_setUnread.empty()) {
        std::vector<int> ids(m_setUnread.begin(), m_setUnread.end());
        std::sort(ids.begin(), ids.end());
        const_cast<CStrategyTradeManager*>(this)->readWhole(ids);
    }
    return listedStrategies();
}

std::vector<boost::shared_ptr<CTradeStrategyData>> CStrategyTradeManager::listedStrategies(
    std::vector<qint64>* changedAt) const
{
    if (changedAt) {
        changedAt->clear();
        changedAt->reserve(m_mapStrategies.size());
        // Both maps are in id order: one walk along both.
        auto time = m_mapChangedAt.begin();
        for (const auto& entry : m_mapStrategies) {
            while (time != m_mapChangedAt.end() && time->first < entry.first)
                ++time;
            changedAt->push_back(time != m_mapChangedAt.end() && time->first == entry.first ? time->second : 0);
        }
    }
    std::vector<boost::shared_ptr<CTradeStrategyData>> all;
    all.reserve(m_mapStrategies.size());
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
    if (record) {
        m_mapStrategies[record->m_nId] = record;
        m_setUnread.erase(record->m_nId);
    }
}

void CStrategyTradeManager::clear()
{
    m_mapStrategies.clear();
    m_setUnread.clear();
    m_mapChangedAt.clear();
    m_strLastError.clear();
}

void CStrategyTradeManager::setStore(ITradeStore* store)
{
    if (store != m_pStore && !m_setUnread.empty()) {
        // The records are whole without the store that holds the rest of them.
        std::vector<int> ids(m_setUnread.begin(), m_setUnread.end());
        std::sort(ids.begin(), ids.end());
        readWhole(ids);
        m_setUnread.clear();
    }
    m_pStore = store;
}

ITradeStore* CStrategyTradeManager::store() const
{
    return m_pStore;
}

void CStrategyTradeManager::replaceAll(
    const std::vector<std::pair<boost::shared_ptr<CTradeStrategyData>, qint64>>& records,
    const std::vector<int>& unread)
{
    clear();
    // The records come in id order: each is placed at the end.
    for (const auto& entry : records) {
        m_mapStrategies.emplace_hint(m_mapStrategies.end(), entry.first->m_nId, entry.first);
        m_mapChangedAt.emplace_hint(m_mapChangedAt.end(), entry.first->m_nId, entry.second);
    }
    m_setUnread.reserve(unread.size());
    m_setUnread.insert(unread.begin(), unread.end());
    m_nUnreadFrom = std::numeric_limits<int>::min();
}

bool CStrategyTradeManager::fail(const QString& error)
{
    // Returning false lets callers record the reason and leave in one statement.
    m_strLastError = error;
    return false;
}

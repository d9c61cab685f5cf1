// SPDX-License-Identifier: MIT
#include "hostapi/services/CTradeFrameworkSource.h"

#include "hostapi/services/ITradeStore.h"
#include "hostapi/support/Utf8Text.h"

#include <QDateTime>

#include <algorithm>

using hostkit::u;

CTradeFrameworkSource* CTradeFrameworkSource::instance()
{
    static CTradeFrameworkSource source;
    return &source;
}

std::map<std::string, boost::shared_ptr<CInterfaceWhiteListEntry>> CTradeFrameworkSource::getInterfaceWhiteList() const
{
    return m_mapFrameworks;
}

bool CTradeFrameworkSource::isFirstAutoBalance(const QString& name) const
{
    return m_setFirstAutoBalance.count(name) != 0;
}

boost::shared_ptr<TradeInterfaceData> CTradeFrameworkSource::checkInterface(const std::string& name,
                                                                            const std::string& accountKey) const
{
    const int index = indexOf(name, accountKey);
    return index < 0 ? boost::shared_ptr<TradeInterfaceData>() : m_vecInterfaces[index];
}

bool CTradeFrameworkSource::addInterface(const boost::shared_ptr<TradeInterfaceData>& record, QString& error,
                                         bool save)
{
    if (!record) {
        error = u("没有策略记录");
        return false;
    }
    if (checkInterface(record->m_strName, record->m_strAccountKey)) {
        error = u("该账号已有同名策略");
        return false;
    }
    const int previousId = record->m_nId;
    record->m_nId = nextId();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_pStore
        && !m_pStore->saveInterface(record->m_strName, record->m_strAccountKey, *record, now, error)) {
        record->m_nId = previousId;
        return false;
    }
    m_vecInterfaces.push_back(record);
    m_mapChangedAt[{record->m_strName, record->m_strAccountKey}] = now;
    m_bLastSaveFlag = save;
    error.clear();
    return true;
}

bool CTradeFrameworkSource::updateInterface(const boost::shared_ptr<TradeInterfaceData>& record, QString& error,
                                            bool save)
{
    if (!record) {
        error = u("策略不存在");
        return false;
    }
    return replaceInterface(record->m_strName, record->m_strAccountKey, record, error, save);
}

bool CTradeFrameworkSource::replaceInterface(const std::string& name, const std::string& accountKey,
                                             const boost::shared_ptr<TradeInterfaceData>& record, QString& error,
                                             bool save)
{
    const int index = indexOf(name, accountKey);
    if (!record || index < 0) {
        error = u("策略不存在");
        return false;
    }
    const int other = indexOf(record->m_strName, record->m_strAccountKey);
    if (other >= 0 && other != index) {
        error = u("该账号已有同名策略");
        return false;
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_pStore && !m_pStore->saveInterface(name, accountKey, *record, now, error))
        return false;
    m_vecInterfaces[index] = record;
    m_mapChangedAt.erase({name, accountKey});
    m_mapChangedAt[{record->m_strName, record->m_strAccountKey}] = now;
    m_bLastSaveFlag = save;
    error.clear();
    return true;
}

bool CTradeFrameworkSource::deleteInterface(const std::string& name, const std::string& accountKey, QString& error)
{
    const int index = indexOf(name, accountKey);
    if (index < 0) {
        error = u("策略不存在");
        return false;
    }
    if (m_pStore && !m_pStore->deleteInterface(name, accountKey, error))
        return false;
    m_vecInterfaces.erase(m_vecInterfaces.begin() + index);
    m_mapChangedAt.erase({name, accountKey});
    error.clear();
    return true;
}

bool CTradeFrameworkSource::restoreInterface(const boost::shared_ptr<TradeInterfaceData>& record, qint64 changedAt,
                                             QString& error)
{
    if (!record) {
        error = u("没有策略记录");
        return false;
    }
    if (checkInterface(record->m_strName, record->m_strAccountKey)) {
        error = u("该账号已有同名策略");
        return false;
    }
    const int previousId = record->m_nId;
    const bool idTaken = std::any_of(m_vecInterfaces.begin(), m_vecInterfaces.end(),
                                     [&](const auto& stored) { return stored->m_nId == record->m_nId; });
    if (record->m_nId <= 0 || idTaken)
        record->m_nId = nextId();
    if (m_pStore
        && !m_pStore->saveInterface(record->m_strName, record->m_strAccountKey, *record, changedAt, error)) {
        record->m_nId = previousId;
        return false;
    }
    m_vecInterfaces.push_back(record);
    m_mapChangedAt[{record->m_strName, record->m_strAccountKey}] = changedAt;
    error.clear();
    return true;
}

std::vector<boost::shared_ptr<TradeInterfaceData>> CTradeFrameworkSource::interfaces() const
{
    return m_vecInterfaces;
}

qint64 CTradeFrameworkSource::changedAt(const std::string& name, const std::string& accountKey) const
{
    const auto it = m_mapChangedAt.find({name, accountKey});
    return it == m_mapChangedAt.end() ? 0 : it->second;
}

bool CTradeFrameworkSource::lastSaveFlag() const
{
    return m_bLastSaveFlag;
}

void CTradeFrameworkSource::addFramework(const std::string& name,
                                         const boost::shared_ptr<CInterfaceWhiteListEntry>& entry,
                                         bool firstAutoBalance)
{
    m_mapFrameworks[name] = entry;
    const QString qName = QString::fromStdString(name);
    // Both branches are needed: registering a name again without the flag must take back a flag
    // set earlier.
    if (firstAutoBalance)
        m_setFirstAutoBalance.insert(qName);
    else
        m_setFirstAutoBalance.erase(qName);
}

void CTradeFrameworkSource::insertInterface(const boost::shared_ptr<TradeInterfaceData>& record)
{
    if (!record)
        return;
    // A replaced trade keeps its place in the order; a new one goes to the end. No change time is
    // recorded here, so changedAt gives 0 for a key that had none.
    const int index = indexOf(record->m_strName, record->m_strAccountKey);
    if (index >= 0)
        m_vecInterfaces[index] = record;
    else
        m_vecInterfaces.push_back(record);
}

// The attached store stays set and its records are not deleted; only the save flag returns to its
// initial value.
void CTradeFrameworkSource::clear()
{
    m_mapFrameworks.clear();
    m_setFirstAutoBalance.clear();
    m_vecInterfaces.clear();
    m_mapChangedAt.clear();
    m_bLastSaveFlag = true;
}

void CTradeFrameworkSource::setStore(ITradeStore* store)
{
    m_pStore = store;
}

ITradeStore* CTradeFrameworkSource::store() const
{
    return m_pStore;
}

// Nothing is written back, since the records came from the store. Each record must be non-null,
// because its name and account key are read to file the change time.
void CTradeFrameworkSource::replaceInterfaces(
    const std::vector<std::pair<boost::shared_ptr<TradeInterfaceData>, qint64>>& records)
{
    m_vecInterfaces.clear();
    m_mapChangedAt.clear();
    for (const auto& entry : records) {
        m_vecInterfaces.push_back(entry.first);
        m_mapChangedAt[{entry.first->m_strName, entry.first->m_strAccountKey}] = entry.second;
    }
}

// One above the highest id in memory: ids 3 and 7 give 8, an empty list gives 1. Gaps are not
// filled, but the highest number is used again after its trade is deleted.
int CTradeFrameworkSource::nextId() const
{
    int highest = 0;
    for (const auto& record : m_vecInterfaces)
        highest = std::max(highest, record->m_nId);
    return highest + 1;
}

int CTradeFrameworkSource::indexOf(const std::string& name, const std::string& accountKey) const
{
    for (std::size_t i = 0; i < m_vecInterfaces.size(); ++i) {
        const TradeInterfaceData& stored = *m_vecInterfaces[i];
        if (stored.m_strName == name && stored.m_strAccountKey == accountKey)
            return static_cast<int>(i);
    }
    return -1;
}

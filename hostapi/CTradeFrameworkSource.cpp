/*
 * Holds the frameworks on offer and the stored trades in memory, behind one shared instance. A
 * trade is identified by its name and account key together: the checked add refuses a second trade
 * with the same pair, the update needs an existing one, and the loader's insert accepts either.
 * Records are shared with callers, so changing the name or account key of a stored record also
 * changes how it is found.
 */
#include "hostapi/CTradeFrameworkSource.h"

#include <algorithm>

namespace {

bool sameTrade(const TradeInterfaceData& a, const std::string& name, const std::string& accountKey)
{
    return a.m_strName == name && a.m_strAccountKey == accountKey;
}

} // namespace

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
    // Records are dereferenced without a check because both ways into the vector refuse null.
    for (const auto& record : m_vecInterfaces) {
        if (sameTrade(*record, name, accountKey))
            return record;
    }
    return {};
}

bool CTradeFrameworkSource::addInterface(const boost::shared_ptr<TradeInterfaceData>& record, QString& error,
                                         bool save)
{
    if (!record) {
        error = QStringLiteral("没有策略记录");
        return false;
    }
    if (checkInterface(record->m_strName, record->m_strAccountKey)) {
        error = QStringLiteral("该账号已有同名策略");
        return false;
    }
    // The id is assigned only after the duplicate check, so a refused record keeps the id it came
    // with.
    record->m_nId = nextId();
    m_vecInterfaces.push_back(record);
    m_bLastSaveFlag = save;
    error.clear();
    return true;
}

bool CTradeFrameworkSource::updateInterface(const boost::shared_ptr<TradeInterfaceData>& record, QString& error,
                                            bool save)
{
    if (record) {
        for (auto& stored : m_vecInterfaces) {
            if (sameTrade(*stored, record->m_strName, record->m_strAccountKey)) {
                // The new record goes into the old one's position with its own m_nId; the previous
                // id is not carried over.
                stored = record;
                m_bLastSaveFlag = save;
                error.clear();
                return true;
            }
        }
    }
    error = QStringLiteral("策略不存在");
    return false;
}

std::vector<boost::shared_ptr<TradeInterfaceData>> CTradeFrameworkSource::interfaces() const
{
    return m_vecInterfaces;
}

bool CTradeFrameworkSource::lastSaveFlag() const
{
    return m_bLastSaveFlag;
}

void CTradeFrameworkSource::addFramework(const std::string& name,
                                         const boost::shared_ptr<CInterfaceWhiteListEntry>& entry,
                                         bool firstAutoBalance)
{
    // An existing name gets the new entry, and the set below has to follow in both directions:
    // adding a framework again with false removes the mark left by an earlier true.
    m_mapFrameworks[name] = entry;
    const QString qName = QString::fromStdString(name);
    if (firstAutoBalance)
        m_setFirstAutoBalance.insert(qName);
    else
        m_setFirstAutoBalance.erase(qName);
}

void CTradeFrameworkSource::insertInterface(const boost::shared_ptr<TradeInterfaceData>& record)
{
    if (!record)
        return;
    for (auto& stored : m_vecInterfaces) {
        if (sameTrade(*stored, record->m_strName, record->m_strAccountKey)) {
            // Replacing in place keeps the order of the trades. The save flag stays as it was,
            // unlike in updateInterface.
            stored = record;
            return;
        }
    }
    m_vecInterfaces.push_back(record);
}

void CTradeFrameworkSource::clear()
{
    m_mapFrameworks.clear();
    m_setFirstAutoBalance.clear();
    m_vecInterfaces.clear();
    m_bLastSaveFlag = true;
}

int CTradeFrameworkSource::nextId() const
{
    // The vector is in storing order, not id order, so it is scanned in full. Ids 4, 9 and 2 give
    // 10; an empty store gives 1.
    int highest = 0;
    for (const auto& record : m_vecInterfaces)
        highest = std::max(highest, record->m_nId);
    return highest + 1;
}

// SPDX-License-Identifier: MIT
#include "hostapi/store/CTradeStoreBinding.h"

#include "hostapi/records/BackTestParam.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/store/CTradeStoreSchema.h"
#include "hostapi/store/CTradeStoreTables.h"

#include <QDateTime>
#include <QDir>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace {

// Gives the formula service the stored settings. The store holds them: a
// formula it has none for has none. A stored formula the service does not
// know stays in the file untouched.
void applyBackTests(const std::vector<CTradeStoreTables::CStoredBackTest>& stored)
{
    // The pointers lead into stored, which must stay unchanged while the map is in use. If a name
    // came twice, the later entry would win.
    std::map<QString, const BackTestParam*> byFormula;
    for (const CTradeStoreTables::CStoredBackTest& backTest : stored)
        byFormula[backTest.m_strFormula] = &backTest.m_param;
    for (const auto& formula : CFormulaOperateManager::instance()->formulas()) {
        if (!formula)
            continue;
        const auto found = byFormula.find(formula->m_strName);
        // A formula that is found gets a settings object of its own, since the vector is gone once
        // attach() returns.
        if (found == byFormula.end())
            formula->m_pBackTestParam.reset();
        else
            formula->m_pBackTestParam = std::make_shared<BackTestParam>(*found->second);
    }
}

} // namespace

CTradeStoreBinding::CTradeStoreBinding(CTradeStoreTables& tables) : m_tables(tables)
{
}

CTradeStoreBinding::~CTradeStoreBinding()
{
    detach();
}

QString CTradeStoreBinding::defaultPath()
{
    return QDir(CHostDirectories::instance()->appDataDir()).filePath(QStringLiteral("strategytrades.db"));
}

bool CTradeStoreBinding::attach(QString& error)
{
    if (!seed(error))
        return false;
    std::vector<CTradeStoreTables::CStoredStrategy> strategies;
    std::vector<CTradeStoreTables::CStoredInterface> interfaces;
    std::vector<CTradeStoreTables::CStoredBackTest> backTests;
    std::vector<CDamagedTradeRow> damaged;
    if (!m_tables.readStrategies(strategies, damaged, error, true) || !m_tables.readInterfaces(interfaces, damaged, error)
        || !m_tables.readBackTests(backTests, damaged, error))
        return false;
    m_vecDamaged = damaged;
    std::vector<std::pair<boost::shared_ptr<CTradeStrategyData>, qint64>> strategyRecords;
    std::vector<int> unread;
    strategyRecords.reserve(strategies.size());
    for (CTradeStoreTables::CStoredStrategy& stored : strategies) {
        if (stored.m_bUnread)
            unread.push_back(stored.m_pRecord->m_nId);
        strategyRecords.emplace_back(std::move(stored.m_pRecord), stored.m_nChangedAt);
    }
    std::vector<std::pair<boost::shared_ptr<TradeInterfaceData>, qint64>> interfaceRecords;
    for (const CTradeStoreTables::CStoredInterface& stored : interfaces)
        interfaceRecords.emplace_back(stored.m_pRecord, stored.m_nChangedAt);
    applyBackTests(backTests);
    // The manager is given the store first: it reads the whole records
    // through it.
    CStrategyTradeManager::instance()->setStore(this);
    CStrategyTradeManager::instance()->replaceAll(strategyRecords, unread);
    CTradeFrameworkSource::instance()->replaceInterfaces(interfaceRecords);
    CTradeFrameworkSource::instance()->setStore(this);
    m_bAttached = true;
    return true;
}

void CTradeStoreBinding::detach()
{
    if (!m_bAttached)
        return;
    // The manager reads the records it has not read whole before it lets
    // the store go (setStore).
    if (CStrategyTradeManager::instance()->store() == this)
        CStrategyTradeManager::instance()->setStore(nullptr);
    if (CTradeFrameworkSource::instance()->store() == this)
        CTradeFrameworkSource::instance()->setStore(nullptr);
    m_bAttached = false;
}

bool CTradeStoreBinding::saveStrategy(const CTradeStrategyData& record, qint64 changedAt, QString& error)
{
    return m_tables.saveStrategy(record, changedAt, error);
}

bool CTradeStoreBinding::deleteStrategy(int id, QString& error)
{
    return m_tables.deleteStrategy(id, error);
}

bool CTradeStoreBinding::saveInterface(const std::string& name, const std::string& accountKey,
                                       const TradeInterfaceData& record, qint64 changedAt, QString& error)
{
    return m_tables.saveInterface(name, accountKey, record, changedAt, error);
}

bool CTradeStoreBinding::deleteInterface(const std::string& name, const std::string& accountKey, QString& error)
{
    return m_tables.deleteInterface(name, accountKey, error);
}

bool CTradeStoreBinding::saveBackTest(const QString& formula, const BackTestParam& param, QString& error)
{
    return m_tables.saveBackTest(formula, param, error);
}

std::vector<CDamagedTradeRow> CTradeStoreBinding::damagedRows() const
{
    return m_vecDamaged;
}

bool CTradeStoreBinding::deleteDamagedRow(CDamagedTradeRow::EKind kind, qint64 id, QString& error)
{
    // The row leaves the file first; if that fails, it stays listed and the delete can be tried
    // again.
    if (!m_tables.deleteDamagedRow(kind, id, error))
        return false;
    // Kind and id must both match: deleting id 7 of one kind leaves id 7 of another listed.
    m_vecDamaged.erase(std::remove_if(m_vecDamaged.begin(), m_vecDamaged.end(),
                                      [&](const CDamagedTradeRow& row) { return row.m_eKind == kind && row.m_nId == id; }),
                       m_vecDamaged.end());
    return true;
}

bool CTradeStoreBinding::readWholeStrategies(const std::vector<int>& ids,
                                             std::vector<std::pair<boost::shared_ptr<CTradeStrategyData>, qint64>>& read,
                                             std::vector<CDamagedTradeRow>& damaged, QString& error)
{
    std::vector<CTradeStoreTables::CStoredStrategy> whole;
    std::vector<CDamagedTradeRow> found;
    if (!m_tables.readWholeStrategies(ids, whole, found, error))
        return false;
    read.clear();
    read.reserve(whole.size());
    for (const CTradeStoreTables::CStoredStrategy& stored : whole)
        read.emplace_back(stored.m_pRecord, stored.m_nChangedAt);
    m_vecDamaged.insert(m_vecDamaged.end(), found.begin(), found.end());
    damaged.insert(damaged.end(), found.begin(), found.end());
    return true;
}

bool CTradeStoreBinding::seed(QString& error)
{
    bool trades = false;
    bool backTests = false;
    if (!m_tables.seedDone(CTradeStoreSchema::kSeedTrades, trades, error)
        || !m_tables.seedDone(CTradeStoreSchema::kSeedBackTests, backTests, error))
        return false;
    // With trades true and backTests false, only seedBackTests runs. If seedTrades fails, the &&
    // stops there and the settings wait for a later attach.
    return (trades || seedTrades(error)) && (backTests || seedBackTests(error));
}

bool CTradeStoreBinding::seedTrades(QString& error)
{
    // One current time, in milliseconds since 1970 UTC, is passed for the whole batch.
    return m_tables.seedTrades(CStrategyTradeManager::instance()->strategies(),
                               CTradeFrameworkSource::instance()->interfaces(), QDateTime::currentMSecsSinceEpoch(),
                               error);
}

bool CTradeStoreBinding::seedBackTests(QString& error)
{
    std::vector<CTradeStoreTables::CStoredBackTest> held;
    for (const auto& formula : CFormulaOperateManager::instance()->formulas()) {
        if (formula && formula->m_pBackTestParam)
            held.push_back({formula->m_strName, *formula->m_pBackTestParam});
    }
    // Called even with an empty list, so a service without any settings still gets this seed
    // marked as done.
    return m_tables.seedBackTests(held, error);
}

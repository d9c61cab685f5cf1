// SPDX-License-Identifier: MIT
#include "hostapi/store/CTradeStoreSchema.h"

#include "hostapi/records/BackTestParamFields.h"
#include "hostapi/records/FrameWorkInstrumentWhiteListFields.h"
#include "hostapi/records/TradeInterfaceDataFields.h"
#include "hostapi/records/TradeStrategyDataFields.h"
#include "hostapi/store/CBackTestResultTable.h"
#include "hostapi/store/CSqlFieldMap.h"
#include "hostapi/store/SqlErrorText.h"
#include "hostapi/support/Utf8Text.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <utility>
#include <vector>

using hostkit::u;

namespace {

// One schema step per version: the statements that take a store of version
// n - 1 to version n. Version 1 holds the records' members as they were
// then; version 2 added the time of each trade's last change; version 3 the
// formulas' back-test settings; version 4 the last back-test run of each
// trade (its own table, CBackTestResultTable); version 5 the seeds' marks and
// byte strings as BLOBs; version 6 the last parameter sweep of each trade
// (a table of its own in the runs' columns).
std::vector<QStringList> schemaSteps()
{
    const QStringList version1{
        QStringLiteral("CREATE TABLE strategy_trades (m_nId INTEGER PRIMARY KEY, %1, m_pParams TEXT)")
            .arg(CTradeStoreSchema::strategyColumns().columnDefinitions()),
        QStringLiteral("CREATE TABLE framework_trades (row_id INTEGER PRIMARY KEY, %1, "
                       "UNIQUE (m_strName, m_strAccountKey))")
            .arg(CTradeStoreSchema::tradeColumns().columnDefinitions()),
        QStringLiteral("CREATE TABLE framework_stocks (trade_row INTEGER NOT NULL, list INTEGER NOT NULL, "
                       "position INTEGER NOT NULL, %1, account_key TEXT, account_type INTEGER, "
                       "account_display TEXT, PRIMARY KEY (trade_row, list, position))")
            .arg(CTradeStoreSchema::stockColumns().columnDefinitions()),
    };
    const QStringList version2{
        QStringLiteral("ALTER TABLE strategy_trades ADD COLUMN changed_at INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE framework_trades ADD COLUMN changed_at INTEGER NOT NULL DEFAULT 0"),
    };
    const QStringList version3{
        QStringLiteral("CREATE TABLE formula_backtests (m_strName TEXT PRIMARY KEY NOT NULL, %1)")
            .arg(CTradeStoreSchema::backTestColumns().columnDefinitions()),
    };
    const QStringList version4 = CBackTestResultTable::createStatements();
    // Each seed is marked done in the transaction that writes it. A store from
    // before the marks counted as seeded once its schema had committed, even
    // when its first seed then failed; one that holds nothing of a seed's
    // kind cannot be told from such a store and takes that seed again (a
    // seed only adds).
    QStringList version5{
        QStringLiteral("CREATE TABLE store_seeds (seed TEXT PRIMARY KEY NOT NULL)"),
        QStringLiteral("INSERT INTO store_seeds (seed) SELECT '%1' WHERE EXISTS (SELECT 1 FROM strategy_trades) "
                       "OR EXISTS (SELECT 1 FROM framework_trades)")
            .arg(QLatin1String(CTradeStoreSchema::kSeedTrades)),
        QStringLiteral("INSERT INTO store_seeds (seed) SELECT '%1' WHERE EXISTS (SELECT 1 FROM formula_backtests)")
            .arg(QLatin1String(CTradeStoreSchema::kSeedBackTests)),
    };
    // std::string members were TEXT, read and written through QString (which
    // turned bytes that are no UTF-8 into U+FFFD); they are BLOBs of their
    // bytes now. The TEXT an older store holds is the UTF-8 it was given.
    const std::vector<std::pair<QString, QStringList>> byteColumns{
        {QStringLiteral("framework_trades"), CTradeStoreSchema::tradeColumns().byteColumnNames()},
        {QStringLiteral("framework_stocks"),
         CTradeStoreSchema::stockColumns().byteColumnNames()
             + QStringList{QStringLiteral("account_key"), QStringLiteral("account_display")}},
        {QStringLiteral("formula_backtests"), CTradeStoreSchema::backTestColumns().byteColumnNames()},
    };
    for (const auto& table : byteColumns) {
        for (const QString& column : table.second) {
            version5 << QStringLiteral("UPDATE %1 SET %2 = CAST(%2 AS BLOB) WHERE typeof(%2) = 'text'")
                            .arg(table.first, column);
        }
    }
    const QStringList version6 = CBackTestResultTable::createStatements(CBackTestResultTable::eSweeps);
    return {version1, version2, version3, version4, version5, version6};
}

} // namespace

const CSqlFieldMap<CTradeStrategyData>& CTradeStoreSchema::strategyColumns()
{
    static const CSqlFieldMap<CTradeStrategyData> map(
        tradeStrategyDataFields().without(&CTradeStrategyData::m_nId));
    return map;
}

const CSqlFieldMap<TradeInterfaceData>& CTradeStoreSchema::tradeColumns()
{
    static const CSqlFieldMap<TradeInterfaceData> map(tradeInterfaceDataFields());
    return map;
}

const CSqlFieldMap<CFrameWorkInstrumentWhiteList>& CTradeStoreSchema::stockColumns()
{
    static const CSqlFieldMap<CFrameWorkInstrumentWhiteList> map(frameWorkInstrumentWhiteListFields());
    return map;
}

const CSqlFieldMap<BackTestParam>& CTradeStoreSchema::backTestColumns()
{
    static const CSqlFieldMap<BackTestParam> map(backTestParamFields());
    return map;
}

bool CTradeStoreSchema::upgrade(QSqlDatabase& db, int from, QString& failure)
{
    const std::vector<QStringList> steps = schemaSteps();
    QSqlQuery query(db);
    for (int version = from + 1; version <= static_cast<int>(steps.size()); ++version) {
        for (const QString& statement : steps[version - 1]) {
            if (!query.exec(statement)) {
                failure = u("结构升级到版本 %1 失败: %2").arg(version).arg(sqlErrorText(query.lastError()));
                return false;
            }
        }
    }
    // PRAGMA takes no bound values; the version is our own constant.
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kVersion))) {
        failure = sqlErrorText(query.lastError());
        return false;
    }
    return true;
}

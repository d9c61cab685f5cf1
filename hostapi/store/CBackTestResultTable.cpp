// SPDX-License-Identifier: MIT
#include "hostapi/store/CBackTestResultTable.h"

#include "hostapi/records/BackTestResultRecordFields.h"
#include "hostapi/store/CSqlFieldMap.h"
#include "hostapi/store/CTradeStoreConnection.h"
#include "hostapi/store/CTradeStoreSchema.h"
#include "hostapi/store/SqlErrorText.h"
#include "hostapi/support/Utf8Text.h"

#include <QSqlDatabase>
#include <QSqlQuery>

using hostkit::u;

namespace {

// The run's own columns besides its key, and its settings' columns.
const CSqlFieldMap<CBackTestResultRecord>& runColumns()
{
    // The trade id is left out because the statements name it themselves as the key; keeping it
    // here would list the column twice.
    static const CSqlFieldMap<CBackTestResultRecord> map(
        backTestResultRecordFields().without(&CBackTestResultRecord::m_nTradeId));
    return map;
}

// The settings a run used, in the columns of the formulas' own settings.
const CSqlFieldMap<BackTestParam>& settingColumns()
{
    return CTradeStoreSchema::backTestColumns();
}

using storesql::prepare;
using storesql::run;

} // namespace

QStringList CBackTestResultTable::createStatements(EKind kind)
{
    return {QStringLiteral("CREATE TABLE %1 (m_nTradeId INTEGER PRIMARY KEY NOT NULL, %2, %3)")
                .arg(tableName(kind), runColumns().columnDefinitions(), settingColumns().columnDefinitions())};
}

CBackTestResultTable::CBackTestResultTable(const CTradeStoreConnection& connection, EKind kind)
    : m_connection(connection), m_eKind(kind)
{
}

QString CBackTestResultTable::tableName(EKind kind)
{
    return kind == eSweeps ? QStringLiteral("backtest_sweeps") : QStringLiteral("backtest_results");
}

QString CBackTestResultTable::what() const
{
    return m_eKind == eSweeps ? u("参数优化结果") : u("回测结果");
}

bool CBackTestResultTable::save(const CBackTestResultRecord& record, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            QSqlQuery query(db);
            if (!prepare(query,
                         QStringLiteral("INSERT OR REPLACE INTO %5 (m_nTradeId, %1, %2) "
                                        "VALUES (?, %3, %4)")
                             .arg(runColumns().columnNames(), settingColumns().columnNames(),
                                  runColumns().placeholders(), settingColumns().placeholders(), tableName(m_eKind)),
                         stepFailure))
                return false;
            query.addBindValue(record.m_nTradeId);
            if (!runColumns().bind(query, record, stepFailure)
                || !settingColumns().bind(query, record.m_settings, stepFailure))
                return false;
            return run(query, stepFailure);
        },
        failure);
    if (!ok) {
        error = u("无法把策略交易 %1 的%2保存到策略交易数据库 %3: %4")
                    .arg(record.m_nTradeId)
                    .arg(what(), m_connection.path(), failure);
    }
    return ok;
}

bool CBackTestResultTable::read(int tradeId, CBackTestResultRecord& out, bool& found, QString& error) const
{
    found = false;
    QSqlDatabase db = m_connection.database();
    QSqlQuery query(db);
    QString failure;
    const auto fail = [&](const QString& what) {
        error = u("无法读取策略交易数据库 %1 中策略交易 %2 的%3: %4")
                    .arg(m_connection.path())
                    .arg(tradeId)
                    .arg(this->what(), what);
        return false;
    };
    if (!db.isOpen())
        return fail(u("数据库未打开"));
    if (!prepare(query,
                 QStringLiteral("SELECT %1, %2 FROM %3 WHERE m_nTradeId = ?")
                     .arg(runColumns().selectList(), settingColumns().selectList(), tableName(m_eKind)),
                 failure))
        return fail(failure);
    query.addBindValue(tradeId);
    if (!run(query, failure))
        return fail(failure);
    if (!query.next()) {
        if (query.lastError().isValid())
            return fail(sqlErrorText(query.lastError()));
        return true;
    }
    CBackTestResultRecord record;
    record.m_nTradeId = tradeId;
    if (!runColumns().read(query, 0, record, failure)
        || !settingColumns().read(query, runColumns().size(), record.m_settings, failure))
        return fail(failure);
    out = record;
    found = true;
    return true;
}

bool CBackTestResultTable::remove(int tradeId, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            QSqlQuery query(db);
            if (!prepare(query, QStringLiteral("DELETE FROM %1 WHERE m_nTradeId = ?").arg(tableName(m_eKind)), stepFailure))
                return false;
            query.addBindValue(tradeId);
            return run(query, stepFailure);
        },
        failure);
    if (!ok) {
        error = u("无法从策略交易数据库 %1 删除策略交易 %2 的%3: %4")
                    .arg(m_connection.path())
                    .arg(tradeId)
                    .arg(what(), failure);
    }
    return ok;
}

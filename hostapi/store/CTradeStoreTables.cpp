#include "hostapi/store/CTradeStoreTables.h"

#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/store/CSqlFieldMap.h"
#include "hostapi/store/CTradeStoreConnection.h"
#include "hostapi/store/CTradeStoreSchema.h"
#include "hostapi/store/SqlErrorText.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <tuple>

namespace {

// The two lists of a framework trade, as the stock rows tell them apart.
enum EStockList { eListStocks = 0, eListWhiteList = 1 };

// The records' columns, as the schema lays them out.
const CSqlFieldMap<CTradeStrategyData>& strategyColumns()
{
    return CTradeStoreSchema::strategyColumns();
}

const CSqlFieldMap<TradeInterfaceData>& tradeColumns()
{
    return CTradeStoreSchema::tradeColumns();
}

const CSqlFieldMap<CFrameWorkInstrumentWhiteList>& stockColumns()
{
    return CTradeStoreSchema::stockColumns();
}

const CSqlFieldMap<BackTestParam>& backTestColumns()
{
    return CTradeStoreSchema::backTestColumns();
}

// Runs a prepared statement; on failure sets failure to its error.
bool run(QSqlQuery& query, QString& failure)
{
    if (query.exec())
        return true;
    failure = sqlErrorText(query.lastError());
    return false;
}

bool prepare(QSqlQuery& query, const QString& sql, QString& failure)
{
    if (query.prepare(sql))
        return true;
    failure = sqlErrorText(query.lastError());
    return false;
}

QString paramsText(const CTradeStrategyData& record)
{
    if (!record.m_pParams)
        return QString();
    return QString::fromUtf8(QJsonDocument(record.m_pParams->toJson()).toJson(QJsonDocument::Compact));
}

bool insertStocks(QSqlDatabase& db, qint64 row, EStockList list,
                  const std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& stocks, QString& failure)
{
    if (stocks.empty())
        return true;
    QSqlQuery query(db);
    if (!prepare(query,
                 QStringLiteral("INSERT INTO framework_stocks (trade_row, list, position, %1, account_key, "
                                "account_type, account_display) VALUES (?, ?, ?, %2, ?, ?, ?)")
                     .arg(stockColumns().columnNames(), stockColumns().placeholders()),
                 failure))
        return false;
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        // A null entry keeps its place as a default record: the lists are
        // positional.
        static const CFrameWorkInstrumentWhiteList empty;
        const CFrameWorkInstrumentWhiteList& stock = stocks[i] ? *stocks[i] : empty;
        query.addBindValue(static_cast<qlonglong>(row));
        query.addBindValue(static_cast<int>(list));
        query.addBindValue(static_cast<int>(i));
        stockColumns().bind(query, stock);
        if (stock.m_pAccountInfo) {
            query.addBindValue(QString::fromStdString(stock.m_pAccountInfo->m_strKey));
            query.addBindValue(stock.m_pAccountInfo->m_nAccountType);
            query.addBindValue(QString::fromStdString(stock.m_pAccountInfo->m_strDisplayId));
        } else {
            query.addBindValue(QVariant(QVariant::String));
            query.addBindValue(QVariant(QVariant::Int));
            query.addBindValue(QVariant(QVariant::String));
        }
        if (!run(query, failure))
            return false;
    }
    return true;
}

// Stores a formula strategy trade with its parameters and change time: as a
// new row (a repeated id fails), or replacing the row of its id.
bool writeStrategy(QSqlDatabase& db, const CTradeStrategyData& record, qint64 changedAt, bool replace,
                   QString& failure)
{
    QSqlQuery query(db);
    if (!prepare(query,
                 QStringLiteral("%1 INTO strategy_trades (m_nId, %2, m_pParams, changed_at) VALUES (?, %3, ?, ?)")
                     .arg(replace ? QStringLiteral("INSERT OR REPLACE") : QStringLiteral("INSERT"),
                          strategyColumns().columnNames(), strategyColumns().placeholders()),
                 failure))
        return false;
    query.addBindValue(record.m_nId);
    strategyColumns().bind(query, record);
    query.addBindValue(record.m_pParams ? QVariant(paramsText(record)) : QVariant(QVariant::String));
    query.addBindValue(static_cast<qlonglong>(changedAt));
    return run(query, failure);
}

// Inserts a framework trade's own row (not its stock lists); the new row id,
// -1 on a failed statement.
qint64 insertTrade(QSqlDatabase& db, const TradeInterfaceData& record, qint64 changedAt, QString& failure)
{
    QSqlQuery query(db);
    if (!prepare(query,
                 QStringLiteral("INSERT INTO framework_trades (%1, changed_at) VALUES (%2, ?)")
                     .arg(tradeColumns().columnNames(), tradeColumns().placeholders()),
                 failure))
        return -1;
    tradeColumns().bind(query, record);
    query.addBindValue(static_cast<qlonglong>(changedAt));
    if (!run(query, failure))
        return -1;
    return query.lastInsertId().toLongLong();
}

// Inserts both stock lists of a framework trade under its row.
bool insertStockLists(QSqlDatabase& db, qint64 row, const TradeInterfaceData& record, QString& failure)
{
    return insertStocks(db, row, eListStocks, record.m_vecStocks, failure)
        && insertStocks(db, row, eListWhiteList, record.m_vecWhiteList, failure);
}

// The row of the framework trade (name, accountKey); 0 when there is none,
// -1 on a failed statement.
qint64 tradeRow(QSqlDatabase& db, const std::string& name, const std::string& accountKey, QString& failure)
{
    QSqlQuery query(db);
    if (!prepare(query,
                 QStringLiteral("SELECT row_id FROM framework_trades WHERE m_strName = ? AND m_strAccountKey = ?"),
                 failure))
        return -1;
    query.addBindValue(QString::fromStdString(name));
    query.addBindValue(QString::fromStdString(accountKey));
    if (!run(query, failure))
        return -1;
    return query.next() ? query.value(0).toLongLong() : 0;
}

// Stores the back-test settings of a formula, replacing those stored.
bool writeBackTest(QSqlDatabase& db, const QString& formula, const BackTestParam& param, QString& failure)
{
    QSqlQuery query(db);
    if (!prepare(query,
                 QStringLiteral("INSERT OR REPLACE INTO formula_backtests (m_strName, %1) VALUES (?, %2)")
                     .arg(backTestColumns().columnNames(), backTestColumns().placeholders()),
                 failure))
        return false;
    query.addBindValue(formula);
    backTestColumns().bind(query, param);
    return run(query, failure);
}

} // namespace

CTradeStoreTables::CTradeStoreTables(const CTradeStoreConnection& connection) : m_connection(connection)
{
}

bool CTradeStoreTables::saveStrategy(const CTradeStrategyData& record, qint64 changedAt, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            return writeStrategy(db, record, changedAt, true, stepFailure);
        },
        failure);
    if (!ok)
        error = QStringLiteral("无法保存到策略交易数据库 %1: %2").arg(m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::deleteStrategy(int id, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            QSqlQuery query(db);
            if (!prepare(query, QStringLiteral("DELETE FROM strategy_trades WHERE m_nId = ?"), stepFailure))
                return false;
            query.addBindValue(id);
            return run(query, stepFailure);
        },
        failure);
    if (!ok)
        error = QStringLiteral("无法从策略交易数据库 %1 删除: %2").arg(m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::saveInterface(const std::string& name, const std::string& accountKey,
                                   const TradeInterfaceData& record, qint64 changedAt, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            qint64 row = tradeRow(db, name, accountKey, stepFailure);
            if (row < 0)
                return false;
            if (row == 0) {
                row = insertTrade(db, record, changedAt, stepFailure);
                if (row < 0)
                    return false;
            } else {
                QSqlQuery query(db);
                if (!prepare(query,
                             QStringLiteral("UPDATE framework_trades SET %1, changed_at = ? WHERE row_id = ?")
                                 .arg(tradeColumns().assignments()),
                             stepFailure))
                    return false;
                tradeColumns().bind(query, record);
                query.addBindValue(static_cast<qlonglong>(changedAt));
                query.addBindValue(static_cast<qlonglong>(row));
                if (!run(query, stepFailure))
                    return false;
                if (!prepare(query, QStringLiteral("DELETE FROM framework_stocks WHERE trade_row = ?"),
                             stepFailure))
                    return false;
                query.addBindValue(static_cast<qlonglong>(row));
                if (!run(query, stepFailure))
                    return false;
            }
            return insertStockLists(db, row, record, stepFailure);
        },
        failure);
    if (!ok)
        error = QStringLiteral("无法保存到策略交易数据库 %1: %2").arg(m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::deleteInterface(const std::string& name, const std::string& accountKey, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            const qint64 row = tradeRow(db, name, accountKey, stepFailure);
            if (row <= 0)
                return row == 0;
            QSqlQuery query(db);
            for (const QString& sql : {QStringLiteral("DELETE FROM framework_stocks WHERE trade_row = ?"),
                                       QStringLiteral("DELETE FROM framework_trades WHERE row_id = ?")}) {
                if (!prepare(query, sql, stepFailure))
                    return false;
                query.addBindValue(static_cast<qlonglong>(row));
                if (!run(query, stepFailure))
                    return false;
            }
            return true;
        },
        failure);
    if (!ok)
        error = QStringLiteral("无法从策略交易数据库 %1 删除: %2").arg(m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::saveBackTest(const QString& formula, const BackTestParam& param, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) { return writeBackTest(db, formula, param, stepFailure); },
        failure);
    if (!ok)
        error = QStringLiteral("无法把公式“%1”的回测参数保存到策略交易数据库 %2: %3").arg(formula, m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::seedTrades(const std::vector<boost::shared_ptr<CTradeStrategyData>>& strategies,
                                   const std::vector<boost::shared_ptr<TradeInterfaceData>>& interfaces,
                                   qint64 changedAt, QString& error)
{
    if (strategies.empty() && interfaces.empty())
        return true;
    // The host's records go in together or not at all.
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            for (const auto& record : strategies) {
                if (!writeStrategy(db, *record, changedAt, false, stepFailure))
                    return false;
            }
            for (const auto& record : interfaces) {
                const qint64 row = insertTrade(db, *record, changedAt, stepFailure);
                if (row < 0 || !insertStockLists(db, row, *record, stepFailure))
                    return false;
            }
            return true;
        },
        failure);
    if (!ok)
        error = QStringLiteral("无法把主机配置中的策略交易写入数据库 %1: %2").arg(m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::seedBackTests(const std::vector<CStoredBackTest>& backTests, QString& error)
{
    if (backTests.empty())
        return true;
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            for (const CStoredBackTest& backTest : backTests) {
                if (!writeBackTest(db, backTest.m_strFormula, backTest.m_param, stepFailure))
                    return false;
            }
            return true;
        },
        failure);
    if (!ok)
        error = QStringLiteral("无法把主机配置中的回测参数写入数据库 %1: %2").arg(m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::readStrategies(std::vector<CStoredStrategy>& out, QString& error) const
{
    QSqlDatabase db = m_connection.database();
    QSqlQuery query(db);
    QString failure;
    if (!prepare(query,
                 QStringLiteral("SELECT m_nId, %1, m_pParams, changed_at FROM strategy_trades ORDER BY m_nId")
                     .arg(strategyColumns().columnNames()),
                 failure)
        || !run(query, failure)) {
        error = QStringLiteral("无法读取策略交易数据库 %1: %2").arg(m_connection.path(), failure);
        return false;
    }
    std::vector<CStoredStrategy> read;
    const int paramsColumn = 1 + strategyColumns().size();
    while (query.next()) {
        CStoredStrategy stored;
        stored.m_pRecord.reset(new CTradeStrategyData);
        CTradeStrategyData& record = *stored.m_pRecord;
        record.m_nId = query.value(0).toInt();
        strategyColumns().read(query, 1, record);
        if (!query.value(paramsColumn).isNull()) {
            QJsonParseError parseError;
            const QJsonDocument doc = QJsonDocument::fromJson(query.value(paramsColumn).toString().toUtf8(), &parseError);
            record.m_pParams.reset(new CFromulaExpandData(record.m_strName));
            QString paramsError;
            if (parseError.error != QJsonParseError::NoError || !doc.isObject()
                || !record.m_pParams->readJson(doc.object(), QStringLiteral("m_pParams"), &paramsError)) {
                error = QStringLiteral("策略交易数据库 %1 中策略交易 %2 的参数无法读取: %3")
                            .arg(m_connection.path())
                            .arg(record.m_nId)
                            .arg(paramsError.isEmpty() ? parseError.errorString() : paramsError);
                return false;
            }
        }
        stored.m_nChangedAt = query.value(paramsColumn + 1).toLongLong();
        read.push_back(stored);
    }
    if (query.lastError().isValid()) {
        error = QStringLiteral("无法读取策略交易数据库 %1: %2").arg(m_connection.path(), sqlErrorText(query.lastError()));
        return false;
    }
    out.swap(read);
    return true;
}

bool CTradeStoreTables::readInterfaces(std::vector<CStoredInterface>& out, QString& error) const
{
    QSqlDatabase db = m_connection.database();
    QString failure;
    auto fail = [&](const QString& what) {
        error = QStringLiteral("无法读取策略交易数据库 %1: %2").arg(m_connection.path(), what);
        return false;
    };
    QSqlQuery trades(db);
    if (!prepare(trades,
                 QStringLiteral("SELECT row_id, %1, changed_at FROM framework_trades ORDER BY row_id")
                     .arg(tradeColumns().columnNames()),
                 failure)
        || !run(trades, failure))
        return fail(failure);
    std::vector<CStoredInterface> read;
    std::map<qint64, boost::shared_ptr<TradeInterfaceData>> byRow;
    while (trades.next()) {
        CStoredInterface stored;
        stored.m_pRecord.reset(new TradeInterfaceData);
        tradeColumns().read(trades, 1, *stored.m_pRecord);
        stored.m_nChangedAt = trades.value(1 + tradeColumns().size()).toLongLong();
        byRow[trades.value(0).toLongLong()] = stored.m_pRecord;
        read.push_back(stored);
    }
    if (trades.lastError().isValid())
        return fail(sqlErrorText(trades.lastError()));

    QSqlQuery stocks(db);
    if (!prepare(stocks,
                 QStringLiteral("SELECT trade_row, list, %1, account_key, account_type, account_display "
                                "FROM framework_stocks ORDER BY trade_row, list, position")
                     .arg(stockColumns().columnNames()),
                 failure)
        || !run(stocks, failure))
        return fail(failure);
    // One account record per account, shared by the stocks that name it.
    std::map<std::tuple<QString, int, QString>, boost::shared_ptr<CAccountInfo>> accounts;
    const int accountColumn = 2 + stockColumns().size();
    while (stocks.next()) {
        const auto trade = byRow.find(stocks.value(0).toLongLong());
        if (trade == byRow.end())
            continue;
        boost::shared_ptr<CFrameWorkInstrumentWhiteList> stock(new CFrameWorkInstrumentWhiteList);
        stockColumns().read(stocks, 2, *stock);
        if (!stocks.value(accountColumn).isNull()) {
            const auto key = std::make_tuple(stocks.value(accountColumn).toString(),
                                             stocks.value(accountColumn + 1).toInt(),
                                             stocks.value(accountColumn + 2).toString());
            auto& info = accounts[key];
            if (!info)
                info.reset(new CAccountInfo(std::get<0>(key).toStdString(), std::get<1>(key),
                                            std::get<2>(key).toStdString()));
            stock->m_pAccountInfo = info;
        }
        const int list = stocks.value(1).toInt();
        (list == eListWhiteList ? trade->second->m_vecWhiteList : trade->second->m_vecStocks).push_back(stock);
    }
    if (stocks.lastError().isValid())
        return fail(sqlErrorText(stocks.lastError()));
    out.swap(read);
    return true;
}

bool CTradeStoreTables::readBackTests(std::vector<CStoredBackTest>& out, QString& error) const
{
    QSqlDatabase db = m_connection.database();
    QSqlQuery query(db);
    QString failure;
    if (!prepare(query,
                 QStringLiteral("SELECT m_strName, %1 FROM formula_backtests ORDER BY m_strName")
                     .arg(backTestColumns().columnNames()),
                 failure)
        || !run(query, failure)) {
        error = QStringLiteral("无法读取策略交易数据库 %1 中的回测参数: %2").arg(m_connection.path(), failure);
        return false;
    }
    std::vector<CStoredBackTest> read;
    while (query.next()) {
        CStoredBackTest stored;
        stored.m_strFormula = query.value(0).toString();
        backTestColumns().read(query, 1, stored.m_param);
        read.push_back(stored);
    }
    if (query.lastError().isValid()) {
        error = QStringLiteral("无法读取策略交易数据库 %1 中的回测参数: %2").arg(m_connection.path(), sqlErrorText(query.lastError()));
        return false;
    }
    out.swap(read);
    return true;
}

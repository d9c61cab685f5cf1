// SPDX-License-Identifier: MIT
#include "hostapi/store/CTradeStoreTables.h"

#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/records/TradeStrategyDataFields.h"
#include "hostapi/store/CSqlFieldMap.h"
#include "hostapi/store/CTradeStoreConnection.h"
#include "hostapi/store/CTradeStoreSchema.h"
#include "hostapi/store/SqlErrorText.h"
#include "hostapi/store/SqlValues.h"
#include "hostapi/support/Utf8Text.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <tuple>

using hostkit::u;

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

using storesql::prepare;
using storesql::run;

// The parameter set as JSON text; false, with failure, when the text would
// not read back as the same set (a text that is not valid UTF-16, a number
// JSON cannot hold).
bool paramsText(const CFromulaExpandData& params, QString& text, QString& failure)
{
    const QJsonDocument document(params.toJson());
    const QByteArray json = document.toJson(QJsonDocument::Compact);
    text = QString::fromUtf8(json);
    if (!sqlvalues::isValidUtf16(text) || QJsonDocument::fromJson(text.toUtf8()) != document) {
        failure = u("m_pParams 含有无法原样保存的文字或数值");
        return false;
    }
    return true;
}

// The bounds handed to readInteger for columns kept in int members. They are checked on the 64-bit
// value, so the cast to int that follows cannot change it.
int intMin()
{
    return std::numeric_limits<int>::min();
}

int intMax()
{
    return std::numeric_limits<int>::max();
}

// Writes one list as one row per entry, reusing a single prepared statement. The index in the
// vector becomes the position column, which is what restores the order on reading. It only adds
// rows: rows already stored under the same trade and list must be gone, or the primary key
// (trade_row, list, position) rejects the insert.
bool insertStocks(QSqlDatabase& db, qint64 row, EStockList list,
                  const std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& stocks, QString& failure)
{
    // An empty list leaves no rows at all, and reads back as an empty list because
    // readInterfaceRows starts from a new record and only appends.
    if (stocks.empty())
        return true;
    QSqlQuery query(db);
    if (!prepare(query,
                 QStringLiteral("INSERT INTO framework_stocks (trade_row, list, position, %1, account_key, "
                                "account_type, account_display) VALUES (?, ?, ?, %2, ?, ?, ?)")
                     .arg(stockColumns().columnNames(), stockColumns().placeholders()),
                 failure))
        return false;
    // For a list {A, null, C} the rows get positions 0, 1 and 2, with the middle one holding the
    // default record's values.
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        // A null entry keeps its place as a default record: the lists are
        // positional.
        static const CFrameWorkInstrumentWhiteList empty;
        const CFrameWorkInstrumentWhiteList& stock = stocks[i] ? *stocks[i] : empty;
        // Values are bound by position, so the order here must follow the INSERT's column list:
        // trade_row, list, position, the mapped columns, then the three account columns. Each pass
        // binds the full set again.
        query.addBindValue(static_cast<qlonglong>(row));
        query.addBindValue(static_cast<int>(list));
        query.addBindValue(static_cast<int>(i));
        if (!stockColumns().bind(query, stock, failure))
            return false;
        if (stock.m_pAccountInfo) {
            query.addBindValue(sqlvalues::bytesValue(stock.m_pAccountInfo->m_strKey));
            query.addBindValue(stock.m_pAccountInfo->m_nAccountType);
            query.addBindValue(sqlvalues::bytesValue(stock.m_pAccountInfo->m_strDisplayId));
        } else {
            // Typed null variants are stored as SQL NULL. readStockRow takes a NULL account_key as
            // "no account", so a stock without one comes back with a null m_pAccountInfo.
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
    // The statement names every column of the table, so with replace set nothing of the old row
    // survives: SQLite deletes the row with the same m_nId and inserts this one. Without replace
    // the primary key makes a repeated id an error, which seedTrades relies on.
    QSqlQuery query(db);
    if (!prepare(query,
                 QStringLiteral("%1 INTO strategy_trades (m_nId, %2, m_pParams, changed_at) VALUES (?, %3, ?, ?)")
                     .arg(replace ? QStringLiteral("INSERT OR REPLACE") : QStringLiteral("INSERT"),
                          strategyColumns().columnNames(), strategyColumns().placeholders()),
                 failure))
        return false;
    query.addBindValue(record.m_nId);
    if (!strategyColumns().bind(query, record, failure))
        return false;
    // A missing parameter set is stored as NULL rather than as an empty JSON object, so that
    // readStrategyRow can leave m_pParams null again. A set that would not survive the round trip
    // fails the whole write.
    QString params;
    if (record.m_pParams && !paramsText(*record.m_pParams, params, failure))
        return false;
    query.addBindValue(record.m_pParams ? QVariant(params) : QVariant(QVariant::String));
    query.addBindValue(static_cast<qlonglong>(changedAt));
    return run(query, failure);
}

// Inserts a framework trade's own row (not its stock lists) and sets row to
// its id (any integer: another program may have numbered rows from 0 or
// below).
bool insertTrade(QSqlDatabase& db, const TradeInterfaceData& record, qint64 changedAt, qint64& row,
                 QString& failure)
{
    // A plain INSERT, so a trade whose name and account key are already stored in the same form is
    // stopped by the table's UNIQUE constraint instead of replacing the other trade.
    QSqlQuery query(db);
    if (!prepare(query,
                 QStringLiteral("INSERT INTO framework_trades (%1, changed_at) VALUES (%2, ?)")
                     .arg(tradeColumns().columnNames(), tradeColumns().placeholders()),
                 failure))
        return false;
    if (!tradeColumns().bind(query, record, failure))
        return false;
    query.addBindValue(static_cast<qlonglong>(changedAt));
    if (!run(query, failure))
        return false;
    // row_id is the table's INTEGER PRIMARY KEY and therefore SQLite's own rowid, so the last
    // insert id is the value that the stock rows must carry in trade_row.
    row = query.lastInsertId().toLongLong();
    return true;
}

// Inserts both stock lists of a framework trade under its row.
bool insertStockLists(QSqlDatabase& db, qint64 row, const TradeInterfaceData& record, QString& failure)
{
    // When the second list fails, the rows of the first are already inserted; the false result
    // makes the caller's transaction take them back.
    return insertStocks(db, row, eListStocks, record.m_vecStocks, failure)
        && insertStocks(db, row, eListWhiteList, record.m_vecWhiteList, failure);
}

// Finds the row of the framework trade (name, accountKey): found tells
// whether there is one; false on a failed statement.
bool tradeRow(QSqlDatabase& db, const std::string& name, const std::string& accountKey, bool& found, qint64& row,
              QString& failure)
{
    // SQLite never treats a TEXT value and a BLOB value as equal, even when their bytes match, so
    // both columns are cast before they are compared with the bound bytes.
    QSqlQuery query(db);
    if (!prepare(query,
                 // By the bytes, whichever storage class another program left them in.
                 QStringLiteral("SELECT row_id FROM framework_trades "
                                "WHERE CAST(m_strName AS BLOB) = ? AND CAST(m_strAccountKey AS BLOB) = ?"),
                 failure))
        return false;
    query.addBindValue(sqlvalues::bytesValue(name));
    query.addBindValue(sqlvalues::bytesValue(accountKey));
    if (!run(query, failure))
        return false;
    found = query.next();
    // The 0 is only a filler when nothing matched. Since 0 can also be a real row id, callers have
    // to test found and not row.
    row = found ? query.value(0).toLongLong() : 0;
    return true;
}

// Stores the back-test settings of a formula, replacing those stored (by
// the name's bytes, whichever storage class another program left it in).
bool writeBackTest(QSqlDatabase& db, const QString& formula, const BackTestParam& param, QString& failure)
{
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("DELETE FROM formula_backtests WHERE CAST(m_strName AS BLOB) = ?"), failure))
        return false;
    query.addBindValue(sqlvalues::textBytesValue(formula));
    if (!run(query, failure))
        return false;
    if (!prepare(query,
                 QStringLiteral("INSERT OR REPLACE INTO formula_backtests (m_strName, %1) VALUES (?, %2)")
                     .arg(backTestColumns().columnNames(), backTestColumns().placeholders()),
                 failure))
        return false;
    if (!sqlvalues::isValidUtf16(formula)) {
        failure = u("公式名含有不成对的 UTF-16 代理码元, 无法原样保存");
        return false;
    }
    query.addBindValue(sqlvalues::textValue(formula));
    if (!backTestColumns().bind(query, param, failure))
        return false;
    return run(query, failure);
}

// The rows a read takes: every row, or those whose column (or expression)
// holds the value.
struct CRowFilter
{
    // Empty means no filter. The text goes into the SQL as it is, since a column or expression
    // cannot be a bound value, so it has to be a constant from the code; only m_value may come
    // from data.
    QString m_strColumn;
    QVariant m_value;
};

// Completes and runs a SELECT whose text still holds one %1 where the WHERE clause belongs. With
// the filter {row_id, 7} the clause becomes "WHERE row_id = ?" with 7 bound; with an empty filter
// the mark disappears and no value is bound. On success the query stands before its first row.
bool selectRows(QSqlQuery& query, const QString& sql, const CRowFilter& filter, QString& failure)
{
    const QString where = filter.m_strColumn.isEmpty() ? QString() : QStringLiteral("WHERE %1 = ?").arg(filter.m_strColumn);
    if (!prepare(query, sql.arg(where), failure))
        return false;
    if (!filter.m_strColumn.isEmpty())
        query.addBindValue(filter.m_value);
    return run(query, failure);
}

// The read of one column failed: why, after the column's name.
bool columnFailed(const char* column, QString& why)
{
    // The result is false in every case, so a reader can return this call directly or chain it
    // after || behind a failed read. why is both input and output: the reason goes in and comes
    // out with the column's name in front.
    why = QStringLiteral("%1: %2").arg(QLatin1String(column), why);
    return false;
}

// A damaged row, named by the text or bytes of its name column where that
// reads.
CDamagedTradeRow damagedRow(CDamagedTradeRow::EKind kind, qint64 id, const QVariant& name, const QString& reason)
{
    // The name is only there to show to the user. Bytes that are not UTF-8 get replacement
    // characters, and a name that is NULL or a number leaves m_strName as constructed, so the row
    // has to be identified by m_nId.
    CDamagedTradeRow row;
    row.m_eKind = kind;
    row.m_nId = id;
    if (name.userType() == QMetaType::QString)
        row.m_strName = name.toString();
    else if (name.userType() == QMetaType::QByteArray)
        row.m_strName = QString::fromUtf8(name.toByteArray());
    row.m_strReason = reason;
    return row;
}

// The parameter set of a formula trade of `name` from its stored JSON text;
// a null value leaves `params` null. False with why when it does not read.
bool readParams(const QVariant& value, const QString& name, boost::shared_ptr<CFromulaExpandData>& params,
                QString& why)
{
    params.reset();
    if (sqlvalues::isSqlNull(value))
        return true;
    QByteArray text;
    if (!sqlvalues::readRawText(value, text, why))
        return columnFailed("m_pParams", why);
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    params.reset(new CFromulaExpandData(name));
    QString paramsError;
    if (parseError.error != QJsonParseError::NoError) {
        why = QStringLiteral("m_pParams: %1").arg(parseError.errorString());
        return false;
    }
    if (!doc.isObject()) {
        why = u("m_pParams: 不是对象");
        return false;
    }
    if (!params->readJson(doc.object(), QStringLiteral("m_pParams"), &paramsError)) {
        why = paramsError.isEmpty() ? u("m_pParams: 无法读取") : paramsError;
        return false;
    }
    return true;
}

// Reads the current row of the strategy select; false with why when it does
// not read.
bool readStrategyRow(const QSqlQuery& query, CTradeStoreTables::CStoredStrategy& stored, QString& why)
{
    stored.m_pRecord.reset(new CTradeStrategyData);
    CTradeStrategyData& record = *stored.m_pRecord;
    qint64 id = 0;
    if (!sqlvalues::readInteger(query.value(0), intMin(), intMax(), id, why))
        return columnFailed("m_nId", why);
    record.m_nId = static_cast<int>(id);
    if (!strategyColumns().read(query, 1, record, why))
        return false;
    const int paramsColumn = 1 + strategyColumns().size();
    if (!readParams(query.value(paramsColumn), record.m_strName, record.m_pParams, why))
        return false;
    if (!sqlvalues::readInteger(query.value(paramsColumn + 1), std::numeric_limits<qint64>::min(),
                                std::numeric_limits<qint64>::max(), stored.m_nChangedAt, why))
        return columnFailed("changed_at", why);
    return true;
}

// Reads the rows of a strategy select run on `query` (m_nId, the columns,
// the parameter set, changed_at).
bool readStrategyQuery(QSqlQuery& query, std::vector<CTradeStoreTables::CStoredStrategy>& out,
                       std::vector<CDamagedTradeRow>& damaged, QString& failure)
{
    while (query.next()) {
        CTradeStoreTables::CStoredStrategy stored;
        QString why;
        if (readStrategyRow(query, stored, why))
            out.push_back(stored);
        else
            damaged.push_back(damagedRow(CDamagedTradeRow::eStrategyTrade, query.value(0).toLongLong(),
                                         query.value(1 + strategyColumns().indexOf("m_strName")), why));
    }
    if (query.lastError().isValid()) {
        failure = sqlErrorText(query.lastError());
        return false;
    }
    return true;
}

const QString& strategySelect()
{
    static const QString sql =
        QStringLiteral("SELECT m_nId, %1, CAST(m_pParams AS BLOB), changed_at FROM strategy_trades %2 ORDER BY m_nId")
            .arg(strategyColumns().selectList(), QStringLiteral("%1"));
    return sql;
}

bool readStrategyRows(QSqlDatabase& db, const CRowFilter& filter, std::vector<CTradeStoreTables::CStoredStrategy>& out,
                      std::vector<CDamagedTradeRow>& damaged, QString& failure)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    return selectRows(query, strategySelect(), filter, failure) && readStrategyQuery(query, out, damaged, failure);
}

// The columns the list of trades shows (and the kind, which the name
// gives), read at the start; the others are checked there by SQLite and
// read with the record when it is asked for.
bool isListedColumn(const CRecordFields<CTradeStrategyData>::Field& field)
{
    static const char* const listed[] = {"m_strName", "m_strMainCode", "m_nPeriod", "m_strAccountDisplayId",
                                         "m_bAutoRun", "m_bAutoBalance", "m_nBalanceTime", "m_nTradeMode",
                                         "m_bCancelOnStop", "m_strRemark"};
    for (const char* name : listed) {
        if (std::strcmp(name, field.m_szName) == 0)
            return true;
    }
    // A text is checked only by reading it (its bytes must be UTF-8).
    return std::holds_alternative<QString CTradeStrategyData::*>(field.m_member)
        || std::holds_alternative<std::string CTradeStrategyData::*>(field.m_member);
}

const CSqlFieldMap<CTradeStrategyData>& listedStrategyColumns()
{
    static const CSqlFieldMap<CTradeStrategyData> map(
        tradeStrategyDataFields().without(&CTradeStrategyData::m_nId).where(isListedColumn));
    return map;
}

// An SQL test that holds when every column not listed reads into its member
// (the test CSqlFieldMap::read makes, for numbers).
QString unlistedColumnsRead()
{
    QStringList tests;
    for (const auto& field : tradeStrategyDataFields().without(&CTradeStrategyData::m_nId)) {
        if (isListedColumn(field))
            continue;
        const QString name = QString::fromLatin1(field.m_szName);
        struct Range {
            QString operator()(int CTradeStrategyData::*) const { return QStringLiteral(" BETWEEN -2147483648 AND 2147483647"); }
            QString operator()(qint64 CTradeStrategyData::*) const { return QString(); }
            QString operator()(unsigned char CTradeStrategyData::*) const { return QStringLiteral(" BETWEEN 0 AND 255"); }
            QString operator()(bool CTradeStrategyData::*) const { return QStringLiteral(" IN (0, 1)"); }
            QString operator()(double CTradeStrategyData::*) const { return QStringLiteral("#real"); }
            QString operator()(QString CTradeStrategyData::*) const { return QString(); }
            QString operator()(std::string CTradeStrategyData::*) const { return QString(); }
        };
        const QString range = std::visit(Range(), field.m_member);
        if (range == QLatin1String("#real"))
            tests << QStringLiteral("typeof(%1) IN ('real', 'integer')").arg(name);
        else if (range.isEmpty())
            tests << QStringLiteral("typeof(%1) = 'integer'").arg(name);
        else
            tests << QStringLiteral("(typeof(%1) = 'integer' AND %1%2)").arg(name, range);
    }
    return tests.isEmpty() ? QStringLiteral("1") : tests.join(QStringLiteral(" AND "));
}

// The strategy rows as the list of trades needs them: m_nId and the listed
// columns; the record is marked m_bUnread (the rest of it and its parameter
// set are read when it is asked for, readWholeStrategies). SQLite checks the
// other columns and looks at the stored set's first and last bytes (a text
// cut short or one that is no JSON object is the damage a write cut off
// leaves; the module writes compact JSON); a row that fails is read whole
// here, so that it is listed as damaged at once with the reason its reading
// gives (a set with white space around it reads well there). Any other fault
// of a set is found when it is read.
bool readListedStrategyRows(QSqlDatabase& db, std::vector<CTradeStoreTables::CStoredStrategy>& out,
                            std::vector<CDamagedTradeRow>& damaged, QString& failure)
{
    static const QString sql =
        QStringLiteral("SELECT m_nId, %1, %2, "
                       "m_pParams IS NULL OR (typeof(m_pParams) = 'text' "
                       "AND substr(CAST(m_pParams AS BLOB), 1, 1) = x'7b' "
                       "AND substr(CAST(m_pParams AS BLOB), -1, 1) = x'7d'), changed_at "
                       "FROM strategy_trades ORDER BY m_nId")
            .arg(listedStrategyColumns().selectList(), unlistedColumnsRead());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!prepare(query, sql, failure) || !run(query, failure))
        return false;
    const CSqlFieldMap<CTradeStrategyData>& columns = listedStrategyColumns();
    const int checks = 1 + columns.size();
    std::vector<qint64> suspects;
    while (query.next()) {
        CTradeStoreTables::CStoredStrategy stored;
        stored.m_pRecord = boost::make_shared<CTradeStrategyData>(); // one allocation a record
        CTradeStrategyData& record = *stored.m_pRecord;
        QString why;
        qint64 id = 0;
        bool ok = sqlvalues::readInteger(query.value(0), intMin(), intMax(), id, why)
                  && query.value(checks).toLongLong() == 1 && query.value(checks + 1).toLongLong() == 1
                  && columns.read(query, 1, record, why)
                  && sqlvalues::readInteger(query.value(checks + 2), std::numeric_limits<qint64>::min(),
                                            std::numeric_limits<qint64>::max(), stored.m_nChangedAt, why);
        if (!ok) {
            suspects.push_back(query.value(0).toLongLong()); // read whole below, for its reason
            continue;
        }
        record.m_nId = static_cast<int>(id);
        stored.m_bUnread = true;
        out.push_back(std::move(stored));
    }
    if (query.lastError().isValid()) {
        failure = sqlErrorText(query.lastError());
        return false;
    }
    query.finish();
    for (const qint64 id : suspects) {
        std::vector<CTradeStoreTables::CStoredStrategy> whole;
        if (!readStrategyRows(db, {QStringLiteral("m_nId"), static_cast<qlonglong>(id)}, whole, damaged, failure))
            return false;
        for (auto& stored : whole) {
            const auto at = std::lower_bound(out.begin(), out.end(), stored.m_pRecord->m_nId,
                                             [](const CTradeStoreTables::CStoredStrategy& s, int value) {
                                                 return s.m_pRecord->m_nId < value;
                                             });
            out.insert(at, std::move(stored));
        }
    }
    return true;
}

// Reads the current row of the stock select into stock, its account too.
bool readStockRow(const QSqlQuery& query, CFrameWorkInstrumentWhiteList& stock, QString& why)
{
    // Columns 0 and 1 of the stock select are trade_row and list, which readInterfaceRows reads
    // itself; the mapped columns start at 2 and the three account columns follow them.
    if (!stockColumns().read(query, 2, stock, why))
        return false;
    const int accountColumn = 2 + stockColumns().size();
    // The key alone decides whether there is an account: when it is NULL, account_type and
    // account_display are not looked at.
    if (sqlvalues::isSqlNull(query.value(accountColumn)))
        return true;
    std::string key;
    std::string display;
    qint64 type = 0;
    if (!sqlvalues::readBytes(query.value(accountColumn), key, why))
        return columnFailed("account_key", why);
    if (!sqlvalues::readInteger(query.value(accountColumn + 1), intMin(), intMax(), type, why))
        return columnFailed("account_type", why);
    if (!sqlvalues::readBytes(query.value(accountColumn + 2), display, why))
        return columnFailed("account_display", why);
    stock.m_pAccountInfo.reset(new CAccountInfo(key, static_cast<int>(type), display));
    return true;
}

// Reads the framework trades the filter takes (on row_id, or every one) with
// their stock lists. A trade one of whose stocks does not read is damaged as
// a whole: half a list read back would be saved as the whole one.
bool readInterfaceRows(QSqlDatabase& db, const CRowFilter& filter, std::vector<CTradeStoreTables::CStoredInterface>& out,
                       std::vector<CDamagedTradeRow>& damaged, QString& failure)
{
    // Works in two passes: first the trades, then all their stocks in one select, matched by row
    // id in memory. out and damaged are filled only at the end, so a failed statement leaves both
    // as they were.
    QSqlQuery trades(db);
    if (!selectRows(trades,
                    QStringLiteral("SELECT row_id, %1, changed_at FROM framework_trades %2 ORDER BY row_id")
                        .arg(tradeColumns().selectList(), QStringLiteral("%1")),
                    filter, failure))
        return false;
    std::vector<std::pair<qint64, CTradeStoreTables::CStoredInterface>> read;
    std::map<qint64, CDamagedTradeRow> damagedByRow;
    std::map<qint64, QVariant> names;
    const int nameColumn = 1 + tradeColumns().indexOf("m_strName");
    while (trades.next()) {
        const qint64 row = trades.value(0).toLongLong();
        // Kept because damage in a stock row is found only in the second pass, when the trades
        // query has moved past the trade whose name the report needs.
        names[row] = trades.value(nameColumn);
        CTradeStoreTables::CStoredInterface stored;
        stored.m_pRecord.reset(new TradeInterfaceData);
        QString why;
        if (!tradeColumns().read(trades, 1, *stored.m_pRecord, why)
            || (!sqlvalues::readInteger(trades.value(1 + tradeColumns().size()), std::numeric_limits<qint64>::min(),
                                        std::numeric_limits<qint64>::max(), stored.m_nChangedAt, why)
                && columnFailed("changed_at", why))) {
            damagedByRow[row] = damagedRow(CDamagedTradeRow::eFrameworkTrade, row, names[row], why);
            continue;
        }
        read.emplace_back(row, stored);
    }
    if (trades.lastError().isValid()) {
        failure = sqlErrorText(trades.lastError());
        return false;
    }
    // Holds the trades that can still take stocks. The pointers are shared with the entries of
    // read, so a stock appended through this map also appears in the record that goes to out.
    std::map<qint64, boost::shared_ptr<TradeInterfaceData>> byRow;
    for (const auto& entry : read)
        byRow[entry.first] = entry.second.m_pRecord;

    QSqlQuery stocks(db);
    // The same value is reused for trade_row, which holds only because a filter on the trades is a
    // filter on row_id. A filter on any other column would pick the wrong stocks here.
    const CRowFilter stockFilter{filter.m_strColumn.isEmpty() ? QString() : QStringLiteral("trade_row"), filter.m_value};
    // position serves only to order the rows and is not read: stored positions 0, 1 and 5 come
    // back as entries 0, 1 and 2.
    if (!selectRows(stocks,
                    QStringLiteral("SELECT trade_row, list, %1, CAST(account_key AS BLOB), account_type, "
                                   "CAST(account_display AS BLOB) FROM framework_stocks %2 "
                                   "ORDER BY trade_row, list, position")
                        .arg(stockColumns().selectList(), QStringLiteral("%1")),
                    stockFilter, failure))
        return false;
    // One account record per account, shared by the stocks that name it.
    std::map<std::tuple<std::string, int, std::string>, boost::shared_ptr<CAccountInfo>> accounts;
    while (stocks.next()) {
        const qint64 row = stocks.value(0).toLongLong();
        const auto trade = byRow.find(row);
        // Either no trade has this row id, or the trade has already been found damaged and was
        // taken out of the map. Its remaining stocks are passed over.
        if (trade == byRow.end())
            continue;
        boost::shared_ptr<CFrameWorkInstrumentWhiteList> stock(new CFrameWorkInstrumentWhiteList);
        QString why;
        qint64 list = 0;
        // Only 0 and 1 name a list. Any other value makes the whole trade damaged, since the stock
        // cannot be put into either list.
        if (!sqlvalues::readInteger(stocks.value(1), eListStocks, eListWhiteList, list, why)) {
            columnFailed("framework_stocks.list", why);
        } else if (readStockRow(stocks, *stock, why)) {
            if (stock->m_pAccountInfo) {
                const CAccountInfo& info = *stock->m_pAccountInfo;
                // The first stock with a given key, type and display id supplies the record and
                // later ones drop their own copy for it. The map spans the whole read, so stocks
                // of different trades share it as well, and a change made through one is seen
                // through all.
                auto& shared = accounts[std::make_tuple(info.m_strKey, info.m_nAccountType, info.m_strDisplayId)];
                if (!shared)
                    shared = stock->m_pAccountInfo;
                stock->m_pAccountInfo = shared;
            }
            (list == eListWhiteList ? trade->second->m_vecWhiteList : trade->second->m_vecStocks).push_back(stock);
            continue;
        } else {
            // why already begins with the column's name, so this gives a text such as
            // "framework_stocks.account_type: ..." and shows that the fault lies in a stock and
            // not in the trade's own row.
            why = QStringLiteral("framework_stocks.%1").arg(why);
        }
        damagedByRow[row] = damagedRow(CDamagedTradeRow::eFrameworkTrade, row, names[row], why);
        // Removing the trade makes the loop skip its later stocks, so the report keeps the reason
        // of the first one that failed. The trade is still in read and is filtered out below.
        byRow.erase(trade);
    }
    if (stocks.lastError().isValid()) {
        failure = sqlErrorText(stocks.lastError());
        return false;
    }
    // Going through read rather than byRow keeps the check against damagedByRow in one place and
    // returns the trades in row_id order, as they were selected.
    for (const auto& entry : read) {
        if (!damagedByRow.count(entry.first))
            out.push_back(entry.second);
    }
    for (const auto& entry : damagedByRow)
        damaged.push_back(entry.second);
    return true;
}

// The table's key is a text that may itself be unreadable, so damaged rows are reported by
// SQLite's rowid. writeBackTest deletes and inserts again, which can change that number, so an id
// should come from a recent read.
bool readBackTestRows(QSqlDatabase& db, const CRowFilter& filter, std::vector<CTradeStoreTables::CStoredBackTest>& out,
                      std::vector<CDamagedTradeRow>& damaged, QString& failure)
{
    QSqlQuery query(db);
    if (!selectRows(query,
                    QStringLiteral("SELECT rowid, CAST(m_strName AS BLOB), %1 FROM formula_backtests %2 "
                                   "ORDER BY m_strName")
                        .arg(backTestColumns().selectList(), QStringLiteral("%1")),
                    filter, failure))
        return false;
    while (query.next()) {
        CTradeStoreTables::CStoredBackTest stored;
        QString why;
        // The || part runs only when the name fails and yields false after adding the column's
        // name to why, so the settings are not read in that case.
        if ((sqlvalues::readText(query.value(1), stored.m_strFormula, why) || columnFailed("m_strName", why))
            && backTestColumns().read(query, 2, stored.m_param, why))
            out.push_back(stored);
        else
            damaged.push_back(damagedRow(CDamagedTradeRow::eBackTest, query.value(0).toLongLong(), query.value(1), why));
    }
    if (query.lastError().isValid()) {
        failure = sqlErrorText(query.lastError());
        return false;
    }
    return true;
}

// A table's read: the records of the rows the filter takes that read into
// out, the others into damaged.
template <typename Stored>
using RowsReader = bool (*)(QSqlDatabase&, const CRowFilter&, std::vector<Stored>&, std::vector<CDamagedTradeRow>&,
                            QString&);

// Every row of a table: out is replaced only when the read succeeded; error
// names the file, then `what` of it was read.
template <typename Stored>
bool readAllRows(const CTradeStoreConnection& connection, RowsReader<Stored> readRows, const QString& what,
                 std::vector<Stored>& out, std::vector<CDamagedTradeRow>& damaged, QString& error)
{
    QSqlDatabase db = connection.database();
    std::vector<Stored> read;
    QString failure;
    if (!readRows(db, {}, read, damaged, failure)) {
        error = u("无法读取策略交易数据库 %1%2: %3").arg(connection.path(), what, failure);
        return false;
    }
    out.swap(read);
    return true;
}

// The rows the filter takes that do not read, of a table whose records are
// not wanted.
template <typename Stored>
bool damagedRows(QSqlDatabase& db, RowsReader<Stored> readRows, const CRowFilter& filter,
                 std::vector<CDamagedTradeRow>& damaged, QString& failure)
{
    std::vector<Stored> read;
    return readRows(db, filter, read, damaged, failure);
}

// The rows of the kind that the filter takes and that do not read.
bool findDamaged(QSqlDatabase& db, CDamagedTradeRow::EKind kind, const CRowFilter& filter,
                 std::vector<CDamagedTradeRow>& damaged, QString& failure)
{
    switch (kind) {
    case CDamagedTradeRow::eStrategyTrade:
        return damagedRows(db, readStrategyRows, filter, damaged, failure);
    case CDamagedTradeRow::eFrameworkTrade:
        return damagedRows(db, readInterfaceRows, filter, damaged, failure);
    case CDamagedTradeRow::eBackTest:
        return damagedRows(db, readBackTestRows, filter, damaged, failure);
    }
    return false;
}

// Refuses (false, with failure) a write that would replace a damaged row:
// what the filter takes of the kind must read, or be absent.
bool refuseDamaged(QSqlDatabase& db, CDamagedTradeRow::EKind kind, const CRowFilter& filter, QString& failure)
{
    std::vector<CDamagedTradeRow> damaged;
    if (!findDamaged(db, kind, filter, damaged, failure))
        return false;
    if (damaged.empty())
        return true;
    failure = u("数据库中原有的这条%1 (编号 %2) 无法读取 (%3), 已原样保留; 请先删除这条损坏的记录")
                  .arg(CDamagedTradeRow::kindText(kind))
                  .arg(damaged.front().m_nId)
                  .arg(damaged.front().m_strReason);
    return false;
}

// Marks the seed done, inside the transaction that wrote it.
bool markSeed(QSqlDatabase& db, const char* seed, QString& failure)
{
    // A mark that is already there is ignored and not an error, so running a seed again does not
    // fail at this step.
    QSqlQuery query(db);
    if (!prepare(query, QStringLiteral("INSERT OR IGNORE INTO store_seeds (seed) VALUES (?)"), failure))
        return false;
    query.addBindValue(QString::fromLatin1(seed));
    return run(query, failure);
}

} // namespace

// CTradeStoreConnection cannot be copied, so this object refers to the caller's connection, which
// has to outlive it.
CTradeStoreTables::CTradeStoreTables(const CTradeStoreConnection& connection) : m_connection(connection)
{
}

bool CTradeStoreTables::saveStrategy(const CTradeStrategyData& record, qint64 changedAt, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            return refuseDamaged(db, CDamagedTradeRow::eStrategyTrade, {QStringLiteral("m_nId"), record.m_nId},
                                 stepFailure)
                && writeStrategy(db, record, changedAt, true, stepFailure);
        },
        failure);
    if (!ok)
        error = u("无法保存到策略交易数据库 %1: %2").arg(m_connection.path(), failure);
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
        error = u("无法从策略交易数据库 %1 删除: %2").arg(m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::saveInterface(const std::string& name, const std::string& accountKey,
                                   const TradeInterfaceData& record, qint64 changedAt, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            bool found = false;
            qint64 row = 0;
            if (!tradeRow(db, name, accountKey, found, row, stepFailure))
                return false;
            if (!found) {
                if (!insertTrade(db, record, changedAt, row, stepFailure))
                    return false;
            } else {
                if (!refuseDamaged(db, CDamagedTradeRow::eFrameworkTrade,
                                   {QStringLiteral("row_id"), static_cast<qlonglong>(row)}, stepFailure))
                    return false;
                QSqlQuery query(db);
                if (!prepare(query,
                             QStringLiteral("UPDATE framework_trades SET %1, changed_at = ? WHERE row_id = ?")
                                 .arg(tradeColumns().assignments()),
                             stepFailure))
                    return false;
                if (!tradeColumns().bind(query, record, stepFailure))
                    return false;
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
        error = u("无法保存到策略交易数据库 %1: %2").arg(m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::deleteInterface(const std::string& name, const std::string& accountKey, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            bool found = false;
            qint64 row = 0;
            if (!tradeRow(db, name, accountKey, found, row, stepFailure))
                return false;
            if (!found)
                return true;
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
        error = u("无法从策略交易数据库 %1 删除: %2").arg(m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::saveBackTest(const QString& formula, const BackTestParam& param, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            return refuseDamaged(db, CDamagedTradeRow::eBackTest,
                                 {QStringLiteral("CAST(m_strName AS BLOB)"), sqlvalues::textBytesValue(formula)}, stepFailure)
                && writeBackTest(db, formula, param, stepFailure);
        },
        failure);
    if (!ok)
        error = u("无法把公式“%1”的回测参数保存到策略交易数据库 %2: %3").arg(formula, m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::seedTrades(const std::vector<boost::shared_ptr<CTradeStrategyData>>& strategies,
                                   const std::vector<boost::shared_ptr<TradeInterfaceData>>& interfaces,
                                   qint64 changedAt, QString& error)
{
    // The host's records go in together with the seed's mark, or not at all.
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            for (const auto& record : strategies) {
                if (!writeStrategy(db, *record, changedAt, false, stepFailure))
                    return false;
            }
            for (const auto& record : interfaces) {
                qint64 row = 0;
                if (!insertTrade(db, *record, changedAt, row, stepFailure)
                    || !insertStockLists(db, row, *record, stepFailure))
                    return false;
            }
            return markSeed(db, CTradeStoreSchema::kSeedTrades, stepFailure);
        },
        failure);
    if (!ok)
        error = u("无法把主机配置中的策略交易写入数据库 %1: %2").arg(m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::seedBackTests(const std::vector<CStoredBackTest>& backTests, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            for (const CStoredBackTest& backTest : backTests) {
                if (!writeBackTest(db, backTest.m_strFormula, backTest.m_param, stepFailure))
                    return false;
            }
            return markSeed(db, CTradeStoreSchema::kSeedBackTests, stepFailure);
        },
        failure);
    if (!ok)
        error = u("无法把主机配置中的回测参数写入数据库 %1: %2").arg(m_connection.path(), failure);
    return ok;
}

bool CTradeStoreTables::seedDone(const char* seed, bool& done, QString& error) const
{
    QSqlDatabase db = m_connection.database();
    QSqlQuery query(db);
    QString failure;
    if (!prepare(query, QStringLiteral("SELECT count(*) FROM store_seeds WHERE seed = ?"), failure)) {
        error = u("无法读取策略交易数据库 %1: %2").arg(m_connection.path(), failure);
        return false;
    }
    query.addBindValue(QString::fromLatin1(seed));
    if (!run(query, failure) || !query.next()) {
        error = u("无法读取策略交易数据库 %1: %2")
                    .arg(m_connection.path(), failure.isEmpty() ? sqlErrorText(query.lastError()) : failure);
        return false;
    }
    done = query.value(0).toLongLong() > 0;
    return true;
}

bool CTradeStoreTables::readStrategies(std::vector<CStoredStrategy>& out, std::vector<CDamagedTradeRow>& damaged,
                                       QString& error, bool listedOnly) const
{
    if (!listedOnly)
        return readAllRows(m_connection, readStrategyRows, QString(), out, damaged, error);
    QSqlDatabase db = m_connection.database();
    std::vector<CStoredStrategy> read;
    QString failure;
    if (!readListedStrategyRows(db, read, damaged, failure)) {
        error = u("无法读取策略交易数据库 %1: %2").arg(m_connection.path(), failure);
        return false;
    }
    out.swap(read);
    return true;
}

bool CTradeStoreTables::readWholeStrategies(const std::vector<int>& ids, std::vector<CStoredStrategy>& out,
                                            std::vector<CDamagedTradeRow>& damaged, QString& error) const
{
    QSqlDatabase db = m_connection.database();
    std::vector<CStoredStrategy> read;
    std::vector<CDamagedTradeRow> found;
    // A few hundred ids a statement.
    const size_t kChunk = 500;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    for (size_t first = 0; first < ids.size(); first += kChunk) {
        const size_t count = std::min(kChunk, ids.size() - first);
        QStringList marks;
        for (size_t i = 0; i < count; ++i)
            marks << QStringLiteral("?");
        QString failure;
        bool ok = prepare(query, strategySelect().arg(QStringLiteral("WHERE m_nId IN (%1)").arg(marks.join(','))),
                          failure);
        for (size_t i = first; ok && i < first + count; ++i)
            query.addBindValue(ids[i]);
        ok = ok && run(query, failure) && readStrategyQuery(query, read, found, failure);
        if (!ok) {
            error = u("无法读取策略交易数据库 %1: %2").arg(m_connection.path(), failure);
            return false;
        }
    }
    out.swap(read);
    damaged.insert(damaged.end(), found.begin(), found.end());
    return true;
}

bool CTradeStoreTables::readInterfaces(std::vector<CStoredInterface>& out, std::vector<CDamagedTradeRow>& damaged,
                                       QString& error) const
{
    return readAllRows(m_connection, readInterfaceRows, QString(), out, damaged, error);
}

bool CTradeStoreTables::readBackTests(std::vector<CStoredBackTest>& out, std::vector<CDamagedTradeRow>& damaged,
                                      QString& error) const
{
    return readAllRows(m_connection, readBackTestRows, u(" 中的回测参数"), out, damaged, error);
}

bool CTradeStoreTables::deleteDamagedRow(CDamagedTradeRow::EKind kind, qint64 id, QString& error)
{
    QString failure;
    const bool ok = m_connection.transaction(
        [&](QSqlDatabase& db, QString& stepFailure) {
            const QString key = kind == CDamagedTradeRow::eStrategyTrade    ? QStringLiteral("m_nId")
                                : kind == CDamagedTradeRow::eFrameworkTrade ? QStringLiteral("row_id")
                                                                            : QStringLiteral("rowid");
            const CRowFilter filter{key, static_cast<qlonglong>(id)};
            // Only a row that is there and does not read.
            std::vector<CDamagedTradeRow> damaged;
            if (!findDamaged(db, kind, filter, damaged, stepFailure))
                return false;
            if (damaged.empty()) {
                stepFailure = u("没有编号为 %1 的损坏的%2").arg(id).arg(CDamagedTradeRow::kindText(kind));
                return false;
            }
            QStringList statements;
            if (kind == CDamagedTradeRow::eStrategyTrade)
                statements << QStringLiteral("DELETE FROM strategy_trades WHERE m_nId = ?");
            else if (kind == CDamagedTradeRow::eFrameworkTrade)
                statements << QStringLiteral("DELETE FROM framework_stocks WHERE trade_row = ?")
                           << QStringLiteral("DELETE FROM framework_trades WHERE row_id = ?");
            else
                statements << QStringLiteral("DELETE FROM formula_backtests WHERE rowid = ?");
            QSqlQuery query(db);
            for (const QString& sql : statements) {
                if (!prepare(query, sql, stepFailure))
                    return false;
                query.addBindValue(static_cast<qlonglong>(id));
                if (!run(query, stepFailure))
                    return false;
            }
            return true;
        },
        failure);
    if (!ok)
        error = u("无法从策略交易数据库 %1 删除损坏的记录: %2").arg(m_connection.path(), failure);
    return ok;
}

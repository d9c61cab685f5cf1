#include "hostapi/store/CTradeDatabase.h"

#include "hostapi/records/BackTestParam.h"
#include "hostapi/records/BackTestParamFields.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/FrameWorkInstrumentWhiteListFields.h"
#include "hostapi/records/TradeInterfaceDataFields.h"
#include "hostapi/records/TradeStrategyDataFields.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/store/CSqlFieldMap.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/support/HostLogger.h"
#include "hostapi/records/TradeInterfaceData.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <log4cxx/logger.h>

#include <atomic>
#include <map>
#include <tuple>

const int CTradeDatabase::kSchemaVersion = 3;

namespace {

// The columns of a formula strategy trade besides its id (the primary key)
// and its parameter set (JSON text).
const CSqlFieldMap<CTradeStrategyData>& strategyColumns()
{
    static const CSqlFieldMap<CTradeStrategyData> map(tradeStrategyDataFields().without(&CTradeStrategyData::m_nId));
    return map;
}

// The columns of a framework trade besides its row and its stock lists.
const CSqlFieldMap<TradeInterfaceData>& tradeColumns()
{
    static const CSqlFieldMap<TradeInterfaceData> map(tradeInterfaceDataFields());
    return map;
}

const CSqlFieldMap<CFrameWorkInstrumentWhiteList>& stockColumns()
{
    static const CSqlFieldMap<CFrameWorkInstrumentWhiteList> map(frameWorkInstrumentWhiteListFields());
    return map;
}

// The back-test settings of a formula besides its name (the primary key).
const CSqlFieldMap<BackTestParam>& backTestColumns()
{
    static const CSqlFieldMap<BackTestParam> map(backTestParamFields());
    return map;
}

// The two lists of a framework trade, as the stock rows tell them apart.
enum EStockList { eListStocks = 0, eListWhiteList = 1 };

// SQLite's primary result code of a failed statement.
int sqliteCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

bool isBusy(const QSqlError& error)
{
    const int code = sqliteCode(error);
    return code == 5 || code == 6; // SQLITE_BUSY, SQLITE_LOCKED
}

bool isDamaged(const QSqlError& error)
{
    const int code = sqliteCode(error);
    return code == 11 || code == 26; // SQLITE_CORRUPT, SQLITE_NOTADB
}

QString errorText(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("未知错误") : text;
}

// Runs a prepared statement; on failure sets failure to its error.
bool run(QSqlQuery& query, QString& failure)
{
    if (query.exec())
        return true;
    failure = errorText(query.lastError());
    return false;
}

bool prepare(QSqlQuery& query, const QString& sql, QString& failure)
{
    if (query.prepare(sql))
        return true;
    failure = errorText(query.lastError());
    return false;
}

// One schema step per version: the statements that take a store of version
// n - 1 to version n. Version 1 holds the records' members as they were
// then; version 2 added the time of each trade's last change; version 3 the
// formulas' back-test settings.
std::vector<QStringList> schemaSteps()
{
    const QStringList version1{
        QStringLiteral("CREATE TABLE strategy_trades (m_nId INTEGER PRIMARY KEY, %1, m_pParams TEXT)")
            .arg(strategyColumns().columnDefinitions()),
        QStringLiteral("CREATE TABLE framework_trades (row_id INTEGER PRIMARY KEY, %1, "
                       "UNIQUE (m_strName, m_strAccountKey))")
            .arg(tradeColumns().columnDefinitions()),
        QStringLiteral("CREATE TABLE framework_stocks (trade_row INTEGER NOT NULL, list INTEGER NOT NULL, "
                       "position INTEGER NOT NULL, %1, account_key TEXT, account_type INTEGER, "
                       "account_display TEXT, PRIMARY KEY (trade_row, list, position))")
            .arg(stockColumns().columnDefinitions()),
    };
    const QStringList version2{
        QStringLiteral("ALTER TABLE strategy_trades ADD COLUMN changed_at INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE framework_trades ADD COLUMN changed_at INTEGER NOT NULL DEFAULT 0"),
    };
    const QStringList version3{
        QStringLiteral("CREATE TABLE formula_backtests (m_strName TEXT PRIMARY KEY NOT NULL, %1)")
            .arg(backTestColumns().columnDefinitions()),
    };
    return {version1, version2, version3};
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

// Runs body in one transaction: committed when body and the commit succeed,
// rolled back otherwise.
template <class F>
bool inTransaction(const QString& connection, F body, QString& failure)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    if (!db.isOpen()) {
        failure = QStringLiteral("数据库未打开");
        return false;
    }
    if (!db.transaction()) {
        failure = errorText(db.lastError());
        return false;
    }
    if (!body(db, failure)) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        failure = errorText(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

std::atomic<int> g_nConnections{0};

} // namespace

CTradeDatabase::CTradeDatabase()
    : m_strConnection(QStringLiteral("strategytrades-%1").arg(++g_nConnections))
{
}

CTradeDatabase::~CTradeDatabase()
{
    close();
}

QString CTradeDatabase::defaultPath()
{
    return QDir(CHostDirectories::instance()->appDataDir()).filePath(QStringLiteral("strategytrades.db"));
}

CTradeDatabase::EOpenResult CTradeDatabase::open(const QString& path)
{
    close();
    m_strAsideFile.clear();
    m_strMessage.clear();
    const QString file = QFileInfo(path).absoluteFilePath();
    bool created = false;
    QString failure;
    EOpenResult result = openFile(file, created, failure);
    if (result == eRecovered) {
        // The damaged file (and its journal) goes aside, then a fresh store.
        if (!setAside(file, failure)) {
            m_strMessage = QStringLiteral("策略交易数据库 %1 已损坏, 且无法改名保留: %2").arg(file, failure);
            return eFailed;
        }
        QString again;
        const EOpenResult fresh = openFile(file, created, again);
        if (fresh != eOpened || !created) {
            m_strMessage = QStringLiteral("策略交易数据库 %1 已损坏, 原文件已改名保留为 %2; 无法新建数据库: %3")
                               .arg(file, m_strAsideFile, again);
            close();
            return eFailed;
        }
        m_strMessage = QStringLiteral("策略交易数据库 %1 已损坏, 原文件已改名保留为 %2, 已新建空的数据库。")
                           .arg(file, m_strAsideFile);
    } else {
        switch (result) {
        case eLocked:
            m_strMessage = QStringLiteral("策略交易数据库 %1 正被另一个运行中的程序使用, 请先关闭它。").arg(file);
            break;
        case eTooNew:
            m_strMessage = QStringLiteral("策略交易数据库 %1 由较新的版本写入(%2), 本程序不能使用它, 文件未作改动。")
                               .arg(file, failure);
            break;
        case eFailed:
            m_strMessage = QStringLiteral("无法打开策略交易数据库 %1: %2").arg(file, failure);
            break;
        default:
            break;
        }
        if (result == eLocked || result == eTooNew || result == eFailed) {
            close();
            LOG4CXX_INFO(hostLogger(), m_strMessage.toStdString());
            return result;
        }
    }
    m_strPath = file;
    m_bOpen = true;
    m_bCreated = created;
    if (!m_strMessage.isEmpty())
        LOG4CXX_INFO(hostLogger(), m_strMessage.toStdString());
    return result == eRecovered ? eRecovered : (created ? eCreated : eOpened);
}

CTradeDatabase::EOpenResult CTradeDatabase::openFile(const QString& path, bool& created, QString& failure)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        failure = QStringLiteral("无法创建目录 %1").arg(info.absolutePath());
        return eFailed;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_strConnection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
        if (!db.open()) {
            failure = errorText(db.lastError());
            return eFailed;
        }
    }
    QSqlDatabase db = QSqlDatabase::database(m_strConnection, false);
    // Classifies a failed statement; closes the connection first.
    auto failed = [&](const QSqlError& error) {
        failure = errorText(error);
        db.close();
        if (isBusy(error))
            return eLocked;
        if (isDamaged(error))
            return eRecovered;
        return eFailed;
    };
    QSqlQuery query(db);
    // The exclusive lock is taken by the first transaction and kept until the
    // connection closes. Nothing is written before the file is known to be a
    // store of ours that this build can read.
    if (!query.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")))
        return failed(query.lastError());
    if (!query.exec(QStringLiteral("BEGIN EXCLUSIVE")) || !query.exec(QStringLiteral("COMMIT")))
        return failed(query.lastError());
    if (!query.exec(QStringLiteral("PRAGMA quick_check")))
        return failed(query.lastError());
    QStringList problems;
    while (query.next())
        problems << query.value(0).toString();
    if (problems != QStringList{QStringLiteral("ok")}) {
        failure = problems.join(QStringLiteral("; "));
        db.close();
        return eRecovered;
    }
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failed(query.lastError());
    const int version = query.value(0).toInt();
    if (version > kSchemaVersion) {
        failure = QStringLiteral("结构版本 %1, 本程序支持到 %2").arg(version).arg(kSchemaVersion);
        db.close();
        return eTooNew;
    }
    if (version == 0) {
        // Version 0 is an empty file; one that holds tables is not ours.
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return failed(query.lastError());
        if (query.value(0).toInt() != 0) {
            failure = QStringLiteral("不是策略交易数据库");
            db.close();
            return eRecovered;
        }
    }
    // Only a file that is ours is switched to WAL (which rewrites its header).
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.next())
        return failed(query.lastError());
    if (query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        failure = QStringLiteral("无法使用 WAL 日志模式");
        db.close();
        return eFailed;
    }
    if (!query.exec(QStringLiteral("PRAGMA synchronous = FULL")))
        return failed(query.lastError());
    query.finish();
    created = version == 0;
    m_nOpenedVersion = version;
    if (version < kSchemaVersion && !migrate(version, failure)) {
        db.close();
        return eFailed;
    }
    return eOpened;
}

bool CTradeDatabase::migrate(int from, QString& failure)
{
    const std::vector<QStringList> steps = schemaSteps();
    // All steps in one transaction: an older store is either fully migrated
    // or left as it was.
    return inTransaction(
        m_strConnection,
        [&](QSqlDatabase& db, QString& stepFailure) {
            QSqlQuery query(db);
            for (int version = from + 1; version <= static_cast<int>(steps.size()); ++version) {
                for (const QString& statement : steps[version - 1]) {
                    if (!query.exec(statement)) {
                        stepFailure = QStringLiteral("结构升级到版本 %1 失败: %2")
                                          .arg(version)
                                          .arg(errorText(query.lastError()));
                        return false;
                    }
                }
            }
            // PRAGMA takes no bound values; the version is our own constant.
            if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion))) {
                stepFailure = errorText(query.lastError());
                return false;
            }
            return true;
        },
        failure);
}

bool CTradeDatabase::setAside(const QString& path, QString& failure)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.corrupt-%2").arg(path, stamp);
    for (int n = 2; QFile::exists(aside) || QFile::exists(aside + QStringLiteral("-wal")); ++n)
        aside = QStringLiteral("%1.corrupt-%2-%3").arg(path, stamp).arg(n);
    QSqlDatabase::removeDatabase(m_strConnection);
    if (!QFile::rename(path, aside)) {
        failure = QStringLiteral("无法改名为 %1").arg(aside);
        return false;
    }
    // The journal belongs with the file it was written for.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(path + suffix) && !QFile::rename(path + suffix, aside + suffix)) {
            failure = QStringLiteral("无法改名 %1").arg(path + suffix);
            return false;
        }
    }
    m_strAsideFile = aside;
    return true;
}

void CTradeDatabase::close()
{
    detachStores();
    if (QSqlDatabase::contains(m_strConnection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_strConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_strConnection);
    }
    m_bOpen = false;
    m_bCreated = false;
    m_strPath.clear();
}

bool CTradeDatabase::isOpen() const
{
    return m_bOpen;
}

QString CTradeDatabase::path() const
{
    return m_strPath;
}

QString CTradeDatabase::asideFile() const
{
    return m_strAsideFile;
}

QString CTradeDatabase::connectionName() const
{
    return m_strConnection;
}

QString CTradeDatabase::message() const
{
    return m_strMessage;
}

bool CTradeDatabase::attachStores()
{
    if (!m_bOpen) {
        m_strMessage = QStringLiteral("策略交易数据库未打开");
        return false;
    }
    QString error;
    if (m_bCreated && !seedFromStores(error)) {
        m_strMessage = error;
        return false;
    }
    m_bCreated = false;
    // The back-test settings came with version 3: a store made or migrated
    // by this open takes those the formula service holds (the host
    // profile's), as a new store takes its trades.
    if (m_nOpenedVersion < 3 && !seedBackTests(error)) {
        m_strMessage = error;
        return false;
    }
    m_nOpenedVersion = kSchemaVersion;
    std::vector<CStoredStrategy> strategies;
    std::vector<CStoredInterface> interfaces;
    std::vector<CStoredBackTest> backTests;
    if (!readStrategies(strategies, error) || !readInterfaces(interfaces, error) || !readBackTests(backTests, error)) {
        m_strMessage = error;
        return false;
    }
    std::vector<std::pair<boost::shared_ptr<CTradeStrategyData>, qint64>> strategyRecords;
    for (const CStoredStrategy& stored : strategies)
        strategyRecords.emplace_back(stored.m_pRecord, stored.m_nChangedAt);
    std::vector<std::pair<boost::shared_ptr<TradeInterfaceData>, qint64>> interfaceRecords;
    for (const CStoredInterface& stored : interfaces)
        interfaceRecords.emplace_back(stored.m_pRecord, stored.m_nChangedAt);
    applyBackTests(backTests);
    CStrategyTradeManager::instance()->replaceAll(strategyRecords);
    CTradeFrameworkSource::instance()->replaceInterfaces(interfaceRecords);
    CStrategyTradeManager::instance()->setStore(this);
    CTradeFrameworkSource::instance()->setStore(this);
    m_bAttached = true;
    return true;
}

void CTradeDatabase::detachStores()
{
    if (!m_bAttached)
        return;
    if (CStrategyTradeManager::instance()->store() == this)
        CStrategyTradeManager::instance()->setStore(nullptr);
    if (CTradeFrameworkSource::instance()->store() == this)
        CTradeFrameworkSource::instance()->setStore(nullptr);
    m_bAttached = false;
}

bool CTradeDatabase::seedFromStores(QString& error)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto strategies = CStrategyTradeManager::instance()->strategies();
    const auto interfaces = CTradeFrameworkSource::instance()->interfaces();
    if (strategies.empty() && interfaces.empty())
        return true;
    // The host's records go in together or not at all.
    QString failure;
    const bool ok = inTransaction(
        m_strConnection,
        [&](QSqlDatabase& db, QString& stepFailure) {
            for (const auto& record : strategies) {
                if (!writeStrategy(db, *record, now, false, stepFailure))
                    return false;
            }
            for (const auto& record : interfaces) {
                const qint64 row = insertTrade(db, *record, now, stepFailure);
                if (row < 0 || !insertStockLists(db, row, *record, stepFailure))
                    return false;
            }
            return true;
        },
        failure);
    if (!ok)
        error = QStringLiteral("无法把主机配置中的策略交易写入数据库 %1: %2").arg(m_strPath, failure);
    return ok;
}

bool CTradeDatabase::seedBackTests(QString& error)
{
    std::vector<CStoredBackTest> held;
    for (const auto& formula : CFormulaOperateManager::instance()->formulas()) {
        if (formula && formula->m_pBackTestParam)
            held.push_back({formula->m_strName, *formula->m_pBackTestParam});
    }
    if (held.empty())
        return true;
    QString failure;
    const bool ok = inTransaction(
        m_strConnection,
        [&](QSqlDatabase& db, QString& stepFailure) {
            for (const CStoredBackTest& backTest : held) {
                if (!writeBackTest(db, backTest.m_strFormula, backTest.m_param, stepFailure))
                    return false;
            }
            return true;
        },
        failure);
    if (!ok)
        error = QStringLiteral("无法把主机配置中的回测参数写入数据库 %1: %2").arg(m_strPath, failure);
    return ok;
}

void CTradeDatabase::applyBackTests(const std::vector<CStoredBackTest>& stored)
{
    std::map<QString, const BackTestParam*> byFormula;
    for (const CStoredBackTest& backTest : stored)
        byFormula[backTest.m_strFormula] = &backTest.m_param;
    // The store holds the settings: a formula it has none for has none. A
    // stored formula the service does not know stays in the file untouched.
    for (const auto& formula : CFormulaOperateManager::instance()->formulas()) {
        if (!formula)
            continue;
        const auto found = byFormula.find(formula->m_strName);
        if (found == byFormula.end())
            formula->m_pBackTestParam.reset();
        else
            formula->m_pBackTestParam = std::make_shared<BackTestParam>(*found->second);
    }
}

bool CTradeDatabase::writeBackTest(QSqlDatabase& db, const QString& formula, const BackTestParam& param,
                                   QString& failure)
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

bool CTradeDatabase::saveBackTest(const QString& formula, const BackTestParam& param, QString& error)
{
    QString failure;
    const bool ok = inTransaction(
        m_strConnection,
        [&](QSqlDatabase& db, QString& stepFailure) { return writeBackTest(db, formula, param, stepFailure); },
        failure);
    if (!ok)
        error = QStringLiteral("无法把公式“%1”的回测参数保存到策略交易数据库 %2: %3").arg(formula, m_strPath, failure);
    return ok;
}

bool CTradeDatabase::readBackTests(std::vector<CStoredBackTest>& out, QString& error) const
{
    QSqlDatabase db = QSqlDatabase::database(m_strConnection, false);
    QSqlQuery query(db);
    QString failure;
    if (!prepare(query,
                 QStringLiteral("SELECT m_strName, %1 FROM formula_backtests ORDER BY m_strName")
                     .arg(backTestColumns().columnNames()),
                 failure)
        || !run(query, failure)) {
        error = QStringLiteral("无法读取策略交易数据库 %1 中的回测参数: %2").arg(m_strPath, failure);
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
        error = QStringLiteral("无法读取策略交易数据库 %1 中的回测参数: %2").arg(m_strPath, errorText(query.lastError()));
        return false;
    }
    out.swap(read);
    return true;
}

bool CTradeDatabase::saveStrategy(const CTradeStrategyData& record, qint64 changedAt, QString& error)
{
    QString failure;
    const bool ok = inTransaction(
        m_strConnection,
        [&](QSqlDatabase& db, QString& stepFailure) {
            return writeStrategy(db, record, changedAt, true, stepFailure);
        },
        failure);
    if (!ok)
        error = QStringLiteral("无法保存到策略交易数据库 %1: %2").arg(m_strPath, failure);
    return ok;
}

bool CTradeDatabase::deleteStrategy(int id, QString& error)
{
    QString failure;
    const bool ok = inTransaction(
        m_strConnection,
        [&](QSqlDatabase& db, QString& stepFailure) {
            QSqlQuery query(db);
            if (!prepare(query, QStringLiteral("DELETE FROM strategy_trades WHERE m_nId = ?"), stepFailure))
                return false;
            query.addBindValue(id);
            return run(query, stepFailure);
        },
        failure);
    if (!ok)
        error = QStringLiteral("无法从策略交易数据库 %1 删除: %2").arg(m_strPath, failure);
    return ok;
}

bool CTradeDatabase::saveInterface(const std::string& name, const std::string& accountKey,
                                   const TradeInterfaceData& record, qint64 changedAt, QString& error)
{
    QString failure;
    const bool ok = inTransaction(
        m_strConnection,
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
        error = QStringLiteral("无法保存到策略交易数据库 %1: %2").arg(m_strPath, failure);
    return ok;
}

bool CTradeDatabase::deleteInterface(const std::string& name, const std::string& accountKey, QString& error)
{
    QString failure;
    const bool ok = inTransaction(
        m_strConnection,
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
        error = QStringLiteral("无法从策略交易数据库 %1 删除: %2").arg(m_strPath, failure);
    return ok;
}

bool CTradeDatabase::readStrategies(std::vector<CStoredStrategy>& out, QString& error) const
{
    QSqlDatabase db = QSqlDatabase::database(m_strConnection, false);
    QSqlQuery query(db);
    QString failure;
    if (!prepare(query,
                 QStringLiteral("SELECT m_nId, %1, m_pParams, changed_at FROM strategy_trades ORDER BY m_nId")
                     .arg(strategyColumns().columnNames()),
                 failure)
        || !run(query, failure)) {
        error = QStringLiteral("无法读取策略交易数据库 %1: %2").arg(m_strPath, failure);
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
                            .arg(m_strPath)
                            .arg(record.m_nId)
                            .arg(paramsError.isEmpty() ? parseError.errorString() : paramsError);
                return false;
            }
        }
        stored.m_nChangedAt = query.value(paramsColumn + 1).toLongLong();
        read.push_back(stored);
    }
    if (query.lastError().isValid()) {
        error = QStringLiteral("无法读取策略交易数据库 %1: %2").arg(m_strPath, errorText(query.lastError()));
        return false;
    }
    out.swap(read);
    return true;
}

bool CTradeDatabase::readInterfaces(std::vector<CStoredInterface>& out, QString& error) const
{
    QSqlDatabase db = QSqlDatabase::database(m_strConnection, false);
    QString failure;
    auto fail = [&](const QString& what) {
        error = QStringLiteral("无法读取策略交易数据库 %1: %2").arg(m_strPath, what);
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
        return fail(errorText(trades.lastError()));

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
        return fail(errorText(stocks.lastError()));
    out.swap(read);
    return true;
}

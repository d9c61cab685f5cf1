// SPDX-License-Identifier: MIT
// The rows of a trade store as another program, a damaged disk or an older
// or newer client may have left them: any value of any storage class in any
// column of one formula strategy trade, one framework trade with a stock and
// one formula's back-test settings. Opening the store always succeeds and
// leaves every row either loaded or listed as damaged (never dropped, never
// read as something else silently); the file keeps every row; a loaded trade
// saved again reads back as loaded; a damaged row goes only when deleted.
//
// The input is a list of changes, each: one byte choosing the column, one
// byte the storage class (integer, real, text, blob, NULL), one byte the
// length and that many bytes of value (an integer or real from its first 8
// bytes; a text of the bytes as they are, valid UTF-8 or not).

#include "fuzz/FuzzCheck.h"

#include "hostapi/profile/CHostProfile.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/store/CTradeDatabase.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

const QString kFormula = QStringLiteral("网格策略");

struct CColumn
{
    QString m_strTable;
    QString m_strName;
};

// The stores' one record of each kind, as the services write them.
void addRecords(CTradeDatabase& database)
{
    boost::shared_ptr<CTradeStrategyData> strategy(new CTradeStrategyData);
    strategy->m_strName = kFormula;
    strategy->m_pParams.reset(new CFromulaExpandData(kFormula));
    FUZZ_CHECK(CStrategyTradeManager::instance()->addStrategy(strategy), CStrategyTradeManager::instance()->lastError());
    boost::shared_ptr<TradeInterfaceData> framework(new TradeInterfaceData);
    framework->m_strName = "回转";
    framework->m_strAccountKey = "2_10010001";
    boost::shared_ptr<CFrameWorkInstrumentWhiteList> stock(new CFrameWorkInstrumentWhiteList);
    stock->m_strExchangeId = "SH";
    stock->m_strInstrumentId = "600000";
    stock->m_pAccountInfo.reset(new CAccountInfo("2_10010001", 2, "10010001"));
    framework->m_vecStocks.push_back(stock);
    QString error;
    FUZZ_CHECK(CTradeFrameworkSource::instance()->addInterface(framework, error, true), error);
    FUZZ_CHECK(database.saveBackTest(kFormula, BackTestParam(), error), error);
}

// Every column of the four tables but the keys SQLite itself keeps.
std::vector<CColumn> columns(const QSqlDatabase& db)
{
    std::vector<CColumn> out;
    for (const QString& table : {QStringLiteral("strategy_trades"), QStringLiteral("framework_trades"),
                                 QStringLiteral("framework_stocks"), QStringLiteral("formula_backtests")}) {
        QSqlQuery query(db);
        FUZZ_CHECK(query.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)), table);
        while (query.next()) {
            const QString name = query.value(1).toString();
            if (name != QLatin1String("m_nId") || table != QLatin1String("strategy_trades"))
                out.push_back({table, name});
        }
    }
    return out;
}

qint64 count(const QSqlDatabase& db, const QString& table)
{
    QSqlQuery query(db);
    FUZZ_CHECK(query.exec(QStringLiteral("SELECT count(*) FROM %1").arg(table)) && query.next(), table);
    return query.value(0).toLongLong();
}

// Applies the input's changes to the file with a connection of its own.
void damage(const QString& path, const uint8_t* data, size_t size)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz"));
        db.setDatabaseName(path);
        FUZZ_CHECK(db.open(), path);
        const std::vector<CColumn> all = columns(db);
        size_t at = 0;
        while (at + 3 <= size) {
            const CColumn& column = all[data[at] % all.size()];
            const int kind = data[at + 1] % 5;
            const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
            const char* value = reinterpret_cast<const char*>(data + at + 3);
            at += 3 + length;
            char eight[8] = {};
            std::memcpy(eight, value, std::min<size_t>(length, 8));
            QVariant bound;
            QString placeholder = QStringLiteral("?");
            switch (kind) {
            case 0: {
                qint64 n = 0;
                std::memcpy(&n, eight, 8);
                bound = static_cast<qlonglong>(n);
                break;
            }
            case 1: {
                double d = 0;
                std::memcpy(&d, eight, 8);
                bound = d;
                break;
            }
            case 2:
                placeholder = QStringLiteral("CAST(? AS TEXT)");
                bound = QByteArray(value, static_cast<int>(length));
                break;
            case 3:
                bound = QByteArray(value, static_cast<int>(length));
                break;
            default:
                bound = QVariant(QVariant::String);
                break;
            }
            QSqlQuery query(db);
            query.prepare(QStringLiteral("UPDATE %1 SET %2 = %3").arg(column.m_strTable, column.m_strName, placeholder));
            query.addBindValue(bound);
            query.exec(); // a constraint may refuse it: that change is then not made
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fuzz"));
}

void resetServices()
{
    CHostProfile::reset();
    boost::shared_ptr<CFormulaDetail> formula(new CFormulaDetail);
    formula->m_strName = kFormula;
    CFormulaOperateManager::instance()->addFormula(formula, {});
}

// Opens and attaches the store as a starting shell does.
std::unique_ptr<CTradeDatabase> start(const QString& path)
{
    resetServices();
    auto database = std::make_unique<CTradeDatabase>();
    const CTradeDatabase::EOpenResult opened = database->open(path);
    FUZZ_CHECK(opened == CTradeDatabase::eOpened || opened == CTradeDatabase::eCreated, database->message());
    FUZZ_CHECK(database->attachStores(), database->message());
    return database;
}

int damagedOf(const CTradeDatabase& database, CDamagedTradeRow::EKind kind)
{
    int n = 0;
    for (const CDamagedTradeRow& row : database.damagedRows())
        n += row.m_eKind == kind;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::application();
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("strategytrades.db"));
    {
        auto database = start(path);
        addRecords(*database);
    }
    damage(path, data, size);

    auto database = start(path);
    const int strategies = static_cast<int>(CStrategyTradeManager::instance()->strategies().size());
    const int frameworks = static_cast<int>(CTradeFrameworkSource::instance()->interfaces().size());
    // Settings stored under a name the formula service does not know are kept
    // in the file, not given to a formula.
    std::vector<CTradeDatabase::CStoredBackTest> backTests;
    QString error;
    FUZZ_CHECK(database->readBackTests(backTests, error), error);
    {
        const QSqlDatabase db = QSqlDatabase::database(database->connectionName(), false);
        FUZZ_CHECK(strategies + damagedOf(*database, CDamagedTradeRow::eStrategyTrade) == count(db, "strategy_trades"),
                   QStringLiteral("a strategy trade was dropped"));
        FUZZ_CHECK(frameworks + damagedOf(*database, CDamagedTradeRow::eFrameworkTrade)
                       == count(db, "framework_trades"),
                   QStringLiteral("a framework trade was dropped"));
        FUZZ_CHECK(static_cast<int>(backTests.size()) + damagedOf(*database, CDamagedTradeRow::eBackTest)
                       == count(db, "formula_backtests"),
                   QStringLiteral("back-test settings were dropped"));
    }

    // What loaded saves again as it is; what did not is deleted on request.
    for (const auto& record : CStrategyTradeManager::instance()->strategies())
        FUZZ_CHECK(CStrategyTradeManager::instance()->updateStrategy(record), CStrategyTradeManager::instance()->lastError());
    for (const auto& record : CTradeFrameworkSource::instance()->interfaces())
        FUZZ_CHECK(CTradeFrameworkSource::instance()->updateInterface(record, error, true), error);
    for (const CTradeDatabase::CStoredBackTest& backTest : backTests)
        FUZZ_CHECK(database->saveBackTest(backTest.m_strFormula, backTest.m_param, error), error);
    for (const CDamagedTradeRow& row : database->damagedRows())
        FUZZ_CHECK(database->deleteDamagedRow(row.m_eKind, row.m_nId, error), error);
    database.reset();

    database = start(path);
    FUZZ_CHECK(database->damagedRows().empty(), QStringLiteral("a saved trade no longer reads"));
    FUZZ_CHECK(static_cast<int>(CStrategyTradeManager::instance()->strategies().size()) == strategies,
               QStringLiteral("strategy trades changed in number"));
    FUZZ_CHECK(static_cast<int>(CTradeFrameworkSource::instance()->interfaces().size()) == frameworks,
               QStringLiteral("framework trades changed in number"));
    std::vector<CTradeDatabase::CStoredBackTest> backTestsAgain;
    FUZZ_CHECK(database->readBackTests(backTestsAgain, error) && backTestsAgain.size() == backTests.size(),
               QStringLiteral("back-test settings changed in number"));
    database.reset();
    resetServices();
    return 0;
}

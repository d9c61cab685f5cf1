// SPDX-License-Identifier: MIT
#include "common/TestHost.h"
#include "common/TradeRecords.h"

#include "hostapi/records/CBackTestResultRecord.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/services/ITradeStore.h"
#include "hostapi/store/CTradeDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>

#include <signal.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

CStrategyTradeManager* strategies()
{
    return CStrategyTradeManager::instance();
}

CTradeFrameworkSource* frameworks()
{
    return CTradeFrameworkSource::instance();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs one statement on the database's own connection.
QVariant sql(const CTradeDatabase& database, const QString& statement)
{
    QSqlQuery query(QSqlDatabase::database(database.connectionName(), false));
    EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
    return query.next() ? query.value(0) : QVariant();
}

boost::shared_ptr<CFormulaDetail> formula(const char* name)
{
    return CFormulaOperateManager::instance()->getFormula(QString::fromUtf8(name));
}

// Settings unlike the defaults in every field, texts that need quoting and
// numbers that need every bit.
BackTestParam unusualBackTest()
{
    BackTestParam param;
    param.m_strStartTime = "2025-01-02 09:30:00";
    param.m_strEndTime = "2025-12-31 15:00:00";
    param.m_strBenchmark = "000905.SH'; DROP TABLE formula_backtests; --";
    param.m_dInitialCapital = 12345678.91;
    param.m_dMarginRatio = 0.1 + 0.2;
    param.m_nSlippageType = 2;
    param.m_dSlippageValue = 1e-300;
    param.m_dMaxDealRatio = 0.25;
    param.m_nFeeType = 1;
    param.m_dCloseTodayCommission = 0.00023;
    param.m_dMinCommission = 5.0;
    param.m_dBuyStampTax = 0.0;
    param.m_dSellStampTax = 0.0005;
    param.m_dBuyCommission = 0.00025;
    param.m_dCloseYesterdayCommission = -0.0001;
    return param;
}

void expectSameBackTest(const BackTestParam& expected, const BackTestParam& actual)
{
    EXPECT_EQ(actual.m_strStartTime, expected.m_strStartTime);
    EXPECT_EQ(actual.m_strEndTime, expected.m_strEndTime);
    EXPECT_EQ(actual.m_strBenchmark, expected.m_strBenchmark);
    EXPECT_EQ(actual.m_dInitialCapital, expected.m_dInitialCapital);
    EXPECT_EQ(actual.m_dMarginRatio, expected.m_dMarginRatio);
    EXPECT_EQ(actual.m_nSlippageType, expected.m_nSlippageType);
    EXPECT_EQ(actual.m_dSlippageValue, expected.m_dSlippageValue);
    EXPECT_EQ(actual.m_dMaxDealRatio, expected.m_dMaxDealRatio);
    EXPECT_EQ(actual.m_nFeeType, expected.m_nFeeType);
    EXPECT_EQ(actual.m_dCloseTodayCommission, expected.m_dCloseTodayCommission);
    EXPECT_EQ(actual.m_dMinCommission, expected.m_dMinCommission);
    EXPECT_EQ(actual.m_dBuyStampTax, expected.m_dBuyStampTax);
    EXPECT_EQ(actual.m_dSellStampTax, expected.m_dSellStampTax);
    EXPECT_EQ(actual.m_dBuyCommission, expected.m_dBuyCommission);
    EXPECT_EQ(actual.m_dCloseYesterdayCommission, expected.m_dCloseYesterdayCommission);
}

class TradeDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testhost::loadProfile("{}");
        m_strPath = QDir(testhost::tempDir()).filePath("strategytrades.db");
    }
    void TearDown() override
    {
        m_pDatabase.reset();
        testhost::resetHost();
    }

    // Opens the file as a starting shell does (the stores keep what the
    // profile put in them until the database is attached).
    CTradeDatabase::EOpenResult open()
    {
        m_pDatabase = std::make_unique<CTradeDatabase>();
        return m_pDatabase->open(m_strPath);
    }
    void openAndAttach(CTradeDatabase::EOpenResult expected)
    {
        ASSERT_EQ(open(), expected) << m_pDatabase->message().toStdString();
        ASSERT_TRUE(m_pDatabase->attachStores()) << m_pDatabase->message().toStdString();
    }
    // The shell quits and starts again with an empty profile.
    void restart()
    {
        m_pDatabase.reset();
        testhost::loadProfile("{}");
        openAndAttach(CTradeDatabase::eOpened);
    }

    QString m_strPath;
    std::unique_ptr<CTradeDatabase> m_pDatabase;
};

TEST_F(TradeDatabaseTest, StoresAndReadsBackEveryFieldOfBothKinds)
{
    openAndAttach(CTradeDatabase::eCreated);
    const auto withParams = testhost::makeStrategyTrade(1);
    const auto withoutParams = testhost::makeStrategyTrade(2);
    withoutParams->m_pParams.reset();
    const auto framework = testhost::makeFrameworkTrade(3);
    boost::shared_ptr<TradeInterfaceData> bare(new TradeInterfaceData);
    bare->m_strName = "篮子\"交易\"";
    bare->m_strAccountKey = "2_10010001";
    QString error;
    ASSERT_TRUE(strategies()->addStrategy(withParams));
    ASSERT_TRUE(strategies()->addStrategy(withoutParams));
    ASSERT_TRUE(frameworks()->addInterface(framework, error, true)) << error.toStdString();
    ASSERT_TRUE(frameworks()->addInterface(bare, error, true)) << error.toStdString();

    restart();
    const auto stored = strategies()->strategies();
    ASSERT_EQ(stored.size(), 2u);
    testhost::expectSameStrategy(*withParams, *stored[0]);
    testhost::expectSameStrategy(*withoutParams, *stored[1]);
    const auto storedFrameworks = frameworks()->interfaces();
    ASSERT_EQ(storedFrameworks.size(), 2u);
    testhost::expectSameFramework(*framework, *storedFrameworks[0]);
    testhost::expectSameFramework(*bare, *storedFrameworks[1]);
    EXPECT_GT(strategies()->changedAt(withParams->m_nId), 0);
    EXPECT_GT(frameworks()->changedAt(bare->m_strName, bare->m_strAccountKey), 0);
}

TEST_F(TradeDatabaseTest, UpdatesMovesAndDeletesAreStored)
{
    openAndAttach(CTradeDatabase::eCreated);
    QString error;
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(strategies()->addStrategy(testhost::makeStrategyTrade(n)));
        ASSERT_TRUE(frameworks()->addInterface(testhost::makeFrameworkTrade(n), error, true));
    }
    const auto edited = testhost::makeStrategyTrade(1);
    edited->m_nId = 1;
    edited->m_strRemark = QString::fromUtf8("改过的\"备注\"");
    edited->m_pParams->m_vecParams.clear();
    ASSERT_TRUE(strategies()->updateStrategy(edited));
    ASSERT_TRUE(strategies()->deleteStrategy(2));
    EXPECT_FALSE(strategies()->deleteStrategy(2));

    const auto shorter = testhost::makeFrameworkTrade(1);
    shorter->m_vecStocks.resize(1);
    shorter->m_vecWhiteList.clear();
    ASSERT_TRUE(frameworks()->updateInterface(shorter, error, true)) << error.toStdString();
    const auto moved = testhost::makeFrameworkTrade(2);
    moved->m_strAccountKey = "2_20020001";
    EXPECT_FALSE(frameworks()->replaceInterface(moved->m_strName, "2_10010001", testhost::makeFrameworkTrade(3),
                                                error, true))
        << "another trade has that name and account";
    ASSERT_TRUE(frameworks()->replaceInterface(moved->m_strName, "2_10010001", moved, error, true));
    ASSERT_TRUE(frameworks()->deleteInterface(testhost::makeFrameworkTrade(3)->m_strName, "2_10010001", error));

    restart();
    ASSERT_EQ(strategies()->strategies().size(), 2u);
    boost::shared_ptr<CTradeStrategyData> found;
    ASSERT_TRUE(strategies()->getStrategy(1, found));
    testhost::expectSameStrategy(*edited, *found);
    EXPECT_FALSE(strategies()->getStrategy(2, found));
    const auto stored = frameworks()->interfaces();
    ASSERT_EQ(stored.size(), 2u);
    testhost::expectSameFramework(*shorter, *stored[0]);
    testhost::expectSameFramework(*moved, *stored[1]);
    EXPECT_FALSE(frameworks()->checkInterface(moved->m_strName, "2_10010001"));
}

TEST_F(TradeDatabaseTest, AWriteTheDatabaseRefusesChangesNothing)
{
    openAndAttach(CTradeDatabase::eCreated);
    QString error;
    const auto framework = testhost::makeFrameworkTrade(1);
    ASSERT_TRUE(strategies()->addStrategy(testhost::makeStrategyTrade(1)));
    ASSERT_TRUE(frameworks()->addInterface(framework, error, true));
    // From here on every change of a trade fails inside its transaction.
    for (const char* table : {"strategy_trades", "framework_trades", "framework_stocks", "formula_backtests"}) {
        for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
            sql(*m_pDatabase, QString("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                  .arg(table, op));
        }
    }

    const auto added = testhost::makeStrategyTrade(2);
    added->m_nId = -1;
    const auto edited = testhost::makeStrategyTrade(1);
    edited->m_nId = 1;
    edited->m_strRemark = "changed";
    const auto editedFramework = testhost::makeFrameworkTrade(1);
    editedFramework->m_vecStocks.clear();
    struct Case {
        const char* what;
        std::function<bool(QString&)> change;
    };
    const std::vector<Case> cases{
        {"add strategy", [&](QString& e) { bool ok = strategies()->addStrategy(added); e = strategies()->lastError(); return ok; }},
        {"update strategy", [&](QString& e) { bool ok = strategies()->updateStrategy(edited); e = strategies()->lastError(); return ok; }},
        {"delete strategy", [&](QString& e) { bool ok = strategies()->deleteStrategy(1); e = strategies()->lastError(); return ok; }},
        {"add framework", [&](QString& e) { return frameworks()->addInterface(testhost::makeFrameworkTrade(2), e, true); }},
        {"update framework", [&](QString& e) { return frameworks()->updateInterface(editedFramework, e, true); }},
        {"delete framework", [&](QString& e) { return frameworks()->deleteInterface(framework->m_strName, framework->m_strAccountKey, e); }},
        {"save back-test", [&](QString& e) { return m_pDatabase->saveBackTest("双均线策略", unusualBackTest(), e); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString message;
        EXPECT_FALSE(c.change(message));
        EXPECT_TRUE(message.contains(m_strPath)) << message.toStdString();
        EXPECT_TRUE(message.contains("disk full")) << message.toStdString();
    }
    EXPECT_EQ(added->m_nId, -1) << "a refused add leaves the record's id";
    boost::shared_ptr<CTradeStrategyData> found;
    ASSERT_TRUE(strategies()->getStrategy(1, found));
    EXPECT_NE(found->m_strRemark, "changed");
    EXPECT_EQ(strategies()->strategies().size(), 1u);
    ASSERT_EQ(frameworks()->interfaces().size(), 1u);
    EXPECT_EQ(frameworks()->interfaces()[0], framework);

    restart();
    EXPECT_EQ(strategies()->strategies().size(), 1u);
    ASSERT_EQ(frameworks()->interfaces().size(), 1u);
    testhost::expectSameFramework(*framework, *frameworks()->interfaces()[0]);
    std::vector<CTradeDatabase::CStoredBackTest> backTests;
    ASSERT_TRUE(m_pDatabase->readBackTests(backTests, error));
    EXPECT_TRUE(backTests.empty());
}

TEST_F(TradeDatabaseTest, BackTestSettingsKeepEveryFieldAndOverrideTheProfile)
{
    const auto profile = [](const char* gridBackTest) {
        return QByteArray(R"({ "formulas": [
            { "name": "双均线策略", "backTest": { "m_strStartTime": "2026-01-05 09:30:00", "m_dMarginRatio": 0.05 } },
            { "name": "海龟交易", "backTest": { "m_strBenchmark": "000300.SH", "m_dInitialCapital": 1000000 } },
            { "name": "网格策略")") + gridBackTest + " } ] }";
    };
    testhost::loadProfile(profile(""));
    openAndAttach(CTradeDatabase::eCreated);
    EXPECT_EQ(sql(*m_pDatabase, "SELECT count(*) FROM formula_backtests").toInt(), 2) << "the profile seeds a new store";
    QString error;
    ASSERT_TRUE(m_pDatabase->saveBackTest(QString::fromUtf8("双均线策略"), unusualBackTest(), error)) << error.toStdString();
    BackTestParam later = unusualBackTest();
    later.m_dMinCommission = 0.1;
    ASSERT_TRUE(m_pDatabase->saveBackTest(QString::fromUtf8("双均线策略"), later, error)) << "a save replaces";
    ASSERT_TRUE(m_pDatabase->saveBackTest(QString::fromUtf8("已删除的公式"), unusualBackTest(), error));

    // The shell starts again on a profile that now gives the grid settings.
    m_pDatabase.reset();
    testhost::loadProfile(profile(R"(, "backTest": { "m_dMarginRatio": 0.2 })"));
    openAndAttach(CTradeDatabase::eOpened);
    ASSERT_TRUE(formula("双均线策略")->m_pBackTestParam);
    expectSameBackTest(later, *formula("双均线策略")->m_pBackTestParam);
    ASSERT_TRUE(formula("海龟交易")->m_pBackTestParam);
    EXPECT_EQ(formula("海龟交易")->m_pBackTestParam->m_strBenchmark, "000300.SH");
    EXPECT_EQ(formula("海龟交易")->m_pBackTestParam->m_dInitialCapital, 1000000.0);
    EXPECT_FALSE(formula("网格策略")->m_pBackTestParam) << "only a new store takes the profile's settings";
    std::vector<CTradeDatabase::CStoredBackTest> stored;
    ASSERT_TRUE(m_pDatabase->readBackTests(stored, error));
    EXPECT_EQ(stored.size(), 3u) << "settings of a formula the host no longer lists are kept";
}

// A back-test run whose texts need quoting and whose numbers need every bit.
CBackTestResultRecord unusualRun(int tradeId, const char* result)
{
    CBackTestResultRecord run;
    run.m_nTradeId = tradeId;
    run.m_strStrategyName = "网格策略";
    run.m_strMainCode = "SH600000";
    run.m_strTradeParams = R"({"m_dGridSpacing":0.05,"m_strName":"it's"})";
    run.m_strBarsFile = "/data/行情/goog'; DROP TABLE backtest_results; --.csv";
    run.m_strBarsChecksum = "sha256:9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
    run.m_nRunAt = 1766520000123LL;
    run.m_strResult = result;
    run.m_settings = unusualBackTest();
    return run;
}

void expectSameRun(const CBackTestResultRecord& expected, const CBackTestResultRecord& actual)
{
    EXPECT_EQ(actual.m_nTradeId, expected.m_nTradeId);
    EXPECT_EQ(actual.m_strStrategyName, expected.m_strStrategyName);
    EXPECT_EQ(actual.m_strMainCode, expected.m_strMainCode);
    EXPECT_EQ(actual.m_strTradeParams, expected.m_strTradeParams);
    EXPECT_EQ(actual.m_strBarsFile, expected.m_strBarsFile);
    EXPECT_EQ(actual.m_strBarsChecksum, expected.m_strBarsChecksum);
    EXPECT_EQ(actual.m_nRunAt, expected.m_nRunAt);
    EXPECT_EQ(actual.m_strResult, expected.m_strResult);
    expectSameBackTest(expected.m_settings, actual.m_settings);
}

TEST_F(TradeDatabaseTest, BackTestRunsAreKeptPerTradeAcrossARestart)
{
    openAndAttach(CTradeDatabase::eCreated);
    QString error;
    ASSERT_TRUE(m_pDatabase->saveBackTestResult(unusualRun(3, "first"), error)) << error.toStdString();
    const CBackTestResultRecord later = unusualRun(3, "{\"fills\":[]}");
    ASSERT_TRUE(m_pDatabase->saveBackTestResult(later, error)) << "a run replaces the trade's last";
    ASSERT_TRUE(m_pDatabase->saveBackTestResult(unusualRun(4, "other"), error));
    ASSERT_TRUE(m_pDatabase->removeBackTestResult(4, error));
    ASSERT_TRUE(m_pDatabase->removeBackTestResult(99, error)) << "removing none is no failure";

    restart();
    struct Case {
        int tradeId;
        bool found;
    };
    for (const Case& c : {Case{3, true}, Case{4, false}, Case{5, false}}) {
        SCOPED_TRACE(c.tradeId);
        CBackTestResultRecord read = unusualRun(77, "untouched");
        bool found = !c.found;
        ASSERT_TRUE(m_pDatabase->readBackTestResult(c.tradeId, read, found, error)) << error.toStdString();
        EXPECT_EQ(found, c.found);
        if (c.found)
            expectSameRun(later, read);
        else
            EXPECT_EQ(read.m_strResult, "untouched") << "a read that finds nothing leaves the record";
    }
}

TEST_F(TradeDatabaseTest, ParameterSweepsAreKeptBesideTheRunsAcrossARestart)
{
    openAndAttach(CTradeDatabase::eCreated);
    QString error;
    const CBackTestResultRecord run = unusualRun(3, "the run");
    const CBackTestResultRecord sweep = unusualRun(3, "{\"rows\":[]}");
    ASSERT_TRUE(m_pDatabase->saveBackTestResult(run, error)) << error.toStdString();
    ASSERT_TRUE(m_pDatabase->saveBackTestSweep(unusualRun(3, "first sweep"), error)) << error.toStdString();
    ASSERT_TRUE(m_pDatabase->saveBackTestSweep(sweep, error)) << "a sweep replaces the trade's last";
    ASSERT_TRUE(m_pDatabase->saveBackTestSweep(unusualRun(4, "other"), error));
    ASSERT_TRUE(m_pDatabase->removeBackTestSweep(4, error));

    // A refused save keeps the sweep before, and names the file.
    sql(*m_pDatabase, "CREATE TRIGGER refuse_sweep BEFORE UPDATE ON backtest_sweeps BEGIN "
                      "SELECT RAISE(ABORT, 'disk full'); END");
    sql(*m_pDatabase, "CREATE TRIGGER refuse_sweep_insert BEFORE INSERT ON backtest_sweeps BEGIN "
                      "SELECT RAISE(ABORT, 'disk full'); END");
    QString message;
    EXPECT_FALSE(m_pDatabase->saveBackTestSweep(unusualRun(3, "refused"), message));
    EXPECT_TRUE(message.contains(m_strPath)) << message.toStdString();
    EXPECT_TRUE(message.contains(hostkit::u("参数优化结果"))) << message.toStdString();

    restart();
    CBackTestResultRecord read;
    bool found = false;
    ASSERT_TRUE(m_pDatabase->readBackTestSweep(3, read, found, error)) << error.toStdString();
    ASSERT_TRUE(found);
    expectSameRun(sweep, read);
    ASSERT_TRUE(m_pDatabase->readBackTestResult(3, read, found, error));
    ASSERT_TRUE(found);
    expectSameRun(run, read);
    ASSERT_TRUE(m_pDatabase->readBackTestSweep(4, read, found, error));
    EXPECT_FALSE(found);
}

TEST_F(TradeDatabaseTest, ARefusedBackTestRunKeepsTheOneBeforeAndNamesTheFile)
{
    openAndAttach(CTradeDatabase::eCreated);
    QString error;
    const CBackTestResultRecord before = unusualRun(3, "before");
    ASSERT_TRUE(m_pDatabase->saveBackTestResult(before, error));
    for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
        sql(*m_pDatabase, QString("CREATE TRIGGER refuse_%1 BEFORE %1 ON backtest_results BEGIN "
                                  "SELECT RAISE(ABORT, 'disk full'); END").arg(op));
    }
    const std::vector<std::pair<const char*, std::function<bool(QString&)>>> writes{
        {"replace", [&](QString& e) { return m_pDatabase->saveBackTestResult(unusualRun(3, "after"), e); }},
        {"add", [&](QString& e) { return m_pDatabase->saveBackTestResult(unusualRun(8, "new"), e); }},
        {"remove", [&](QString& e) { return m_pDatabase->removeBackTestResult(3, e); }},
    };
    for (const auto& write : writes) {
        SCOPED_TRACE(write.first);
        QString message;
        EXPECT_FALSE(write.second(message));
        EXPECT_TRUE(message.contains(m_strPath)) << message.toStdString();
        EXPECT_TRUE(message.contains("disk full")) << message.toStdString();
    }
    restart();
    CBackTestResultRecord read;
    bool found = false;
    ASSERT_TRUE(m_pDatabase->readBackTestResult(3, read, found, error));
    ASSERT_TRUE(found);
    expectSameRun(before, read);
    ASSERT_TRUE(m_pDatabase->readBackTestResult(8, read, found, error));
    EXPECT_FALSE(found);
}

TEST_F(TradeDatabaseTest, TheAttachedDatabaseIsKnownUntilItDetachesOrCloses)
{
    EXPECT_EQ(CTradeDatabase::attached(), nullptr);
    openAndAttach(CTradeDatabase::eCreated);
    EXPECT_EQ(CTradeDatabase::attached(), m_pDatabase.get());
    m_pDatabase->detachStores();
    EXPECT_EQ(CTradeDatabase::attached(), nullptr);
    ASSERT_TRUE(m_pDatabase->attachStores());
    m_pDatabase.reset();
    EXPECT_EQ(CTradeDatabase::attached(), nullptr);

    // A closed database answers reads with a failure, not with "none".
    CTradeDatabase closed;
    CBackTestResultRecord read;
    bool found = true;
    QString error;
    EXPECT_FALSE(closed.readBackTestResult(3, read, found, error));
    EXPECT_FALSE(found);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(TradeDatabaseTest, ProfileTradesSeedOnlyANewStore)
{
    const QByteArray profile = R"({
        "strategyTrades": [ { "m_nId": 5, "m_strName": "网格策略", "m_nHiddenB": 4503599627370497,
                              "m_pParams": { "m_dGridSpacing": 0.05 } } ],
        "frameworkEntries": [ { "m_nId": 1, "m_strName": "日内回转", "m_strAccountKey": "2_10010001",
                                "m_vecStocks": [ { "m_strExchangeId": "SH", "m_strInstrumentId": "600000",
                                                   "m_nStrategyVolume": 1000 } ] } ]
    })";
    testhost::loadProfile(profile);
    openAndAttach(CTradeDatabase::eCreated);
    ASSERT_EQ(strategies()->strategies().size(), 1u);
    ASSERT_TRUE(strategies()->deleteStrategy(5));

    m_pDatabase.reset();
    testhost::loadProfile(profile);
    openAndAttach(CTradeDatabase::eOpened);
    EXPECT_TRUE(strategies()->strategies().empty()) << "the store, not the profile, holds the trades";
    ASSERT_EQ(frameworks()->interfaces().size(), 1u);
    const auto stored = frameworks()->interfaces()[0];
    EXPECT_EQ(stored->m_strName, "日内回转");
    ASSERT_EQ(stored->m_vecStocks.size(), 1u);
    EXPECT_EQ(stored->m_vecStocks[0]->m_nStrategyVolume, 1000);
}

TEST_F(TradeDatabaseTest, OlderSchemaIsMigratedKeepingItsTrades)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/store/trades-v1.db"), m_strPath));
    QFile(m_strPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    openAndAttach(CTradeDatabase::eOpened);
    EXPECT_EQ(sql(*m_pDatabase, "PRAGMA user_version").toInt(), CTradeDatabase::kSchemaVersion);

    ASSERT_EQ(strategies()->strategies().size(), 2u);
    boost::shared_ptr<CTradeStrategyData> grid;
    ASSERT_TRUE(strategies()->getStrategy(3, grid));
    EXPECT_EQ(grid->m_nHiddenB, std::numeric_limits<qint64>::max());
    EXPECT_EQ(grid->m_nHiddenC, std::numeric_limits<qint64>::min());
    EXPECT_EQ(grid->m_strRemark, QString::fromUtf8("浦发\"网格\""));
    ASSERT_TRUE(grid->m_pParams);
    EXPECT_EQ(grid->m_pParams->m_dGridSpacing, 0.05);
    ASSERT_EQ(grid->m_pParams->m_vecParams.size(), 1u);
    EXPECT_EQ(grid->m_pParams->m_vecParams[0].m_strDesc, QString::fromUtf8("均线周期"));
    EXPECT_EQ(strategies()->changedAt(3), 0) << "an older store did not know when";
    boost::shared_ptr<CTradeStrategyData> plain;
    ASSERT_TRUE(strategies()->getStrategy(4, plain));
    EXPECT_FALSE(plain->m_pParams);

    ASSERT_EQ(frameworks()->interfaces().size(), 1u);
    const auto revolve = frameworks()->interfaces()[0];
    EXPECT_EQ(revolve->m_nHiddenD, 9007199254740993LL);
    ASSERT_EQ(revolve->m_vecStocks.size(), 2u);
    EXPECT_EQ(revolve->m_vecStocks[0]->m_nStrategyVolume, 1099511627776LL);
    ASSERT_TRUE(revolve->m_vecStocks[0]->m_pAccountInfo);
    EXPECT_EQ(revolve->m_vecStocks[0]->m_pAccountInfo->m_strKey, "2_10010001");
    ASSERT_EQ(revolve->m_vecWhiteList.size(), 1u);
    EXPECT_FALSE(revolve->m_vecWhiteList[0]->m_pAccountInfo);

    ASSERT_TRUE(strategies()->addStrategy(testhost::makeStrategyTrade(1)));
    restart();
    EXPECT_EQ(strategies()->strategies().size(), 3u);
}

TEST_F(TradeDatabaseTest, AStoreFromBeforeBackTestSettingsTakesTheProfilesAndKeepsItsTrades)
{
    const QByteArray profile = R"({ "formulas": [
        { "name": "网格策略", "backTest": { "m_strStartTime": "2026-01-05 09:30:00", "m_nFeeType": 1 } } ] })";
    testhost::loadProfile(profile);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/store/trades-v2.db"), m_strPath));
    QFile(m_strPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    openAndAttach(CTradeDatabase::eOpened);
    EXPECT_EQ(sql(*m_pDatabase, "PRAGMA user_version").toInt(), CTradeDatabase::kSchemaVersion);
    ASSERT_EQ(strategies()->strategies().size(), 2u);
    EXPECT_EQ(strategies()->changedAt(3), 1766520000000LL);
    ASSERT_EQ(frameworks()->interfaces().size(), 1u);
    EXPECT_EQ(frameworks()->interfaces()[0]->m_vecStocks.size(), 2u);
    ASSERT_TRUE(formula("网格策略")->m_pBackTestParam);

    // Stored now: a profile without them no longer matters.
    m_pDatabase.reset();
    testhost::loadProfile(R"({ "formulas": [ { "name": "网格策略" } ] })");
    openAndAttach(CTradeDatabase::eOpened);
    ASSERT_TRUE(formula("网格策略")->m_pBackTestParam);
    EXPECT_EQ(formula("网格策略")->m_pBackTestParam->m_strStartTime, "2026-01-05 09:30:00");
    EXPECT_EQ(formula("网格策略")->m_pBackTestParam->m_nFeeType, 1);
    EXPECT_EQ(strategies()->strategies().size(), 2u);
}

TEST_F(TradeDatabaseTest, DamagedFilesAreKeptAsideAndAFreshStoreMade)
{
    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
    };
    const std::vector<Case> cases{
        {"a text file", [](const QString& path) { ASSERT_TRUE(writeAll(path, "这不是数据库\n")); }},
        {"an empty file", [](const QString& path) { ASSERT_TRUE(writeAll(path, QByteArray())); }},
        {"a database with damaged pages",
         [this](const QString& path) {
             {
                 CTradeDatabase database;
                 ASSERT_EQ(database.open(path), CTradeDatabase::eCreated);
                 ASSERT_TRUE(database.attachStores());
                 for (int n = 1; n <= 60; ++n)
                     ASSERT_TRUE(strategies()->addStrategy(testhost::makeStrategyTrade(n)));
             }
             QByteArray bytes = readAll(path);
             ASSERT_GT(bytes.size(), 5 * 4096);
             for (int i = 2 * 4096 + 100; i < 4 * 4096; ++i)
                 bytes[i] = char(0xa5);
             ASSERT_TRUE(writeAll(path, bytes));
         }},
        {"another program's database",
         [](const QString& path) {
             {
                 QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "other");
                 other.setDatabaseName(path);
                 ASSERT_TRUE(other.open());
                 QSqlQuery(other).exec("CREATE TABLE notes (text TEXT)");
                 QSqlQuery(other).exec("INSERT INTO notes VALUES ('x')");
                 other.close();
             }
             QSqlDatabase::removeDatabase("other");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testhost::loadProfile("{}");
        m_strPath = QDir(testhost::tempDir()).filePath("strategytrades.db");
        c.make(m_strPath);
        const QByteArray original = readAll(m_strPath);
        testhost::loadProfile("{}");

        ASSERT_EQ(open(), CTradeDatabase::eRecovered) << m_pDatabase->message().toStdString();
        const QString aside = m_pDatabase->asideFile();
        EXPECT_TRUE(QFileInfo::exists(aside)) << aside.toStdString();
        EXPECT_EQ(readAll(aside), original);
        EXPECT_TRUE(m_pDatabase->message().contains(m_strPath));
        EXPECT_TRUE(m_pDatabase->message().contains(aside));
        ASSERT_TRUE(m_pDatabase->attachStores());
        ASSERT_TRUE(strategies()->addStrategy(testhost::makeStrategyTrade(1)));
        restart();
        EXPECT_EQ(strategies()->strategies().size(), 1u);
        EXPECT_EQ(readAll(aside), original);
    }
}

TEST_F(TradeDatabaseTest, NewerSchemaIsRefusedAndLeftUntouched)
{
    openAndAttach(CTradeDatabase::eCreated);
    ASSERT_TRUE(strategies()->addStrategy(testhost::makeStrategyTrade(1)));
    sql(*m_pDatabase, QString("PRAGMA user_version = %1").arg(CTradeDatabase::kSchemaVersion + 1));
    m_pDatabase.reset();
    const QByteArray before = readAll(m_strPath);

    EXPECT_EQ(open(), CTradeDatabase::eTooNew);
    EXPECT_FALSE(m_pDatabase->isOpen());
    EXPECT_TRUE(m_pDatabase->message().contains(m_strPath));
    EXPECT_FALSE(m_pDatabase->attachStores());
    EXPECT_EQ(readAll(m_strPath), before);
    EXPECT_EQ(QDir(QFileInfo(m_strPath).absolutePath()).entryList({"*.corrupt-*"}, QDir::Files).size(), 0);
}

// A writer process on the store; killed with SIGKILL when it goes.
class CWriter
{
public:
    CWriter(const QString& path, int first)
    {
        m_process.start(QStringLiteral(TRADE_STORE_WRITER), {path, QString::number(first)});
    }
    ~CWriter() { kill(); }
    bool waitReady()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000) {
            if (m_process.canReadLine())
                return m_process.readLine().trimmed() == "ready";
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(100);
        }
        return false;
    }
    // Kills the process and returns the last n it reported committed (0 for none).
    int kill()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
            m_process.waitForFinished(10000);
        }
        int last = 0;
        const QList<QByteArray> lines = m_process.readAllStandardOutput().split('\n');
        for (const QByteArray& line : lines) {
            if (line.startsWith("committed "))
                last = line.mid(10).toInt();
        }
        return last;
    }
    QString errors() { return QString::fromUtf8(m_process.readAllStandardError()); }

private:
    QProcess m_process;
};

TEST_F(TradeDatabaseTest, AShellHoldingTheFileLocksOutASecond)
{
    openAndAttach(CTradeDatabase::eCreated);
    m_pDatabase.reset();
    CWriter writer(m_strPath, 1);
    ASSERT_TRUE(writer.waitReady()) << writer.errors().toStdString();
    const QByteArray before = readAll(m_strPath);

    EXPECT_EQ(open(), CTradeDatabase::eLocked);
    EXPECT_TRUE(m_pDatabase->message().contains(m_strPath)) << m_pDatabase->message().toStdString();
    EXPECT_FALSE(m_pDatabase->isOpen());
    EXPECT_EQ(QDir(QFileInfo(m_strPath).absolutePath()).entryList({"*.corrupt-*"}, QDir::Files).size(), 0);

    writer.kill();
    EXPECT_EQ(open(), CTradeDatabase::eOpened) << "a killed shell leaves no lock behind";
}

// What the writer must have left: strategy n's remark and the framework
// trades present, by n.
struct CWriterModel
{
    std::map<int, QString> m_mapStrategies;
    std::set<int> m_setFrameworks;

    static QString remark(int n) { return testhost::makeStrategyTrade(n)->m_strRemark; }

    // Step n of the writer, its first `ops` changes (4 = all of them).
    void apply(int n, int ops = 4)
    {
        if (ops > 0)
            m_mapStrategies[n] = remark(n);
        if (ops > 1)
            m_setFrameworks.insert(n);
        if (n % 3 != 0)
            return;
        if (ops > 2 && m_mapStrategies.count(n - 1))
            m_mapStrategies[n - 1] = QStringLiteral("改%1").arg(n - 1);
        if (ops > 3)
            m_setFrameworks.erase(n - 2);
    }
    bool operator==(const CWriterModel& other) const
    {
        return m_mapStrategies == other.m_mapStrategies && m_setFrameworks == other.m_setFrameworks;
    }
};

// Reads what the stores hold into a model, checking every record in full
// against the writer's record of its n.
CWriterModel storedModel()
{
    CWriterModel model;
    const QRegularExpression number(QStringLiteral("^(?:第|改)(\\d+)"));
    for (const auto& stored : strategies()->strategies()) {
        const auto match = number.match(stored->m_strRemark);
        EXPECT_TRUE(match.hasMatch()) << stored->m_strRemark.toStdString();
        const int n = match.captured(1).toInt();
        const auto expected = testhost::makeStrategyTrade(n);
        expected->m_nId = stored->m_nId;
        expected->m_strRemark = stored->m_strRemark;
        testhost::expectSameStrategy(*expected, *stored);
        EXPECT_TRUE(model.m_mapStrategies.emplace(n, stored->m_strRemark).second) << "two strategy trades " << n;
    }
    for (const auto& stored : frameworks()->interfaces()) {
        const int n = QString::fromStdString(stored->m_strName).mid(2).toInt();
        const auto expected = testhost::makeFrameworkTrade(n);
        expected->m_nId = stored->m_nId;
        testhost::expectSameFramework(*expected, *stored);
        model.m_setFrameworks.insert(n);
    }
    return model;
}

TEST_F(TradeDatabaseTest, KilledWhileSavingKeepsEveryCommittedTrade)
{
    openAndAttach(CTradeDatabase::eCreated);
    m_pDatabase.reset();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    CWriterModel model;
    int next = 1;
    int committed = 0;
    QElapsedTimer elapsed;
    elapsed.start();
    for (int round = 0; round < 8 && elapsed.elapsed() < 30000; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round << ", first " << next);
        int last = 0;
        {
            CWriter writer(m_strPath, next);
            ASSERT_TRUE(writer.waitReady()) << writer.errors().toStdString();
            QThread::msleep(std::uniform_int_distribution<int>(0, 150)(random));
            last = writer.kill();
        }
        for (int n = next; n <= last; ++n)
            model.apply(n);
        committed += std::max(0, last - next + 1);

        testhost::loadProfile("{}");
        ASSERT_EQ(open(), CTradeDatabase::eOpened) << m_pDatabase->message().toStdString();
        ASSERT_TRUE(m_pDatabase->attachStores()) << m_pDatabase->message().toStdString();
        const CWriterModel stored = storedModel();
        // The step after the last one reported may have committed any part
        // of its changes, each one whole.
        const int partial = std::max(last + 1, next);
        bool matched = false;
        for (int ops = 0; ops <= 4 && !matched; ++ops) {
            CWriterModel candidate = model;
            candidate.apply(partial, ops);
            if (candidate == stored) {
                model = candidate;
                matched = true;
            }
        }
        ASSERT_TRUE(matched) << "the store holds " << stored.m_mapStrategies.size() << " strategy and "
                             << stored.m_setFrameworks.size() << " framework trades after step " << last;
        m_pDatabase.reset();
        next = partial + 1;
    }
    EXPECT_GT(committed, 0) << "the writer never got to commit";
}


// Runs statements on the file with a connection of its own (as another
// program would), while no CTradeDatabase has it open.
void sqlOnFile(const QString& path, const QStringList& statements)
{
    {
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "raw");
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        for (const QString& statement : statements)
            EXPECT_TRUE(QSqlQuery(other).exec(statement)) << statement.toStdString();
        other.close();
    }
    QSqlDatabase::removeDatabase("raw");
}

TEST_F(TradeDatabaseTest, AFirstStartWhoseSeedFailedSeedsOnTheNext)
{
    const QByteArray profile = R"({
        "formulas": [ { "name": "网格策略", "backTest": { "m_dMarginRatio": 0.2 } } ],
        "strategyTrades": [ { "m_nId": 5, "m_strName": "网格策略" } ] })";
    // The first start's seed of the trades, or of the back-test settings,
    // fails as on a full disk, after the schema has committed.
    for (const char* table : {"strategy_trades", "formula_backtests"}) {
        SCOPED_TRACE(table);
        m_strPath = QDir(testhost::tempDir()).filePath("strategytrades.db");
        testhost::loadProfile(profile);
        ASSERT_EQ(open(), CTradeDatabase::eCreated);
        sql(*m_pDatabase, QString("CREATE TRIGGER full BEFORE INSERT ON %1 BEGIN "
                                  "SELECT RAISE(ABORT, 'database or disk is full'); END").arg(table));
        EXPECT_FALSE(m_pDatabase->attachStores());
        EXPECT_TRUE(m_pDatabase->message().contains("disk is full")) << m_pDatabase->message().toStdString();
        m_pDatabase.reset();
        sqlOnFile(m_strPath, {"DROP TRIGGER full"});

        testhost::loadProfile(profile);
        openAndAttach(CTradeDatabase::eOpened);
        EXPECT_EQ(strategies()->strategies().size(), 1u);
        ASSERT_TRUE(formula("网格策略")->m_pBackTestParam);
        EXPECT_EQ(formula("网格策略")->m_pBackTestParam->m_dMarginRatio, 0.2);
        restart();
        EXPECT_EQ(strategies()->strategies().size(), 1u) << "seeded once";
    }
}

TEST_F(TradeDatabaseTest, AVersion3StoreIsMigratedKeepingEveryRow)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/store/trades-v3.db"), m_strPath));
    QFile(m_strPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // A profile with other trades: the store, seeded by the shell that made
    // it, keeps its own.
    testhost::loadProfile(R"({ "formulas": [ { "name": "网格策略" }, { "name": "双均线策略" } ],
                               "strategyTrades": [ { "m_nId": 9, "m_strName": "双均线策略" } ] })");
    openAndAttach(CTradeDatabase::eOpened);
    EXPECT_EQ(sql(*m_pDatabase, "PRAGMA user_version").toInt(), CTradeDatabase::kSchemaVersion);
    EXPECT_TRUE(m_pDatabase->damagedRows().empty());

    ASSERT_EQ(strategies()->strategies().size(), 2u);
    boost::shared_ptr<CTradeStrategyData> grid;
    ASSERT_TRUE(strategies()->getStrategy(3, grid));
    EXPECT_EQ(grid->m_nPeriod, 86400);
    EXPECT_EQ(grid->m_strRemark, QString::fromUtf8("浦发\"网格\""));
    ASSERT_TRUE(grid->m_pParams);
    EXPECT_EQ(grid->m_pParams->m_dGridSpacing, 0.05);
    ASSERT_EQ(frameworks()->interfaces().size(), 1u);
    const auto revolve = frameworks()->interfaces()[0];
    EXPECT_EQ(revolve->m_strName, "日内回转");
    EXPECT_EQ(revolve->m_strUuid, "a3f0c2de-1b4a-4c8e-9f21-6d7e8b9a0c1d");
    ASSERT_EQ(revolve->m_vecStocks.size(), 2u);
    EXPECT_EQ(revolve->m_vecStocks[0]->m_nStrategyVolume, 1099511627776LL);
    ASSERT_TRUE(revolve->m_vecStocks[0]->m_pAccountInfo);
    EXPECT_EQ(revolve->m_vecStocks[0]->m_pAccountInfo->m_strKey, "2_10010001");
    ASSERT_EQ(revolve->m_vecWhiteList.size(), 1u);
    EXPECT_EQ(revolve->m_vecWhiteList[0]->m_strInstrumentId, "601318");
    ASSERT_TRUE(formula("网格策略")->m_pBackTestParam);
    EXPECT_EQ(formula("网格策略")->m_pBackTestParam->m_strBenchmark, "000300.SH");
    EXPECT_FALSE(formula("双均线策略")->m_pBackTestParam);

    // The migrated names still find their rows: an edit replaces, not adds.
    QString error;
    const auto edited = boost::make_shared<TradeInterfaceData>(*revolve);
    edited->m_nPeriod = 300;
    ASSERT_TRUE(frameworks()->updateInterface(edited, error, true)) << error.toStdString();
    restart();
    ASSERT_EQ(frameworks()->interfaces().size(), 1u);
    EXPECT_EQ(frameworks()->interfaces()[0]->m_nPeriod, 300);
    EXPECT_EQ(frameworks()->interfaces()[0]->m_vecStocks.size(), 2u);
    EXPECT_EQ(strategies()->strategies().size(), 2u);
}

TEST_F(TradeDatabaseTest, AVersion3StoreWithoutTradesTakesTheProfilesOnItsUpgrade)
{
    // As a first start that failed after its schema committed left it: it
    // cannot be told from one emptied later, and a seed only adds.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_DATA_DIR "/store/trades-v3.db"), m_strPath));
    QFile(m_strPath).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    sqlOnFile(m_strPath, {"DELETE FROM framework_stocks", "DELETE FROM framework_trades", "DELETE FROM strategy_trades"});
    testhost::loadProfile(R"({ "formulas": [ { "name": "网格策略", "backTest": { "m_dMarginRatio": 0.2 } } ],
                               "strategyTrades": [ { "m_nId": 9, "m_strName": "网格策略" } ] })");
    openAndAttach(CTradeDatabase::eOpened);
    ASSERT_EQ(strategies()->strategies().size(), 1u);
    EXPECT_EQ(strategies()->strategies()[0]->m_nId, 9);
    ASSERT_TRUE(formula("网格策略")->m_pBackTestParam);
    EXPECT_EQ(formula("网格策略")->m_pBackTestParam->m_strBenchmark, "000300.SH") << "its stored settings stay";
}

TEST_F(TradeDatabaseTest, TextsReadBackAsWrittenOrAreRefused)
{
    openAndAttach(CTradeDatabase::eCreated);
    // Byte strings that are no UTF-8, apart only in their invalid bytes.
    const auto first = testhost::makeFrameworkTrade(1);
    first->m_strName = "\xff\xfe回转";
    first->m_strUuid = std::string("\x00\xc3\x28", 3);
    first->m_vecStocks[0]->m_strInstrumentId = "60\xe6\x00" "01";
    const auto second = testhost::makeFrameworkTrade(2);
    second->m_strName = "\xff\xfd回转";
    // Empty texts are texts, not missing ones: an account of empty key.
    second->m_vecStocks[0]->m_pAccountInfo.reset(new CAccountInfo("", 2, ""));
    second->m_strUuid.clear();
    QString error;
    ASSERT_TRUE(frameworks()->addInterface(first, error, true)) << error.toStdString();
    ASSERT_TRUE(frameworks()->addInterface(second, error, true)) << error.toStdString();
    BackTestParam backTest = unusualBackTest();
    backTest.m_strBenchmark = "000905.S\xc0";
    ASSERT_TRUE(m_pDatabase->saveBackTest(QString::fromUtf8("双均线策略"), backTest, error)) << error.toStdString();
    const auto paired = testhost::makeStrategyTrade(1);
    paired->m_strRemark = QString::fromUtf8("成对的代理 😀]");
    // The parameter set goes as JSON, which escapes a lone surrogate.
    paired->m_pParams->m_vecParams[0].m_strDesc = QString(QChar(0xd800)) + QStringLiteral("]");
    ASSERT_TRUE(strategies()->addStrategy(paired)) << strategies()->lastError().toStdString();

    // QStrings SQLite would change: refused, nothing stored.
    struct Case {
        const char* what;
        std::function<bool(QString&)> save;
        const char* named;
    };
    const QString lone = QString(QChar(0xd800)) + QStringLiteral("]");
    const std::vector<Case> cases{
        {"a remark with a lone high surrogate",
         [&](QString& e) {
             const auto r = testhost::makeStrategyTrade(2);
             r->m_strRemark = lone;
             const bool ok = strategies()->addStrategy(r);
             e = strategies()->lastError();
             return ok;
         },
         "m_strRemark"},
        {"a name with a lone low surrogate",
         [&](QString& e) {
             const auto r = testhost::makeStrategyTrade(2);
             r->m_strName = QString(QChar(0xdc00)) + QStringLiteral("网格");
             const bool ok = strategies()->addStrategy(r);
             e = strategies()->lastError();
             return ok;
         },
         "m_strName"},
        {"a formula name with a lone surrogate",
         [&](QString& e) { return m_pDatabase->saveBackTest(lone, unusualBackTest(), e); }, "公式名"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString message;
        EXPECT_FALSE(c.save(message));
        EXPECT_TRUE(message.contains(c.named)) << message.toStdString();
        EXPECT_TRUE(message.contains(m_strPath)) << message.toStdString();
    }
    EXPECT_EQ(strategies()->strategies().size(), 1u);

    restart();
    ASSERT_EQ(frameworks()->interfaces().size(), 2u);
    testhost::expectSameFramework(*first, *frameworks()->interfaces()[0]);
    testhost::expectSameFramework(*second, *frameworks()->interfaces()[1]);
    EXPECT_EQ(frameworks()->interfaces()[0]->m_strName, first->m_strName);
    EXPECT_EQ(frameworks()->interfaces()[0]->m_strUuid, first->m_strUuid);
    EXPECT_EQ(frameworks()->interfaces()[0]->m_vecStocks[0]->m_strInstrumentId,
              first->m_vecStocks[0]->m_strInstrumentId);
    EXPECT_EQ(frameworks()->interfaces()[1]->m_strName, second->m_strName);
    EXPECT_TRUE(frameworks()->checkInterface(first->m_strName, first->m_strAccountKey));
    ASSERT_EQ(strategies()->strategies().size(), 1u);
    testhost::expectSameStrategy(*paired, *strategies()->strategies()[0]);
    EXPECT_EQ(strategies()->strategies()[0]->m_strRemark, paired->m_strRemark);
    EXPECT_EQ(strategies()->strategies()[0]->m_pParams->m_vecParams[0].m_strDesc,
              paired->m_pParams->m_vecParams[0].m_strDesc);
    std::vector<CTradeDatabase::CStoredBackTest> stored;
    ASSERT_TRUE(m_pDatabase->readBackTests(stored, error));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].m_param.m_strBenchmark, backTest.m_strBenchmark);
}

TEST_F(TradeDatabaseTest, RowsAnotherProgramLeftAreReadAndReplacedAsTheyAre)
{
    openAndAttach(CTradeDatabase::eCreated);
    QString error;
    ASSERT_TRUE(frameworks()->addInterface(testhost::makeFrameworkTrade(1), error, true)) << error.toStdString();
    sql(*m_pDatabase, "UPDATE framework_trades SET m_strName = CAST(x'ff41fe' AS TEXT)");
    sql(*m_pDatabase, "UPDATE framework_stocks SET m_strInstrumentId = CAST(x'3630c0' AS TEXT) WHERE position = 0");
    ASSERT_TRUE(m_pDatabase->saveBackTest(QString::fromUtf8("双均线策略"), unusualBackTest(), error));
    sql(*m_pDatabase, "UPDATE formula_backtests SET m_strName = CAST(m_strName AS BLOB)");
    sql(*m_pDatabase, "INSERT INTO formula_backtests SELECT x'', m_strStartTime, m_strEndTime, m_strBenchmark, "
                      "m_dInitialCapital, m_dMarginRatio, m_nSlippageType, m_dSlippageValue, m_dMaxDealRatio, m_nFeeType, "
                      "m_dCloseTodayCommission, m_dMinCommission, m_dBuyStampTax, m_dSellStampTax, m_dBuyCommission, "
                      "m_dCloseYesterdayCommission FROM formula_backtests");
    // Row 0 is a row like any other.
    sql(*m_pDatabase, "UPDATE framework_trades SET row_id = 0");
    sql(*m_pDatabase, "UPDATE framework_stocks SET trade_row = 0");

    restart();
    ASSERT_EQ(frameworks()->interfaces().size(), 1u);
    const auto stored = frameworks()->interfaces()[0];
    EXPECT_EQ(stored->m_strName, "\xff\x41\xfe");
    EXPECT_EQ(stored->m_vecStocks[0]->m_strInstrumentId, "60\xc0");
    std::vector<CTradeDatabase::CStoredBackTest> backTests;
    ASSERT_TRUE(m_pDatabase->readBackTests(backTests, error));
    ASSERT_EQ(backTests.size(), 2u);
    EXPECT_EQ(backTests[0].m_strFormula, QString());
    EXPECT_EQ(backTests[1].m_strFormula, QString::fromUtf8("双均线策略"));
    // Saved again, each replaces its own row.
    stored->m_nPeriod = 300;
    ASSERT_TRUE(frameworks()->updateInterface(stored, error, true)) << error.toStdString();
    EXPECT_EQ(sql(*m_pDatabase, "SELECT count(*) FROM framework_trades").toInt(), 1);
    ASSERT_TRUE(m_pDatabase->saveBackTest(QString::fromUtf8("双均线策略"), BackTestParam(), error));
    ASSERT_TRUE(m_pDatabase->saveBackTest(QString(), BackTestParam(), error));
    EXPECT_EQ(sql(*m_pDatabase, "SELECT count(*) FROM formula_backtests").toInt(), 2);
    restart();
    ASSERT_EQ(frameworks()->interfaces().size(), 1u);
    EXPECT_EQ(frameworks()->interfaces()[0]->m_strName, "\xff\x41\xfe");
    EXPECT_EQ(frameworks()->interfaces()[0]->m_nPeriod, 300);
}

// The start reads what a list shows; a record is read whole when it is
// asked for. One whose parameter set reads as a JSON object but not as a
// parameter set is found then: it becomes a damaged row (the listener hears
// of it), the others come whole, and no save replaces it.
TEST_F(TradeDatabaseTest, ARecordIsReadWholeWhenAskedForAndADamagedSetIsListedThen)
{
    openAndAttach(CTradeDatabase::eCreated);
    for (int n = 1; n <= 3; ++n)
        ASSERT_TRUE(strategies()->addStrategy(testhost::makeStrategyTrade(n)));
    sql(*m_pDatabase, "UPDATE strategy_trades SET m_pParams = '{\"m_dGridSpacing\":\"wide\"}' WHERE m_nId = 2");
    m_pDatabase.reset();
    testhost::loadProfile("{}");
    openAndAttach(CTradeDatabase::eOpened);
    std::vector<CDamagedTradeRow> heard;
    strategies()->setDamageListener([&heard](const CDamagedTradeRow& row) { heard.push_back(row); });
    struct Unlisten {
        ~Unlisten() { strategies()->setDamageListener({}); }
    } unlisten;

    EXPECT_TRUE(m_pDatabase->damagedRows().empty()) << "not read yet";
    const auto listed = strategies()->listedStrategies();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[1]->m_strName, testhost::makeStrategyTrade(2)->m_strName);
    EXPECT_FALSE(listed[0]->m_pParams) << "the list needs no parameter set";
    EXPECT_TRUE(strategies()->hasUnreadRecords());

    boost::shared_ptr<CTradeStrategyData> first;
    ASSERT_TRUE(strategies()->getStrategy(1, first));
    EXPECT_EQ(first, listed[0]) << "read whole in place";
    ASSERT_TRUE(first->m_pParams);
    EXPECT_EQ(first->m_pParams->m_dBuyLowestPrice, testhost::makeStrategyTrade(1)->m_pParams->m_dBuyLowestPrice);
    EXPECT_EQ(first->m_nHiddenB, testhost::makeStrategyTrade(1)->m_nHiddenB);
    EXPECT_TRUE(heard.empty());

    boost::shared_ptr<CTradeStrategyData> second;
    EXPECT_FALSE(strategies()->getStrategy(2, second));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].m_nId, 2);
    EXPECT_TRUE(heard[0].m_strReason.contains("m_dGridSpacing")) << heard[0].m_strReason.toStdString();
    ASSERT_EQ(m_pDatabase->damagedRows().size(), 1u);
    const auto all = strategies()->strategies();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[1]->m_pParams) << "strategies() gives whole records";
    EXPECT_FALSE(strategies()->hasUnreadRecords());

    // No save replaces the damaged row; it stays in the file as it was.
    EXPECT_FALSE(strategies()->updateStrategy(testhost::makeStrategyTrade(2)));
    EXPECT_EQ(sql(*m_pDatabase, "SELECT m_pParams FROM strategy_trades WHERE m_nId = 2").toString(),
              "{\"m_dGridSpacing\":\"wide\"}");
}

// Records not read whole when the store is given up are read first: the
// manager's records stay whole without it.
TEST_F(TradeDatabaseTest, DetachingReadsTheRecordsNotReadWholeYet)
{
    openAndAttach(CTradeDatabase::eCreated);
    for (int n = 1; n <= 2; ++n)
        ASSERT_TRUE(strategies()->addStrategy(testhost::makeStrategyTrade(n)));
    m_pDatabase.reset();
    testhost::loadProfile("{}");
    openAndAttach(CTradeDatabase::eOpened);
    ASSERT_TRUE(strategies()->hasUnreadRecords());
    m_pDatabase.reset();
    EXPECT_FALSE(strategies()->store());
    const auto all = strategies()->listedStrategies();
    ASSERT_EQ(all.size(), 2u);
    for (const auto& record : all) {
        ASSERT_TRUE(record->m_pParams);
        EXPECT_EQ(record->m_pParams->m_strAccount, testhost::makeStrategyTrade(record->m_nId)->m_pParams->m_strAccount);
    }
}

TEST_F(TradeDatabaseTest, RowsThatDoNotReadAreKeptListedAndTheOthersLoad)
{
    struct Case {
        const char* what;
        const char* damage;     // the statement that damages one row
        const char* value;      // the damaged value as SQLite quotes it, to see it kept
        CDamagedTradeRow::EKind kind;
        const char* reason;     // the column the reason names
    };
    const std::vector<Case> cases{
        {"parameters that do not parse", "UPDATE strategy_trades SET m_pParams = '{\"m_strName\":\"x\"' WHERE m_nId = 2",
         "SELECT quote(m_pParams) FROM strategy_trades WHERE m_nId = 2", CDamagedTradeRow::eStrategyTrade, "m_pParams"},
        {"parameters that are no object", "UPDATE strategy_trades SET m_pParams = '[1]' WHERE m_nId = 2",
         "SELECT quote(m_pParams) FROM strategy_trades WHERE m_nId = 2", CDamagedTradeRow::eStrategyTrade, "m_pParams"},
        {"text in an integer column", "UPDATE strategy_trades SET m_nPeriod = 'abc' WHERE m_nId = 2",
         "SELECT quote(m_nPeriod) FROM strategy_trades WHERE m_nId = 2", CDamagedTradeRow::eStrategyTrade, "m_nPeriod"},
        {"a blob in an integer column", "UPDATE strategy_trades SET m_nHiddenA = x'01' WHERE m_nId = 2",
         "SELECT quote(m_nHiddenA) FROM strategy_trades WHERE m_nId = 2", CDamagedTradeRow::eStrategyTrade, "m_nHiddenA"},
        {"an int column beyond int", "UPDATE strategy_trades SET m_nHiddenA = 4294967296 WHERE m_nId = 2",
         "SELECT quote(m_nHiddenA) FROM strategy_trades WHERE m_nId = 2", CDamagedTradeRow::eStrategyTrade, "m_nHiddenA"},
        {"a NULL flag", "UPDATE strategy_trades SET m_bAutoRun = NULL WHERE m_nId = 2",
         "SELECT quote(m_bAutoRun) FROM strategy_trades WHERE m_nId = 2", CDamagedTradeRow::eStrategyTrade, "m_bAutoRun"},
        {"a remark that is no UTF-8", "UPDATE strategy_trades SET m_strRemark = CAST(x'ff41' AS TEXT) WHERE m_nId = 2",
         "SELECT quote(CAST(m_strRemark AS BLOB)) FROM strategy_trades WHERE m_nId = 2", CDamagedTradeRow::eStrategyTrade,
         "m_strRemark"},
        {"text in a framework trade's integer", "UPDATE framework_trades SET m_nAccountType = 'x' WHERE row_id = 2",
         "SELECT quote(m_nAccountType) FROM framework_trades WHERE row_id = 2", CDamagedTradeRow::eFrameworkTrade,
         "m_nAccountType"},
        {"text in a stock's volume",
         "UPDATE framework_stocks SET m_nStrategyVolume = 'many' WHERE trade_row = 2 AND list = 0 AND position = 1",
         "SELECT quote(m_nStrategyVolume) FROM framework_stocks WHERE trade_row = 2 AND list = 0 AND position = 1",
         CDamagedTradeRow::eFrameworkTrade, "m_nStrategyVolume"},
        {"text in a back-test real", "UPDATE formula_backtests SET m_dInitialCapital = 'lots' WHERE m_strName = '双均线策略'",
         "SELECT quote(m_dInitialCapital) FROM formula_backtests WHERE m_strName = '双均线策略'", CDamagedTradeRow::eBackTest,
         "m_dInitialCapital"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_strPath = QDir(testhost::tempDir()).filePath("strategytrades.db");
        testhost::loadProfile(R"({ "formulas": [ { "name": "网格策略" }, { "name": "双均线策略" } ] })");
        openAndAttach(CTradeDatabase::eCreated);
        QString error;
        for (int n = 1; n <= 2; ++n) {
            ASSERT_TRUE(strategies()->addStrategy(testhost::makeStrategyTrade(n)));
            ASSERT_TRUE(frameworks()->addInterface(testhost::makeFrameworkTrade(n), error, true));
        }
        ASSERT_TRUE(m_pDatabase->saveBackTest(QString::fromUtf8("网格策略"), unusualBackTest(), error));
        ASSERT_TRUE(m_pDatabase->saveBackTest(QString::fromUtf8("双均线策略"), unusualBackTest(), error));
        sql(*m_pDatabase, QString::fromUtf8(c.damage));
        const QVariant damagedValue = sql(*m_pDatabase, QString::fromUtf8(c.value));

        // The shell starts again: the others load, the damaged one is listed.
        m_pDatabase.reset();
        testhost::loadProfile(R"({ "formulas": [ { "name": "网格策略" }, { "name": "双均线策略" } ] })");
        ASSERT_EQ(open(), CTradeDatabase::eOpened);
        ASSERT_TRUE(m_pDatabase->attachStores()) << m_pDatabase->message().toStdString();
        const auto damaged = m_pDatabase->damagedRows();
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_EQ(damaged[0].m_eKind, c.kind);
        EXPECT_TRUE(damaged[0].m_strReason.contains(c.reason)) << damaged[0].m_strReason.toStdString();
        ASSERT_TRUE(strategies()->store());
        EXPECT_EQ(strategies()->store()->damagedRows().size(), 1u) << "the manager's store lists it";
        const QString message = m_pDatabase->message();
        EXPECT_TRUE(message.contains(m_strPath)) << message.toStdString();
        EXPECT_TRUE(message.contains(CDamagedTradeRow::kindText(c.kind) + QStringLiteral(" %1").arg(damaged[0].m_nId)))
            << message.toStdString();
        const bool strategy = c.kind == CDamagedTradeRow::eStrategyTrade;
        const bool framework = c.kind == CDamagedTradeRow::eFrameworkTrade;
        EXPECT_EQ(strategies()->strategies().size(), strategy ? 1u : 2u);
        EXPECT_EQ(frameworks()->interfaces().size(), framework ? 1u : 2u);
        EXPECT_EQ(bool(formula("双均线策略")->m_pBackTestParam), c.kind != CDamagedTradeRow::eBackTest);
        ASSERT_TRUE(formula("网格策略")->m_pBackTestParam);

        // No save replaces it: a new trade goes above its id, the same
        // framework trade or formula is refused.
        const auto added = testhost::makeStrategyTrade(3);
        ASSERT_TRUE(strategies()->addStrategy(added)) << strategies()->lastError().toStdString();
        EXPECT_EQ(added->m_nId, 3);
        if (framework) {
            EXPECT_FALSE(frameworks()->addInterface(testhost::makeFrameworkTrade(2), error, true));
            EXPECT_TRUE(error.contains(QString::fromUtf8("无法读取"))) << error.toStdString();
        }
        if (c.kind == CDamagedTradeRow::eBackTest) {
            EXPECT_FALSE(m_pDatabase->saveBackTest(QString::fromUtf8("双均线策略"), unusualBackTest(), error));
            EXPECT_TRUE(error.contains(QString::fromUtf8("无法读取"))) << error.toStdString();
        }
        EXPECT_EQ(sql(*m_pDatabase, QString::fromUtf8(c.value)), damagedValue);

        // Deleted on request, and only a damaged row.
        EXPECT_FALSE(m_pDatabase->deleteDamagedRow(CDamagedTradeRow::eStrategyTrade, 1, error));
        EXPECT_EQ(sql(*m_pDatabase, "SELECT count(*) FROM strategy_trades WHERE m_nId = 1").toInt(), 1);
        ASSERT_TRUE(strategies()->store()->deleteDamagedRow(c.kind, damaged[0].m_nId, error)) << error.toStdString();
        EXPECT_TRUE(m_pDatabase->damagedRows().empty());
        EXPECT_FALSE(m_pDatabase->deleteDamagedRow(c.kind, damaged[0].m_nId, error));
        restart();
        EXPECT_TRUE(m_pDatabase->damagedRows().empty());
        EXPECT_EQ(strategies()->strategies().size(), strategy ? 2u : 3u);
        EXPECT_EQ(frameworks()->interfaces().size(), framework ? 1u : 2u);
    }
}

TEST_F(TradeDatabaseTest, TwoShellsStartedTogetherOneOpensTheOtherIsRefused)
{
    // Half the rounds on a fresh path, half on an existing store.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        if (round % 2 == 0)
            m_strPath = QDir(testhost::tempDir()).filePath("strategytrades.db");
        std::vector<std::unique_ptr<QProcess>> shells;
        for (int i = 0; i < 2; ++i) {
            shells.push_back(std::make_unique<QProcess>());
            shells.back()->start(QStringLiteral(TRADE_STORE_OPENER), {m_strPath});
            ASSERT_TRUE(shells.back()->waitForStarted());
        }
        for (const auto& shell : shells)
            shell->write("open\n");
        int opened = 0;
        int refused = 0;
        for (const auto& shell : shells) {
            while (!shell->canReadLine() && shell->waitForReadyRead(30000)) {
            }
            const QString line = QString::fromUtf8(shell->readLine()).trimmed();
            if (line == "opened")
                ++opened;
            else if (line.startsWith("refused") && line.contains(QString::fromUtf8("正被另一个运行中的程序使用")))
                ++refused;
            else
                ADD_FAILURE() << line.toStdString() << shell->readAllStandardError().toStdString();
        }
        for (const auto& shell : shells) {
            shell->closeWriteChannel();
            EXPECT_TRUE(shell->waitForFinished(30000));
        }
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(refused, 1);
    }
}

TEST_F(TradeDatabaseTest, AReadOnlyStoreIsRefusedSayingSo)
{
    openAndAttach(CTradeDatabase::eCreated);
    ASSERT_TRUE(strategies()->addStrategy(testhost::makeStrategyTrade(1)));
    m_pDatabase.reset();
    const QByteArray before = readAll(m_strPath);
    ASSERT_TRUE(QFile(m_strPath).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    // Root writes past the permissions: the file is made immutable too.
    const bool immutable = ::geteuid() == 0 && QProcess::execute("chattr", {"+i", m_strPath}) == 0;
    struct CUndo {
        QString path;
        bool immutable;
        ~CUndo()
        {
            if (immutable)
                QProcess::execute("chattr", {"-i", path});
            QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    } undo{m_strPath, immutable};
    if (::access(QFile::encodeName(m_strPath).constData(), W_OK) == 0)
        GTEST_SKIP() << "the file cannot be made read-only here";

    EXPECT_EQ(open(), CTradeDatabase::eFailed);
    EXPECT_TRUE(m_pDatabase->message().contains(QString::fromUtf8("只读"))) << m_pDatabase->message().toStdString();
    EXPECT_TRUE(m_pDatabase->message().contains(m_strPath));
    EXPECT_FALSE(m_pDatabase->isOpen());
    EXPECT_EQ(readAll(m_strPath), before);
    EXPECT_EQ(QDir(QFileInfo(m_strPath).absolutePath()).entryList({"*.corrupt-*"}, QDir::Files).size(), 0);
}

TEST_F(TradeDatabaseTest, AWriteOnAFullDiskNamesTheSystemsError)
{
    // A writer on a file system of 256 KiB (a tmpfs in a mount namespace of
    // its own) saves trades until the disk is full.
    const QString dir = testhost::tempDir();
    const QString script = QStringLiteral("mount -t tmpfs -o size=256k none \"$1\" && exec \"$2\" \"$1/strategytrades.db\" 1");
    QProcess writer;
    writer.start("unshare", {"--user", "--map-root-user", "--mount", "sh", "-c", script, "sh", dir,
                             QStringLiteral(TRADE_STORE_WRITER)});
    if (!writer.waitForStarted())
        GTEST_SKIP() << "no unshare";
    ASSERT_TRUE(writer.waitForFinished(120000));
    const QString errors = QString::fromUtf8(writer.readAllStandardError());
    if (writer.readAllStandardOutput().indexOf("ready") < 0)
        GTEST_SKIP() << "no tmpfs in a mount namespace here: " << errors.toStdString();
    EXPECT_EQ(writer.exitCode(), 1);
    EXPECT_TRUE(errors.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << errors.toStdString();
    EXPECT_TRUE(errors.contains("strategytrades.db")) << errors.toStdString();
}

} // namespace

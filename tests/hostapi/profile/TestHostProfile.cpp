// SPDX-License-Identifier: MIT
#include "common/TestHost.h"

#include "hostapi/profile/CHostProfile.h"
#include "hostapi/services/CAlgorithmAuthorityConfig.h"
#include "hostapi/services/CAppConfig.h"
#include "hostapi/services/CBarFileCatalog.h"
#include "hostapi/services/CExchangeClient.h"
#include "hostapi/services/CFormulaManager.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/services/CSectorManager.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/services/CUserConfig.h"
#include "hostapi/services/CUserDll.h"
#include "hostapi/services/IDataCenter.h"
#include "hostapi/services/StockTypeCenter.h"
#include "hostapi/services/TraderCenter.h"
#include "hostapi/support/HostHash.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

boost::shared_ptr<CAccountData> accountData(const std::string& key)
{
    return TraderCenter::instance()->getDataCenter()->getAccountData(hash(key));
}

std::vector<boost::shared_ptr<CPositionStatics>> positionsOf(const std::string& key)
{
    std::vector<boost::shared_ptr<CPositionStatics>> positions;
    const auto data = accountData(key);
    if (!data)
        return positions;
    std::vector<boost::shared_ptr<CDataRecord>> records;
    data->getVector(547, records);
    for (const auto& record : records)
        positions.push_back(boost::dynamic_pointer_cast<CPositionStatics>(record));
    return positions;
}

// True when nothing of a loaded profile is left in the services.
void expectEmptyHost()
{
    EXPECT_FALSE(getUserConfig());
    EXPECT_EQ(TraderCenter::instance()->getDataCenter()->getAccountCount(), 0);
    EXPECT_TRUE(CStockManager::instance()->instruments().empty());
    EXPECT_FALSE(CSectorManager::instance()->getSector(QStringLiteral("我的")));
    EXPECT_FALSE(CFormulaOperateManager::instance()->getCatalog(QStringLiteral("系统策略")));
    EXPECT_FALSE(CFormulaOperateManager::instance()->getFormula(QStringLiteral("网格策略")));
    EXPECT_TRUE(CTradeFrameworkSource::instance()->getInterfaceWhiteList().empty());
    EXPECT_TRUE(CTradeFrameworkSource::instance()->interfaces().empty());
    EXPECT_TRUE(CStrategyTradeManager::instance()->strategies().empty());
    EXPECT_TRUE(getUserDll()->getStrategyDll().isEmpty());
    EXPECT_FALSE(CAlgorithmAuthorityConfig::instance()->bCheckAccountModelAuthority("2_10010001"));
    EXPECT_TRUE(CAppConfig::instance()->isClientType(1));
    EXPECT_EQ(CFormulaManager::instance()->tradingTime(), CFormulaManager::eTradingTimeSessions);
    EXPECT_DOUBLE_EQ(CExchangeClient::instance()->getCodePriceTick(QStringLiteral("CFFEXIM2603")), 0.01);
}

class HostProfileTest : public ::testing::Test
{
protected:
    void TearDown() override { testhost::resetHost(); }
};

// A profile touching every key, with the values the contract defaults left out
// where the default is what is checked.
const char* const kProfile = R"({
  "clientType": 3,
  "tradingTime": "never",
  "userConfig": {
    "userText": "trader01",
    "rights": { "hasSystemStrategyAuth": true, "hasShowMineStrategyAuth": true },
    "deniedStrategies": ["算法T0"]
  },
  "accounts": [
    { "key": "2_1", "type": 2, "usableCash": 125000.5,
      "positions": [ { "market": "SH", "code": "600000", "volume": 1000, "canUse": 600, "enable": 500 } ],
      "commissions": { "SH600000": 0.0003 } },
    { "key": "3_1", "type": 3, "displayId": "信用1", "display": "信用账号1", "modelTrading": false,
      "hasAccountInfo": false },
    { "key": "2_hidden", "type": 2, "inUserConfig": false },
    { "key": "2_ghost", "type": 2, "inDataCenter": false }
  ],
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 11.86,
      "upLimit": 13.05, "downLimit": 10.67, "stockTypes": [100001] },
    { "market": "SH", "code": "688981", "name": "中芯国际", "minTradeUnit": 200, "stockTypes": [100001, 277] }
  ],
  "exchangeTicks": { "CFFEXIM2603": 0.2 },
  "sectors": { "我的": [ { "name": "自选股", "type": 2 }, { "name": "观察", "type": 1 } ] },
  "catalogNames": { "4": "自编策略" },
  "catalogs": { "系统策略": [
    { "name": "网格策略", "scriptType": 1, "modelType": 5 },
    { "folder": "增强", "children": [ { "name": "增强网格策略", "scriptType": 1, "modelType": 5 } ] }
  ] },
  "formulas": [
    { "name": "双均线策略", "mainCode": "SH000300", "period": 86400, "language": 1,
      "params": [ { "name": "N", "value": 20, "min": 1, "max": 250, "step": 1, "desc": "均线周期" } ],
      "backTest": { "m_strBenchmark": "000300.SH", "m_dMarginRatio": 0.05 } }
  ],
  "frameworks": [ { "name": "日内回转", "texts": ["trader02"], "firstAutoBalance": true },
                  { "name": "篮子交易", "texts": ["trader01"] } ],
  "localFrameworks": ["本地回转"],
  "strategyTrades": [
    { "m_nId": 7, "m_strName": "网格策略", "m_nPeriod": 86400, "m_strMainCode": "SH600000",
      "m_pParams": { "m_nBuyOrderVolume": 500, "m_strRestoreTime": "14:50:00" } },
    { "m_strName": "双均线策略" }
  ],
  "frameworkEntries": [
    { "m_strName": "日内回转", "m_strAccountKey": "2_1", "m_bUseWhiteList": 1, "m_nHiddenB": 4294967296,
      "m_vecStocks": [ { "m_strExchangeId": "SH", "m_strInstrumentId": "600000", "m_nStrategyVolume": 500 },
                       { "m_strExchangeId": "SH", "m_strInstrumentId": "601318", "m_pAccountInfo": "3_1" } ] }
  ]
})";

TEST_F(HostProfileTest, FillsAccountsAndRights)
{
    testhost::loadProfile(kProfile);

    const auto config = getUserConfig();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->userText(), "trader01");
    EXPECT_TRUE(config->hasSystemStrategyAuth());
    EXPECT_TRUE(config->hasShowMineStrategyAuth());
    EXPECT_FALSE(config->hasShowSystemStrategyAuth());
    EXPECT_FALSE(config->hasLocalFileSignalFrameWorkDbfAuth());
    EXPECT_FALSE(config->checkStrategyAuthByName(QStringLiteral("算法T0")));
    EXPECT_TRUE(config->checkStrategyAuthByName(QStringLiteral("网格策略")));

    // inUserConfig false keeps 2_hidden out of the user's list; the order is the profile's.
    ASSERT_EQ(config->accounts().size(), 3u);
    EXPECT_EQ(config->accounts()[0]->getKey(), "2_1");
    EXPECT_EQ(config->accounts()[0]->m_strDisplayId, "2_1");
    EXPECT_EQ(accountDisplayIDQs(config->accounts()[0]->toInfo()), QStringLiteral("2_1"));
    EXPECT_EQ(config->accounts()[1]->m_strDisplayId, "信用1");
    EXPECT_EQ(accountDisplayIDQs(config->accounts()[1]->toInfo()), QStringLiteral("信用账号1"));
    EXPECT_EQ(config->accounts()[1]->getType(), 3);
    EXPECT_EQ(config->accounts()[2]->getKey(), "2_ghost");

    // inDataCenter false: no account data; hasAccountInfo false: data without info.
    EXPECT_TRUE(accountData("2_hidden"));
    EXPECT_FALSE(accountData("2_ghost"));
    ASSERT_TRUE(accountData("3_1"));
    EXPECT_FALSE(accountData("3_1")->getAccountInfo());
    ASSERT_TRUE(accountData("2_1")->getAccountInfo());
    EXPECT_EQ(accountData("2_1")->getAccountInfo()->accountType(), 2);

    const auto positions = positionsOf("2_1");
    ASSERT_EQ(positions.size(), 1u);
    ASSERT_TRUE(positions[0]);
    EXPECT_EQ(positions[0]->m_strExchangeId, "SH");
    EXPECT_EQ(positions[0]->m_strInstrumentId, "600000");
    EXPECT_EQ(positions[0]->m_nVolume, 1000);
    EXPECT_EQ(positions[0]->m_nCanUseVolume, 600);
    EXPECT_EQ(positions[0]->m_nEnableVolume, 500);
    EXPECT_DOUBLE_EQ(accountData("2_1")->m_dUsableCash, 125000.5);
    EXPECT_LT(accountData("2_hidden")->m_dUsableCash, 0) << "not given: the host does not know it";
    std::vector<boost::shared_ptr<CDataRecord>> other;
    accountData("2_1")->getVector(548, other);
    EXPECT_TRUE(other.empty());

    EXPECT_TRUE(CAlgorithmAuthorityConfig::instance()->bCheckAccountModelAuthority("2_1"));
    EXPECT_FALSE(CAlgorithmAuthorityConfig::instance()->bCheckAccountModelAuthority("3_1"));
}

TEST_F(HostProfileTest, CommissionLookup)
{
    testhost::loadProfile(kProfile);
    TraderCenter* center = TraderCenter::instance();
    ASSERT_TRUE(center->hasCommissionLookup());

    const auto listed = center->queryCommission(CAccountInfo("2_1", 2, ""), "SH", "600000");
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->m_bHasRate);
    EXPECT_DOUBLE_EQ(listed->m_dRate, 0.0003);
    const auto unlisted = center->queryCommission(CAccountInfo("2_1", 2, ""), "SZ", "000001");
    ASSERT_TRUE(unlisted);
    EXPECT_FALSE(unlisted->m_bHasRate);
    EXPECT_FALSE(center->queryCommission(CAccountInfo("9_unknown", 2, ""), "SH", "600000"));

    testhost::loadProfile(R"({"commissionLookup": false, "accounts": [{"key": "2_1", "type": 2}]})");
    EXPECT_FALSE(center->hasCommissionLookup());
    EXPECT_FALSE(center->queryCommission(CAccountInfo("2_1", 2, ""), "SH", "600000"));
}

TEST_F(HostProfileTest, FillsInstrumentsAndSectors)
{
    testhost::loadProfile(kProfile);

    const auto star = CStockManager::instance()->getInstrumentDetail("SH", "688981");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->m_strInstrumentName, "中芯国际");
    EXPECT_EQ(getTradeMinUnit("SH", "688981"), 200);
    EXPECT_EQ(getStockUnit("SH", "688981"), "股");
    EXPECT_DOUBLE_EQ(star->m_dPriceTick, 0.01);
    EXPECT_TRUE(StockTypeCenter::instance()->isTypedStock(277, "SH", "688981"));
    EXPECT_FALSE(StockTypeCenter::instance()->isTypedStock(277, "SH", "600000"));
    EXPECT_DOUBLE_EQ(CStockManager::instance()->getInstrumentDetail(QStringLiteral("SH600000"))->m_dPrice, 11.86);
    EXPECT_DOUBLE_EQ(CStockManager::instance()->getInstrumentDetail(QStringLiteral("SH600000"))->m_dUpLimitPrice, 13.05);
    EXPECT_DOUBLE_EQ(CStockManager::instance()->getInstrumentDetail(QStringLiteral("SH600000"))->m_dDownLimitPrice, 10.67);
    EXPECT_EQ(star->m_dUpLimitPrice, 0) << "not given: the host does not know it";
    EXPECT_DOUBLE_EQ(CExchangeClient::instance()->getCodePriceTick(QStringLiteral("CFFEXIM2603")), 0.2);

    const auto mine = CSectorManager::instance()->getSector(QStringLiteral("我的"));
    ASSERT_TRUE(mine);
    ASSERT_EQ(mine->children().size(), 2u);
    EXPECT_EQ(mine->children()[0]->sectorName(), QStringLiteral("自选股"));
    EXPECT_EQ(mine->children()[0]->sectorType(), 2);
    EXPECT_EQ(mine->children()[1]->sectorType(), 1);
    EXPECT_FALSE(CSectorManager::instance()->getSector(QStringLiteral("行业")));
}

TEST_F(HostProfileTest, FillsFormulaService)
{
    testhost::loadProfile(kProfile);
    CFormulaOperateManager* formulas = CFormulaOperateManager::instance();

    EXPECT_EQ(formulas->getCatalogName(4), QStringLiteral("自编策略"));
    EXPECT_EQ(formulas->getCatalogName(5), QStringLiteral("系统策略"));

    const auto system = formulas->getCatalog(QStringLiteral("系统策略"));
    ASSERT_TRUE(system);
    ASSERT_EQ(system->children().size(), 2u);
    const auto grid = system->children()[0];
    EXPECT_EQ(grid->catalogType(), 2);
    EXPECT_EQ(grid->getScriptType(), 1);
    EXPECT_EQ(grid->modelType(), 5);
    const auto folder = system->children()[1];
    EXPECT_NE(folder->catalogType(), 2);
    ASSERT_EQ(folder->children().size(), 1u);
    EXPECT_EQ(folder->children()[0]->catalogName(), QStringLiteral("增强网格策略"));
    // A formula is found by its own name inside the catalogues, folders too.
    const auto nested = formulas->getCatalog(QStringLiteral("增强网格策略"));
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->catalogType(), 2);

    const auto formula = formulas->getFormula(QStringLiteral("双均线策略"));
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->m_strMainCode, QStringLiteral("SH000300"));
    EXPECT_EQ(formula->m_nPeriod, 86400);
    EXPECT_EQ(formula->m_eLanguage, 1);
    ASSERT_TRUE(formula->m_pBackTestParam);
    EXPECT_EQ(formula->m_pBackTestParam->m_strBenchmark, "000300.SH");
    EXPECT_DOUBLE_EQ(formula->m_pBackTestParam->m_dMarginRatio, 0.05);
    EXPECT_DOUBLE_EQ(formula->m_pBackTestParam->m_dInitialCapital, 0.0);
}

TEST_F(HostProfileTest, FillsFrameworksAndStoredTrades)
{
    testhost::loadProfile(kProfile);
    CTradeFrameworkSource* source = CTradeFrameworkSource::instance();

    const auto frameworks = source->getInterfaceWhiteList();
    ASSERT_EQ(frameworks.size(), 2u);
    ASSERT_TRUE(frameworks.at("篮子交易"));
    EXPECT_EQ(frameworks.at("篮子交易")->m_vecTexts, std::vector<std::string>{"trader01"});
    EXPECT_TRUE(source->isFirstAutoBalance(QStringLiteral("日内回转")));
    EXPECT_FALSE(source->isFirstAutoBalance(QStringLiteral("篮子交易")));
    EXPECT_EQ(getUserDll()->getStrategyDll(), QStringList{QStringLiteral("本地回转")});

    const auto entry = source->checkInterface("日内回转", "2_1");
    ASSERT_TRUE(entry);
    EXPECT_GT(entry->m_nId, 0);
    EXPECT_EQ(entry->m_bUseWhiteList, 1);
    EXPECT_EQ(entry->m_nHiddenB, 4294967296LL);
    EXPECT_EQ(entry->m_strMainCode, "SH000300");
    EXPECT_EQ(entry->m_nBalanceTime, -1);
    ASSERT_EQ(entry->m_vecStocks.size(), 2u);
    // A stock without m_pAccountInfo carries the entry's account; a named one its own.
    ASSERT_TRUE(entry->m_vecStocks[0]->m_pAccountInfo);
    EXPECT_EQ(entry->m_vecStocks[0]->m_pAccountInfo->getKey(), "2_1");
    EXPECT_EQ(entry->m_vecStocks[0]->m_nStockStop, 1);
    EXPECT_EQ(entry->m_vecStocks[1]->m_pAccountInfo->getKey(), "3_1");
    EXPECT_TRUE(entry->m_vecWhiteList.empty());

    boost::shared_ptr<CTradeStrategyData> grid;
    ASSERT_TRUE(CStrategyTradeManager::instance()->getStrategy(7, grid));
    EXPECT_EQ(grid->m_strName, QStringLiteral("网格策略"));
    ASSERT_TRUE(grid->m_pParams);
    EXPECT_EQ(grid->m_pParams->m_strName, QStringLiteral("网格策略"));
    EXPECT_EQ(grid->m_pParams->m_nBuyOrderVolume, 500);
    EXPECT_EQ(grid->m_pParams->m_nSellOrderVolume, -1);
    EXPECT_EQ(grid->m_pParams->m_strRestoreTime, QStringLiteral("14:50:00"));
    // A trade without an id gets a fresh one above those in use.
    const auto all = CStrategyTradeManager::instance()->strategies();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->m_strName, QStringLiteral("双均线策略"));
    EXPECT_EQ(all[1]->m_nId, 8);
    EXPECT_FALSE(all[1]->m_pParams);
}

TEST_F(HostProfileTest, EmptyDocumentGivesDefaults)
{
    testhost::loadProfile("{}");
    expectEmptyHost();
    EXPECT_TRUE(TraderCenter::instance()->hasCommissionLookup());
    EXPECT_EQ(CFormulaOperateManager::instance()->getCatalogName(4), QStringLiteral("我的策略"));
    EXPECT_EQ(CFormulaOperateManager::instance()->getCatalogName(5), QStringLiteral("系统策略"));

    // A user configuration without rights grants nothing.
    testhost::loadProfile(R"({"userConfig": {}})");
    ASSERT_TRUE(getUserConfig());
    EXPECT_FALSE(getUserConfig()->hasShowTradeFrameworkPermission());
    EXPECT_EQ(getUserConfig()->userText(), "");
    testhost::loadProfile(R"({"userConfig": null})");
    EXPECT_FALSE(getUserConfig());
}

TEST_F(HostProfileTest, UnknownKeysAreIgnored)
{
    testhost::loadProfile(R"({"theme": "dark", "accounts": [{"key": "2_1", "type": 2, "colour": "red"}],
                              "userConfig": {"rights": {"hasFlyingAuth": true}}})");
    EXPECT_TRUE(accountData("2_1"));
}

TEST_F(HostProfileTest, ResetEmptiesEveryService)
{
    testhost::loadSampleProfile();
    ASSERT_TRUE(getUserConfig());
    CHostProfile::reset();
    expectEmptyHost();
}

struct BadProfile
{
    const char* m_szJson;
    const char* m_szMessage;
};

TEST_F(HostProfileTest, ErrorsNameTheKeyAndLeaveServicesEmpty)
{
    const BadProfile cases[] = {
        {R"({"accounts": [{"key": "a", "type": 2}, {"key": "b", "type": 2},
             {"key": "c", "type": 2, "positions": [{"market": "SH", "code": "600000", "canUse": "600"}]}]})",
         "accounts[2].positions[0].canUse: expected a number"},
        {R"({"clientType": "3"})", "clientType: expected a number"},
        {R"({"clientType": 1.5})", "clientType: expected a whole number"},
        {R"({"clientType": null})", "clientType: expected a number"},
        {R"({"tradingTime": "weekdays"})", R"(tradingTime: expected "always", "never" or "sessions")"},
        {R"({"directories": {"appData": 1}})", "directories.appData: expected a string"},
        {R"({"userConfig": {"rights": {"hasSystemStrategyAuth": 1}}})",
         "userConfig.rights.hasSystemStrategyAuth: expected true or false"},
        {R"({"userConfig": {"deniedStrategies": "网格策略"}})", "userConfig.deniedStrategies: expected an array"},
        {R"({"userConfig": [], "clientType": 3})", "userConfig: expected an object"},
        {R"({"accounts": {}})", "accounts: expected an array"},
        {R"({"accounts": [{"type": 2}]})", "accounts[0].key: required"},
        {R"({"accounts": [{"key": "2_1"}]})", "accounts[0].type: required"},
        {R"({"accounts": [{"key": "2_1", "type": 2}, {"key": "2_1", "type": 3}]})",
         "accounts[1].key: duplicate account key"},
        {R"({"accounts": [{"key": "2_1", "type": 2, "commissions": {"SH600000": "0.0003"}}]})",
         "accounts[0].commissions.SH600000: expected a number"},
        {R"({"instruments": [{"market": "SH", "code": "600000", "stockTypes": [100001, "277"]}]})",
         "instruments[0].stockTypes[1]: expected a number"},
        {R"({"instruments": [{"market": "SH"}]})", "instruments[0].code: required"},
        {R"({"instruments": [{"market": "SH", "code": "600000", "upLimit": "13.05"}]})",
         "instruments[0].upLimit: expected a number"},
        {R"({"accounts": [{"key": "2_1", "type": 2, "usableCash": "1000"}]})",
         "accounts[0].usableCash: expected a number"},
        {R"({"exchangeTicks": {"SH000300": "0.01"}})", "exchangeTicks.SH000300: expected a number"},
        {R"({"sectors": {"我的": [{"name": "自选股", "type": "2"}]}})", "sectors.我的[0].type: expected a number"},
        {R"({"catalogs": {"系统策略": [{"folder": "增强", "children": [{"scriptType": 1}]}]}})",
         "catalogs.系统策略[0].children[0].name: required"},
        {R"({"formulas": [{"name": "网格策略", "backTest": {"m_dMarginRatio": "5%"}}]})",
         "formulas[0].backTest.m_dMarginRatio: expected a number"},
        {R"({"formulas": [{"name": "网格策略", "params": [{"name": "N", "value": "20"}]}]})",
         "formulas[0].params[0].value: expected a number"},
        {R"({"frameworks": [{"name": "日内回转", "texts": [1]}]})", "frameworks[0].texts[0]: expected a string"},
        {R"({"localFrameworks": "本地回转"})", "localFrameworks: expected an array"},
        {R"({"strategyTrades": [{"m_nId": 1, "m_pParams": {"m_nBuyOrderVolume": "100"}}]})",
         "strategyTrades[0].m_pParams.m_nBuyOrderVolume: expected a number"},
        {R"({"strategyTrades": [{"m_nId": 1}, {"m_nId": 1}]})", "strategyTrades[1].m_nId: duplicate id"},
        {R"({"frameworkEntries": [{"m_strName": "日内回转", "m_vecStocks": [{"m_pAccountInfo": "nobody"}]}]})",
         "frameworkEntries[0].m_vecStocks[0].m_pAccountInfo: unknown account key"},
        {R"({"frameworkEntries": [{"m_bUseWhiteList": 256}]})",
         "frameworkEntries[0].m_bUseWhiteList: expected a whole number"},
        {R"([])", "profile: expected an object"},
        {"{\n  \"clientType\": 1,\n}", "profile: not valid JSON at line 3, column "},
    };
    for (const BadProfile& bad : cases) {
        SCOPED_TRACE(bad.m_szJson);
        testhost::loadSampleProfile();
        QString error;
        EXPECT_FALSE(CHostProfile::loadJson(bad.m_szJson, &error));
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(bad.m_szMessage))) << error.toStdString();
        expectEmptyHost();
    }
}

TEST_F(HostProfileTest, LoadFromFile)
{
    const QString dir = testhost::tempDir();
    const QString path = QDir(dir).filePath(QStringLiteral("host.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"directories": {"config": "config", "appData": "/var/tmp/app"}, "clientType": 2})");
    file.close();

    testhost::loadProfileFile(path);
    EXPECT_TRUE(CAppConfig::instance()->isClientType(2));
    EXPECT_FALSE(CAppConfig::instance()->isClientType(1));
    // Relative directories are the profile's neighbours; absolute ones are kept.
    EXPECT_EQ(CHostDirectories::instance()->configDir(), QDir(dir).filePath(QStringLiteral("config")));
    EXPECT_EQ(CHostDirectories::instance()->appDataDir(), QStringLiteral("/var/tmp/app"));

    QString error;
    EXPECT_FALSE(CHostProfile::load(QDir(dir).filePath(QStringLiteral("missing.json")), &error));
    EXPECT_TRUE(error.endsWith(QStringLiteral("missing.json: cannot be read"))) << error.toStdString();
    expectEmptyHost();
}

TEST_F(HostProfileTest, OnlyARegularFileIsReadAsAProfile)
{
    // A FIFO without a writer would hold the start for ever; /dev/zero never
    // ends; a folder has no content. Each fails at once and names why.
    const QString dir = testhost::tempDir();
    const QString fifo = QDir(dir).filePath(QStringLiteral("host.fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        const char* reason;
    } cases[] = {
        {fifo, ": cannot be read: not a regular file"},
        {QStringLiteral("/dev/zero"), ": cannot be read: not a regular file"},
        {dir, ": cannot be read: a folder, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        testhost::loadSampleProfile();
        QString error;
        EXPECT_FALSE(CHostProfile::load(c.path, &error));
        EXPECT_EQ(error, c.path + QString::fromUtf8(c.reason));
        expectEmptyHost();
    }
}

TEST_F(HostProfileTest, NamesEachInstrumentsBarsFileFromTheProfilesFolder)
{
    const QString dir = testhost::tempDir();
    const QString path = QDir(dir).filePath(QStringLiteral("host.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(R"({"instruments": [
        {"market": "SH", "code": "600000", "barsFile": "bars/../bars/600000.csv"},
        {"market": "SZ", "code": "000001", "barsFile": "/data/000001.xlsx"},
        {"market": "SH", "code": "600519"}]})"),
              0);
    file.close();

    testhost::loadProfileFile(path);
    CBarFileCatalog* catalog = CBarFileCatalog::instance();
    EXPECT_EQ(catalog->barsFile(QStringLiteral("SH600000")), QDir(dir).filePath(QStringLiteral("bars/600000.csv")));
    EXPECT_EQ(catalog->barsFile(QStringLiteral("600000.SH")), QDir(dir).filePath(QStringLiteral("bars/600000.csv")));
    EXPECT_EQ(catalog->barsFile(QStringLiteral("SZ000001")), QStringLiteral("/data/000001.xlsx"));
    EXPECT_TRUE(catalog->barsFile(QStringLiteral("SH600519")).isEmpty());
    EXPECT_TRUE(catalog->barsFile(QStringLiteral("SH600001")).isEmpty());

    QString error;
    EXPECT_FALSE(CHostProfile::loadJson(R"({"instruments": [{"market": "SH", "code": "600000", "barsFile": 5}]})",
                                        &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("instruments[0].barsFile"))) << error.toStdString();
    EXPECT_TRUE(catalog->barsFile(QStringLiteral("SH600000")).isEmpty());
}

TEST_F(HostProfileTest, SampleProfileLoads)
{
    testhost::loadSampleProfile();
    const auto config = getUserConfig();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->userText(), "trader01");
    EXPECT_FALSE(config->hasLocalFileSignalFrameWorkDbfAuth());
    EXPECT_TRUE(config->hasLocalShowTradeFrameworkPermission());
    // Every account of the user has data with an info, so the dialogs can use each one.
    for (const auto& account : config->accounts()) {
        SCOPED_TRACE(account->getKey());
        ASSERT_TRUE(accountData(account->getKey()));
        EXPECT_TRUE(accountData(account->getKey())->getAccountInfo());
    }
    // Every position of the sample is a known instrument.
    for (const auto& account : config->accounts()) {
        for (const auto& position : positionsOf(account->getKey())) {
            EXPECT_TRUE(CStockManager::instance()->getInstrumentDetail(position->m_strExchangeId,
                                                                       position->m_strInstrumentId))
                << position->m_strExchangeId << position->m_strInstrumentId;
        }
    }
    // The sample's instrument with history: its bars file is there.
    EXPECT_TRUE(QFile::exists(CBarFileCatalog::instance()->barsFile(QStringLiteral("USGOOG"))));
    EXPECT_FALSE(CAlgorithmAuthorityConfig::instance()->bCheckAccountModelAuthority("2_10010002"));
    EXPECT_TRUE(CFormulaOperateManager::instance()->getCatalog(QStringLiteral("增强网格策略V2")));
    const auto frameworks = CTradeFrameworkSource::instance()->getInterfaceWhiteList();
    ASSERT_TRUE(frameworks.count("篮子交易"));
    EXPECT_EQ(frameworks.at("篮子交易")->m_vecTexts, std::vector<std::string>{"trader01"});
    EXPECT_TRUE(getUserDll()->getStrategyDll().contains(QStringLiteral("日内回转")));
    EXPECT_TRUE(QFile::exists(QDir(CHostDirectories::instance()->configDir()).filePath(QStringLiteral("sample.csv"))));
}

} // namespace

// SPDX-License-Identifier: MIT
#include "common/TestHost.h"

#include "hostapi/services/CExchangeClient.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/StockTypeCenter.h"

#include <gtest/gtest.h>

namespace {

const char* const kProfile = R"({
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "stockTypes": [100001] },
    { "market": "SH", "code": "510300", "name": "沪深300ETF", "priceTick": 0.001 },
    { "market": "SH", "code": "000001", "name": "上证指数" },
    { "market": "SZ", "code": "000001", "name": "平安银行" },
    { "market": "CFFEX", "code": "IF2603", "priceTick": 0.2, "unit": "手", "minTradeUnit": 1 }
  ],
  "exchangeTicks": { "SZ399001": 0.001 }
})";

class StockManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { testhost::loadProfile(kProfile); }
    void TearDown() override { testhost::resetHost(); }
};

TEST_F(StockManagerTest, LookupForms)
{
    struct Case
    {
        const char* m_szCode;
        const char* m_szKey; // expected stock key, nullptr for none
    };
    const Case cases[] = {
        {"SH600000", "SH600000"},  {"600000.SH", "SH600000"}, {"600000", "SH600000"},
        {"CFFEXIF2603", "CFFEXIF2603"}, {"IF2603.CFFEX", "CFFEXIF2603"},
        {"000001.SZ", "SZ000001"}, {"000001", nullptr}, // two markets have 000001
        {"600000.SZ", nullptr},    {"600000.SH.X", nullptr}, {"", nullptr}, {"SH600001", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_szCode);
        const auto detail = CStockManager::instance()->getInstrumentDetail(QString::fromUtf8(c.m_szCode));
        if (!c.m_szKey) {
            EXPECT_FALSE(detail);
            continue;
        }
        ASSERT_TRUE(detail);
        EXPECT_EQ(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId), c.m_szKey);
    }
    EXPECT_EQ(CStockManager::instance()->getInstrumentDetail("SZ", "000001")->m_strInstrumentName, "平安银行");
    EXPECT_FALSE(CStockManager::instance()->getInstrumentDetail("SZ", "600000"));
    EXPECT_EQ(stockKey(QStringLiteral("SH"), QStringLiteral("600000")), QStringLiteral("SH600000"));
}

TEST_F(StockManagerTest, UnitsTicksAndTypes)
{
    EXPECT_EQ(getStockUnit("CFFEX", "IF2603"), "手");
    EXPECT_EQ(getTradeMinUnit("CFFEX", "IF2603"), 1);
    // Listed without unit and lot: the stock defaults; unknown instruments likewise.
    EXPECT_EQ(getStockUnit("SH", "600000"), "股");
    EXPECT_EQ(getTradeMinUnit("SH", "600000"), 100);
    EXPECT_EQ(getStockUnit("SZ", "399001"), "股");
    EXPECT_EQ(getTradeMinUnit("SZ", "399001"), 100);

    CExchangeClient* client = CExchangeClient::instance();
    EXPECT_DOUBLE_EQ(client->getCodePriceTick(QStringLiteral("SH510300")), 0.001);
    EXPECT_DOUBLE_EQ(client->getCodePriceTick(QStringLiteral("510300.SH")), 0.001);
    EXPECT_DOUBLE_EQ(client->getCodePriceTick(QStringLiteral("SH600000")), 0.01);
    EXPECT_DOUBLE_EQ(client->getCodePriceTick(QStringLiteral("SZ399001")), 0.001);
    EXPECT_DOUBLE_EQ(client->getCodePriceTick(QStringLiteral("399001.SZ")), 0.001);
    EXPECT_DOUBLE_EQ(client->getCodePriceTick(QStringLiteral("SH999999")), 0.01);

    EXPECT_TRUE(StockTypeCenter::instance()->isTypedStock(100001, "SH", "600000"));
    EXPECT_FALSE(StockTypeCenter::instance()->isTypedStock(100001, "SH", "510300"));
    EXPECT_FALSE(StockTypeCenter::instance()->isTypedStock(100001, "SH", "600001"));
}

} // namespace

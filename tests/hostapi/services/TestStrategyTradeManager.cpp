// SPDX-License-Identifier: MIT
#include "common/TestHost.h"

#include "hostapi/services/CStrategyTradeManager.h"

#include <gtest/gtest.h>

namespace {

class StrategyTradeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testhost::loadProfile(R"({"strategyTrades": [{"m_nId": 5, "m_strName": "网格策略"}]})");
    }
    void TearDown() override { testhost::resetHost(); }

    static boost::shared_ptr<CTradeStrategyData> record(const char* name, int id = 0)
    {
        boost::shared_ptr<CTradeStrategyData> data(new CTradeStrategyData);
        data->m_strName = QString::fromUtf8(name);
        data->m_nId = id;
        return data;
    }

    CStrategyTradeManager* manager() const { return CStrategyTradeManager::instance(); }
};

TEST_F(StrategyTradeManagerTest, AddAssignsFreshIds)
{
    // The id a new record comes with (-1 from a dialog) is not used.
    const auto first = record("双均线策略", -1);
    ASSERT_TRUE(manager()->addStrategy(first));
    EXPECT_EQ(first->m_nId, 6);
    const auto second = record("MACD策略", 5);
    ASSERT_TRUE(manager()->addStrategy(second));
    EXPECT_EQ(second->m_nId, 7);
    EXPECT_FALSE(manager()->addStrategy(boost::shared_ptr<CTradeStrategyData>()));

    boost::shared_ptr<CTradeStrategyData> found;
    ASSERT_TRUE(manager()->getStrategy(6, found));
    EXPECT_EQ(found, first);
    EXPECT_EQ(manager()->strategies().size(), 3u);
}

TEST_F(StrategyTradeManagerTest, UpdateReplacesTheRecordWithItsId)
{
    const auto edited = record("网格策略", 5);
    edited->m_strRemark = QStringLiteral("改过");
    EXPECT_TRUE(manager()->updateStrategy(edited));
    boost::shared_ptr<CTradeStrategyData> found;
    ASSERT_TRUE(manager()->getStrategy(5, found));
    EXPECT_EQ(found->m_strRemark, QStringLiteral("改过"));

    EXPECT_FALSE(manager()->updateStrategy(record("网格策略", 9)));
    EXPECT_FALSE(manager()->getStrategy(9, found));
    EXPECT_EQ(found, edited) << "a failed look-up leaves out alone";
    EXPECT_EQ(manager()->strategies().size(), 1u);
}

TEST_F(StrategyTradeManagerTest, DeleteRemovesOnlyAStoredRecord)
{
    EXPECT_FALSE(manager()->deleteStrategy(9));
    EXPECT_FALSE(manager()->lastError().isEmpty());
    ASSERT_TRUE(manager()->deleteStrategy(5));
    EXPECT_TRUE(manager()->lastError().isEmpty());
    EXPECT_TRUE(manager()->strategies().empty());
}

} // namespace

// SPDX-License-Identifier: MIT
#include "common/TestHost.h"

#include "hostapi/services/CTradeFrameworkSource.h"

#include <gtest/gtest.h>

namespace {

class TradeFrameworkSourceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testhost::loadProfile(R"({"frameworkEntries": [
            {"m_nId": 3, "m_strName": "日内回转", "m_strAccountKey": "2_1", "m_strUuid": "u-1"}]})");
    }
    void TearDown() override { testhost::resetHost(); }

    static boost::shared_ptr<TradeInterfaceData> record(const char* name, const char* account)
    {
        boost::shared_ptr<TradeInterfaceData> data(new TradeInterfaceData);
        data->m_strName = name;
        data->m_strAccountKey = account;
        return data;
    }

    CTradeFrameworkSource* source() const { return CTradeFrameworkSource::instance(); }
};

TEST_F(TradeFrameworkSourceTest, EntriesAreMatchedByNameAndAccount)
{
    EXPECT_TRUE(source()->checkInterface("日内回转", "2_1"));
    EXPECT_FALSE(source()->checkInterface("日内回转", "2_2"));
    EXPECT_FALSE(source()->checkInterface("篮子交易", "2_1"));

    QString error;
    EXPECT_FALSE(source()->addInterface(record("日内回转", "2_1"), error, true));
    EXPECT_FALSE(error.isEmpty());
    const auto other = record("日内回转", "2_2");
    ASSERT_TRUE(source()->addInterface(other, error, false));
    EXPECT_EQ(other->m_nId, 4);
    EXPECT_FALSE(source()->lastSaveFlag());
    EXPECT_EQ(source()->checkInterface("日内回转", "2_2"), other);
    EXPECT_EQ(source()->interfaces().size(), 2u);
}

TEST_F(TradeFrameworkSourceTest, UpdateNeedsAStoredEntry)
{
    QString error;
    const auto edited = record("日内回转", "2_1");
    edited->m_strUuid = "u-2";
    ASSERT_TRUE(source()->updateInterface(edited, error, true));
    EXPECT_TRUE(source()->lastSaveFlag());
    EXPECT_EQ(source()->checkInterface("日内回转", "2_1")->m_strUuid, "u-2");

    EXPECT_FALSE(source()->updateInterface(record("篮子交易", "2_1"), error, false));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(source()->lastSaveFlag()) << "a refused update does not count";
    EXPECT_EQ(source()->interfaces().size(), 1u);
}

TEST_F(TradeFrameworkSourceTest, ReplaceAndDeleteFindTheTradeByTheNameAndAccountItHad)
{
    QString error;
    const auto second = record("篮子交易", "2_1");
    ASSERT_TRUE(source()->addInterface(second, error, true));
    const auto moved = record("日内回转", "2_9");
    EXPECT_FALSE(source()->replaceInterface("日内回转", "2_1", record("篮子交易", "2_1"), error, true))
        << "another trade has that name and account";
    EXPECT_FALSE(source()->replaceInterface("日内回转", "2_8", moved, error, true));
    ASSERT_TRUE(source()->replaceInterface("日内回转", "2_1", moved, error, true)) << error.toStdString();
    EXPECT_FALSE(source()->checkInterface("日内回转", "2_1"));
    ASSERT_EQ(source()->interfaces().size(), 2u);
    EXPECT_EQ(source()->interfaces()[0], moved) << "keeps its place in the list";

    EXPECT_FALSE(source()->deleteInterface("日内回转", "2_1", error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(source()->deleteInterface("日内回转", "2_9", error));
    ASSERT_EQ(source()->interfaces().size(), 1u);
    EXPECT_EQ(source()->interfaces()[0], second);
}

} // namespace

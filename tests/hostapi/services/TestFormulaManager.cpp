// SPDX-License-Identifier: MIT
#include "common/TestHost.h"

#include "hostapi/services/CFormulaManager.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

namespace {

// UTC milliseconds of a Shanghai wall-clock time.
qint64 shanghai(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::OffsetFromUTC, 8 * 3600)
        .toMSecsSinceEpoch();
}

class FormulaManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { testhost::resetHost(); }
};

TEST_F(FormulaManagerTest, SessionsFollowShanghaiTime)
{
    testhost::loadProfile(R"({"tradingTime": "sessions"})");
    struct Case
    {
        qint64 m_nTime;
        bool m_bTrading;
        const char* m_szWhat;
    };
    // 2026-03-02 is a Monday.
    const Case cases[] = {
        {shanghai(2026, 3, 2, 9, 29, 59), false, "before the morning session"},
        {shanghai(2026, 3, 2, 9, 30), true, "morning open"},
        {shanghai(2026, 3, 2, 11, 29, 59), true, "last second of the morning"},
        {shanghai(2026, 3, 2, 11, 30), false, "morning close"},
        {shanghai(2026, 3, 2, 12, 30), false, "lunch break"},
        {shanghai(2026, 3, 2, 13, 0), true, "afternoon open"},
        {shanghai(2026, 3, 6, 14, 59, 59), true, "Friday afternoon"},
        {shanghai(2026, 3, 2, 15, 0), false, "afternoon close"},
        {shanghai(2026, 3, 7, 10, 0), false, "Saturday"},
        {shanghai(2026, 3, 8, 10, 0), false, "Sunday"},
        // 01:30 UTC on Monday is 09:30 in Shanghai; a UTC reading would say closed.
        {QDateTime(QDate(2026, 3, 2), QTime(1, 30), Qt::UTC).toMSecsSinceEpoch(), true, "UTC input"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m_szWhat);
        EXPECT_EQ(CFormulaManager::instance()->isTradingTime("SH", c.m_nTime), c.m_bTrading);
    }
}

TEST_F(FormulaManagerTest, FixedModesIgnoreTheClock)
{
    const qint64 saturday = shanghai(2026, 3, 7, 3, 0);
    const qint64 monday = shanghai(2026, 3, 2, 10, 0);
    testhost::loadProfile(R"({"tradingTime": "always"})");
    EXPECT_TRUE(CFormulaManager::instance()->isTradingTime("SZ", saturday));
    testhost::loadProfile(R"({"tradingTime": "never"})");
    EXPECT_FALSE(CFormulaManager::instance()->isTradingTime("SZ", monday));
}

TEST_F(FormulaManagerTest, InjectedClock)
{
    testhost::loadProfile("{}");
    qint64 now = shanghai(2026, 3, 2, 10, 0);
    CFormulaManager::instance()->setClock([&now]() { return now; });
    EXPECT_EQ(CFormulaManager::instance()->currentMSecs(), now);
    EXPECT_TRUE(CFormulaManager::instance()->isTradingTime());
    now = shanghai(2026, 3, 2, 12, 0);
    EXPECT_FALSE(CFormulaManager::instance()->isTradingTime("SH"));

    // A profile load puts the system clock back.
    testhost::loadProfile("{}");
    EXPECT_NE(CFormulaManager::instance()->currentMSecs(), now);
}

} // namespace

// SPDX-License-Identifier: MIT
#include "common/EventRecorder.h"

#include "hostapi/events/CHostEventBus.h"
#include "hostapi/events/CStrategyRecordEvent.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// What one host listener saw of a delivery: the wire values, and the record
// as take() read it while the delivery lasted.
struct HeardRecord {
    int type = 0;
    int id = 0;
    int value = -1;
    QString text;
    bool taken = false;
    CStrategyRecordEvent record;
};

HeardRecord hear(const std::function<void()>& send)
{
    HeardRecord heard;
    const int handle = CHostEventBus::instance()->addListener(
        [&heard](int type, int id, int value, const QString& text, void* data) {
            heard.type = type;
            heard.id = id;
            heard.value = value;
            heard.text = text;
            heard.taken = heard.record.take(type, id, value, text, data);
            return heard.taken;
        });
    send();
    CHostEventBus::instance()->removeListener(handle);
    return heard;
}

} // namespace

// The wire form the host expects: 3197, id = mode, value 1 and no text for a
// strategy record, value 0 and the account key for a framework record; the
// listener gets the very record that was posted, and keeps it after the
// delivery.
TEST(StrategyRecordEvent, PostedRecordReachesTheHostInItsWireFormAndIsTakenWhole)
{
    RecordingWidget dialog;
    boost::shared_ptr<CTradeStrategyData> strategy(new CTradeStrategyData);
    boost::shared_ptr<TradeInterfaceData> framework(new TradeInterfaceData);

    const HeardRecord s = hear([&] { EXPECT_TRUE(CStrategyRecordEvent::post(dialog, 1, strategy)); });
    EXPECT_EQ(s.type, 3197);
    EXPECT_EQ(s.id, 1);
    EXPECT_EQ(s.value, 1);
    EXPECT_TRUE(s.text.isEmpty());
    ASSERT_TRUE(s.taken);
    EXPECT_EQ(s.record.m_nMode, 1);
    EXPECT_EQ(s.record.m_eKind, CStrategyRecordEvent::eStrategyRecord);
    EXPECT_EQ(s.record.m_pStrategy, strategy);
    EXPECT_EQ(s.record.m_pFramework, nullptr);

    const HeardRecord f = hear([&] { EXPECT_TRUE(CStrategyRecordEvent::post(dialog, 0, framework, "acc-7")); });
    EXPECT_EQ(f.type, 3197);
    EXPECT_EQ(f.id, 0);
    EXPECT_EQ(f.value, 0);
    EXPECT_EQ(f.text, "acc-7");
    ASSERT_TRUE(f.taken);
    EXPECT_EQ(f.record.m_eKind, CStrategyRecordEvent::eFrameworkRecord);
    EXPECT_EQ(f.record.m_strAccountKey, "acc-7");
    EXPECT_EQ(f.record.m_pFramework, framework);
    EXPECT_EQ(f.record.m_pStrategy, nullptr);
}

// Only a 3197 of a known kind with a record is read; anything else leaves
// what was read before as it was.
TEST(StrategyRecordEvent, TakeReadsNothingButARecordEvent)
{
    boost::shared_ptr<CTradeStrategyData> strategy(new CTradeStrategyData);
    struct Case {
        const char* name;
        int type;
        int value;
        bool withData;
    };
    const Case cases[] = {
        {"another event type", 3186, 1, true},
        {"no data", 3197, 1, false},
        {"an unknown kind", 3197, 2, true},
    };
    for (const Case& c : cases) {
        CStrategyRecordEvent record;
        ASSERT_TRUE(record.take(3197, 1, 1, QString(), &strategy));
        EXPECT_FALSE(record.take(c.type, 2, c.value, "x", c.withData ? &strategy : nullptr)) << c.name;
        EXPECT_EQ(record.m_nMode, 1) << c.name;
        EXPECT_EQ(record.m_pStrategy, strategy) << c.name;
    }
}

// SPDX-License-Identifier: MIT
#include "StrategySettingDialogFixture.h"

#include "common/TradeRecords.h"

#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "strategysetting/CStrategyFormValues.h"
#include "strategysetting/CStrategyRecordValues.h"

#include <functional>

using namespace dialogtest;

namespace {

using V = CStrategyFormValues;
using Values = CStrategyRecordValues;

// The values of a trade a form shows, as the dialog's rules read them.
V gridValues()
{
    StrategyPtr record(new CTradeStrategyData);
    record->m_strName = u("网格策略");
    record->m_nScriptType = 1;
    record->m_strMainCode = "SH600000";
    record->m_nPeriod = 300;
    record->m_strAccountDisplayId = "10010001";
    record->m_pParams = tradableGrid();
    return Values::read(*record);
}

} // namespace

// No widget is built here: records and values move both ways on their own.
// Each row changes the values of a formula trade and says what the record
// gets, or which check refuses it.
TEST_F(Dialog, FormulaTradeValuesWriteTheRecordOrNameTheFirstCheckThatFails)
{
    struct Case {
        const char* label;
        std::function<void(V&)> change;
        ERecordRefusal refusal;
        std::function<void(const CTradeStrategyData&)> check;
    };
    const std::vector<Case> cases = {
        {"as read", [](V&) {}, eRecordBuilt,
         [](const CTradeStrategyData& r) {
             EXPECT_EQ(r.m_strName, u("网格策略"));
             EXPECT_EQ(r.m_nPeriod, 300);
             ASSERT_TRUE(r.m_pParams);
             EXPECT_EQ(r.m_pParams->m_dGridSpacing, 0.10);
         }},
        {"a code in another form is written as the host's key", [](V& v) { v.m_strMainCode = "600000.SH"; },
         eRecordBuilt, [](const CTradeStrategyData& r) { EXPECT_EQ(r.m_strMainCode, "SH600000"); }},
        {"an enhanced grid runs on ticks", [](V& v) { v.m_strStrategy = u("增强网格策略"); }, eRecordBuilt,
         [](const CTradeStrategyData& r) { EXPECT_EQ(r.m_nPeriod, 0); }},
        {"the panel's enhanced grid keeps its period",
         [](V& v) {
             v.m_strStrategy = u("增强网格策略");
             v.m_eViews = EStrategyViewSet::ParamPanel;
         },
         eRecordBuilt, [](const CTradeStrategyData& r) { EXPECT_EQ(r.m_nPeriod, 300); }},
        {"no strategy in the dialog's list", [](V& v) { v.m_nStrategyKind = eKindNone; }, eNoStrategy, nullptr},
        {"a strategy the list lost",
         [](V& v) {
             v.m_nStrategyKind = eKindNone;
             v.m_strUnlistedStrategy = u("旧策略");
         },
         eStrategyNotListed, nullptr},
        {"the panel writes the strategy it shows",
         [](V& v) {
             v.m_nStrategyKind = eKindNone;
             v.m_eViews = EStrategyViewSet::ParamPanel;
         },
         eRecordBuilt, nullptr},
        {"an unknown code", [](V& v) { v.m_strMainCode = "SH999999"; }, eUnknownCode, nullptr},
        {"a framework chosen", [](V& v) { v.m_nStrategyKind = eKindFramework; }, eWrongRecordType, nullptr},
        {"a locked framework chosen", [](V& v) { v.m_nStrategyKind = eKindLockedFramework; }, eLockedFramework,
         nullptr},
        {"a trade without a parameter set", [](V& v) { v.m_params.reset(); }, eRecordBuilt,
         [](const CTradeStrategyData& r) { EXPECT_FALSE(r.m_pParams); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        V values = gridValues();
        c.change(values);
        CTradeStrategyData record;
        record.m_strRemark = u("untouched");
        ASSERT_EQ(Values::write(values, record), c.refusal);
        if (c.refusal != eRecordBuilt)
            EXPECT_EQ(record.m_strRemark, u("untouched"));
        else if (c.check)
            c.check(record);
    }
}

// A framework trade's values carry its stock lists and the net limits its
// tagged entries hold; the dialog's rows get the tagged entries appended
// when the record is written, which needs the account's data.
TEST_F(Dialog, FrameworkTradeValuesCarryTheListsAndTheDialogsTaggedEntries)
{
    FrameworkPtr stored = framework();
    stored->m_vecStocks = {stock("SH", "600000", 500), stock("SZ", "000001", 300, 0),
                           stock("xxxxxx", "xxxxxx", 2000), stock("yyyyyy", "yyyyyy", -1)};
    const V read = Values::read(*stored);
    EXPECT_EQ(read.m_nNetBuyLimit, 2000);
    EXPECT_EQ(read.m_nNetSellLimit, -1);
    EXPECT_EQ(read.m_vecStocks.size(), 4u);

    struct Case {
        const char* label;
        std::function<void(V&)> change;
        ERecordRefusal refusal;
        std::vector<std::pair<std::string, qint64>> entries; // the record's stock list
    };
    const std::vector<Case> cases = {
        {"as read: the list as stored", [](V&) {}, eRecordBuilt,
         {{"SH/600000", 500}, {"SZ/000001", 300}, {"xxxxxx/xxxxxx", 2000}, {"yyyyyy/yyyyyy", -1}}},
        {"the dialog's rows",
         [](V& v) {
             v.m_vecStocks.resize(2);
             v.m_bAppendsTaggedEntries = true;
             v.m_nNetSellLimit = 700;
         },
         eRecordBuilt,
         // The stocks, then the net limits, the market value in cents of the
         // enabled 500 shares at 11.86 (the paused SZ000001 does not count),
         // and the account's commissions in millionths: 0.00025 for SZ000001,
         // none given for SH600000 (0).
         {{"SH/600000", 500}, {"SZ/000001", 300}, {"xxxxxx/xxxxxx", 2000}, {"yyyyyy/yyyyyy", 700},
          {"marketvalue/marketvalue", 593000}, {"commission/SZ000001", 250}, {"commission/SH600000", 0}}},
        {"the dialog's rows on an account the data centre lacks",
         [](V& v) {
             v.m_vecStocks.resize(2);
             v.m_bAppendsTaggedEntries = true;
             v.m_strAccountKey = "2_10010003";
         },
         eNoAccountData, {}},
        {"a strategy record's kind", [](V& v) { v.m_eRecordKind = V::eStrategyTrade; }, eWrongRecordType, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        V values = read;
        c.change(values);
        TradeInterfaceData record;
        ASSERT_EQ(Values::write(values, record), c.refusal);
        if (c.refusal != eRecordBuilt)
            continue;
        EXPECT_EQ(record.m_strAccountKey, values.m_strAccountKey.toStdString());
        EXPECT_EQ(tags(FrameworkPtr(new TradeInterfaceData(record))), c.entries);
    }
}

// Values compare by every field; a stock entry by what the trader set, not by
// the host's account object it points to.
TEST_F(Dialog, ValuesCompareByWhatTheTraderSet)
{
    const V base = gridValues();
    EXPECT_EQ(base, gridValues());
    const std::vector<std::pair<const char*, std::function<void(V&)>>> changes = {
        {"remark", [](V& v) { v.m_strRemark = u("备注"); }},
        {"a grid field", [](V& v) { v.m_params->m_nBuyOrderCount = 3; }},
        {"a hidden field", [](V& v) { v.m_carried.m_nHidden2 = 1; }},
        {"the set removed", [](V& v) { v.m_params.reset(); }},
        {"a stock's quantity",
         [](V& v) {
             v.m_vecStocks.push_back(*stock("SH", "600000", 100));
         }},
    };
    for (const auto& change : changes) {
        V changed = base;
        change.second(changed);
        EXPECT_NE(changed, base) << change.first;
    }
    V withAccount = base;
    withAccount.m_vecStocks.push_back(*stock("SH", "600000", 100));
    V otherAccount = withAccount;
    otherAccount.m_vecStocks[0].m_pAccountInfo.reset(new CAccountInfo);
    EXPECT_EQ(withAccount, otherAccount);
}

// Every trade the sample profile stores reads into values and writes back
// into the same record, field for field.
TEST(StrategyRecordValues, EveryStoredTradeOfTheSampleRoundTrips)
{
    testhost::loadSampleProfile();
    const auto strategies = CStrategyTradeManager::instance()->strategies();
    const auto frameworks = CTradeFrameworkSource::instance()->interfaces();
    ASSERT_FALSE(strategies.empty());
    ASSERT_FALSE(frameworks.empty());
    for (const StrategyPtr& stored : strategies) {
        SCOPED_TRACE(stored->m_strName.toStdString() + " " + stored->m_strMainCode.toStdString());
        CTradeStrategyData written;
        ASSERT_EQ(Values::write(Values::read(*stored), written), eRecordBuilt);
        testhost::expectSameStrategy(*stored, written);
    }
    for (const FrameworkPtr& stored : frameworks) {
        SCOPED_TRACE(stored->m_strName);
        TradeInterfaceData written;
        ASSERT_EQ(Values::write(Values::read(*stored), written), eRecordBuilt);
        testhost::expectSameFramework(*stored, written);
    }
}

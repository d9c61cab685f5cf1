// SPDX-License-Identifier: MIT
#include "common/TestText.h"

#include "gridparam/CTradingUnits.h"
#include "hostapi/records/CInstrumentDetail.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Units = CTradingUnits;
using testhost::u;

CInstrumentDetail instrument(const char* market, const char* code, std::vector<int> types = {}, int lot = 0,
                             const char* unit = "股")
{
    CInstrumentDetail detail;
    detail.m_strExchangeId = market;
    detail.m_strInstrumentId = code;
    detail.m_vecStockTypes = types;
    detail.m_nMinTradeUnit = lot;
    detail.m_strUnit = unit;
    return detail;
}

} // namespace

// The kind of an untyped instrument comes from its market and code; the
// host's type wins where it gives one.
TEST(TradingUnits, KindsComeFromTheTypeOrElseTheMarketAndTheCode)
{
    const struct {
        CInstrumentDetail detail;
        Units::EKind kind;
    } cases[] = {
        {instrument("CFFEX", "IO2603-C-4000"), Units::eOption},
        {instrument("CFFEX", "MO2606-P-5800"), Units::eOption},
        {instrument("DCE", "m2605-C-3000"), Units::eOption},
        {instrument("CZCE", "SR605C5000"), Units::eOption},
        {instrument("SHFE", "cu2605C80000"), Units::eOption},
        {instrument("CFFEX", "IF2603"), Units::eFuture},
        {instrument("SHFE", "rb2605"), Units::eFuture},
        {instrument("CZCE", "SR605"), Units::eFuture},
        {instrument("BJ", "830799"), Units::eBeijingShare},
        {instrument("BJ", "430047", {100001}), Units::eBeijingShare},
        {instrument("HK", "00700"), Units::eHongKongShare},
        {instrument("HK", "09988", {100020}), Units::eHongKongShare},
        {instrument("US", "GOOG"), Units::eUsShare},
        {instrument("SH", "600000"), Units::eUnknownKind},
        {instrument("SH", "600000", {100001}), Units::eAShare},
        {instrument("SH", "688981", {100001, 277}), Units::eStarShare},
        {instrument("SH", "510300", {100003}), Units::eFund},
        {instrument("SH", "113052", {10019}), Units::eConvertibleBond},
        {instrument("SH", "019547", {126}), Units::eBond},
        {instrument("SH", "000300", {100004}), Units::eIndex},
        {instrument("SH", "10009865", {100006}), Units::eOption},
        {instrument("SHFE", "rb2605", {100008}), Units::eFuture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.detail.m_strExchangeId + c.detail.m_strInstrumentId);
        EXPECT_EQ(Units::kindOf(c.detail), c.kind);
    }
}

// minimum, step and unit by board and kind; the host's lot first; the
// enhanced grid's bond lots.
TEST(TradingUnits, UnitsFollowTheBoardTheKindTheHostsLotAndTheEnhancedGridsBondLots)
{
    const struct {
        const char* name;
        CInstrumentDetail detail;
        bool enhanced;
        int minimum, step;
        const char* unit;
    } cases[] = {
        {"A share", instrument("SH", "600000", {100001}), false, 100, 100, "股"},
        {"STAR", instrument("SH", "688981", {100001, 277}), false, 200, 1, "股"},
        {"STAR with its lot named", instrument("SH", "688981", {100001, 277}, 200), false, 200, 1, "股"},
        {"Beijing", instrument("BJ", "830799"), false, 100, 1, "股"},
        {"ETF", instrument("SH", "510300", {100003}), false, 100, 100, "股"},
        {"convertible bond", instrument("SH", "113052", {10019}), false, 10, 10, "张"},
        {"convertible bond, enhanced grid", instrument("SH", "113052", {10019}), true, 10, 10, "张"},
        {"Shanghai bond", instrument("SH", "019547", {126}), false, 10, 10, "张"},
        {"Shanghai bond, enhanced grid", instrument("SH", "019547", {126}, 10), true, 1000, 1000, "张"},
        {"Shenzhen bond, enhanced grid", instrument("SZ", "149985", {100017}), true, 10, 10, "张"},
        {"futures", instrument("SHFE", "rb2605", {100008}), false, 1, 1, "手"},
        {"futures option", instrument("CFFEX", "IO2603-C-4000"), false, 1, 1, "张"},
        {"ETF option", instrument("SH", "10009865", {100006}), false, 1, 1, "张"},
        {"Hong Kong share with its board lot", instrument("HK", "09988", {}, 500), false, 500, 500, "股"},
        {"US share", instrument("US", "GOOG"), false, 1, 1, "股"},
        {"the host's lot first", instrument("SH", "600000", {100001}, 1000), false, 1000, 1000, "股"},
        {"A share, enhanced grid", instrument("SH", "600000", {100001}), true, 100, 100, "股"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Units::Unit unit = Units::unitOf(c.detail, c.enhanced);
        EXPECT_EQ(unit.minVolume, c.minimum);
        EXPECT_EQ(unit.volumeStep, c.step);
        EXPECT_EQ(unit.name, u(c.unit));
    }
}

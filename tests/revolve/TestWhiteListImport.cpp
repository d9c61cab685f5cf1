// SPDX-License-Identifier: MIT
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/records/CAccountInfo.h"
#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/records/CPositionStatics.h"
#include "revolve/CRevolvePositionFeed.h"
#include "revolve/CWhiteListImport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testhost::u;

const char* const kProfile = R"({
  "accounts": [ { "key": "2_A", "type": 2 } ],
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "price": 10.0, "stockTypes": [100001] },
    { "market": "SZ", "code": "000001", "name": "平安银行", "price": 12.0, "stockTypes": [100001] }
  ]
})";

boost::shared_ptr<CPositionStatics> position(const char* market, const char* code, qint64 usable)
{
    boost::shared_ptr<CPositionStatics> held(new CPositionStatics);
    held->m_strExchangeId = market;
    held->m_strInstrumentId = code;
    held->m_nCanUseVolume = usable;
    return held;
}

// One line at a time, as the file client hands them over: what each line
// becomes, without a widget. SH600000 is held with 600 usable; SZ000001 is
// known but not held; 688888 is no instrument.
TEST(WhiteListImport, EachLineIsTakenReportedOrNamed)
{
    testhost::loadProfile(kProfile);
    CWhiteListImport run("2_A", CRevolvePositionFeed::lookUpAccount("2_A"), {position("SH", "600000", 600)});
    struct Line {
        const char* text;
        int result;
        const char* listed;   // "market code quantity" of the record taken, or ""
        const char* reported; // "code position quantity" of the report line, or ""
        const char* named;    // the reason named in the closing box, or ""
    };
    const Line lines[] = {
        {"股票,策略可用量", 1, "", "", ""},
        {"600000.SH,500", 2, "SH 600000 500", "", ""},
        {"600000.SH,700", 2, "SH 600000 700", "600000 600 700", ""},
        {"1.SZ,100.9", 2, "SZ 000001 100", "000001 -1 100", ""},
        {"600000.SH,-3", 1, "", "600000 600 -3", "可用大于持仓或不在持仓中, 未导入"},
        {"600000.SH,lots", 2, "SH 600000 0", "", "策略可用量不是数字, 按0导入"},
        {"688888.SH,1", 1, "", "", "没有此股票, 已跳过"},
        {"600000", 1, "", "", "少于两列, 已跳过"},
        {"600000,1", 1, "", "", "股票不是代码.市场格式, 已跳过"},
    };
    size_t listed = 0;
    size_t reported = 0;
    size_t named = 0;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        EXPECT_EQ(run.takeLine(u(line.text), ","), line.result);
        if (*line.listed) {
            ASSERT_EQ(run.list().size(), listed + 1);
            const auto& record = run.list().back();
            EXPECT_EQ(record->m_strExchangeId + " " + record->m_strInstrumentId + " "
                          + std::to_string(record->m_nStrategyVolume),
                      line.listed);
            EXPECT_TRUE(record->m_pAccountInfo);
            ++listed;
        }
        EXPECT_EQ(run.list().size(), listed);
        if (*line.reported) {
            ASSERT_EQ(run.errors().size(), reported + 1);
            const RevolveStockEntry& error = run.errors().back();
            EXPECT_EQ(error.m_strCode + " " + std::to_string(error.m_nVolume) + " "
                          + std::to_string(error.m_nStrategyVolume),
                      line.reported);
            ++reported;
        }
        EXPECT_EQ(run.errors().size(), reported);
        if (*line.named) {
            ASSERT_EQ(run.namedLines().size(), named + 1);
            EXPECT_EQ(run.namedLines().back().reason, u(line.named));
            EXPECT_EQ(run.namedLines().back().text, u(line.text));
            ++named;
        }
        EXPECT_EQ(run.namedLines().size(), named);
    }
    EXPECT_EQ(run.namedLines().front().number, 5);
    EXPECT_TRUE(run.namedLinesText().startsWith(u("已导入4行\n第5行 600000.SH,-3: ")));

    // An account that is no stock or credit account takes no line.
    CWhiteListImport none("1_F", boost::shared_ptr<CAccountInfo>(), {});
    EXPECT_EQ(none.takeLine(u("600000.SH,1"), ","), 1);
    EXPECT_TRUE(none.list().empty());
}

// A line's further fields, a stock's further parts and a code's leading
// characters beyond six are ignored; a field may be empty. Here the fields
// are a workbook's cells, joined by tabs.
TEST(WhiteListImport, OnlyTheFirstTwoFieldsAndStockPartsCount)
{
    testhost::loadProfile(kProfile);
    CWhiteListImport run("2_A", CRevolvePositionFeed::lookUpAccount("2_A"), {});
    struct Line {
        const char* text;
        const char* listed; // "market code quantity" of the record taken, or ""
        const char* named;  // the reason named in the closing box, or ""
    };
    const Line lines[] = {
        {"600000.SH\t500\t9\tx", "SH 600000 500", ""},
        {"600000.SH.X\t7", "SH 600000 7", ""},
        {"99600000.SH\t8", "SH 600000 8", ""},
        {"1.SZ\t\t5", "SZ 000001 0", "策略可用量不是数字, 按0导入"},
        {"600000.SH,5", "", "少于两列, 已跳过"},
        {"600000\t1.SH", "", "股票不是代码.市场格式, 已跳过"},
        {".SH\t1", "", "没有此股票, 已跳过"},
        {"600000.\t1", "", "没有此股票, 已跳过"},
    };
    size_t listed = 0;
    size_t named = 0;
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        run.takeLine(u(line.text), "\t");
        if (*line.listed) {
            ASSERT_EQ(run.list().size(), listed + 1);
            const auto& record = run.list().back();
            EXPECT_EQ(record->m_strExchangeId + " " + record->m_strInstrumentId + " "
                          + std::to_string(record->m_nStrategyVolume),
                      line.listed);
            ++listed;
        }
        EXPECT_EQ(run.list().size(), listed);
        if (*line.named) {
            ASSERT_EQ(run.namedLines().size(), named + 1);
            EXPECT_EQ(run.namedLines().back().reason, u(line.named));
            ++named;
        }
        EXPECT_EQ(run.namedLines().size(), named);
    }
}

} // namespace

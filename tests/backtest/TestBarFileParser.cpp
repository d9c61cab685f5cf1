// SPDX-License-Identifier: MIT
#include "backtest/CBarFileParser.h"

#include "BackTestFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace backtesting;

QStringList rows(std::initializer_list<const char*> texts)
{
    return lines(texts);
}

TEST(BarFileParser, ReadsHeadersInChineseOrEnglishInAnyOrder)
{
    struct Case {
        const char* name;
        QStringList lines;
        const char* firstTime;
    };
    // All cases describe the same bar, so one set of checks serves them. In the shuffled one, Adj
    // Close holds 10.1 and must not be taken for Close, 10.2. The workbook serial 45293 is the day
    // 2024-01-02, and its fraction .3965277778 times 1440 minutes is 571, or 09:31. Blank lines
    // and a line of bare commas yield no bar and no error.
    const Case cases[] = {
        {"Chinese, the usual order", rows({"日期,开盘,最高,最低,收盘,成交量", "2024-01-02,10,10.5,9.5,10.2,1000"}),
         "2024-01-02 00:00:00"},
        {"English, shuffled, mixed case, blanks and an extra column",
         rows({" Close ,VOLUME,date,Low,open,High,Adj Close", "10.2,1000,2024/01/02,9.5,10,10.5,10.1"}),
         "2024-01-02 00:00:00"},
        {"a separate time column", rows({"日期,时间,开盘,最高,最低,收盘,成交量", "20240102,09:31,10,10.5,9.5,10.2,1000"}),
         "2024-01-02 09:31:00"},
        {"a time inside the date, seconds included",
         rows({"date,open,high,low,close,volume", "2024-01-02 14:55:30,10,10.5,9.5,10.2,1000"}),
         "2024-01-02 14:55:30"},
        {"a workbook's date serial with its fraction of a day",
         rows({"date,open,high,low,close,volume", "45293.3965277778,10,10.5,9.5,10.2,1000"}), "2024-01-02 09:31:00"},
        {"a byte-order mark and blank lines", rows({"\xEF\xBB\xBF日期,开盘,最高,最低,收盘,成交量", "", ",,,", "2024-01-02,10,10.5,9.5,10.2,1000"}),
         "2024-01-02 00:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CBar> bars;
        QString error;
        ASSERT_TRUE(CBarFileParser::parse(c.lines, QLatin1Char(','), &bars, &error)) << error.toStdString();
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(CBar::timeText(bars[0].time).toStdString(), c.firstTime);
        EXPECT_DOUBLE_EQ(bars[0].open, 10);
        EXPECT_DOUBLE_EQ(bars[0].high, 10.5);
        EXPECT_DOUBLE_EQ(bars[0].low, 9.5);
        EXPECT_DOUBLE_EQ(bars[0].close, 10.2);
        EXPECT_DOUBLE_EQ(bars[0].volume, 1000);
    }
}

TEST(BarFileParser, ReadsTheLimitPricesWhenTheFileHasThem)
{
    std::vector<CBar> bars;
    // The second row leaves both limit cells empty, which is allowed and reads as 0, unlike an
    // empty price cell. The read succeeds here with a null error pointer.
    ASSERT_TRUE(CBarFileParser::parse(rows({"日期,开盘,最高,最低,收盘,成交量,跌停价,涨停价",
                                            "2024-01-02,10,10.5,9.5,10.2,1000,9.18,11.22",
                                            "2024-01-03,10,10.5,9.5,10.2,1000,,"}),
                                      QLatin1Char(','), &bars, nullptr));
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars[0].lowerLimit, 9.18);
    EXPECT_DOUBLE_EQ(bars[0].upperLimit, 11.22);
    EXPECT_DOUBLE_EQ(bars[1].lowerLimit, 0);
    EXPECT_DOUBLE_EQ(bars[1].upperLimit, 0);
}

// The read ends at the first bad line; the bars before it stay.
TEST(BarFileParser, EndsTheReadAtABadRowNamingItsLine)
{
    struct Case {
        const char* name;
        QStringList lines;
        size_t barsKept;
        const char* errorPart;
    };
    const char* header = "日期,开盘,最高,最低,收盘,成交量";
    const char* good = "2024-01-02,10,10.5,9.5,10.2,1000";
    const Case cases[] = {
        {"a column missing from the header", rows({"日期,开盘,最高,最低,收盘"}), 0, "第 1 行：表头缺少列 成交量/volume"},
        {"a column named twice", rows({"日期,开盘,open,最高,最低,收盘,成交量"}), 0, "第 1 行：列“open”出现两次"},
        {"an unreadable date", rows({header, good, "2024-13-40,10,10.5,9.5,10.2,1000"}), 1, "第 3 行：日期“2024-13-40”"},
        {"a date that is not a number of days", rows({header, good, "nan,10,10.5,9.5,10.2,1000"}), 1, "第 3 行：日期“nan”"},
        {"a time that is not a fraction of a day",
         rows({"日期,时间,开盘,最高,最低,收盘,成交量", "2024-01-02,nan,10,10.5,9.5,10.2,1000"}), 0, "第 2 行：时间“nan”"},
        {"a price that is no number", rows({header, good, "2024-01-03,10,abc,9.5,10.2,1000"}), 1, "第 3 行：最高“abc”不是数"},
        {"a missing cell", rows({header, good, "2024-01-03,10,10.5,9.5"}), 1, "第 3 行：收盘“”不是数"},
        {"low above high", rows({header, good, "2024-01-03,10,9.5,10.5,10.2,1000"}), 1, "第 3 行：开盘、收盘价不在最低、最高价之间"},
        {"a close outside the range", rows({header, good, "2024-01-03,10,10.5,9.5,11,1000"}), 1, "第 3 行：开盘、收盘价"},
        {"a price of 0", rows({header, good, "2024-01-03,0,10.5,0,10.2,1000"}), 1, "第 3 行：价格须大于 0"},
        {"a negative volume", rows({header, good, "2024-01-03,10,10.5,9.5,10.2,-5"}), 1, "第 3 行：成交量为负"},
        {"a repeated time", rows({header, good, "", good}), 1, "第 4 行：时间 2024-01-02 00:00:00 与上一行重复"},
        {"an earlier time", rows({header, good, "2024-01-01,10,10.5,9.5,10.2,1000", good}), 1,
         "第 3 行：时间 2024-01-01 00:00:00 早于上一行"},
        {"nothing at all", rows({"", " "}), 0, "文件没有表头和 K 线"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CBar> bars;
        QString error;
        // The good row after the earlier time must not be read either: the bar count stays 1.
        EXPECT_FALSE(CBarFileParser::parse(c.lines, QLatin1Char(','), &bars, &error));
        EXPECT_EQ(bars.size(), c.barsKept);
        EXPECT_TRUE(error.contains(u(c.errorPart))) << error.toStdString();
    }
}

TEST(BarFileParser, TakesNoLineAfterTheReadEnded)
{
    CBarFileParser parser;
    EXPECT_TRUE(parser.addLine(u("日期,开盘,最高,最低,收盘,成交量")));
    EXPECT_FALSE(parser.addLine(u("2024-01-02,x,10.5,9.5,10.2,1000")));
    EXPECT_FALSE(parser.addLine(u("2024-01-03,10,10.5,9.5,10.2,1000")));
    EXPECT_FALSE(parser.finish());
    EXPECT_TRUE(parser.bars().empty());
    EXPECT_EQ(parser.lineNumber(), 2);
}

} // namespace

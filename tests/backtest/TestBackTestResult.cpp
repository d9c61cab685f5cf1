// SPDX-License-Identifier: MIT
#include "BackTestFixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using namespace backtesting;

// Both lows, 9.95, reach the first buy at 10.00 but not the second, one spacing lower at 9.90. The
// first bar's high of 10.25 also covers the reverse sale at 10.20, so the tests count on three
// fills: buy, sell, and a buy on the second day.
CBackTestResult sampleResult()
{
    CBackTestInput input = plainGrid(GridShape());
    input.param.m_strStartTime = "2024-01-01 00:00:00";
    input.param.m_strBenchmark = "000300.SH";
    input.param.m_dBuyCommission = 0.0003;
    input.param.m_dMinCommission = 5;
    CBackTestResult result = run(input, {bar("2024-01-02", 10.05, 10.25, 9.95, 10.20),
                                         bar("2024-01-03 09:31:00", 10.05, 10.08, 9.95, 9.97)});
    // run gets its bars from memory, so the file name and checksum are filled in by hand to give
    // the JSON something to carry.
    result.m_strBarsFile = QStringLiteral("/data/bars.csv");
    result.m_strBarsChecksum = QStringLiteral("ab12");
    result.m_vecNotes.push_back(u("说明"));
    return result;
}

TEST(BackTestResult, SurvivesTheTripThroughJsonText)
{
    const CBackTestResult original = sampleResult();
    ASSERT_EQ(original.m_vecFills.size(), 3u);
    const QByteArray text = QJsonDocument(original.toJson()).toJson(QJsonDocument::Compact);
    CBackTestResult read;
    QString error;
    ASSERT_TRUE(CBackTestResult::fromJson(QJsonDocument::fromJson(text).object(), &read, &error))
        << error.toStdString();
    // Written again, the read result gives the same text: every field came back.
    EXPECT_EQ(QJsonDocument(read.toJson()).toJson(QJsonDocument::Compact).toStdString(), text.toStdString());
    EXPECT_EQ(joined(fillLines(read)), joined(fillLines(original)));
    EXPECT_EQ(read.m_vecFills[2].time, timeAt("2024-01-03 09:31:00"));
    EXPECT_EQ(read.m_param.m_strBenchmark, "000300.SH");
    EXPECT_EQ(read.m_stats.drawdownStart, original.m_stats.drawdownStart);
    EXPECT_EQ(read.m_strBarsChecksum, QStringLiteral("ab12"));
}

TEST(BackTestResult, RefusesJsonItDidNotWriteAndKeepsWhatItHad)
{
    const CBackTestResult original = sampleResult();
    QJsonObject badTime = original.toJson();
    // Qt's JSON arrays and objects are values: toArray and toObject give copies, so each change
    // has to be written back level by level or badTime would stay intact.
    QJsonArray fills = badTime["fills"].toArray();
    QJsonObject fill = fills[1].toObject();
    fill["time"] = QStringLiteral("yesterday");
    fills[1] = fill;
    badTime["fills"] = fills;
    QJsonObject badDay = original.toJson();
    QJsonArray days = badDay["days"].toArray();
    QJsonObject day = days[0].toObject();
    day["day"] = 5;
    days[0] = day;
    badDay["days"] = days;
    QJsonObject otherFormat = original.toJson();
    otherFormat["format"] = 2;

    struct Case {
        const char* name;
        QJsonObject json;
        const char* errorPart;
    };
    // Messages count from 1, so the change to fills[1] is reported as 第 2 笔. An object with no
    // format at all is reported as format 0.
    const Case cases[] = {
        {"an empty object", QJsonObject(), "格式 0"},
        {"a later format", otherFormat, "格式 2"},
        {"a fill without a time", badTime, "第 2 笔成交"},
        {"a day without a date", badDay, "第 1 个交易日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so that a result spoilt by one case can't affect the next.
        CBackTestResult kept = original;
        QString error;
        EXPECT_FALSE(CBackTestResult::fromJson(c.json, &kept, &error));
        EXPECT_TRUE(error.contains(u(c.errorPart))) << error.toStdString();
        EXPECT_EQ(joined(fillLines(kept)), joined(fillLines(original)));
    }
}

// A stored number beyond what its field is read into refuses the whole
// result, naming the field; the largest numbers the fields hold still read.
TEST(BackTestResult, RefusesANumberBeyondItsFieldAndNamesTheField)
{
    const CBackTestResult original = sampleResult();
    const auto withNumber = [&](const QString& list, int index, const QString& key, double number) {
        QJsonObject json = original.toJson();
        if (index < 0) {
            QJsonObject part = json[list].toObject();
            part[key] = number;
            json[list] = part;
            return json;
        }
        QJsonArray rows = json[list].toArray();
        QJsonObject row = rows[index].toObject();
        row[key] = number;
        rows[index] = row;
        json[list] = rows;
        return json;
    };
    struct Case {
        QJsonObject json;
        const char* field;
    };
    const Case refused[] = {
        {withNumber(QStringLiteral("fills"), 1, QStringLiteral("volume"), 1e72), "fills[1].volume"},
        {withNumber(QStringLiteral("fills"), 2, QStringLiteral("position"), -1e19), "fills[2].position"},
        {withNumber(QStringLiteral("fills"), 0, QStringLiteral("level"), 2147483648.0), "fills[0].level"},
        {withNumber(QStringLiteral("days"), 0, QStringLiteral("position"), 9007199254740994.0), "days[0].position"},
        {withNumber(QStringLiteral("stats"), -1, QStringLiteral("fills"), -3e9), "stats.fills"},
        {withNumber(QStringLiteral("stats"), -1, QStringLiteral("bars"), 1e300), "stats.bars"},
        {withNumber(QStringLiteral("param"), -1, QStringLiteral("feeType"), 1e10), "param.feeType"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.field);
        CBackTestResult kept = original;
        QString error;
        EXPECT_FALSE(CBackTestResult::fromJson(c.json, &kept, &error));
        EXPECT_TRUE(error.contains(QLatin1String(c.field)) && error.contains(u("超出范围"))) << error.toStdString();
        EXPECT_EQ(joined(fillLines(kept)), joined(fillLines(original)));
    }

    CBackTestResult read;
    QString error;
    ASSERT_TRUE(CBackTestResult::fromJson(
        withNumber(QStringLiteral("fills"), 1, QStringLiteral("volume"), 9007199254740992.0), &read, &error))
        << error.toStdString();
    EXPECT_EQ(read.m_vecFills[1].volume, 9007199254740992LL);
    ASSERT_TRUE(CBackTestResult::fromJson(
        withNumber(QStringLiteral("stats"), -1, QStringLiteral("fills"), -2147483648.0), &read, &error))
        << error.toStdString();
    EXPECT_EQ(read.m_stats.fills, -2147483647 - 1);
}

} // namespace

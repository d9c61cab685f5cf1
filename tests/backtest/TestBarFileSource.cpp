// SPDX-License-Identifier: MIT
#include "backtest/CBarFileParser.h"
#include "backtest/CBarFileSource.h"

#include "BackTestFixture.h"

#include "common/TestHost.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

// The streamed read of a CSV bars file against the whole-file read of the
// same lines (the files of tests/data/bars/, written by make-bars.py).

namespace {

using namespace backtesting;

QString dataFile(const char* name)
{
    return QStringLiteral(TEST_DATA_DIR "/bars/") + QString::fromUtf8(name);
}

// The file's lines through the text parser, as the host's file client hands
// CSV lines out.
std::vector<CBar> parsedWhole(const QString& path, QString* error)
{
    std::vector<CBar> bars;
    EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    parseBarsFile(path, &bars, error);
    return bars;
}

std::vector<CBar> streamed(const QString& path, size_t chunk, QString* error)
{
    CBarFileSource source(path);
    EXPECT_TRUE(source.open()) << source.errorText().toStdString();
    std::vector<CBar> bars;
    std::vector<CBar> buffer(chunk);
    size_t read = 0;
    while ((read = source.read(buffer.data(), chunk)) > 0)
        bars.insert(bars.end(), buffer.begin(), buffer.begin() + std::ptrdiff_t(read));
    EXPECT_DOUBLE_EQ(source.progress(), 1.0);
    EXPECT_EQ(source.barCount(), qint64(bars.size()));
    *error = source.errorText();
    return bars;
}

TEST(BarFileSource, StreamsTheSameBarsAsTheWholeFileReadInAnyChunk)
{
    for (const char* name : {"goog-daily.csv", "msft-daily.csv"}) {
        SCOPED_TRACE(name);
        QString wholeError;
        const std::vector<CBar> whole = parsedWhole(dataFile(name), &wholeError);
        ASSERT_GT(whole.size(), 50u);
        for (size_t chunk : {size_t(1), size_t(97), size_t(4096)}) {
            SCOPED_TRACE(chunk);
            QString error;
            const std::vector<CBar> bars = streamed(dataFile(name), chunk, &error);
            EXPECT_TRUE(error.isEmpty()) << error.toStdString();
            ASSERT_EQ(bars.size(), whole.size());
            for (size_t i = 0; i < bars.size(); ++i) {
                ASSERT_EQ(bars[i].time, whole[i].time) << i;
                ASSERT_EQ(bars[i].open, whole[i].open) << i;
                ASSERT_EQ(bars[i].high, whole[i].high) << i;
                ASSERT_EQ(bars[i].low, whole[i].low) << i;
                ASSERT_EQ(bars[i].close, whole[i].close) << i;
                ASSERT_EQ(bars[i].volume, whole[i].volume) << i;
            }
        }
    }
}
// A Chinese Windows program's save of the same bars: GB18030, CRLF, quoted
// cells, no line end after the last row.
TEST(BarFileSource, ReadsAGb18030FileWithQuotedCellsAndCrlfAsTheUtf8One)
{
    QString error;
    const std::vector<CBar> utf8 = streamed(dataFile("msft-daily.csv"), 4096, &error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const std::vector<CBar> windows = streamed(dataFile("msft-daily-gb18030.csv"), 10, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(windows.size(), utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        EXPECT_EQ(windows[i].time, utf8[i].time);
        EXPECT_EQ(windows[i].close, utf8[i].close);
        EXPECT_EQ(windows[i].volume, utf8[i].volume);
    }
}

// A read that ends early names the file, the line and why, and keeps the
// bars before it.
TEST(BarFileSource, EndsAtABadRowOrAnEndlessLineAndSaysWhere)
{
    struct Case {
        const char* name;
        QByteArray content;
        size_t barsBefore;
        const char* says;
    };
    const QByteArray header = "date,open,high,low,close,volume\n";
    const QByteArray row = "2024-01-02,10,10.5,9.5,10.2,1000\n";
    const Case cases[] = {
        {"low above high on line 3", header + row + "2024-01-03,10,9,12,11,1000\n", 1, "第 3 行"},
        {"a date that is no date", header + row + "2024-13-03,10,10.5,9.5,10.2,1000\n", 1, "日期“2024-13-03”无法识别"},
        {"a price that is no number", header + "2024-01-02,10,10.5,9.5,x,1000\n", 0, "收盘“x”不是数"},
        {"a row out of order", header + row + row, 1, "与上一行重复"},
        {"no header", QByteArray(), 0, "没有表头"},
        {"a line of more than 1 MB", header + row + QByteArray(CBarFileSource::kMaxLineBytes + 10, '7'), 1,
         "第 3 行超过 1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(testhost::tempDir()).filePath(QStringLiteral("bars.csv"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(c.content), c.content.size());
        file.close();
        QString error;
        const std::vector<CBar> bars = streamed(path, 4096, &error);
        EXPECT_EQ(bars.size(), c.barsBefore);
        EXPECT_TRUE(error.contains(u(c.says))) << error.toStdString();
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path))) << error.toStdString();
    }
    CBarFileSource missing(QDir(testhost::tempDir()).filePath(QStringLiteral("none.csv")));
    EXPECT_FALSE(missing.open());
    EXPECT_TRUE(missing.errorText().contains(u("无法打开 K 线文件"))) << missing.errorText().toStdString();
}

} // namespace

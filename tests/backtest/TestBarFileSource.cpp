// SPDX-License-Identifier: MIT
#include "backtest/CBarFileParser.h"
#include "backtest/CBarFileSource.h"

#include "BackTestFixture.h"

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
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QStringList lines;
    while (!stream.atEnd())
        lines << stream.readLine();
    std::vector<CBar> bars;
    CBarFileParser::parse(lines, QLatin1Char(','), &bars, error);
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
} // namespace

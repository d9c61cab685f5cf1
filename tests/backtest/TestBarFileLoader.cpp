// SPDX-License-Identifier: MIT
#include "backtest/CBarFileLoader.h"

#include "BackTestFixture.h"
#include "hostapi/files/CFileClient.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

// The bars files come from tests/data/bars/make-bars.py: matplotlib's real
// daily bars of GOOG (2004-2008) and MSFT (2003), as CSV with English or
// Chinese headers and as a workbook written by python3's zipfile.

namespace {

using namespace backtesting;

QString barsFile(const char* name)
{
    return QStringLiteral(TEST_DATA_DIR "/bars/") + QString::fromUtf8(name);
}

struct Loaded {
    bool ok = false;
    QString message;
    std::vector<CBar> bars;
};

Loaded load(const QString& path, bool synchronous)
{
    CFileClient::instance()->setSynchronous(synchronous);
    CBarFileLoader loader;
    // The spy must exist before the read starts: a synchronous read has already sent its signal
    // when load returns. For the same reason only the asynchronous case waits, as wait would look
    // for a further signal and time out.
    QSignalSpy spy(&loader, &CBarFileLoader::sigFinished);
    EXPECT_TRUE(loader.load(path));
    if (!synchronous)
        EXPECT_TRUE(spy.wait(10000));
    CFileClient::instance()->setSynchronous(false);
    Loaded loaded;
    // Without exactly one signal the default Loaded goes back, with ok false and no bars; this
    // also keeps spy.at(0) off an empty list.
    if (spy.count() != 1)
        return loaded;
    loaded.ok = spy.at(0).at(0).toBool();
    loaded.message = spy.at(0).at(1).toString();
    loaded.bars = loader.takeBars();
    return loaded;
}

TEST(BarFileLoader, ReadsRealBarsFromCsvAndWorkbookFiles)
{
    struct Case {
        const char* file;
        bool synchronous;
        size_t count;
        const char* first;
        double firstOpen;
        double firstVolume;
        const char* last;
        double lastClose;
    };
    // The CSV and the workbook of MSFT expect identical figures, so both formats must lead to the
    // same bars.
    const Case cases[] = {
        {"goog-daily.csv", false, 1047, "2004-08-19", 100.00, 22351900, "2008-10-14", 362.71},
        {"msft-daily.csv", true, 65, "2003-06-19", 26.09, 63626900, "2003-09-19", 29.96},
        {"msft-daily.xlsx", false, 65, "2003-06-19", 26.09, 63626900, "2003-09-19", 29.96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Loaded loaded = load(barsFile(c.file), c.synchronous);
        ASSERT_TRUE(loaded.ok) << loaded.message.toStdString();
        // Fatal on a mismatch, since front and back on an empty vector are undefined.
        ASSERT_EQ(loaded.bars.size(), c.count);
        EXPECT_EQ(loaded.bars.front().time, timeAt(c.first));
        EXPECT_DOUBLE_EQ(loaded.bars.front().open, c.firstOpen);
        EXPECT_DOUBLE_EQ(loaded.bars.front().volume, c.firstVolume);
        EXPECT_EQ(loaded.bars.back().time, timeAt(c.last));
        EXPECT_DOUBLE_EQ(loaded.bars.back().close, c.lastClose);
    }
}

TEST(BarFileLoader, EndsAtTheFirstRowOutOfOrderAndSaysWhichLine)
{
    // MSFT as shipped lists the newest day first: the second row is earlier.
    const Loaded loaded = load(barsFile("msft-newest-first.csv"), false);
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(loaded.message.contains(u("第 3 行"))) << loaded.message.toStdString();
    EXPECT_TRUE(loaded.message.contains(u("2003-09-18"))) << loaded.message.toStdString();
    EXPECT_TRUE(loaded.message.contains(u("msft-newest-first.csv"))) << loaded.message.toStdString();
    EXPECT_EQ(loaded.bars.size(), 1u);
}

TEST(BarFileLoader, AFileThatCannotBeReadEndsWithTheClientsMessage)
{
    const Loaded loaded = load(barsFile("no-such-file.csv"), false);
    EXPECT_FALSE(loaded.ok);
    EXPECT_TRUE(loaded.message.contains(u("no-such-file.csv"))) << loaded.message.toStdString();
    EXPECT_TRUE(loaded.bars.empty());
}

TEST(BarFileLoader, StartsNoSecondReadWhileOneRuns)
{
    CBarFileLoader loader;
    QSignalSpy spy(&loader, &CBarFileLoader::sigFinished);
    EXPECT_TRUE(loader.load(barsFile("msft-daily.csv")));
    // The second call comes before the event loop has run, while the first read is still open. The
    // 65 bars at the end are MSFT's, not GOOG's 1047, so the refused call left the running read
    // alone.
    EXPECT_FALSE(loader.load(barsFile("goog-daily.csv")));
    ASSERT_TRUE(spy.wait(10000));
    EXPECT_EQ(loader.bars().size(), 65u);
}

} // namespace

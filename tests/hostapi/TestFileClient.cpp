#include "common/TestHost.h"

#include "hostapi/CFileClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTextCodec>

#include <gtest/gtest.h>

namespace {

class FileClientTest : public ::testing::Test
{
protected:
    // Without this, the tests that wait on the event loop would get their lines inside the call
    // once an earlier test had switched the mode.
    void TearDown() override { CFileClient::instance()->setSynchronous(false); }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(testhost::tempDir()).filePath(name);
        // WriteOnly truncates, so tests that reuse a name such as list.csv see only their own
        // bytes, and the destructor closes the file before the caller reads it.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Reads synchronously; returns the lines, ok and message of the end signal.
    QStringList read(EFileType type, const QString& path, bool* ok = nullptr)
    {
        CFileClient* client = CFileClient::instance();
        client->setSynchronous(true);
        // The spy must be connected before the read, as in synchronous mode the signal fires
        // inside the call.
        QSignalSpy spy(client, &CFileClient::sigReadFinished);
        QStringList lines;
        int requestId = -1;
        client->readFileByLine(requestId, type, path, [&lines](const QString& line) {
            lines << line;
            return 2;
        });
        EXPECT_EQ(spy.count(), 1);
        // ok stays untouched when no signal came, so callers preset it to the opposite of what
        // they expect.
        if (spy.count() == 1) {
            EXPECT_EQ(spy.at(0).at(0).toInt(), requestId);
            if (ok)
                *ok = spy.at(0).at(1).toBool();
        }
        return lines;
    }
};

TEST_F(FileClientTest, CsvLines)
{
    // The content mixes CRLF and LF and begins with a byte order mark; neither the mark nor a
    // carriage return may show up in the lines.
    const QString path = writeFile(QStringLiteral("list.csv"), "\xEF\xBB\xBF股票,策略可用量\r\n600000.SH,500\r\n1.SZ,100.9\n");
    bool ok = false;
    EXPECT_EQ(read(eFileTypeCsv, path, &ok),
              (QStringList{QStringLiteral("股票,策略可用量"), QStringLiteral("600000.SH,500"), QStringLiteral("1.SZ,100.9")}));
    EXPECT_TRUE(ok);
}

TEST_F(FileClientTest, GbkCsvIsDecoded)
{
    const QByteArray gbk = QTextCodec::codecForName("GB18030")->fromUnicode(QStringLiteral("股票,策略可用量\n"));
    EXPECT_EQ(read(eFileTypeCsv, writeFile(QStringLiteral("gbk.csv"), gbk)), QStringList{QStringLiteral("股票,策略可用量")});
}

TEST_F(FileClientTest, ExcelReadGivesTabSeparatedCells)
{
    // The tab and the comma both separate cells here, and the Excel type joins them with tabs
    // either way, though the content is plain text.
    EXPECT_EQ(read(eFileTypeExcel, writeFile(QStringLiteral("a.xls"), "600000.SH\t500\n000001.SZ,300\n")),
              (QStringList{QStringLiteral("600000.SH\t500"), QStringLiteral("000001.SZ\t300")}));
    bool ok = true;
    // The explicit length keeps the two zero bytes, which would otherwise end the literal after
    // four bytes.
    EXPECT_TRUE(read(eFileTypeExcel, writeFile(QStringLiteral("b.xls"), QByteArray("\xD0\xCF\x11\xE0\0\0", 6)), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST_F(FileClientTest, MissingFileEndsWithFailure)
{
    bool ok = true;
    EXPECT_TRUE(read(eFileTypeCsv, QStringLiteral("/nonexistent/list.csv"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST_F(FileClientTest, ReadsFromTheEventLoopByDefault)
{
    const QString path = writeFile(QStringLiteral("list.csv"), "600000.SH,500\n");
    CFileClient* client = CFileClient::instance();
    QSignalSpy spy(client, &CFileClient::sigReadFinished);
    QStringList lines;
    int first = -1;
    int second = -1;
    EXPECT_TRUE(client->readFileByLine(first, eFileTypeCsv, path, [&lines](const QString& line) {
        lines << line;
        return 2;
    }));
    client->readFileByLine(second, eFileTypeCsv, path, [](const QString&) { return 1; });
    EXPECT_NE(first, second);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(spy.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(lines, QStringList{QStringLiteral("600000.SH,500")});
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(spy.at(0).at(0).toInt(), first);
    EXPECT_EQ(spy.at(1).at(0).toInt(), second);
}

} // namespace

// SPDX-License-Identifier: MIT
#include "common/TestFiles.h"
#include "common/TestHost.h"

#include "hostapi/files/CFileClient.h"
#include "hostapi/files/CXlsReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTextCodec>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class FileClientTest : public ::testing::Test
{
protected:
    void TearDown() override { CFileClient::instance()->setSynchronous(false); }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(testhost::tempDir()).filePath(name);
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
        QSignalSpy spy(client, &CFileClient::sigReadFinished);
        QStringList lines;
        int requestId = -1;
        client->readFileByLine(requestId, type, path, [&lines](const QString& line) {
            lines << line;
            return 2;
        });
        EXPECT_EQ(spy.count(), 1);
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
    EXPECT_EQ(read(eFileTypeExcel, writeFile(QStringLiteral("a.xls"), "600000.SH\t500\n000001.SZ,300\n")),
              (QStringList{QStringLiteral("600000.SH\t500"), QStringLiteral("000001.SZ\t300")}));
    bool ok = true;
    EXPECT_TRUE(read(eFileTypeExcel, writeFile(QStringLiteral("b.xls"), QByteArray("\xD0\xCF\x11\xE0\0\0", 6)), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST_F(FileClientTest, MissingFileEndsWithFailure)
{
    bool ok = true;
    EXPECT_TRUE(read(eFileTypeCsv, QStringLiteral("/nonexistent/list.csv"), &ok).isEmpty());
    EXPECT_FALSE(ok);
}

TEST_F(FileClientTest, TheTypeDecidesHowCellsAreJoinedWhateverTheContent)
{
    QFile workbook(QStringLiteral(TEST_DATA_DIR "/import/list-libreoffice.xlsx"));
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    const QString xlsxNamedCsv = writeFile(QStringLiteral("list.csv"), workbook.readAll());
    const QString quotedCsv = writeFile(QStringLiteral("quoted.csv"), "\"600000.SH\",\"500\"\n");
    const struct {
        EFileType type;
        QString path;
        QString second; // the second line
    } cases[] = {
        {eFileTypeCsv, xlsxNamedCsv, QStringLiteral("600000.SH,500,") + QString::fromUtf8("浦发银行")},
        {eFileTypeExcel, xlsxNamedCsv, QStringLiteral("600000.SH\t500\t") + QString::fromUtf8("浦发银行")},
        {eFileTypeExcel, quotedCsv, QString()},
    };
    for (const auto& c : cases) {
        bool ok = false;
        const QStringList lines = read(c.type, c.path, &ok);
        EXPECT_TRUE(ok);
        if (c.second.isEmpty())
            EXPECT_EQ(lines, QStringList{QStringLiteral("600000.SH\t500")});
        else
            EXPECT_EQ(lines.value(1), c.second);
    }
}

TEST_F(FileClientTest, AFileThatCannotBeReadDeliversNoLineAndNamesTheFileAndCause)
{
    // The last three break FreeXL itself (wild frees, a read past a buffer):
    // the host must live on to say so, read on a worker and the reader
    // program waited for on the GUI thread, or all in the caller.
    for (const bool synchronous : {true, false})
    for (const char* name : {"truncated.xlsx", "freexl-open-crash.xls", "freexl-open-crash-2.xls",
                             "freexl-iconv-overread.xls"}) {
        SCOPED_TRACE(synchronous ? "synchronous" : "asynchronous");
        const QString path = QStringLiteral(TEST_DATA_DIR "/import/") + QString::fromUtf8(name);
        CFileClient* client = CFileClient::instance();
        client->setSynchronous(synchronous);
        QSignalSpy spy(client, &CFileClient::sigReadFinished);
        int lines = 0;
        int requestId = -1;
        client->readFileByLine(requestId, eFileTypeExcel, path, [&lines](const QString&) { return ++lines, 2; });
        QElapsedTimer clock;
        clock.start();
        while (spy.isEmpty() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_EQ(spy.count(), 1) << name;
        EXPECT_FALSE(spy.at(0).at(1).toBool()) << name;
        const QString message = spy.at(0).at(2).toString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8("损坏"))) << message.toStdString();
        EXPECT_EQ(lines, 0) << name;
    }
    bool ok = false;
    EXPECT_FALSE(read(eFileTypeExcel, QStringLiteral(TEST_DATA_DIR "/import/list-libreoffice.xls"), &ok).isEmpty());
    EXPECT_TRUE(ok);
}

TEST_F(FileClientTest, AFileThatUnpacksToMoreThanAnImportMayHoldEndsWithAPlainMessage)
{
    // Small files (tests/data/import/make-hostile.py) that unpack or split
    // into gigabytes: a 40 MB shared string in 200 cells, 100,000 rows padded
    // to column XFD, 16 M one-character lines within the file size limit.
    QByteArray lines;
    for (int i = 0; i < (1 << 24); ++i)
        lines += "a\n";
    const QString oneCharacterLines = writeFile(QStringLiteral("lines.csv"), lines);
    lines.clear();
    const QString cases[] = {
        QStringLiteral(TEST_DATA_DIR "/import/hostile-shared-string.xlsx"),
        QStringLiteral(TEST_DATA_DIR "/import/hostile-column-padding.xlsx"),
        oneCharacterLines,
    };
    for (const QString& path : cases) {
        SCOPED_TRACE(path.toStdString());
        CFileClient* client = CFileClient::instance();
        client->setSynchronous(true);
        QSignalSpy spy(client, &CFileClient::sigReadFinished);
        int delivered = 0;
        int requestId = -1;
        client->readFileByLine(requestId, eFileTypeExcel, path, [&delivered](const QString&) { return ++delivered, 2; });
        ASSERT_EQ(spy.count(), 1);
        EXPECT_FALSE(spy.at(0).at(1).toBool());
        const QString message = spy.at(0).at(2).toString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8("文件内容过大"))) << message.toStdString();
        EXPECT_EQ(delivered, 0);
    }
}

TEST_F(FileClientTest, DeliversOnTheGuiThreadInSlicesThenEndsOnce)
{
    // Enough lines that a slot of the GUI thread could not take them in one go
    // when each costs a little.
    QByteArray bytes;
    for (int i = 0; i < 4000; ++i)
        bytes += QByteArray::number(600000 + i) + ".SH," + QByteArray::number(i) + "\n";
    const QString path = writeFile(QStringLiteral("many.csv"), bytes);
    CFileClient* client = CFileClient::instance();
    QSignalSpy spy(client, &CFileClient::sigReadFinished);

    int delivered = 0;
    int turnsWithLines = 0;
    int lastTurn = -1;
    int turn = 0;
    bool onOtherThread = false;
    int linesAtEnd = -1;
    // Disconnected with the context at the test's end: later reads must not
    // reach this test's variables.
    QObject context;
    QObject::connect(client, &CFileClient::sigReadFinished, &context, [&](int, bool, QString) { linesAtEnd = delivered; });
    int requestId = -1;
    EXPECT_TRUE(client->readFileByLine(requestId, eFileTypeCsv, path, [&](const QString&) {
        onOtherThread = onOtherThread || QThread::currentThread() != qApp->thread();
        if (lastTurn != turn) {
            lastTurn = turn;
            ++turnsWithLines;
        }
        ++delivered;
        QThread::usleep(5); // a little work per line, as the import does
        return 2;
    }));
    EXPECT_EQ(delivered, 0); // nothing before the event loop runs
    QElapsedTimer clock;
    clock.start();
    while (spy.isEmpty() && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ++turn;
    }
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), requestId);
    EXPECT_TRUE(spy.at(0).at(1).toBool());
    EXPECT_EQ(delivered, 4000);
    EXPECT_EQ(linesAtEnd, 4000);
    EXPECT_FALSE(onOtherThread);
    EXPECT_GT(turnsWithLines, 1);
}

TEST_F(FileClientTest, EachReadEndsOnceWithItsOwnId)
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
    QElapsedTimer clock;
    clock.start();
    while (spy.count() < 2 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(lines, QStringList{QStringLiteral("600000.SH,500")});
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ((QSet<int>{spy.at(0).at(0).toInt(), spy.at(1).at(0).toInt()}), (QSet<int>{first, second}));
}

// Binary workbooks whose reader program never answers (a stand-in that only
// sleeps) hold none of the client's workers: a CSV read queued after six of
// them ends before any of them, and each of them ends at the time limit,
// all together, with the timeout, then a good workbook reads again.
TEST_F(FileClientTest, StuckWorkbookReadersDoNotHoldUpTheOtherReads)
{
    const QString program = testhost::writeScript(QStringLiteral("never-answers"), "#!/bin/sh\nexec sleep 600\n");
    ASSERT_FALSE(program.isEmpty());
    struct Restore {
        ~Restore()
        {
            CXlsReader::setReaderProgram(QString());
            CXlsReader::setChildTimeout(0);
        }
    } restore;
    CXlsReader::setReaderProgram(program);
    CXlsReader::setChildTimeout(3000);

    CFileClient* client = CFileClient::instance();
    QSignalSpy spy(client, &CFileClient::sigReadFinished);
    QSet<int> workbooks;
    for (int i = 0; i < 6; ++i) {
        int id = -1;
        client->readFileByLine(id, eFileTypeExcel, QStringLiteral(TEST_DATA_DIR "/import/list-xlwt.xls"),
                               [](const QString&) { return 0; });
        workbooks << id;
    }
    const QString csv = writeFile(QStringLiteral("list.csv"), "600000.SH,500\n");
    int csvId = -1;
    QStringList lines;
    client->readFileByLine(csvId, eFileTypeCsv, csv, [&lines](const QString& line) {
        lines << line;
        return 0;
    });
    QElapsedTimer clock;
    clock.start();
    while (spy.count() < 7 && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(spy.count(), 7);
    EXPECT_EQ(spy.at(0).at(0).toInt(), csvId) << "the CSV read waited for a stuck workbook's";
    EXPECT_TRUE(spy.at(0).at(1).toBool());
    EXPECT_EQ(lines, QStringList{QStringLiteral("600000.SH,500")});
    for (int i = 1; i < 7; ++i) {
        EXPECT_TRUE(workbooks.contains(spy.at(i).at(0).toInt()));
        EXPECT_FALSE(spy.at(i).at(1).toBool());
        EXPECT_TRUE(spy.at(i).at(2).toString().contains(QString::fromUtf8("超时"))) << spy.at(i).at(2).toString().toStdString();
    }

    CXlsReader::setReaderProgram(QString());
    spy.clear();
    int id = -1;
    lines.clear();
    client->readFileByLine(id, eFileTypeExcel, QStringLiteral(TEST_DATA_DIR "/import/list-xlwt.xls"),
                           [&lines](const QString& line) {
                               lines << line;
                               return 0;
                           });
    clock.restart();
    while (spy.isEmpty() && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(spy.at(0).at(1).toBool()) << spy.at(0).at(2).toString().toStdString();
    EXPECT_FALSE(lines.isEmpty());
}

} // namespace

// SPDX-License-Identifier: MIT
#include "common/TestFiles.h"
#include "common/TestHost.h"

#include "hostapi/files/CXlsReader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

QString dataFile(const char* name)
{
    return QStringLiteral(TEST_DATA_DIR "/import/") + QString::fromUtf8(name);
}

struct ChildTimeout {
    explicit ChildTimeout(int milliseconds) { CXlsReader::setChildTimeout(milliseconds); }
    ~ChildTimeout() { CXlsReader::setChildTimeout(0); }
};

} // namespace

TEST(XlsReader, TheReaderProgramGivesTheSameRowsAndCausesAsAReadInProcess)
{
    for (const char* name : {"list-libreoffice.xls", "list-xlwt.xls", "truncated.xls", "list-sheetjs-biff8.xls",
                             "list-sheetjs-biff5.xls", "sheetjs-mini-chain-loop.xls"}) {
        QVector<QStringList> inProcess;
        QString inProcessCause;
        const bool inProcessOk = CXlsReader::readInProcess(dataFile(name), &inProcess, &inProcessCause);
        QVector<QStringList> rows{{QStringLiteral("left over")}};
        QString cause;
        EXPECT_EQ(CXlsReader::read(dataFile(name), &rows, &cause), inProcessOk) << name;
        EXPECT_EQ(rows, inProcess) << name;
        EXPECT_EQ(cause, inProcessCause) << name;
    }
}

TEST(XlsReader, AWorkbookThatBreaksFreeXlFailsWithAPlainCauseAndLeavesTheCallerRunning)
{
    for (const char* name : {"freexl-open-crash.xls", "freexl-open-crash-2.xls", "freexl-iconv-overread.xls"}) {
        QVector<QStringList> rows{{QStringLiteral("left over")}};
        QString cause;
        EXPECT_FALSE(CXlsReader::read(dataFile(name), &rows, &cause)) << name;
        EXPECT_TRUE(rows.isEmpty()) << name;
        EXPECT_TRUE(cause.contains(QString::fromUtf8("损坏"))) << name << ": " << cause.toStdString();
    }
    // The caller goes on reading.
    QVector<QStringList> rows;
    QString cause;
    EXPECT_TRUE(CXlsReader::read(dataFile("list-libreoffice.xls"), &rows, &cause)) << cause.toStdString();
    EXPECT_FALSE(rows.isEmpty());
}

TEST(XlsReader, AReaderThatHangsIsKilledAtTheTimeLimit)
{
    // FreeXL's open of a pipe with no writer never returns.
    const QString fifo = QDir(testhost::tempDir()).filePath(QStringLiteral("hangs.xls"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const ChildTimeout limit(300);
    QElapsedTimer clock;
    clock.start();
    QVector<QStringList> rows;
    QString cause;
    EXPECT_FALSE(CXlsReader::read(fifo, &rows, &cause));
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(cause.contains(QString::fromUtf8("超时"))) << cause.toStdString();
    EXPECT_TRUE(rows.isEmpty());
}

TEST(XlsReader, AReaderThatClosesItsOutputAndRunsOnIsKilledAtTheTimeLimit)
{
    // The end of the output is no end of the program; with no limit on the
    // wait, two such reads would hold the file client's pool for ever.
    const QString program = testhost::writeScript(QStringLiteral("closes-and-runs"), "#!/bin/sh\nexec >&-\nexec sleep 30\n");
    ASSERT_FALSE(program.isEmpty());
    CXlsReader::setReaderProgram(program);
    const ChildTimeout limit(300);
    QElapsedTimer clock;
    clock.start();
    QVector<QStringList> rows{{QStringLiteral("left over")}};
    QString cause;
    const bool ok = CXlsReader::read(dataFile("list-xlwt.xls"), &rows, &cause);
    CXlsReader::setReaderProgram(QString());
    EXPECT_FALSE(ok);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_TRUE(cause.contains(QString::fromUtf8("超时"))) << cause.toStdString();
    EXPECT_TRUE(rows.isEmpty());
}

TEST(XlsReader, ReadsFromSeveralThreadsAtOnceEachGetItsOwnRows)
{
    QVector<QStringList> expected;
    QString cause;
    ASSERT_TRUE(CXlsReader::readInProcess(dataFile("list-xlwt.xls"), &expected, &cause));
    const char* names[] = {"list-xlwt.xls", "freexl-open-crash.xls", "list-xlwt.xls", "truncated.xls"};
    std::vector<QVector<QStringList>> rows(4);
    std::vector<int> ok(4, -1);
    std::vector<QThread*> threads;
    for (int i = 0; i < 4; ++i) {
        threads.push_back(QThread::create([&, i]() {
            for (int round = 0; round < 5; ++round) {
                QString threadCause;
                const bool read = CXlsReader::read(dataFile(names[i]), &rows[i], &threadCause);
                ok[i] = ok[i] == -1 || ok[i] == int(read) ? int(read) : -2;
            }
        }));
        threads.back()->start();
    }
    for (QThread* thread : threads) {
        thread->wait();
        delete thread;
    }
    EXPECT_EQ(ok, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(rows[0], expected);
    EXPECT_EQ(rows[2], expected);
    EXPECT_TRUE(rows[1].isEmpty());
}

TEST(XlsReader, ReadsWhileAnotherThreadOfTheHostHoldsTheConversionLock)
{
    // FreeXL opens conversions; a reader that inherits the host's locks in a
    // bare fork waits for a lock that no thread of its own will release.
    QProcess reader;
    reader.setProcessChannelMode(QProcess::MergedChannels);
    reader.start(QStringLiteral(XLS_READ_WHILE_ICONV_BUSY), {dataFile("list-xlwt.xls")});
    ASSERT_TRUE(reader.waitForFinished(30000));
    const std::string output = reader.readAll().trimmed().toStdString();
    EXPECT_EQ(reader.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(reader.exitCode(), 0);
    EXPECT_EQ(output, "rows 4");
}

TEST(XlsReader, AMissingReaderProgramFailsTheReadAndSaysWhere)
{
    EXPECT_TRUE(QFileInfo(CXlsReader::readerProgram()).isExecutable()) << CXlsReader::readerProgram().toStdString();
    const QString missing = QDir(testhost::tempDir()).filePath(QStringLiteral("no-such-reader"));
    CXlsReader::setReaderProgram(missing);
    QVector<QStringList> rows{{QStringLiteral("left over")}};
    QString cause;
    const bool ok = CXlsReader::read(dataFile("list-xlwt.xls"), &rows, &cause);
    CXlsReader::setReaderProgram(QString());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_TRUE(cause.contains(QString::fromUtf8("找不到")) && cause.contains(missing)) << cause.toStdString();
}

TEST(XlsReader, AHostThatIgnoresChildExitsStillGetsItsRows)
{
    // With SIGCHLD ignored the kernel reaps the child itself and its exit
    // status is gone; a complete answer must still count.
    struct sigaction ignore = {}, previous = {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGCHLD, &ignore, &previous), 0);
    QVector<QStringList> rows;
    QString cause;
    const bool ok = CXlsReader::read(dataFile("list-xlwt.xls"), &rows, &cause);
    QVector<QStringList> crashRows;
    QString crashCause;
    const bool crashOk = CXlsReader::read(dataFile("freexl-open-crash.xls"), &crashRows, &crashCause);
    ::sigaction(SIGCHLD, &previous, nullptr);
    EXPECT_TRUE(ok) << cause.toStdString();
    EXPECT_EQ(rows.size(), 4);
    EXPECT_FALSE(crashOk);
}

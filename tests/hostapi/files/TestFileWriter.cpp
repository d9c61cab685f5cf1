// SPDX-License-Identifier: MIT
#include "common/TestFiles.h"
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/files/CFileWriter.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <sys/un.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using testhost::shapeOf;
using testhost::u;

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList hiddenFiles(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QRegExp(QStringLiteral("^\\.")));
}

} // namespace

TEST(FileWriter, WritesANewFileAndReplacesARegularOneKeepingItsPermissions)
{
    const QString dir = testhost::tempDir();
    const QString path = QDir(dir).filePath(QStringLiteral("list.csv"));
    QString cause;
    ASSERT_TRUE(CFileWriter::writeFile(path, "first", &cause)) << cause.toStdString();
    EXPECT_EQ(readAll(path), QByteArray("first"));
    ASSERT_EQ(::chmod(native(path).constData(), 0640), 0);

    CFileWriter writer(path);
    ASSERT_TRUE(writer.open());
    ASSERT_TRUE(writer.write("sec", 3));
    ASSERT_TRUE(writer.write(QByteArray("ond")));
    EXPECT_EQ(readAll(path), QByteArray("first")) << "nothing changes before the commit";
    ASSERT_TRUE(writer.commit()) << writer.cause().toStdString();
    EXPECT_EQ(readAll(path), QByteArray("second"));
    struct stat status;
    ASSERT_EQ(::stat(native(path).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_TRUE(hiddenFiles(dir).isEmpty()) << hiddenFiles(dir).join(' ').toStdString();
}

TEST(FileWriter, ACancelledOrAbandonedWriteKeepsTheFileAndLeavesNothingBeside)
{
    const QString dir = testhost::tempDir();
    const QString path = QDir(dir).filePath(QStringLiteral("report.csv"));
    writePlain(path, "kept");
    {
        CFileWriter writer(path);
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.write("lost", 4));
        writer.cancel();
        EXPECT_FALSE(writer.commit());
    }
    {
        CFileWriter writer(path);
        ASSERT_TRUE(writer.open());
        ASSERT_TRUE(writer.write("lost", 4));
    }
    EXPECT_EQ(readAll(path), QByteArray("kept"));
    EXPECT_TRUE(hiddenFiles(dir).isEmpty()) << hiddenFiles(dir).join(' ').toStdString();
}

// A link is written through to a regular file it leads to, over any number
// of links, relative or absolute; the links stay as they were.
TEST(FileWriter, WritesThroughLinksToTheRegularFileTheyLeadTo)
{
    const QString dir = testhost::tempDir();
    ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("real")));
    const QString target = QDir(dir).filePath(QStringLiteral("real/settings.ini"));
    writePlain(target, "old");
    const QString first = QDir(dir).filePath(QStringLiteral("first.ini"));
    const QString second = QDir(dir).filePath(QStringLiteral("second.ini"));
    ASSERT_EQ(::symlink("real/settings.ini", native(second).constData()), 0);
    ASSERT_EQ(::symlink(native(second).constData(), native(first).constData()), 0);

    CFileWriter writer(first);
    ASSERT_TRUE(writer.open()) << writer.cause().toStdString();
    EXPECT_EQ(writer.targetPath(), target);
    ASSERT_TRUE(writer.write(QByteArray("new")));
    ASSERT_TRUE(writer.commit()) << writer.cause().toStdString();
    EXPECT_EQ(readAll(target), QByteArray("new"));
    EXPECT_EQ(shapeOf(first), QStringLiteral("link to ") + second);
    EXPECT_EQ(shapeOf(second), QStringLiteral("link to ") + target);
}

// What is no regular file, or a link to none, is left as it was and the
// write is refused with the reason: a FIFO's open would wait for a reader,
// and a rename over a device node replaces the node.
TEST(FileWriter, RefusesWhatIsNoRegularFileAndLeavesItAlone)
{
    const QString dir = testhost::tempDir();
    const auto at = [&dir](const char* name) { return QDir(dir).filePath(QString::fromLatin1(name)); };
    ASSERT_EQ(::mkfifo(native(at("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("folder")));
    ASSERT_EQ(::symlink("/dev/null", native(at("to-device")).constData()), 0);
    ASSERT_EQ(::symlink("fifo", native(at("to-fifo")).constData()), 0);
    ASSERT_EQ(::symlink("folder", native(at("to-folder")).constData()), 0);
    ASSERT_EQ(::symlink("missing/none", native(at("dangling")).constData()), 0);
    ASSERT_EQ(::symlink("loop-b", native(at("loop-a")).constData()), 0);
    ASSERT_EQ(::symlink("loop-a", native(at("loop-b")).constData()), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = native(at("socket"));
    ASSERT_LT(socketPath.size(), int(sizeof address.sun_path));
    std::strcpy(address.sun_path, socketPath.constData());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* name;
        const char* causePart;
    };
    const Case cases[] = {
        {"fifo", "不是普通文件"},
        {"folder", "文件夹"},
        {"socket", "不是普通文件"},
        {"to-device", "链接指向的不是普通文件"},
        {"to-fifo", "链接指向的不是普通文件"},
        {"to-folder", "文件夹"},
        {"dangling", "链接指向的文件不存在"},
        {"loop-a", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = shapeOf(at(c.name));
        QString cause;
        EXPECT_FALSE(CFileWriter::mayWrite(at(c.name), &cause));
        EXPECT_FALSE(CFileWriter::writeFile(at(c.name), "content", &cause));
        EXPECT_FALSE(cause.isEmpty());
        EXPECT_TRUE(cause.contains(u(c.causePart))) << cause.toStdString();
        EXPECT_EQ(shapeOf(at(c.name)), before);
    }
    EXPECT_EQ(shapeOf(QStringLiteral("/dev/null")), QStringLiteral("device"));
    EXPECT_TRUE(hiddenFiles(dir).isEmpty()) << hiddenFiles(dir).join(' ').toStdString();
    ::close(sock);
}

// A write short of the disk's space fails with the system's reason, even
// one smaller than any buffer, and the file before stays whole.
TEST(FileWriter, AFullDiskFailsInTheSystemsWordsAndKeepsThePreviousFile)
{
    const QString dir = testhost::tempDir();
    if (!testhost::mountTinyFileSystem(dir, 64))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    const QString path = QDir(dir).filePath(QStringLiteral("fills.csv"));
    writePlain(path, "12345");
    testhost::fillFileSystem(dir);
    for (const QByteArray& bytes : {QByteArray("x"), QByteArray(200000, 'y')}) {
        SCOPED_TRACE(bytes.size());
        QString cause;
        EXPECT_FALSE(CFileWriter::writeFile(path, bytes, &cause));
        EXPECT_TRUE(cause.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << cause.toStdString();
        EXPECT_EQ(readAll(path), QByteArray("12345"));
    }
    QFile::remove(QDir(dir).filePath(QStringLiteral(".filler")));
    EXPECT_TRUE(hiddenFiles(dir).isEmpty()) << hiddenFiles(dir).join(' ').toStdString();
    testhost::unmountTinyFileSystem(dir);
}

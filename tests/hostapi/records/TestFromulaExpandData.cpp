// SPDX-License-Identifier: MIT
#include "common/TestHost.h"

#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/services/CHostDirectories.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/stat.h>
#include <sys/mount.h>

namespace {

const QString kName = QStringLiteral("双均线策略");

CFromulaExpandData setWithParams(int count, double value)
{
    CFromulaExpandData data(kName);
    for (int i = 0; i < count; ++i) {
        CFormulaParam param;
        param.m_strName = QStringLiteral("P%1").arg(i);
        param.m_dValue = value;
        param.m_strDesc = QStringLiteral("一个足够长的参数说明，让参数集写满一个很小的文件系统");
        data.m_vecParams.push_back(param);
    }
    return data;
}

// A tmpfs of `kib` KiB on `dir`, in a mount namespace of this test program's
// own so that nothing outside it sees the mount. False where the machine does
// not let the program mount (no root, or a container without the right).
bool mountTinyFileSystem(const QString& dir, int kib)
{
    static const bool ownNamespace =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!ownNamespace)
        return false;
    const QByteArray options = QByteArray("size=") + QByteArray::number(kib) + "k";
    return mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options.constData()) == 0;
}

} // namespace

TEST(FromulaExpandDataSave, SaveNamesTheReasonWhenTheDataDirectoryIsAFile)
{
    testhost::resetHost();
    const QString blocker = QDir(testhost::tempDir()).filePath(QStringLiteral("appdata"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    CHostDirectories::instance()->setAppDataDir(blocker);

    QString error;
    EXPECT_FALSE(setWithParams(1, 5).saveFile(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(blocker).isFile()) << "the file in the way is left alone";
}

// A set that does not fit is not saved, says so, and the set saved before
// stays readable as it was.
TEST(FromulaExpandDataSave, SaveOnAFullFileSystemFailsAndKeepsThePreviousSet)
{
    testhost::resetHost();
    const QString dir = testhost::tempDir();
    if (!mountTinyFileSystem(dir, 16))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    CHostDirectories::instance()->setAppDataDir(dir);

    QString error;
    ASSERT_TRUE(setWithParams(2, 5).saveFile(&error)) << error.toStdString();
    EXPECT_FALSE(setWithParams(400, 9).saveFile(&error));
    // The system's own words, not Qt's "Unknown error" of a write that
    // stopped half-way.
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << error.toStdString();

    boost::shared_ptr<CFromulaExpandData> kept = CFromulaExpandData::loadFile(kName);
    ASSERT_NE(kept, nullptr) << "the previous set was lost";
    ASSERT_EQ(kept->m_vecParams.size(), 2u);
    EXPECT_DOUBLE_EQ(kept->m_vecParams[1].m_dValue, 5);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files),
              QStringList({QFileInfo(CFromulaExpandData::filePath(kName)).fileName()}))
        << "no partial file is left behind";
    umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
}

TEST(FromulaExpandDataLoad, ASavedSetThatIsNoRegularFileIsIgnoredAtOnce)
{
    // A FIFO in the place of the set's file would hold the dialog for ever.
    testhost::resetHost();
    CHostDirectories::instance()->setAppDataDir(testhost::tempDir());
    ASSERT_EQ(::mkfifo(QFile::encodeName(CFromulaExpandData::filePath(kName)).constData(), 0600), 0);
    EXPECT_EQ(CFromulaExpandData::loadFile(kName), nullptr);
    // A save replaces it with the set.
    QString error;
    ASSERT_TRUE(setWithParams(2, 5).saveFile(&error)) << error.toStdString();
    const boost::shared_ptr<CFromulaExpandData> saved = CFromulaExpandData::loadFile(kName);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->m_vecParams.size(), 2u);
}

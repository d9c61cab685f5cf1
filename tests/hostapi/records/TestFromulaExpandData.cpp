// SPDX-License-Identifier: MIT
#include "common/TestFiles.h"
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/services/CHostDirectories.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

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
    if (!testhost::mountTinyFileSystem(dir, 16))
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
    testhost::unmountTinyFileSystem(dir);
}

TEST(FromulaExpandDataLoad, ASavedSetThatIsNoRegularFileIsIgnoredAtOnce)
{
    // A FIFO in the place of the set's file would hold the dialog for ever.
    testhost::resetHost();
    CHostDirectories::instance()->setAppDataDir(testhost::tempDir());
    ASSERT_EQ(::mkfifo(QFile::encodeName(CFromulaExpandData::filePath(kName)).constData(), 0600), 0);
    EXPECT_EQ(CFromulaExpandData::loadFile(kName), nullptr);
    // A save leaves what is no file of ours alone and says so.
    QString error;
    EXPECT_FALSE(setWithParams(2, 5).saveFile(&error));
    EXPECT_TRUE(error.contains(testhost::u("不是普通文件"))) << error.toStdString();
    struct stat status;
    ASSERT_EQ(::lstat(QFile::encodeName(CFromulaExpandData::filePath(kName)).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// SPDX-License-Identifier: MIT
// The manager window's own files: its settings file and its exports, when
// what is at their paths is no regular file, when the disk is full, and when
// the stored layout holds numbers out of range.
#include "common/TestFiles.h"
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/kit/CFileDialog.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/services/CHostDirectories.h"
#include "shell/manager/CStrategyTradeWindow.h"
#include "shell/manager/CWindowSettings.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using testhost::shapeOf;
using testhost::u;

const char* const kProfile = R"({
  "accounts": [ { "key": "2_10010001", "displayId": "10010001", "type": 2 } ],
  "instruments": [ { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 11.86 } ],
  "catalogs": { "系统策略": [ { "name": "双均线策略", "scriptType": 1, "modelType": 3 } ] },
  "formulas": [ { "name": "双均线策略", "period": 300 } ],
  "strategyTrades": [
    { "m_nId": 1, "m_nScriptType": 1, "m_strName": "双均线策略", "m_strMainCode": "SH600000", "m_nPeriod": 300,
      "m_strAccountDisplayId": "10010001", "m_nAccountType": 2, "m_strRemark": "浦发均线" } ]
})";

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts a big-endian 32-bit number at offset of blob.
QByteArray patched(QByteArray blob, int offset, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        blob[offset + i] = char((quint32(value) >> (24 - 8 * i)) & 0xff);
    return blob;
}

class WindowSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testhost::loadProfile(kProfile);
        testhost::tempAppDir();
        m_strConfigDir = testhost::tempDir();
        CHostDirectories::instance()->setConfigDir(m_strConfigDir);
        CMessageBox::setResponder([this](const QString&, const QString& text, QMessageBox::StandardButtons) {
            m_vecMessages << text;
            return QMessageBox::Ok;
        });
    }
    void TearDown() override
    {
        CMessageBox::setResponder({});
        CFileDialog::setResponder({});
        m_pWindow.reset();
        testhost::resetHost();
    }

    QString iniPath() const { return QDir(m_strConfigDir).filePath(QStringLiteral("strategy-host.ini")); }
    CStrategyTradeWindow& window()
    {
        if (!m_pWindow) {
            m_pWindow = std::make_unique<CStrategyTradeWindow>();
            m_pWindow->show();
        }
        return *m_pWindow;
    }
    void restart()
    {
        m_pWindow->close();
        m_pWindow.reset();
    }
    QHeaderView* header() { return window().findChild<QTableView*>("m_pTradeTable")->horizontalHeader(); }
    QString status() { return window().statusBar()->currentMessage(); }
    // The layout of a default window, as it would store it.
    void defaultLayout(QByteArray* geometry, QByteArray* columns)
    {
        *geometry = window().saveGeometry();
        *columns = header()->saveState();
        m_pWindow.reset();
    }
    void writeIni(const QByteArray& geometry, const QByteArray& columns)
    {
        QSettings settings(iniPath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("manager/geometry"), geometry);
        settings.setValue(QStringLiteral("manager/columns"), columns);
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    void exportTo(const QString& path)
    {
        CFileDialog::setResponder([path](CFileDialog::EKind, const QString&, const QString&, const QString&) {
            return path;
        });
        window().findChild<QPushButton*>("m_pExportButton")->click();
    }

    QString m_strConfigDir;
    std::unique_ptr<CStrategyTradeWindow> m_pWindow;
    QStringList m_vecMessages;
};

// A FIFO, a device, a folder or a link to one in the settings file's place:
// the window starts at once with its defaults, says the settings were not
// read, and leaves the thing alone when it closes.
TEST_F(WindowSettingsTest, ASettingsFileThatIsNoRegularFileIsLeftAloneAndTheWindowStarts)
{
    const QString dir = testhost::tempDir();
    const QString fifo = QDir(dir).filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(native(fifo).constData(), 0600), 0);
    const QString device = QDir(dir).filePath(QStringLiteral("null"));
    // A device node of the test's own (the same as /dev/null), so that a
    // writer that replaced it would replace nothing of the machine's.
    const bool haveDevice = ::mknod(native(device).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;

    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const std::vector<Case> cases = {
        {"fifo", [](const QString& at) { ASSERT_EQ(::mkfifo(native(at).constData(), 0600), 0); }},
        {"folder", [](const QString& at) { ASSERT_TRUE(QDir().mkdir(at)); }},
        {"link to a fifo", [&](const QString& at) { ASSERT_EQ(::symlink(native(fifo).constData(), native(at).constData()), 0); }},
        {"link to a device", [&](const QString& at) {
             if (haveDevice)
                 ASSERT_EQ(::symlink(native(device).constData(), native(at).constData()), 0);
             else
                 ASSERT_EQ(::symlink("/dev/null", native(at).constData()), 0);
         }},
        {"device", [&](const QString& at) {
             if (haveDevice)
                 ASSERT_EQ(::mknod(native(at).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
             else
                 ASSERT_TRUE(QDir().mkdir(at));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(iniPath());
        const QString before = shapeOf(iniPath());
        EXPECT_TRUE(status().contains(u("窗口设置没有读取"))) << status().toStdString();
        EXPECT_TRUE(status().contains(iniPath())) << status().toStdString();
        header()->resizeSection(0, 171);
        restart();
        EXPECT_EQ(shapeOf(iniPath()), before);
        if (haveDevice)
            EXPECT_EQ(shapeOf(device), QStringLiteral("device"));
        EXPECT_EQ(shapeOf(fifo), QStringLiteral("fifo"));
        if (shapeOf(iniPath()) == QStringLiteral("folder"))
            QDir(iniPath()).removeRecursively();
        else
            QFile::remove(iniPath());
    }
    EXPECT_EQ(shapeOf(QStringLiteral("/dev/null")), QStringLiteral("device"));
}

// A link to a regular file is read and written through; the link stays.
TEST_F(WindowSettingsTest, ASettingsLinkToARegularFileIsWrittenThrough)
{
    const QString target = QDir(testhost::tempDir()).filePath(QStringLiteral("layout.ini"));
    {
        QSettings other(target, QSettings::IniFormat);
        other.setValue(QStringLiteral("other/kept"), 7);
    }
    ASSERT_EQ(::symlink(native(target).constData(), native(iniPath()).constData()), 0);
    header()->resizeSection(0, 171);
    restart();
    EXPECT_EQ(shapeOf(iniPath()), QStringLiteral("link to ") + target);
    QSettings written(target, QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("other/kept")).toInt(), 7) << "the file's other keys are kept";
    EXPECT_TRUE(written.contains(QStringLiteral("manager/columns")));
    EXPECT_EQ(header()->sectionSize(0), 171);
}

// Each value is checked before it is applied: one out of its range is
// refused with its field named, and the window keeps its default for it.
TEST_F(WindowSettingsTest, StoredLayoutValuesOutOfRangeAreRefusedAndNamed)
{
    const QSize defaultSize = window().size();
    QByteArray geometry, columns;
    defaultLayout(&geometry, &columns);
    // A width that can be found in the blob: its size, then a count of 1.
    header()->resizeSection(1, 4321);
    const QByteArray marked = header()->saveState();
    m_pWindow.reset();
    const int widthAt = marked.indexOf(QByteArray::fromHex("000010e100000001"));
    ASSERT_GT(widthAt, 0);

    struct Case {
        const char* name;
        QByteArray geometry;
        QByteArray columns;
        const char* field;
    };
    const Case cases[] = {
        {"sort order 39", geometry, patched(columns, 12, 39), "columns: 排序方向超出范围 (39)"},
        {"sort column 99", geometry, patched(columns, 16, 99), "columns: 排序列超出范围 (99)"},
        {"a width of 2e9", geometry, patched(marked, widthAt, 2000000000), "columns: 第 2 列的宽度超出范围"},
        {"a cut blob", geometry, columns.left(30), "columns: 数据不完整"},
        {"a count beyond the blob", geometry, patched(columns, 21, 0x7fffffff), "columns: 数据不完整"},
        {"a window 2e9 wide", patched(geometry, 16, 2000000000), columns, "geometry: frame.right 超出范围"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeIni(c.geometry, c.columns);
        EXPECT_TRUE(status().contains(u(c.field))) << status().toStdString();
        EXPECT_TRUE(header()->sortIndicatorOrder() == Qt::AscendingOrder
                    || header()->sortIndicatorOrder() == Qt::DescendingOrder);
        EXPECT_LT(header()->sortIndicatorSection(), header()->count());
        const QRect area = window().screen()->availableGeometry();
        if (QByteArray(c.field).startsWith("geometry"))
            EXPECT_EQ(window().size(), defaultSize) << "the window's own default";
        for (int col = 0; col < header()->count(); ++col)
            EXPECT_LE(header()->sectionSize(col), area.width()) << col;
        restart();
    }
}

// Values within their range but beyond the screen are brought into it: the
// window into the available area, a column to a width the screen shows.
TEST_F(WindowSettingsTest, AStoredLayoutLargerThanTheScreenIsBroughtIntoIt)
{
    window().setGeometry(5000, 4000, 3000, 2500);
    header()->resizeSection(2, 5000);
    restart();
    const QRect area = window().screen()->availableGeometry();
    EXPECT_TRUE(status().isEmpty()) << status().toStdString();
    // As far as the window's minimum allows (the offscreen screen is
    // narrower than the window's minimum width).
    const QRect frame = window().frameGeometry();
    const int frameWidth = frame.width() - window().width();
    EXPECT_EQ(frame.topLeft(), area.topLeft());
    EXPECT_EQ(frame.height(), area.height());
    EXPECT_EQ(frame.width(), std::max(area.width(), window().minimumWidth() + frameWidth));
    EXPECT_LE(header()->sectionSize(2), area.width());
}

TEST(WindowSettingsClamp, MovesAndShrinksIntoTheAreaAsFarAsTheMinimumAllows)
{
    const QRect area(0, 0, 800, 600);
    EXPECT_EQ(CWindowSettings::clampedInto(QRect(60, 50, 300, 200), area, QSize()), QRect(60, 50, 300, 200));
    EXPECT_EQ(CWindowSettings::clampedInto(QRect(700, 550, 300, 200), area, QSize()), QRect(500, 400, 300, 200));
    EXPECT_EQ(CWindowSettings::clampedInto(QRect(-900, -50, 3000, 2000), area, QSize()), QRect(0, 0, 800, 600));
    EXPECT_EQ(CWindowSettings::clampedInto(QRect(100, 100, 300, 200), area, QSize(1000, 100)), QRect(0, 100, 1000, 200));
    EXPECT_EQ(CWindowSettings::clampedInto(QRect(100, 100, 300, 200), QRect(1920, 0, 1280, 1024), QSize()),
              QRect(1920, 100, 300, 200));
}

// The settings on a full disk: the file written before stays as it was.
TEST_F(WindowSettingsTest, SettingsOnAFullDiskKeepTheFileBefore)
{
    if (!testhost::mountTinyFileSystem(m_strConfigDir, 64))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    header()->resizeSection(0, 171);
    restart();
    const QByteArray before = readAll(iniPath());
    ASSERT_FALSE(before.isEmpty());
    header()->resizeSection(0, 93);
    testhost::fillFileSystem(m_strConfigDir);
    restart();
    EXPECT_EQ(readAll(iniPath()), before);
    EXPECT_EQ(header()->sectionSize(0), 171);
    m_pWindow.reset();
    testhost::unmountTinyFileSystem(m_strConfigDir);
}

// Both export formats alike: a full disk fails in the system's words and
// keeps the file that was there; a link is written through only to a
// regular file and stays a link.
TEST_F(WindowSettingsTest, ExportsOnAFullDiskOrThroughLinksKeepWhatIsThere)
{
    const QString dir = testhost::tempDir();
    const QString fifo = QDir(dir).filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(native(fifo).constData(), 0600), 0);
    for (const char* suffix : {"csv", "xlsx"}) {
        SCOPED_TRACE(suffix);
        const QString target = QDir(dir).filePath(QStringLiteral("target.") + suffix);
        QFile::remove(target);
        ASSERT_TRUE(QFile(target).open(QIODevice::WriteOnly));
        const QString link = QDir(dir).filePath(QStringLiteral("link.") + suffix);
        ASSERT_EQ(::symlink(native(target).constData(), native(link).constData()), 0);
        m_vecMessages.clear();
        exportTo(link);
        EXPECT_TRUE(m_vecMessages.isEmpty()) << m_vecMessages.join('\n').toStdString();
        EXPECT_EQ(shapeOf(link), QStringLiteral("link to ") + target);
        EXPECT_GT(QFileInfo(target).size(), 0);

        const QString toFifo = QDir(dir).filePath(QStringLiteral("to-fifo.") + suffix);
        ASSERT_EQ(::symlink(native(fifo).constData(), native(toFifo).constData()), 0);
        exportTo(toFifo);
        ASSERT_EQ(m_vecMessages.size(), 1);
        EXPECT_TRUE(m_vecMessages[0].contains(u("不是普通文件"))) << m_vecMessages[0].toStdString();
        EXPECT_EQ(shapeOf(toFifo), QStringLiteral("link to ") + fifo);
        EXPECT_EQ(shapeOf(fifo), QStringLiteral("fifo"));
    }

    const QString full = testhost::tempDir();
    if (!testhost::mountTinyFileSystem(full, 64))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    for (const char* suffix : {"csv", "xlsx"}) {
        SCOPED_TRACE(suffix);
        const QString path = QDir(full).filePath(QStringLiteral("list.") + suffix);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write("12345"), 5);
        file.close();
    }
    testhost::fillFileSystem(full);
    for (const char* suffix : {"csv", "xlsx"}) {
        SCOPED_TRACE(suffix);
        const QString path = QDir(full).filePath(QStringLiteral("list.") + suffix);
        m_vecMessages.clear();
        exportTo(path);
        ASSERT_EQ(m_vecMessages.size(), 1);
        EXPECT_TRUE(m_vecMessages[0].contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << m_vecMessages[0].toStdString();
        EXPECT_EQ(readAll(path), QByteArray("12345"));
    }
    m_pWindow.reset();
    testhost::unmountTinyFileSystem(full);
}

} // namespace

// SPDX-License-Identifier: MIT
#include "common/TestFiles.h"
#include "common/TestHost.h"
#include "common/TestText.h"

#include "shell/backtest/CBackTestFillModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using testhost::u;

TEST(BackTestFillModelTest, SidesAndLevelsReadAsATraderNamesThem)
{
    struct Case {
        int side;
        qint64 volume;
        qint64 positionAfter;
        bool futures;
        int level;
        bool reverse;
        const char* sideText;
        const char* levelText;
    };
    const Case cases[] = {
        {CBackTestFill::eBuy, 100, 300, false, 2, false, "买入", "买2"},
        {CBackTestFill::eSell, 100, 200, false, 2, true, "卖出", "买2 反向"},
        {CBackTestFill::eSell, 100, 0, false, 1, false, "卖出", "卖1"},
        // Futures: a fill that takes the position away from 0 opens it.
        {CBackTestFill::eBuy, 2, 2, true, 1, false, "买开", "买1"},
        {CBackTestFill::eSell, 2, 0, true, 1, true, "卖平", "买1 反向"},
        {CBackTestFill::eSell, 3, -3, true, 4, false, "卖开", "卖4"},
        {CBackTestFill::eBuy, 1, -2, true, 4, true, "买平", "卖4 反向"},
        // A buy that crosses from short to long closes the short first.
        {CBackTestFill::eBuy, 5, 2, true, 3, false, "买平", "买3"},
        {CBackTestFill::eSell, 100, 0, false, 0, false, "卖出", "复原"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sideText);
        CBackTestFill fill;
        fill.side = c.side;
        fill.volume = c.volume;
        fill.position = c.positionAfter;
        fill.level = c.level;
        fill.reverse = c.reverse;
        EXPECT_EQ(CBackTestFillModel::sideText(fill, c.futures), u(c.sideText));
        CBackTestFillModel model;
        model.setFills({fill}, 2, c.futures);
        EXPECT_EQ(model.index(0, CBackTestFillModel::eColSide).data().toString(), u(c.sideText));
        EXPECT_EQ(model.index(0, CBackTestFillModel::eColLevel).data().toString(), u(c.levelText));
    }
}

// A forced close reads as such, and the slippage paid has a column of its own.
TEST(BackTestFillModelTest, AForcedCloseAndTheSlippagePaidShowInTheList)
{
    CBackTestFill fill;
    fill.side = CBackTestFill::eSell;
    fill.volume = 1;
    fill.position = 0;
    fill.level = 0;
    fill.forcedClose = true;
    fill.slippage = 1.25;
    CBackTestFillModel model;
    model.setFills({fill}, 1, true);
    EXPECT_EQ(model.index(0, CBackTestFillModel::eColLevel).data().toString(), u("强平"));
    EXPECT_FALSE(model.index(0, CBackTestFillModel::eColLevel).data(Qt::ToolTipRole).toString().isEmpty());
    EXPECT_EQ(model.index(0, CBackTestFillModel::eColSlippage).data().toString(), QStringLiteral("1.25"));
    EXPECT_EQ(model.headerData(CBackTestFillModel::eColSlippage, Qt::Horizontal).toString(), u("滑点"));
}

TEST(BackTestFillModelTest, TextsThatNeedQuotingAreQuotedInTheCsv)
{
    // A model whose header and cells hold separators, quotes and line ends.
    class CQuotedModel : public QAbstractTableModel
    {
    public:
        int rowCount(const QModelIndex& = QModelIndex()) const override { return 1; }
        int columnCount(const QModelIndex& = QModelIndex()) const override { return 3; }
        QVariant data(const QModelIndex& index, int role) const override
        {
            if (role != Qt::DisplayRole)
                return {};
            const char* cells[] = {"a,b", "say \"hi\"", "line\nbreak"};
            return QString::fromUtf8(cells[index.column()]);
        }
        QVariant headerData(int section, Qt::Orientation, int role) const override
        {
            return role == Qt::DisplayRole ? QVariant(QStringLiteral("h%1").arg(section)) : QVariant();
        }
    } model;
    const QString path = QDir::temp().filePath(QStringLiteral("backtest-fill-model-%1.csv").arg(QCoreApplication::applicationPid()));
    QString error;
    ASSERT_TRUE(CBackTestFillModel::writeCsv(model, path, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBFh0,h1,h2\r\n\"a,b\",\"say \"\"hi\"\"\",\"line\nbreak\"\r\n"));
    file.remove();
}

// "导出 CSV" onto a full disk: a list smaller than any write buffer fails
// with the system's reason and the file that was there stays as it was.
TEST(BackTestFillModelTest, AnExportOntoAFullDiskFailsAndKeepsTheFileBefore)
{
    const QString dir = testhost::tempDir();
    if (!testhost::mountTinyFileSystem(dir, 64))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    CBackTestFillModel model;
    CBackTestFill fill;
    fill.time = 1704162600;
    fill.level = 1;
    fill.orderPrice = fill.price = 10.05;
    fill.volume = 100;
    fill.position = 100;
    model.setFills({fill, fill}, 2, false);
    const QString path = QDir(dir).filePath(u("成交明细.csv"));
    {
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        ASSERT_EQ(before.write("12345"), 5);
    }
    testhost::fillFileSystem(dir);
    QString error;
    EXPECT_FALSE(CBackTestFillModel::writeCsv(model, path, error));
    EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(ENOSPC)))) << error.toStdString();
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), QByteArray("12345"));
    after.close();
    testhost::unmountTinyFileSystem(dir);
}

} // namespace

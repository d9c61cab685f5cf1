// SPDX-License-Identifier: MIT
#include "common/TestHost.h"
#include "common/TestText.h"

#include "backtest/CBarFileParser.h"
#include "backtest/CParamSweep.h"
#include "gridparam/CGridTradeParamWidget.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/records/CBackTestResultRecord.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/store/CTradeDatabase.h"
#include "shell/backtest/CBackTestJob.h"
#include "shell/backtest/CBackTestSweepModel.h"
#include "shell/backtest/CBackTestSweepPanel.h"
#include "shell/backtest/CBackTestWindow.h"
#include "shell/manager/CStrategyTradeWindow.h"
#include "strategysetting/CStrategyRecordValues.h"
#include "strategysetting/CTradeSaveService.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

// The sweep of the back-test window, driven as a trader does: ticking and
// typing in the parameter table, 开始优化, 取消, the result table, a double
// click, 应用到交易 through the manager's edit dialog, and the sweep kept in
// the trade database across a restart. The sample profile's GOOG trade (id
// 5), made a plain grid of known values here, runs over the sample's daily
// bars.

namespace {

using testhost::u;

const int kWait = 30000;
const int kSampleTrade = 5;

class BackTestSweepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testhost::loadSampleProfile();
        testhost::tempAppDir();
        useGoogGrid();
        m_strDatabase = QDir(testhost::tempDir()).filePath("strategytrades.db");
        attachDatabase();
        CMessageBox::setResponder([this](const QString&, const QString& text, QMessageBox::StandardButtons) {
            m_vecMessages.push_back(text);
            return QMessageBox::Yes;
        });
    }
    void TearDown() override
    {
        CMessageBox::setResponder({});
        m_pWindow.reset();
        m_pDatabase.reset();
        testhost::resetHost();
    }
    // The GOOG trade as a plain grid: buys from 690 down 30 levels, one sell
    // at 760, spacing and spread 20 (seeded into the database on attach).
    static void useGoogGrid()
    {
        boost::shared_ptr<CTradeStrategyData> stored;
        ASSERT_TRUE(CStrategyTradeManager::instance()->getStrategy(kSampleTrade, stored));
        boost::shared_ptr<CTradeStrategyData> grid(new CTradeStrategyData(*stored));
        grid->m_strName = u("网格策略");
        grid->m_nPeriod = 86400;
        grid->m_pParams.reset(new CFromulaExpandData(u("网格策略")));
        CFromulaExpandData& set = *grid->m_pParams;
        set.m_strAccount = stored->m_pParams ? stored->m_pParams->m_strAccount : QString();
        set.m_dBuyBasePrice = 690;
        set.m_dBuyLowestPrice = 110;
        set.m_nBuyOrderVolume = 100;
        set.m_nBuyOrderCount = 30;
        set.m_dSellBasePrice = 760;
        set.m_dSellHighestPrice = 800;
        set.m_nSellOrderVolume = 100;
        set.m_nSellOrderCount = 1;
        set.m_dBaseSpread = 20;
        set.m_dGridSpacing = 20;
        set.m_strRestoreBeforeEnd = u("否");
        set.m_nRestorePriceType = 5;
        set.m_strRestoreTime = QStringLiteral("14:50:00");
        set.m_nMaxOrderCountDeviation = 3;
        set.m_strCloseFirst = u("是");
        ASSERT_TRUE(CStrategyTradeManager::instance()->updateStrategy(grid));
    }
    void attachDatabase()
    {
        m_pDatabase = std::make_unique<CTradeDatabase>();
        const auto opened = m_pDatabase->open(m_strDatabase);
        ASSERT_TRUE(opened == CTradeDatabase::eCreated || opened == CTradeDatabase::eOpened);
        ASSERT_TRUE(m_pDatabase->attachStores()) << m_pDatabase->message().toStdString();
    }
    void restart()
    {
        m_pWindow.reset();
        m_pDatabase.reset();
        testhost::loadSampleProfile();
        testhost::tempAppDir();
        attachDatabase();
    }
    CBackTestWindow& openWindow()
    {
        boost::shared_ptr<CTradeStrategyData> trade;
        EXPECT_TRUE(CStrategyTradeManager::instance()->getStrategy(kSampleTrade, trade));
        m_pWindow = std::make_unique<CBackTestWindow>();
        m_pWindow->setTrade(trade);
        return look(m_pWindow.get());
    }
    // The window the helpers look into, shown and active, on 参数优化.
    CBackTestWindow& look(CBackTestWindow* window)
    {
        m_pView = window;
        window->show();
        QApplication::setActiveWindow(window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        window->findChild<QPushButton*>("m_pSweepButton")->click();
        return *window;
    }
    template <class T>
    T* find(const char* name)
    {
        T* found = m_pView->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    CBackTestSweepPanel* panel() { return m_pView->sweepPanel(); }
    QTableWidget* params() { return find<QTableWidget>("m_pParamTable"); }
    int paramRow(const char* label)
    {
        for (int row = 0; row < params()->rowCount(); ++row) {
            if (params()->item(row, 0)->text() == u(label))
                return row;
        }
        ADD_FAILURE() << "no parameter " << label;
        return 0;
    }
    // Space on the parameter's name ticks it.
    void tick(const char* label)
    {
        params()->setFocus();
        params()->setCurrentCell(paramRow(label), 0);
        QTest::keyClick(params(), Qt::Key_Space);
    }
    // F2 on the cell, the text typed over, Return.
    void type(const char* label, int column, const QString& text)
    {
        params()->setFocus();
        params()->setCurrentCell(paramRow(label), column);
        QTest::keyClick(params(), Qt::Key_F2);
        QLineEdit* editor = nullptr;
        for (QLineEdit* open : params()->viewport()->findChildren<QLineEdit*>()) {
            if (open->isVisible())
                editor = open;
        }
        ASSERT_NE(editor, nullptr) << label;
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void range(const char* label, const char* from, const char* to, const char* step)
    {
        type(label, 2, QString::fromLatin1(from));
        type(label, 3, QString::fromLatin1(to));
        type(label, 4, QString::fromLatin1(step));
    }
    QString planned()
    {
        // The plan follows the edits once they pause.
        auto* timer = panel()->findChild<QTimer*>("m_pPlanTimer");
        QTest::qWait(10); // the edit's commit reaches the table
        for (int i = 0; i < 400 && timer && timer->isActive(); ++i)
            QTest::qWait(25);
        return find<QLabel>("m_pPlanLabel")->text();
    }
    void startAndWait()
    {
        QSignalSpy ended(panel(), &CBackTestSweepPanel::sigSweepEnded);
        auto* start = find<QPushButton>("m_pStartButton");
        ASSERT_TRUE(start->isEnabled()) << panel()->statusText().toStdString();
        start->click();
        ASSERT_TRUE(ended.wait(kWait)) << panel()->statusText().toStdString();
    }
    // Spacing 10..40 step 5 and spread 10..40 step 10: 7 x 4 runs.
    void pickSpacingAndSpread()
    {
        tick("网格间距");
        range("网格间距", "10", "40", "5");
        tick("基准价差");
        range("基准价差", "10", "40", "10");
    }

    QString m_strDatabase;
    std::unique_ptr<CTradeDatabase> m_pDatabase;
    std::unique_ptr<CBackTestWindow> m_pWindow;
    CBackTestWindow* m_pView = nullptr;
    std::vector<QString> m_vecMessages;
};

TEST_F(BackTestSweepTest, TheTraderPicksRangesAndSeesTheRunCountBeforeStarting)
{
    openWindow();
    EXPECT_TRUE(find<QTabWidget>("m_pTabs")->currentWidget()->isAncestorOf(panel()));
    EXPECT_FALSE(find<QPushButton>("m_pStartButton")->isEnabled()) << "nothing ticked";
    pickSpacingAndSpread();
    EXPECT_TRUE(planned().contains(u("共 28 组参数组合, 0 组"))) << planned().toStdString();
    EXPECT_EQ(params()->item(paramRow("网格间距"), 5)->text(), QStringLiteral("7"));
    EXPECT_EQ(params()->item(paramRow("基准价差"), 5)->text(), QStringLiteral("4"));

    // A step that does not divide the range stops within it; from == to is one value.
    range("基准价差", "10", "40", "12");
    planned();
    EXPECT_EQ(params()->item(paramRow("基准价差"), 5)->text(), QStringLiteral("3")) << "10, 22, 34";
    range("基准价差", "15", "15", "0");
    EXPECT_TRUE(planned().contains(u("共 7 组"))) << planned().toStdString();

    // A spacing of 0 is refused at 确定: counted, not run.
    range("网格间距", "0", "30", "10");
    EXPECT_TRUE(planned().contains(u("共 4 组参数组合, 1 组不能通过“确定”的网格检查, 将跳过; 运行 3 次回测")))
        << planned().toStdString();

    // An empty range says why and counts nothing.
    range("网格间距", "30", "10", "5");
    EXPECT_TRUE(planned().contains(u("网格间距: 起始值 30 大于结束值 10"))) << planned().toStdString();
    EXPECT_EQ(params()->item(paramRow("网格间距"), 5)->text(), u("无"));
    find<QPushButton>("m_pStartButton")->click();
    EXPECT_TRUE(panel()->statusText().contains(u("起始值"))) << panel()->statusText().toStdString();
    EXPECT_FALSE(panel()->isRunning());
}

// The sweep's check reads the host once; it refuses what 确定 refuses.
TEST_F(BackTestSweepTest, TheSweepsCheckRefusesWhatTheCheckAtOkRefuses)
{
    int refused = 0;
    int passed = 0;
    for (const int tradeId : {1, 3, 4, kSampleTrade}) {
        boost::shared_ptr<CTradeStrategyData> stored;
        ASSERT_TRUE(CStrategyTradeManager::instance()->getStrategy(tradeId, stored));
        const CParamSweep::Check check = CBackTestSweepPanel::gridCheck(*stored);
        const std::vector<CSweepParameter> parameters = CSweepParameter::of(stored->m_strName);
        ASSERT_FALSE(parameters.empty()) << tradeId;
        for (const CSweepParameter& parameter : parameters) {
            const double now = parameter.valueIn(*stored->m_pParams);
            // 0, a value off the tick, a negative one, the value and its double.
            for (const double value : {0.0, now + 0.005, -now, now, 2 * now}) {
                CTradeStrategyData trade(*stored);
                trade.m_pParams.reset(new CFromulaExpandData(*stored->m_pParams));
                parameter.writeTo(*trade.m_pParams, value);
                const QStringList atOk = CTradeSaveService::gridVerdict(CStrategyRecordValues::read(trade)).faults;
                ++(atOk.isEmpty() ? passed : refused);
                EXPECT_EQ(check(trade).isEmpty(), atOk.isEmpty())
                    << tradeId << " " << parameter.key.toStdString() << " = " << value << ": "
                    << atOk.join(' ').toStdString();
            }
        }
    }
    EXPECT_GT(refused, 20);
    EXPECT_GT(passed, 20);
}

TEST_F(BackTestSweepTest, ASweepRunsOffTheGuiThreadShowsTheBestFirstAndIsStoredAcrossARestart)
{
    openWindow();
    pickSpacingAndSpread();
    startAndWait();
    const CSweepResult* result = panel()->result();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->doneCount(), 28);
    EXPECT_FALSE(result->cancelled);
    ASSERT_GE(result->best, 0);
    EXPECT_EQ(find<QProgressBar>("m_pSweepProgress")->value(), 28);
    EXPECT_TRUE(find<QLabel>("m_pProgressLabel")->text().contains(u("已完成 28 / 28 组")));
    EXPECT_TRUE(panel()->statusText().contains(u("最优 (样本内总收益率)"))) << panel()->statusText().toStdString();

    // The table: every run, the best on top; a click on a header sorts by it.
    auto* view = find<QTableView>("m_pResultView");
    ASSERT_EQ(view->model()->rowCount(), 28);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(view->model()->index(0, 0).data(CBackTestSweepModel::kRowRole).toInt(), result->best);
    const int fillsColumn = 1 + 2 + CBackTestSweepModel::eStatFills;
    QTest::mouseClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(view->horizontalHeader()->sectionViewportPosition(fillsColumn) + 5, 5));
    int previous = -1;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const int fills = view->model()->index(row, fillsColumn).data(CBackTestSweepModel::kSortRole).toInt();
        if (previous >= 0)
            EXPECT_TRUE(view->horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder ? fills >= previous
                                                                                           : fills <= previous);
        previous = fills;
    }

    // The chosen parameters on both parts, and the heat map's best cell.
    CBackTestStats inSample;
    CBackTestStats outOfSample;
    ASSERT_TRUE(panel()->chosenStats(&inSample, &outOfSample));
    EXPECT_EQ(inSample.totalReturn, result->rows[result->best].stats.totalReturn) << "chosen on the in-sample part";
    EXPECT_GT(outOfSample.days, 0);
    EXPECT_LT(outOfSample.days, inSample.days) << "the last 30 % of the range";
    auto* compare = find<QTableWidget>("m_pCompareTable");
    EXPECT_EQ(compare->item(0, 1)->text(), QString::number(outOfSample.totalReturn * 100.0, 'f', 2) + "%");
    const std::vector<double> spacings{10, 15, 20, 25, 30, 35, 40};
    const std::vector<double> spreads{10, 20, 30, 40};
    const auto& best = result->rows[result->best].values;
    const int bx = int(std::find(spacings.begin(), spacings.end(), best[0]) - spacings.begin());
    const int by = int(std::find(spreads.begin(), spreads.end(), best[1]) - spreads.begin());
    EXPECT_DOUBLE_EQ(panel()->heatMapCell(bx, by), result->rows[result->best].score);

    CBackTestResultRecord stored;
    bool found = false;
    QString error;
    ASSERT_TRUE(m_pDatabase->readBackTestSweep(kSampleTrade, stored, found, error)) << error.toStdString();
    ASSERT_TRUE(found);

    const int bestRow = result->best;
    restart();
    openWindow();
    const CSweepResult* again = panel()->result();
    ASSERT_TRUE(again) << panel()->statusText().toStdString();
    EXPECT_EQ(again->rows.size(), 28u);
    EXPECT_EQ(again->best, bestRow);
    EXPECT_TRUE(panel()->statusText().contains(u("上次参数优化"))) << panel()->statusText().toStdString();
    EXPECT_FALSE(panel()->statusText().contains(u("已修改"))) << panel()->statusText().toStdString();
    EXPECT_EQ(params()->item(paramRow("网格间距"), 0)->checkState(), Qt::Checked) << "the ranges come back";
    EXPECT_EQ(params()->item(paramRow("基准价差"), 3)->text(), QStringLiteral("40"));
    EXPECT_EQ(find<QTableView>("m_pResultView")->model()->rowCount(), 28);
    ASSERT_TRUE(panel()->chosenStats(&inSample, &outOfSample));
    EXPECT_GT(outOfSample.days, 0);
}

TEST_F(BackTestSweepTest, AWalkForwardTestFollowsTheSweepAndComesBackAfterARestart)
{
    openWindow();
    pickSpacingAndSpread();
    auto* walk = find<QCheckBox>("m_pWalkCheck");
    ASSERT_TRUE(walk->isEnabled());
    walk->click();
    auto* windows = find<QSpinBox>("m_pWalkSpin");
    ASSERT_TRUE(windows->isEnabled());
    windows->setFocus();
    windows->selectAll();
    QTest::keyClicks(windows, "4");
    QTest::keyClick(windows, Qt::Key_Return);
    EXPECT_EQ(panel()->walkForwardWindows(), 4);
    startAndWait();
    const CWalkForward* test = panel()->walkForward();
    ASSERT_TRUE(test) << panel()->statusText().toStdString();
    ASSERT_EQ(test->windows.size(), 4u);
    EXPECT_EQ(test->windows.front().splitTime, panel()->result()->setup.splitTime);
    for (const CWalkWindow& window : test->windows)
        EXPECT_TRUE(window.chosen);
    auto* table = find<QTableWidget>("m_pWalkTable");
    ASSERT_EQ(table->rowCount(), 4);
    EXPECT_EQ(table->item(3, 4)->text(),
              QString::number(test->windows[3].outOfSample.totalReturn * 100.0, 'f', 2) + "%");
    EXPECT_TRUE(panel()->statusText().contains(u("滚动检验 4 段"))) << panel()->statusText().toStdString();
    const std::vector<double> lastChoice = test->windows.back().values;

    restart();
    openWindow();
    ASSERT_TRUE(panel()->walkForward());
    EXPECT_EQ(panel()->walkForward()->windows.size(), 4u);
    EXPECT_EQ(panel()->walkForward()->windows.back().values, lastChoice);
    EXPECT_TRUE(find<QCheckBox>("m_pWalkCheck")->isChecked());
}

TEST_F(BackTestSweepTest, BarsThatDoNotReadStopTheSweepBeforeItStartsAndWorkbooksRead)
{
    const QString broken = QDir(testhost::tempDir()).filePath("broken.csv");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Date,Open,High,Low,Close,Volume\n2004-08-19,100,104,96,100,1000\n2004-08-20,101,x,100,108,1000\n");
    file.close();
    openWindow();
    m_pView->setBarsFile(broken);
    tick("网格间距");
    range("网格间距", "10", "20", "10");
    QSignalSpy ended(panel(), &CBackTestSweepPanel::sigSweepEnded);
    find<QPushButton>("m_pStartButton")->click();
    for (int i = 0; i < 400 && !panel()->statusText().contains(u("读取失败")); ++i)
        QTest::qWait(25);
    EXPECT_EQ(ended.count(), 0);
    EXPECT_FALSE(panel()->isRunning());
    EXPECT_TRUE(panel()->statusText().contains(u("行情文件读取失败"))) << panel()->statusText().toStdString();
    EXPECT_TRUE(panel()->statusText().contains(QStringLiteral("3"))) << "the line is named";
    EXPECT_TRUE(find<QPushButton>("m_pStartButton")->isEnabled());

    // A workbook goes through the host's file client.
    m_pView->setBarsFile(QStringLiteral(TEST_DATA_DIR "/bars/msft-daily.xlsx"));
    find<QCheckBox>("m_pSplitCheck")->click(); // 65 days: the whole range in sample
    startAndWait();
    ASSERT_TRUE(panel()->result());
    EXPECT_EQ(panel()->result()->doneCount(), 2);
}

TEST_F(BackTestSweepTest, AStoredSweepIsMarkedWhenTheTradeOrTheBarsChanged)
{
    // The sample's bars, copied so that the test may change them.
    const QString bars = QDir(testhost::tempDir()).filePath("goog.csv");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEST_PROFILE_DIR "/bars/goog-daily.csv"), bars));
    openWindow();
    m_pView->setBarsFile(bars);
    tick("网格间距");
    range("网格间距", "10", "20", "10");
    startAndWait();

    boost::shared_ptr<CTradeStrategyData> trade;
    ASSERT_TRUE(CStrategyTradeManager::instance()->getStrategy(kSampleTrade, trade));
    openWindow();
    EXPECT_FALSE(panel()->statusText().contains(u("已修改"))) << panel()->statusText().toStdString();

    QFile file(bars);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("\n");
    file.close();
    openWindow();
    EXPECT_TRUE(panel()->statusText().contains(u("行情文件在那次优化之后已变化"))) << panel()->statusText().toStdString();

    boost::shared_ptr<CTradeStrategyData> edited(new CTradeStrategyData(*trade));
    edited->m_pParams.reset(new CFromulaExpandData(*trade->m_pParams));
    edited->m_pParams->m_nBuyOrderCount = 12;
    ASSERT_TRUE(CStrategyTradeManager::instance()->updateStrategy(edited));
    openWindow();
    EXPECT_TRUE(panel()->statusText().contains(u("策略交易在那次优化之后已修改"))) << panel()->statusText().toStdString();
    ASSERT_TRUE(panel()->result());
    EXPECT_EQ(panel()->result()->rows.size(), 2u) << "the stored sweep is still shown";
}

TEST_F(BackTestSweepTest, CancelStopsTheSweepAndKeepsTheRunsThatFinished)
{
    openWindow();
    panel()->setThreadCount(1);
    tick("网格间距");
    range("网格间距", "5", "60", "0.5");
    tick("基准价差");
    range("基准价差", "5", "60", "1");
    EXPECT_TRUE(planned().contains(u("运行 6216 次回测"))) << planned().toStdString();
    QSignalSpy ended(panel(), &CBackTestSweepPanel::sigSweepEnded);
    QSignalSpy progressed(find<QProgressBar>("m_pSweepProgress"), &QProgressBar::valueChanged);
    find<QPushButton>("m_pStartButton")->click();
    // Once some runs are done, 取消.
    ASSERT_TRUE(progressed.wait(kWait));
    while (find<QProgressBar>("m_pSweepProgress")->value() < 3)
        ASSERT_TRUE(progressed.wait(kWait));
    EXPECT_TRUE(find<QLabel>("m_pProgressLabel")->text().contains(u("剩余约"))) << "the time left is shown";
    EXPECT_FALSE(find<QPushButton>("m_pStartButton")->isEnabled());
    find<QPushButton>("m_pSweepCancelButton")->click();
    ASSERT_TRUE(ended.wait(kWait));
    const CSweepResult* result = panel()->result();
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->cancelled);
    EXPECT_GE(result->doneCount(), 3);
    EXPECT_LT(result->doneCount(), 6216);
    EXPECT_TRUE(panel()->statusText().contains(u("参数优化已取消"))) << panel()->statusText().toStdString();
    ASSERT_GE(result->best, 0) << "the best of what finished";
    EXPECT_TRUE(find<QPushButton>("m_pStartButton")->isEnabled());
}

TEST_F(BackTestSweepTest, ADoubleClickedRowIsShownInTheUsualTabsWithoutBeingStored)
{
    openWindow();
    pickSpacingAndSpread();
    startAndWait();
    const CSweepResult* result = panel()->result();
    ASSERT_TRUE(result && result->best >= 0);
    auto* view = find<QTableView>("m_pResultView");
    // The third-ranked run.
    const QModelIndex third = view->model()->index(2, 0);
    const int row = third.data(CBackTestSweepModel::kRowRole).toInt();
    view->scrollTo(third);
    const QPoint at = view->visualRect(third).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(m_pView->report());
    EXPECT_EQ(find<QTabWidget>("m_pTabs")->currentIndex(), 0);
    EXPECT_TRUE(m_pView->statusText().contains(u("参数优化第 3 名"))) << m_pView->statusText().toStdString();
    const CBackTestResult& shown = m_pView->report()->m_result;
    EXPECT_EQ(shown.m_stats.endEquity, result->rows[row].stats.endEquity);
    EXPECT_EQ(shown.m_stats.fills, result->rows[row].stats.fills);
    EXPECT_EQ(int(shown.m_vecFills.size()), shown.m_stats.fills);

    CBackTestResultRecord stored;
    bool found = true;
    QString error;
    ASSERT_TRUE(m_pDatabase->readBackTestResult(kSampleTrade, stored, found, error));
    EXPECT_FALSE(found) << "a sweep's run is not the trade's last run";
}

TEST_F(BackTestSweepTest, ApplyOpensTheEditDialogWithTheChosenValuesAndStoresOnlyOnOk)
{
    // A plain grid, swept by its spacing and spread: the sample's 浦发 grid
    // (id 1) takes the GOOG trade's parameter set and runs over the GOOG bars.
    const int tradeId = 1;
    boost::shared_ptr<CTradeStrategyData> goog;
    boost::shared_ptr<CTradeStrategyData> pufa;
    ASSERT_TRUE(CStrategyTradeManager::instance()->getStrategy(kSampleTrade, goog));
    ASSERT_TRUE(CStrategyTradeManager::instance()->getStrategy(tradeId, pufa));
    boost::shared_ptr<CTradeStrategyData> priced(new CTradeStrategyData(*pufa));
    priced->m_pParams.reset(new CFromulaExpandData(*goog->m_pParams));
    ASSERT_TRUE(CStrategyTradeManager::instance()->updateStrategy(priced));

    CStrategyTradeWindow manager;
    manager.show();
    auto* table = manager.findChild<QAbstractItemView*>("m_pTradeTable");
    ASSERT_TRUE(table);
    int sampleRow = -1;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        if (table->model()->index(row, 3).data().toString().startsWith("SH600000")
            && table->model()->index(row, 0).data().toString() == u("网格策略"))
            sampleRow = row;
    }
    ASSERT_GE(sampleRow, 0);
    table->selectionModel()->select(table->model()->index(sampleRow, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->setCurrentIndex(table->model()->index(sampleRow, 0));
    manager.findChild<QPushButton*>("m_pRunBackTestButton")->click();
    const auto windows = manager.findChildren<CBackTestWindow*>();
    ASSERT_EQ(windows.size(), 1);
    // The window belongs to the manager; the fixture's helpers look into it.
    look(windows[0]);
    m_pView->setBarsFile(QStringLiteral(TEST_PROFILE_DIR "/bars/goog-daily.csv"));
    pickSpacingAndSpread();
    startAndWait();
    const CSweepResult* result = panel()->result();
    ASSERT_TRUE(result && result->best >= 0);
    const std::vector<double> chosen = result->rows[result->best].values;
    boost::shared_ptr<CTradeStrategyData> before;
    ASSERT_TRUE(CStrategyTradeManager::instance()->getStrategy(tradeId, before));
    const double spacingBefore = before->m_pParams->m_dGridSpacing;
    ASSERT_NE(std::make_pair(spacingBefore, before->m_pParams->m_dBaseSpread), std::make_pair(chosen[0], chosen[1]))
        << "the sample is not at its best already";

    // The dialog shows the chosen values; 取消 stores nothing, 确定 stores them.
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "确定" : "取消");
        double shownSpacing = -1;
        double shownSpread = -1;
        QTimer poll;
        QDialog* handled = nullptr;
        QElapsedTimer since;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (dialog == handled) {
                // A dialog that stays open after its button has refused it.
                if (since.elapsed() > 3000) {
                    ADD_FAILURE() << "the dialog stayed open: "
                                  << (m_vecMessages.empty() ? std::string() : m_vecMessages.back().toStdString());
                    dialog->reject();
                }
                return;
            }
            handled = dialog;
            since.start();
            auto* editor = dialog->findChild<CGridTradeParamWidget*>();
            if (editor) {
                boost::shared_ptr<CFromulaExpandData> set(new CFromulaExpandData);
                editor->getParam(set);
                shownSpacing = set->m_dGridSpacing;
                shownSpread = set->m_dBaseSpread;
            }
            dialog->findChild<QPushButton*>(ok ? "m_pOkButton" : "cancel_button")->click();
        });
        poll.start(5);
        auto* apply = find<QPushButton>("m_pApplyButton");
        ASSERT_TRUE(apply->isEnabled());
        apply->click();
        EXPECT_EQ(shownSpacing, chosen[0]);
        EXPECT_EQ(shownSpread, chosen[1]);
        boost::shared_ptr<CTradeStrategyData> stored;
        ASSERT_TRUE(CStrategyTradeManager::instance()->getStrategy(tradeId, stored));
        EXPECT_EQ(stored->m_pParams->m_dGridSpacing, ok ? chosen[0] : spacingBefore);
        EXPECT_EQ(stored->m_pParams->m_dBaseSpread, ok ? chosen[1] : before->m_pParams->m_dBaseSpread);
    }
    // The window follows the stored trade: its sweep was made on the old values.
    EXPECT_TRUE(panel()->statusText().contains(u("策略交易在那次优化之后已修改"))) << panel()->statusText().toStdString();
}

TEST_F(BackTestSweepTest, ClosingTheWindowDuringASweepStopsIt)
{
    openWindow();
    panel()->setThreadCount(2);
    tick("网格间距");
    range("网格间距", "5", "60", "0.5");
    tick("基准价差");
    range("基准价差", "5", "60", "1");
    QSignalSpy progressed(find<QProgressBar>("m_pSweepProgress"), &QProgressBar::valueChanged);
    find<QPushButton>("m_pStartButton")->click();
    ASSERT_TRUE(progressed.wait(kWait));
    ASSERT_TRUE(panel()->isRunning());
    m_pView = nullptr;
    m_pWindow.reset(); // joins the sweep's threads
    QTest::qWait(50);  // queued reports of the gone panel are dropped
    CBackTestResultRecord stored;
    bool found = true;
    QString error;
    ASSERT_TRUE(m_pDatabase->readBackTestSweep(kSampleTrade, stored, found, error));
    EXPECT_FALSE(found);
}

} // namespace

// SPDX-License-Identifier: MIT
#include "common/MessageBoxAnswers.h"
#include "common/MinuteBars.h"
#include "common/TestHost.h"
#include "common/TestText.h"

#include "backtest/CBar.h"
#include "hostapi/files/CFileClient.h"
#include "hostapi/kit/CFileDialog.h"
#include "hostapi/kit/controls/CParameterCell.h"
#include "hostapi/records/CBackTestResultRecord.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/store/CTradeDatabase.h"
#include "shell/backtest/CBackTestChart.h"
#include "shell/backtest/CBackTestFillModel.h"
#include "shell/backtest/CBackTestValuePanel.h"
#include "shell/backtest/CBackTestWindow.h"
#include "shell/manager/CStrategyTradeWindow.h"
#include "strategyparam/CStrategyBackParamSettingDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <qwt_plot_item.h>
#include <qwt_text.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using testhost::u;

const int kWait = 20000;

// A grid trade and a formula trade of one account; the grid's formula has
// back-test settings.
const char* const kProfile = R"({
  "instruments": [ { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 11.86 } ],
  "catalogs": { "系统策略": [ { "name": "网格策略", "scriptType": 1, "modelType": 5 },
                            { "name": "双均线策略", "scriptType": 1, "modelType": 3 } ] },
  "formulas": [ { "name": "网格策略", "mainCode": "SH600000", "period": 86400,
                  "backTest": { "m_strStartTime": "2004-01-01 00:00:00", "m_strEndTime": "2008-12-31 00:00:00",
                                "m_strBenchmark": "000300.SH", "m_dInitialCapital": 500000, "m_dMaxDealRatio": 0.25,
                                "m_nSlippageType": 0, "m_dSlippageValue": 1, "m_dSellStampTax": 0.001 } },
                { "name": "双均线策略", "period": 300 } ],
  "strategyTrades": [
    { "m_nId": 1, "m_nScriptType": 1, "m_strName": "网格策略", "m_strMainCode": "SH600000", "m_nPeriod": 86400,
      "m_strAccountDisplayId": "10010001", "m_nAccountType": 2,
      "m_pParams": { "m_dGridSpacing": 0.05, "m_nGridNum": 5 } },
    { "m_nId": 2, "m_nScriptType": 1, "m_strName": "双均线策略", "m_strMainCode": "SH600000", "m_nPeriod": 300,
      "m_strAccountDisplayId": "10010001", "m_nAccountType": 2 } ]
})";

// A grid on an instrument priced like the real bars of tests/data/bars
// (Google's daily bars of 2004 to 2008, around 100 to 700).
const char* const kRealBarsProfile = R"({
  "instruments": [ { "market": "SZ", "code": "000001", "name": "样本", "priceTick": 0.01, "price": 200 } ],
  "catalogs": { "系统策略": [ { "name": "网格策略", "scriptType": 1, "modelType": 5 } ] },
  "formulas": [ { "name": "网格策略", "mainCode": "SZ000001", "period": 86400,
                  "backTest": { "m_strBenchmark": "000300.SH", "m_dInitialCapital": 1000000, "m_dMaxDealRatio": 0.25,
                                "m_nSlippageType": 0, "m_dSlippageValue": 1, "m_dSellStampTax": 0.001,
                                "m_dBuyCommission": 0.0003, "m_dCloseYesterdayCommission": 0.0003,
                                "m_dMinCommission": 5 } } ],
  "strategyTrades": [
    { "m_nId": 1, "m_nScriptType": 1, "m_strName": "网格策略", "m_strMainCode": "SZ000001", "m_nPeriod": 86400,
      "m_strAccountDisplayId": "10010001", "m_nAccountType": 2,
      "m_pParams": { "m_dBuyBasePrice": 195, "m_dBuyLowestPrice": 100, "m_nBuyOrderVolume": 300,
                     "m_nBuyOrderCount": 10, "m_dSellBasePrice": 205, "m_dSellHighestPrice": 600,
                     "m_nSellOrderVolume": 300, "m_nSellOrderCount": 10, "m_dBaseSpread": 10,
                     "m_dGridSpacing": 15, "m_strRestoreBeforeEnd": "否" } } ]
})";

CBackTestFill fill(qint64 day, int side, int level, double price, qint64 volume, double fee, qint64 position)
{
    CBackTestFill f;
    f.time = day * 86400;
    f.side = side;
    f.level = level;
    f.orderPrice = price;
    f.price = price;
    f.volume = volume;
    f.fee = fee;
    f.position = position;
    return f;
}

// A result of four fills over three days, unlike in every sortable column.
CBackTestResult sampleResult(double endEquity)
{
    CBackTestResult r;
    r.m_bComplete = true;
    r.m_strStrategyName = u("网格策略");
    r.m_strInstrument = "SH600000";
    r.m_param.m_dInitialCapital = 500000;
    r.m_param.m_dMaxDealRatio = 0.25;
    const qint64 day0 = 12650; // 2004-08-20
    r.m_vecFills = {fill(day0, CBackTestFill::eBuy, 1, 10.50, 300, 5.0, 300),
                    fill(day0 + 1, CBackTestFill::eSell, 2, 11.20, 100, 6.12, 200),
                    fill(day0 + 1, CBackTestFill::eBuy, 3, 9.80, 1200, 5.0, 1400),
                    fill(day0 + 2, CBackTestFill::eSell, 1, 12.05, 400, 7.5, 1000)};
    for (int i = 0; i < 3; ++i) {
        CBackTestDay d;
        d.day = day0 + i;
        d.open = 10.0 + i;
        d.high = 12.5 + i;
        d.low = 9.5 + i;
        d.close = 11.0 + i;
        d.equity = i == 2 ? endEquity : 500000.0 + 1000.0 * i;
        d.benchmarkEquity = 500000.0 - 500.0 * i;
        r.m_vecDays.push_back(d);
    }
    r.m_stats.initialCapital = 500000;
    r.m_stats.endEquity = endEquity;
    r.m_stats.totalReturn = endEquity / 500000.0 - 1.0;
    r.m_stats.fills = 4;
    r.m_stats.roundTrips = 1;
    r.m_stats.winRate = 1.0;
    r.m_stats.bars = 3;
    r.m_stats.days = 3;
    return r;
}

// A job that gives `result` after reporting half-way.
CBackTestWindow::JobFactory resultJob(const CBackTestResult& result)
{
    return [result](const CBackTestRequest&) {
        return [result](const CBackTestWorker::CControl& control) {
            control.progress(50);
            return result;
        };
    };
}

class BackTestWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testhost::loadProfile(kProfile);
        testhost::tempAppDir();
        m_strDatabase = QDir(testhost::tempDir()).filePath("strategytrades.db");
    }
    void TearDown() override
    {
        CFileDialog::setResponder({});
        m_pWindow.reset();
        m_pDatabase.reset();
        testhost::resetHost();
    }
    void attachDatabase()
    {
        m_pDatabase = std::make_unique<CTradeDatabase>();
        const auto opened = m_pDatabase->open(m_strDatabase);
        ASSERT_TRUE(opened == CTradeDatabase::eCreated || opened == CTradeDatabase::eOpened);
        ASSERT_TRUE(m_pDatabase->attachStores()) << m_pDatabase->message().toStdString();
    }
    // The shell quits and starts again on the same file.
    void restart()
    {
        m_pWindow.reset();
        m_pDatabase.reset();
        testhost::loadProfile(kProfile);
        testhost::tempAppDir();
        attachDatabase();
    }
    CBackTestWindow& openWindow(int tradeId = 1)
    {
        boost::shared_ptr<CTradeStrategyData> trade;
        EXPECT_TRUE(CStrategyTradeManager::instance()->getStrategy(tradeId, trade));
        m_pWindow = std::make_unique<CBackTestWindow>();
        m_pWindow->setTrade(trade);
        m_pWindow->show();
        return *m_pWindow;
    }
    template <class T>
    T* find(const char* name)
    {
        T* found = m_pWindow->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Clicks 运行回测 and waits until the run has ended.
    void runAndWait()
    {
        QSignalSpy ended(m_pWindow.get(), &CBackTestWindow::sigRunEnded);
        ASSERT_TRUE(find<QPushButton>("m_pRunButton")->isEnabled()) << m_pWindow->statusText().toStdString();
        find<QPushButton>("m_pRunButton")->click();
        ASSERT_TRUE(ended.wait(kWait)) << m_pWindow->statusText().toStdString();
    }
    QString statistic(int row) { return find<CBackTestValuePanel>("m_pStatisticsPanel")->value(row); }
    QStringList fillColumn(int column)
    {
        QTableView* view = find<QTableView>("m_pFillView");
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->model()->index(row, column).data().toString();
        return texts;
    }
    void clickHeader(int column)
    {
        QHeaderView* header = find<QTableView>("m_pFillView")->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    QString m_strDatabase;
    std::unique_ptr<CTradeDatabase> m_pDatabase;
    std::unique_ptr<CBackTestWindow> m_pWindow;
};

TEST_F(BackTestWindowTest, TheFillListSortsByTheClickedColumnAndExportsInThatOrder)
{
    openWindow();
    CBackTestReport report;
    report.m_result = sampleResult(512000);
    m_pWindow->showReport(report, false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    find<QTabWidget>("m_pTabs")->setCurrentIndex(2);
    EXPECT_EQ(fillColumn(CBackTestFillModel::eColPrice), (QStringList{"10.50", "11.20", "9.80", "12.05"}))
        << "by time first";

    clickHeader(CBackTestFillModel::eColPrice);
    const QStringList ascending{"9.80", "10.50", "11.20", "12.05"};
    const QStringList descending{"12.05", "11.20", "10.50", "9.80"};
    const QStringList first = fillColumn(CBackTestFillModel::eColPrice);
    ASSERT_TRUE(first == ascending || first == descending) << first.join(' ').toStdString();
    clickHeader(CBackTestFillModel::eColPrice);
    const QStringList second = fillColumn(CBackTestFillModel::eColPrice);
    EXPECT_EQ(second, first == ascending ? descending : ascending) << "a second click turns the order";
    clickHeader(CBackTestFillModel::eColVolume);
    const QStringList volumes = fillColumn(CBackTestFillModel::eColVolume);
    EXPECT_TRUE(volumes == (QStringList{"100", "300", "400", "1200"}) || volumes == (QStringList{"1200", "400", "300", "100"}))
        << "volumes sort as numbers: " << volumes.join(' ').toStdString();
    clickHeader(CBackTestFillModel::eColPrice);
    const QStringList shown = fillColumn(CBackTestFillModel::eColPrice);

    const QString path = QDir(testhost::tempDir()).filePath(u("网格_成交.csv"));
    CFileDialog::setResponder([&](CFileDialog::EKind kind, const QString&, const QString&, const QString&) {
        EXPECT_EQ(kind, CFileDialog::eSaveFile);
        return path;
    });
    testhost::MessageBoxAnswers answers(QMessageBox::Ok);
    find<QPushButton>("m_pExportButton")->click();
    EXPECT_TRUE(answers.asked.isEmpty()) << answers.asked.join('\n').toStdString();
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().startsWith("\xEF\xBB\xBF")) << "UTF-8 with a byte-order mark";

    // Read back as the host reads any list file.
    QStringList lines;
    bool finished = false;
    bool ok = false;
    CFileClient::instance()->setSynchronous(true);
    const auto connection = QObject::connect(CFileClient::instance(), &CFileClient::sigReadFinished,
                                             [&](int, bool readOk, const QString&) { finished = true; ok = readOk; });
    int request = 0;
    CFileClient::instance()->readFileByLine(request, eFileTypeCsv, path, [&](const QString& line) {
        lines << line;
        return 0;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }, kWait));
    QObject::disconnect(connection);
    CFileClient::instance()->setSynchronous(false);
    ASSERT_TRUE(ok);
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[0], u("时间,方向,档位,委托价,成交价,数量,成交金额,费用,滑点,持仓"));
    QStringList exportedPrices;
    for (int i = 1; i < lines.size(); ++i)
        exportedPrices << lines[i].split(',').value(CBackTestFillModel::eColPrice);
    EXPECT_EQ(exportedPrices, shown) << "the file has the view's order";
    EXPECT_EQ(lines[shown.indexOf("9.80") + 1], u("2004-08-21,买入,买3,9.80,9.80,1200,11760.00,5.00,0.00,1400"));
}

// The window names the benchmark the curve followed, never one the settings
// named but the run did not use; every statistic says how it is computed;
// amounts carry the currency only where it is known.
TEST_F(BackTestWindowTest, TheBenchmarkShownIsTheOneUsedAndEveryStatisticExplainsItself)
{
    openWindow();
    auto* settings = find<CBackTestValuePanel>("m_pSettingsPanel");
    auto* statistics = find<CBackTestValuePanel>("m_pStatisticsPanel");
    struct Case {
        const char* name;
        const char* used;
        const char* shown;
    };
    const Case cases[] = {{"no benchmark bars: the instrument held", "", "本品种买入持有"},
                          {"the benchmark's own bars", "000300.SH", "000300.SH"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBackTestReport report;
        report.m_result = sampleResult(512000);
        report.m_result.m_param.m_strBenchmark = "000300.SH";
        report.m_result.m_strBenchmark = QString::fromUtf8(c.used);
        m_pWindow->showReport(report, false);
        EXPECT_EQ(settings->value(1), u(c.shown));
        QStringList legends;
        for (const QwtPlotItem* item : find<CBackTestChart>("m_pEquityChart")->itemList())
            legends << item->title().text();
        EXPECT_TRUE(legends.contains(u("基准: ") + u(c.shown))) << legends.join('|').toStdString();
    }
    for (int row = 0; row < 22; ++row)
        EXPECT_FALSE(statistics->toolTip(row).isEmpty()) << "row " << row;
    // SH600000 trades in yuan.
    EXPECT_EQ(statistics->value(0), u("512,000.00 元"));

    // An instrument the host knows nothing of: no currency to name.
    boost::shared_ptr<CTradeStrategyData> trade(new CTradeStrategyData);
    trade->m_nId = 7;
    trade->m_strName = u("网格策略");
    trade->m_strMainCode = "USGOOG";
    m_pWindow->setTrade(trade);
    CBackTestReport report;
    report.m_result = sampleResult(512000);
    m_pWindow->showReport(report, false);
    EXPECT_EQ(statistics->value(0), u("512,000.00"));
}

TEST_F(BackTestWindowTest, AnExportThatCannotBeWrittenSaysWhyAndKeepsThePreviousFile)
{
    openWindow();
    CBackTestReport report;
    report.m_result = sampleResult(512000);
    m_pWindow->showReport(report, false);
    const QString folder = testhost::tempDir();
    const QString kept = QDir(folder).filePath("kept.csv");
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("previous export\r\n");
    }
    QDir(folder).mkdir("a-folder");
    struct Case {
        const char* what;
        QString path;
    };
    const Case cases[] = {
        {"a missing folder", QDir(folder).filePath("missing/fills.csv")},
        {"a folder in the file's place", QDir(folder).filePath("a-folder")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFileDialog::setResponder([&](CFileDialog::EKind, const QString&, const QString&, const QString&) { return c.path; });
        testhost::MessageBoxAnswers answers(QMessageBox::Ok);
        EXPECT_FALSE(m_pWindow->exportFills());
        ASSERT_EQ(answers.asked.size(), 1);
        EXPECT_TRUE(answers.asked[0].contains(c.path)) << answers.asked[0].toStdString();
        EXPECT_TRUE(m_pWindow->statusText().contains(c.path));
        EXPECT_FALSE(QFileInfo(c.path).isFile());
    }
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("previous export\r\n"));
}

TEST_F(BackTestWindowTest, ARunIsStoredAndShownAgainAfterARestart)
{
    attachDatabase();
    openWindow();
    EXPECT_TRUE(m_pWindow->statusText().contains(u("还没有回测结果"))) << m_pWindow->statusText().toStdString();
    EXPECT_EQ(m_pWindow->settings().m_dInitialCapital, 500000.0) << "the formula's settings";
    const QString bars = QDir(testhost::tempDir()).filePath("bars.csv");
    {
        QFile file(bars);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("date,open,high,low,close,volume\n2004-08-19,10,12.5,9.5,11,1000\n");
    }
    m_pWindow->setBarsFile(bars);
    CBackTestResult result = sampleResult(512000);
    result.m_strBarsFile = bars;
    result.m_strBarsChecksum = CBackTestJob::fileChecksum(bars);
    m_pWindow->setJobFactory(resultJob(result));
    QSignalSpy progress(find<QProgressBar>("m_pProgress"), &QProgressBar::valueChanged);
    runAndWait();
    EXPECT_TRUE(progress.contains(QVariantList{50}));
    ASSERT_TRUE(m_pWindow->report());
    EXPECT_EQ(statistic(1), "2.40%");
    EXPECT_TRUE(m_pWindow->statusText().contains(m_strDatabase)) << m_pWindow->statusText().toStdString();

    restart();
    CBackTestWindow* reopened = CBackTestWindow::openFor(1, nullptr);
    ASSERT_TRUE(reopened);
    m_pWindow.reset(reopened);
    ASSERT_TRUE(m_pWindow->report()) << m_pWindow->statusText().toStdString();
    const CBackTestResult& stored = m_pWindow->report()->m_result;
    EXPECT_EQ(stored.m_vecFills.size(), 4u);
    EXPECT_EQ(stored.m_vecDays.size(), 3u);
    EXPECT_EQ(stored.m_stats.endEquity, 512000.0);
    EXPECT_EQ(stored.m_param.m_dInitialCapital, 500000.0) << "with the settings it ran with";
    EXPECT_EQ(stored.m_strBarsChecksum, result.m_strBarsChecksum);
    EXPECT_EQ(statistic(1), "2.40%");
    EXPECT_EQ(fillColumn(CBackTestFillModel::eColVolume), (QStringList{"300", "100", "1200", "400"}));
    EXPECT_TRUE(m_pWindow->statusText().contains(u("上次回测"))) << m_pWindow->statusText().toStdString();
    EXPECT_FALSE(m_pWindow->statusText().contains(u("已修改")));
    EXPECT_FALSE(m_pWindow->statusText().contains(u("已变化")));

    // What changed since is said: the trade's grid, then the bars.
    boost::shared_ptr<CTradeStrategyData> trade;
    ASSERT_TRUE(CStrategyTradeManager::instance()->getStrategy(1, trade));
    boost::shared_ptr<CTradeStrategyData> edited(new CTradeStrategyData(*trade));
    edited->m_pParams.reset(new CFromulaExpandData(*trade->m_pParams));
    edited->m_pParams->m_dGridSpacing = 0.08;
    ASSERT_TRUE(CStrategyTradeManager::instance()->updateStrategy(edited));
    m_pWindow->setTrade(edited);
    EXPECT_TRUE(m_pWindow->statusText().contains(u("已修改"))) << m_pWindow->statusText().toStdString();
    {
        QFile file(bars);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("2004-08-20,11,12,10,11.5,900\n");
    }
    m_pWindow->setTrade(edited);
    EXPECT_TRUE(m_pWindow->statusText().contains(u("已变化"))) << m_pWindow->statusText().toStdString();
}

TEST_F(BackTestWindowTest, ARunOverRealBarsGoesThroughTheEngineAndSurvivesARestart)
{
    testhost::loadProfile(kRealBarsProfile);
    testhost::tempAppDir();
    attachDatabase();
    const QString bars = QStringLiteral(TEST_DATA_DIR "/bars/goog-daily.csv");
    openWindow();
    m_pWindow->setBarsFile(bars);
    runAndWait();
    ASSERT_TRUE(m_pWindow->report()) << m_pWindow->statusText().toStdString();
    const CBackTestResult ran = m_pWindow->report()->m_result;
    EXPECT_TRUE(ran.m_bComplete);
    EXPECT_EQ(ran.m_stats.bars, 1047) << "every bar of the file was replayed";
    ASSERT_FALSE(ran.m_vecFills.empty());
    EXPECT_EQ(ran.m_strBarsChecksum, CBackTestJob::fileChecksum(bars));
    EXPECT_EQ(ran.m_param.m_dInitialCapital, 1000000.0);
    ASSERT_FALSE(ran.m_vecDays.empty());
    for (const CBackTestFill& fill : ran.m_vecFills) {
        EXPECT_GE(CBar::dayOf(fill.time), ran.m_vecDays.front().day);
        EXPECT_LE(CBar::dayOf(fill.time), ran.m_vecDays.back().day);
    }
    EXPECT_EQ(find<QTableView>("m_pFillView")->model()->rowCount(), static_cast<int>(ran.m_vecFills.size()));
    EXPECT_TRUE(m_pWindow->statusText().contains(m_strDatabase)) << m_pWindow->statusText().toStdString();

    m_pWindow.reset();
    m_pDatabase.reset();
    testhost::loadProfile(kRealBarsProfile);
    testhost::tempAppDir();
    attachDatabase();
    m_pWindow.reset(CBackTestWindow::openFor(1, nullptr));
    ASSERT_TRUE(m_pWindow && m_pWindow->report());
    const CBackTestResult& stored = m_pWindow->report()->m_result;
    ASSERT_EQ(stored.m_vecFills.size(), ran.m_vecFills.size());
    for (std::size_t i = 0; i < ran.m_vecFills.size(); ++i) {
        EXPECT_EQ(stored.m_vecFills[i].time, ran.m_vecFills[i].time);
        EXPECT_EQ(stored.m_vecFills[i].price, ran.m_vecFills[i].price);
        EXPECT_EQ(stored.m_vecFills[i].volume, ran.m_vecFills[i].volume);
    }
    EXPECT_EQ(stored.m_vecDays.size(), ran.m_vecDays.size());
    EXPECT_EQ(stored.m_stats.endEquity, ran.m_stats.endEquity);
    EXPECT_EQ(stored.m_stats.maxDrawdown, ran.m_stats.maxDrawdown);
    EXPECT_FALSE(m_pWindow->statusText().contains(u("已变化"))) << m_pWindow->statusText().toStdString();
}

// A minute file beyond what an import may read (the host's file client stops
// at 32 MB) runs from the window: the file streams through the engine with
// the progress bar following it, and every bar is replayed.
TEST_F(BackTestWindowTest, AMinuteFileLargerThanAnImportRunsFromTheWindowWithProgress)
{
    testhost::loadProfile(kRealBarsProfile);
    const QString bars = QDir(testhost::tempDir()).filePath("minutes.csv");
    const qint64 lines = 640000;
    ASSERT_TRUE(testhost::writeMinuteFile(bars, lines, 19500));
    ASSERT_GT(QFileInfo(bars).size(), qint64(32) << 20);
    openWindow();
    m_pWindow->setBarsFile(bars);
    QSignalSpy progress(find<QProgressBar>("m_pProgress"), &QProgressBar::valueChanged);
    runAndWait();
    ASSERT_TRUE(m_pWindow->report()) << m_pWindow->statusText().toStdString();
    const CBackTestResult& result = m_pWindow->report()->m_result;
    EXPECT_TRUE(result.m_bComplete) << result.m_strError.toStdString();
    EXPECT_EQ(result.m_stats.bars, lines);
    EXPECT_EQ(result.m_stats.days, int(lines / testhost::CMinuteBars::kMinutesPerDay) + 1);
    EXPECT_EQ(result.m_strBarsChecksum, CBackTestJob::fileChecksum(bars));
    QList<int> values;
    for (const QList<QVariant>& change : progress)
        values << change.at(0).toInt();
    EXPECT_GE(values.size(), 3) << "the bar moves while the file is read";
    EXPECT_EQ(values.value(values.size() - 1), 100);
}

// A setting the engine refuses stops the run before its first bar, and the
// window says which setting and why.
TEST_F(BackTestWindowTest, ARefusedSettingStopsTheRunAndIsNamed)
{
    testhost::loadProfile(kRealBarsProfile);
    openWindow();
    m_pWindow->setBarsFile(QStringLiteral(TEST_DATA_DIR "/bars/goog-daily.csv"));
    BackTestParam settings = m_pWindow->settings();
    settings.m_strStartTime = "2004-13-01 00:00:00";
    m_pWindow->setSettings(settings);
    runAndWait();
    EXPECT_FALSE(m_pWindow->report());
    EXPECT_TRUE(m_pWindow->statusText().contains(u("回测开始时间“2004-13-01 00:00:00”不是时间")))
        << m_pWindow->statusText().toStdString();
}

TEST_F(BackTestWindowTest, ARunTheStoreRefusesStaysShownAndTheStoreKeepsTheOneBefore)
{
    attachDatabase();
    openWindow();
    m_pWindow->setBarsFile(QDir(testhost::tempDir()).filePath("bars.csv"));
    m_pWindow->setJobFactory(resultJob(sampleResult(512000)));
    runAndWait();
    {
        QSqlQuery query(QSqlDatabase::database(m_pDatabase->connectionName(), false));
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            ASSERT_TRUE(query.exec(QString("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON backtest_results "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END").arg(op)));
    }
    m_pWindow->setJobFactory(resultJob(sampleResult(450000)));
    testhost::MessageBoxAnswers answers(QMessageBox::Ok);
    runAndWait();
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_TRUE(answers.asked[0].contains(m_strDatabase)) << answers.asked[0].toStdString();
    EXPECT_TRUE(answers.asked[0].contains("disk full"));
    EXPECT_TRUE(m_pWindow->statusText().contains("disk full"));
    ASSERT_TRUE(m_pWindow->report());
    EXPECT_EQ(m_pWindow->report()->m_result.m_stats.endEquity, 450000.0) << "the new run stays shown";

    restart();
    m_pWindow.reset(CBackTestWindow::openFor(1, nullptr));
    ASSERT_TRUE(m_pWindow && m_pWindow->report());
    EXPECT_EQ(m_pWindow->report()->m_result.m_stats.endEquity, 512000.0) << "the store kept the run before";
}

TEST_F(BackTestWindowTest, CancelStopsTheRunAndKeepsWhatWasShown)
{
    openWindow();
    CBackTestReport shown;
    shown.m_result = sampleResult(512000);
    m_pWindow->showReport(shown, false);
    m_pWindow->setBarsFile(QDir(testhost::tempDir()).filePath("bars.csv"));
    auto started = std::make_shared<std::atomic<bool>>(false);
    m_pWindow->setJobFactory([started](const CBackTestRequest&) {
        return [started](const CBackTestWorker::CControl& control) {
            *started = true;
            for (int i = 0; !control.cancel->load(); ++i)
                control.progress(i % 90);
            CBackTestResult result;
            result.m_bCancelled = true;
            return result;
        };
    });
    QSignalSpy ended(m_pWindow.get(), &CBackTestWindow::sigRunEnded);
    find<QPushButton>("m_pRunButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return started->load(); }, kWait));
    EXPECT_FALSE(find<QPushButton>("m_pRunButton")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("m_pExportButton")->isEnabled());
    ASSERT_TRUE(find<QPushButton>("m_pCancelButton")->isEnabled());
    EXPECT_TRUE(find<QProgressBar>("m_pProgress")->isVisible());
    find<QPushButton>("m_pCancelButton")->click();
    ASSERT_TRUE(ended.wait(kWait));
    EXPECT_TRUE(m_pWindow->statusText().contains(u("已取消"))) << m_pWindow->statusText().toStdString();
    ASSERT_TRUE(m_pWindow->report());
    EXPECT_EQ(m_pWindow->report()->m_result.m_stats.endEquity, 512000.0);
    EXPECT_TRUE(find<QPushButton>("m_pRunButton")->isEnabled());
    EXPECT_FALSE(find<QPushButton>("m_pCancelButton")->isEnabled());
}

TEST_F(BackTestWindowTest, AWindowClosedDuringARunStopsItAndStoresNothing)
{
    attachDatabase();
    auto started = std::make_shared<std::atomic<bool>>(false);
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    for (bool whileReading : {true, false}) {
        SCOPED_TRACE(whileReading ? "while the bars are read" : "while the engine runs");
        openWindow();
        if (whileReading) {
            m_pWindow->setBarsFile(QStringLiteral(TEST_DATA_DIR "/bars/goog-daily.csv"));
        } else {
            m_pWindow->setBarsFile(QDir(testhost::tempDir()).filePath("bars.csv"));
            m_pWindow->setJobFactory([started, stopped](const CBackTestRequest&) {
                return [started, stopped](const CBackTestWorker::CControl& control) {
                    *started = true;
                    while (!control.cancel->load())
                        control.progress(5);
                    *stopped = true;
                    CBackTestResult result = sampleResult(512000);
                    return result;
                };
            });
        }
        ASSERT_TRUE(m_pWindow->runBackTest()) << m_pWindow->statusText().toStdString();
        if (!whileReading)
            ASSERT_TRUE(QTest::qWaitFor([&] { return started->load(); }, kWait));
        m_pWindow.reset();
        if (!whileReading)
            EXPECT_TRUE(stopped->load()) << "the window waited for its run";
        // Whatever the run had posted goes nowhere.
        QTest::qWait(50);
    }
    CBackTestResultRecord record;
    bool found = true;
    QString error;
    ASSERT_TRUE(m_pDatabase->readBackTestResult(1, record, found, error));
    EXPECT_FALSE(found);
}

TEST_F(BackTestWindowTest, AFailedRunSaysWhyAndARunWithoutBarsDoesNotStart)
{
    openWindow();
    EXPECT_FALSE(find<QPushButton>("m_pRunButton")->isEnabled()) << "no bars file named for the code";
    EXPECT_FALSE(m_pWindow->runBackTest());
    EXPECT_TRUE(m_pWindow->statusText().contains(u("行情文件"))) << m_pWindow->statusText().toStdString();

    // A file the reader refuses ends the run with the reader's reason.
    const QString bad = QDir(testhost::tempDir()).filePath("bad-bars.csv");
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("date,open,high,low,close,volume\n2004-08-19,10,9,12,11,1000\n");
    }
    m_pWindow->setBarsFile(bad);
    runAndWait();
    EXPECT_TRUE(m_pWindow->statusText().contains(u("回测失败"))) << m_pWindow->statusText().toStdString();
    EXPECT_TRUE(m_pWindow->statusText().contains("2")) << "the line is named";
    EXPECT_FALSE(m_pWindow->report());
}

TEST_F(BackTestWindowTest, ARunThatWouldReplayNoBarSaysWhyInsteadOfShowingAnEmptyResult)
{
    const QString headerOnly = QDir(testhost::tempDir()).filePath("header-only.csv");
    {
        QFile file(headerOnly);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("date,open,high,low,close,volume\n");
    }
    struct Case {
        const char* what;
        QString bars;
        const char* start;
        const char* end;
        const char* said;
    };
    const Case cases[] = {
        {"a range after the bars", QStringLiteral(TEST_DATA_DIR "/bars/goog-daily.csv"), "2025-01-02 09:30:00",
         "2025-12-31 15:00:00", "2004-08-19"},
        {"a range between two bars", QStringLiteral(TEST_DATA_DIR "/bars/goog-daily.csv"), "2004-08-21 00:00:00",
         "2004-08-22 00:00:00", "没有行情"},
        {"a file of a header only", headerOnly, "", "", "没有K线"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openWindow();
        BackTestParam settings = m_pWindow->settings();
        settings.m_strStartTime = c.start;
        settings.m_strEndTime = c.end;
        m_pWindow->setSettings(settings);
        m_pWindow->setBarsFile(c.bars);
        runAndWait();
        EXPECT_FALSE(m_pWindow->report());
        EXPECT_TRUE(m_pWindow->statusText().contains(u(c.said))) << m_pWindow->statusText().toStdString();
    }
}

TEST_F(BackTestWindowTest, TheManagersButtonOpensTheWindowOfAGridTradeOnly)
{
    testhost::MessageBoxAnswers answers(QMessageBox::Ok);
    CStrategyTradeWindow manager;
    manager.show();
    auto* button = manager.findChild<QPushButton*>("m_pRunBackTestButton");
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled()) << "nothing selected";
    auto* table = manager.findChild<QAbstractItemView*>("m_pTradeTable");
    ASSERT_TRUE(table);
    const auto selectRow = [&](const char* strategy) {
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            if (table->model()->index(row, 0).data().toString() == u(strategy)) {
                table->selectionModel()->select(table->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                table->setCurrentIndex(table->model()->index(row, 0));
                return;
            }
        }
        ADD_FAILURE() << "no row " << strategy;
    };
    selectRow("双均线策略");
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_TRUE(manager.findChildren<CBackTestWindow*>().isEmpty());
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_TRUE(answers.asked[0].contains(u("网格策略"))) << answers.asked[0].toStdString();

    selectRow("网格策略");
    button->click();
    ASSERT_EQ(manager.findChildren<CBackTestWindow*>().size(), 1);
    CBackTestWindow* window = manager.findChildren<CBackTestWindow*>()[0];
    EXPECT_EQ(window->tradeId(), 1);
    EXPECT_TRUE(window->isVisible());
    button->click();
    EXPECT_EQ(manager.findChildren<CBackTestWindow*>().size(), 1) << "the open window is raised, not doubled";
}

TEST_F(BackTestWindowTest, TheSamplesGridTradeRunsOverTheSampleBarsFromTheManager)
{
    testhost::loadSampleProfile();
    testhost::tempAppDir();
    attachDatabase();
    CStrategyTradeWindow manager;
    manager.show();
    auto* table = manager.findChild<QAbstractItemView*>("m_pTradeTable");
    ASSERT_TRUE(table);
    int sampleRow = -1;
    for (int row = 0; row < table->model()->rowCount(); ++row) {
        if (table->model()->index(row, 3).data().toString().startsWith("USGOOG"))
            sampleRow = row;
    }
    ASSERT_GE(sampleRow, 0) << "the sample has a grid trade on the instrument with bars";
    table->selectionModel()->select(table->model()->index(sampleRow, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table->setCurrentIndex(table->model()->index(sampleRow, 0));
    manager.findChild<QPushButton*>("m_pRunBackTestButton")->click();
    const auto windows = manager.findChildren<CBackTestWindow*>();
    ASSERT_EQ(windows.size(), 1);
    CBackTestWindow* window = windows[0];
    EXPECT_TRUE(QFileInfo(window->barsFile()).isFile()) << window->barsFile().toStdString();
    QSignalSpy ended(window, &CBackTestWindow::sigRunEnded);
    auto* run = window->findChild<QPushButton*>("m_pRunButton");
    ASSERT_TRUE(run && run->isEnabled()) << window->statusText().toStdString();
    run->click();
    ASSERT_TRUE(ended.wait(kWait));
    ASSERT_TRUE(window->report()) << window->statusText().toStdString();
    const CBackTestResult& result = window->report()->m_result;
    EXPECT_EQ(result.m_stats.bars, 1047);
    EXPECT_GT(result.m_stats.roundTrips, 0);
    EXPECT_TRUE(window->statusText().contains(m_strDatabase)) << window->statusText().toStdString();
    EXPECT_TRUE(window->statusText().contains("000300.SH")) << "the benchmark without bars is said";
}

TEST_F(BackTestWindowTest, TheSettingsDialogRunsWithTheSettingsItShowsWithoutSavingThem)
{
    const auto formula = CFormulaOperateManager::instance()->getFormula(u("网格策略"));
    ASSERT_TRUE(formula && formula->m_pBackTestParam);
    boost::shared_ptr<CTradeStrategyData> trade;
    ASSERT_TRUE(CStrategyTradeManager::instance()->getStrategy(1, trade));
    CStrategyBackParamSettingDialog dialog;
    dialog.setFormulaDetail(formula);
    CBackTestWindow::addRunButton(dialog, trade);
    auto* capital = dialog.findChild<CParameterCell*>("m_pInitialCapitalCell");
    ASSERT_TRUE(capital);
    capital->setDouble(2500000);
    auto* run = dialog.findChild<QPushButton*>("m_pRunBackTestButton");
    ASSERT_TRUE(run);
    run->click();
    const auto windows = dialog.findChildren<CBackTestWindow*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->settings().m_dInitialCapital, 2500000.0);
    EXPECT_EQ(windows[0]->settings().m_dMaxDealRatio, 0.25) << "in the record's fractions";
    EXPECT_EQ(windows[0]->tradeId(), 1);
    EXPECT_EQ(formula->m_pBackTestParam->m_dInitialCapital, 500000.0) << "the formula keeps its settings";
    windows[0]->close();
}

} // namespace

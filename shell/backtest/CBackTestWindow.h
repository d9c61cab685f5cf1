// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/BackTestParam.h"
#include "shell/backtest/CBackTestJob.h"
#include "shell/backtest/CBackTestReport.h"
#include "shell/backtest/CBackTestWorker.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <memory>

class CBackTestChart;
class CBackTestSweepPanel;
class CBackTestFillModel;
class CBackTestValuePanel;
class CBarFileLoader;
class CStrategyBackParamSettingDialog;
class CTradeStrategyData;
class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;

// The back-test window of one grid strategy trade ("回测"): runs the trade's
// grid over the bars of its main code with the formula's back-test settings
// and shows the result: the settings used and the bars read, the
// statistics, the equity against the benchmark and the drawdown, the price
// with the fills marked, and the fill list (sortable, "导出 CSV..." as UTF-8
// with a byte-order mark).
//
// A run first reads the bars file through the host's file client
// (CBarFileLoader, on the GUI thread in slices), then replays it off the GUI
// thread (CBackTestWorker) with a progress bar; 取消 stops either step and
// keeps what was shown before.
//
// The last run of each trade is kept in the attached trade database
// (CTradeDatabase::attached(), CBackTestReportJson) and shown again when the
// window opens on the trade, with a note when the trade's parameters or the
// bars file have changed since. A run that the store refuses stays shown
// with the reason in a box and in the window; the run stored before stays
// stored. Without an attached database the result lives in the window only,
// and the window says so.
//
// "参数优化" (the tab of CBackTestSweepPanel) sweeps the trade's grid
// parameters; a run picked from its table is shown in the usual tabs, not
// stored as the trade's last run.
class CBackTestWindow : public QWidget
{
    Q_OBJECT

public:
    // Turns a request into the worker's job, in place of reading the bars
    // and running the engine (tests).
    using JobFactory = std::function<CBackTestWorker::Job(const CBackTestRequest& request)>;

    explicit CBackTestWindow(QWidget* parent = nullptr);
    ~CBackTestWindow() override;

    // The window of the stored trade `tradeId` under `owner`: raised when
    // one is open, else made (deleted on close) and shown on the trade's
    // last stored run. Null when the trade is not stored.
    static CBackTestWindow* openFor(int tradeId, QWidget* owner);
    // Adds "运行回测" to the button bar of a back-test settings dialog that
    // the shell opened on `trade`: it opens the trade's window over the
    // dialog and runs it with the settings the dialog shows now (saved or
    // not).
    static void addRunButton(CStrategyBackParamSettingDialog& dialog,
                             const boost::shared_ptr<CTradeStrategyData>& trade);

    // The trade to back-test (a copy is kept); its formula's back-test
    // settings become the run's settings and its main code's bars file the
    // run's bars; the last stored run of the trade is shown, or nothing.
    // Ignored while a run is going.
    void setTrade(const boost::shared_ptr<CTradeStrategyData>& trade);
    int tradeId() const;
    void setSettings(const BackTestParam& settings);
    const BackTestParam& settings() const;
    void setBarsFile(const QString& path);
    QString barsFile() const;
    void setJobFactory(JobFactory factory);
    // What "应用到交易" of the sweep does with the trade carrying the chosen
    // parameters (the manager opens the strategy setting dialog on it);
    // without one the button stays off.
    void setApplyHandler(std::function<void(const boost::shared_ptr<CTradeStrategyData>&)> handler);
    CBackTestSweepPanel* sweepPanel() const;

    // "运行回测": starts a run; false, with the reason shown, when it cannot
    // start (no trade, no bars file, already running).
    bool runBackTest();
    // "取消".
    void cancelBackTest();
    bool isRunning() const;

    // Shows a report; `stored` tells that it came from the store, so that
    // the window checks it against the trade and the bars file of now.
    void showReport(const CBackTestReport& report, bool stored);
    // The report shown; null before any.
    const CBackTestReport* report() const;
    // Shows the tab of the charts (0), the price (1), the fills (2) or the
    // parameter sweep (3).
    void showTab(int index);
    // The text of the status line: what happened to the last run.
    QString statusText() const;
    // "导出 CSV...": the fill list in the view's order to a CSV file chosen
    // through CFileDialog; false when cancelled or the write failed (said).
    bool exportFills();

signals:
    // A run ended, however (the window has shown it).
    void sigRunEnded();

protected:
    // The first showing places the window over the window it belongs to.
    void showEvent(QShowEvent* event) override;

private:
    void createUi();
    void updateButtons();
    void showStatus(const QString& text, bool failure);
    void showSettings(const CBackTestReport& report);
    void showStatistics(const CBackTestStats& statistics);
    void showCharts(const CBackTestResult& result);
    void startJob(CBackTestWorker::Job job);
    void slotBarsRead(bool ok, const QString& message);
    // The run ended: show it and keep it in the store.
    void slotFinished(const CBackTestResult& result);
    void slotFailed(const QString& message);
    void slotCanceled();
    void slotChooseBarsFile();
    void loadStoredReport();
    void endRun();
    int priceDecimals() const;
    bool isFutures() const;
    // The currency of the trade's instrument ("元" on the Chinese exchanges);
    // empty where it is not known, and amounts then show no unit.
    QString currency() const;
    QString amountText(double value) const;

    boost::shared_ptr<CTradeStrategyData> m_pTrade;
    BackTestParam m_settings;
    QString m_strBarsFile;
    JobFactory m_jobFactory;
    std::unique_ptr<CBackTestReport> m_pReport;
    // The request whose bars are being read, and its bars once read while
    // the benchmark's are.
    std::unique_ptr<CBackTestRequest> m_pPending;
    CBackTestJob::Bars m_pPendingBars;

    CBackTestWorker* m_pWorker = nullptr;
    CBarFileLoader* m_pLoader = nullptr;
    QLabel* m_pTradeLabel = nullptr;
    QLabel* m_pBarsLabel = nullptr;
    QPushButton* m_pBarsButton = nullptr;
    QPushButton* m_pRunButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pExportButton = nullptr;
    QPushButton* m_pSweepButton = nullptr;
    QWidget* m_pSideWidget = nullptr;
    CBackTestSweepPanel* m_pSweepPanel = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pStatusLabel = nullptr;
    CBackTestValuePanel* m_pSettingsPanel = nullptr;
    CBackTestValuePanel* m_pStatisticsPanel = nullptr;
    QTabWidget* m_pTabs = nullptr;
    CBackTestChart* m_pEquityChart = nullptr;
    CBackTestChart* m_pDrawdownChart = nullptr;
    CBackTestChart* m_pPriceChart = nullptr;
    CBackTestChart* m_pDailyChart = nullptr;
    CBackTestChart* m_pDistributionChart = nullptr;
    QTabWidget* m_pSideTabs = nullptr;
    QTableView* m_pFillView = nullptr;
    CBackTestFillModel* m_pFillModel = nullptr;
    QSortFilterProxyModel* m_pFillProxy = nullptr;
    // Placed once, when first shown.
    bool m_bPlaced = false;
};

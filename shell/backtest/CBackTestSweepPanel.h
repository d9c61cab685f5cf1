// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/CBar.h"
#include "backtest/CParamSweep.h"
#include "hostapi/records/BackTestParam.h"
#include "shell/backtest/CBackTestReport.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class CBackTestChart;
class CBackTestHeatMap;
class CBackTestSweepModel;
class CBarFileLoader;
class CTradeStrategyData;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;
class QTableWidget;
class QTimer;

// "参数优化" of the back-test window: the trader ticks the grid parameters to
// vary (those the trade's editor has), gives each from / to / step, picks a
// target and where the out-of-sample part starts (by default the last 30 %
// of the range), and sees the number of runs before starting, with the
// combinations that the grid check of "确定" refuses counted apart. The runs
// go to CParamSweep on every core, off the GUI thread; a progress bar shows
// the runs done and the time left, 取消 stops within a run and keeps what
// finished.
//
// The result: every run in a table sortable by any column (the best by the
// target first), a heat map of the target over two varied parameters (the
// others at their best values), the chosen parameters' statistics on the
// in-sample and the out-of-sample part side by side with both equity curves;
// with "滚动检验" also a walk-forward test (CParamSweep::walkForward), window
// by window with the values chosen for it and its out-of-sample return.
// A double click on a row shows that run in the window's usual tabs
// (sigShowRun); "应用到交易" hands a copy of the trade with the chosen values
// to the handler the window was given (the manager opens the strategy
// setting dialog on it; nothing is stored here).
//
// The last sweep of the trade is kept in the attached trade database beside
// its last run (CTradeDatabase::saveBackTestSweep) and shown again when the
// trade is set, marked when the trade or the bars file changed since.
class CBackTestSweepPanel : public QWidget
{
    Q_OBJECT

public:
    using ApplyHandler = std::function<void(const boost::shared_ptr<CTradeStrategyData>& trade)>;

    explicit CBackTestSweepPanel(QWidget* parent = nullptr);
    // Cancels a running sweep and waits for it.
    ~CBackTestSweepPanel() override;

    // The trade (copied), its back-test settings and bars file; shows the
    // parameters of its editor and its stored sweep. Ignored while running.
    void setTrade(const boost::shared_ptr<CTradeStrategyData>& trade, const BackTestParam& settings,
                  const QString& barsFile);
    void setSettings(const BackTestParam& settings);
    void setBarsFile(const QString& path);
    void setApplyHandler(ApplyHandler handler);
    // Threads of the pool (0: one per core).
    void setThreadCount(int threads);

    // Ticks the parameter `key` with that range, as the trader would in the
    // table; false when the trade's editor has no such parameter.
    bool pickRange(const QString& key, double from, double to, double step);
    void setTarget(ESweepTarget target);
    // The ranges ticked in the parameter table, in its order.
    std::vector<CSweepRange> pickedRanges() const;
    ESweepTarget target() const;
    // The split (a bar time; 0 with the out-of-sample check off).
    qint64 splitTime() const;
    // "滚动检验": the windows of the walk-forward test after the sweep (0: off).
    void setWalkForward(int windows);
    int walkForwardWindows() const;
    // The walk-forward test shown (null when none was run).
    const CWalkForward* walkForward() const;

    // "开始优化": false, with the reason shown, when it cannot start. Reads
    // the bars first when they are not read yet.
    bool startSweep();
    // "取消".
    void cancelSweep();
    bool isRunning() const;

    // The sweep shown (null before any).
    const CSweepResult* result() const;
    // The in-sample and out-of-sample statistics of the chosen parameters;
    // false when there are none.
    bool chosenStats(CBackTestStats* inSample, CBackTestStats* outOfSample) const;
    // Shows row `row` of the result (its index in result()->rows) in the
    // window; false when it cannot run.
    bool showRow(int row);
    // "应用到交易".
    bool applyChosen();
    QString statusText() const;
    // The heat map's cell at column x, row y (the values' indices); NaN
    // when it shows none.
    double heatMapCell(int x, int y) const;
    // The run count line ("共 … 组").
    QString plannedText() const;

    // The grid check of "确定" that the sweep counts refusals by, for the
    // trade's main code (GUI thread: it reads the host's facts once).
    static CParamSweep::Check gridCheck(const CTradeStrategyData& trade);

    // Runs a sweep of the picked ranges over `bars` on this thread and shows
    // it (the screenshot pages; no store).
    bool runNow(const std::vector<CBar>& bars);

signals:
    void sigShowRun(const CBackTestReport& report, const QString& note);
    void sigSweepEnded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct CRunState;
    struct COutcome;

    void createUi();
    void fillParameters();
    void updatePlan();
    void updateButtons();
    void showStatus(const QString& text, bool failure);
    void loadBars();
    void slotBarsRead(bool ok, const QString& message);
    void barsRead(bool ok, const QString& message, std::vector<CBar> bars);
    bool launch();
    void slotProgress(int done, int total, bool walk);
    void slotEnded(std::shared_ptr<COutcome> outcome);
    void showOutcome(const COutcome& outcome);
    void showHeatMap();
    void showComparison();
    void showWalkForward();
    void storeOutcome(const COutcome& outcome);
    void loadStored();
    CBackTestInput baseInput() const;
    CParamSweep::Check check() const;
    QStringList labels(const CSweepSetup& setup) const;
    // What the out-of-sample part says about the chosen values, when it
    // says something plain (no fill there, a loss after an in-sample gain).
    static QString outOfSampleNote(const COutcome& outcome);
    QString valuesText(const CSweepSetup& setup, const std::vector<double>& values) const;
    COutcome computeOutcome(CParamSweep& sweep, const std::vector<CBar>& bars) const;

    boost::shared_ptr<CTradeStrategyData> m_pTrade;
    BackTestParam m_settings;
    QString m_strBarsFile;
    ApplyHandler m_applyHandler;
    int m_nThreads = 0;

    std::shared_ptr<const std::vector<CBar>> m_pBars;
    QString m_strBarsRead; // the file m_pBars came from
    bool m_bReading = false;
    QString m_strReading;  // the file being read
    std::thread m_readThread;
    std::shared_ptr<std::atomic<bool>> m_pReadStop;
    bool m_bStartWhenRead = false;
    int m_nShowWhenRead = -1;
    bool m_bSplitTouched = false;

    std::unique_ptr<COutcome> m_pShown;
    std::shared_ptr<CParamSweep> m_pSweep;
    std::shared_ptr<CRunState> m_pRun;
    std::thread m_thread;
    QElapsedTimer m_elapsed;
    bool m_bWalking = false;

    CBarFileLoader* m_pLoader = nullptr;
    QTimer* m_pPlanTimer = nullptr;
    QTableWidget* m_pParamTable = nullptr;
    QComboBox* m_pTargetCombo = nullptr;
    QCheckBox* m_pSplitCheck = nullptr;
    QDateEdit* m_pSplitEdit = nullptr;
    QCheckBox* m_pWalkCheck = nullptr;
    QSpinBox* m_pWalkSpin = nullptr;
    QTableWidget* m_pWalkTable = nullptr;
    QLabel* m_pWalkLabel = nullptr;
    QLabel* m_pPlanLabel = nullptr;
    QPushButton* m_pStartButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    QPushButton* m_pApplyButton = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pProgressLabel = nullptr;
    QLabel* m_pStatusLabel = nullptr;
    QTableWidget* m_pCompareTable = nullptr;
    QTableView* m_pResultView = nullptr;
    CBackTestSweepModel* m_pResultModel = nullptr;
    QSortFilterProxyModel* m_pResultProxy = nullptr;
    QComboBox* m_pHeatXCombo = nullptr;
    QComboBox* m_pHeatYCombo = nullptr;
    CBackTestHeatMap* m_pHeatMap = nullptr;
    CBackTestChart* m_pEquityChart = nullptr;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/CBackTestResult.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

// Runs one back-test job off the GUI thread and reports on the GUI thread:
// sigProgress while it runs (percent, once per change), then exactly one of
// sigFinished (a complete result), sigFailed (the result's error) or
// sigCanceled. cancel() raises the flag the job polls; a worker being
// destroyed cancels and waits for its job, so that no result reaches a
// window that is gone. One job at a time: start() refuses while busy.
//
// The job is a plain function so that the window does not care what runs:
// the back-test window gives it the engine over the bars it read
// (CBackTestJob), the tests give it jobs of their own. It is called on the
// worker thread with a progress function (0..100) and the cancel flag, and
// returns the engine's result (m_bComplete, m_bCancelled, m_strError tell how
// it ended).
class CBackTestWorker : public QObject
{
    Q_OBJECT

public:
    struct CControl
    {
        // Safe to call from the job's thread, as often as once per bar.
        std::function<void(int percent)> progress;
        const std::atomic<bool>* cancel = nullptr;
    };
    using Job = std::function<CBackTestResult(const CControl& control)>;

    explicit CBackTestWorker(QObject* parent = nullptr);
    // Cancels a running job and waits for it.
    ~CBackTestWorker() override;

    // Starts the job on a thread of its own; false (nothing started) while
    // another job runs or for an empty job.
    bool start(Job job);
    // Asks the running job to stop; its end is reported as sigCanceled.
    void cancel();
    bool isRunning() const;

signals:
    void sigProgress(int percent);
    void sigFinished(const CBackTestResult& result);
    void sigFailed(const QString& message);
    void sigCanceled();

private:
    // What the worker thread shares with this object; a run's reports are
    // dropped once a newer run or the destructor replaced it.
    struct CState
    {
        std::atomic<bool> m_bCancel{false};
        std::atomic<int> m_nLastPercent{-1};
    };

    void joinThread();
    void finish(const std::shared_ptr<CState>& state, const CBackTestResult& result);

    std::shared_ptr<CState> m_pState;
    std::thread m_thread;
    bool m_bRunning = false;
};

// The result crosses from the worker thread in a queued signal.
Q_DECLARE_METATYPE(CBackTestResult)

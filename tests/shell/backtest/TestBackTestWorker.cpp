// SPDX-License-Identifier: MIT
#include "shell/backtest/CBackTestWorker.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>

namespace {

// The longest a test waits for a worker's report; a run ends long before.
const int kWait = 20000;

// A job that reports the given percents, then ends as `end` says.
CBackTestWorker::Job reportingJob(std::vector<int> percents, bool complete, const char* error)
{
    return [percents, complete, error](const CBackTestWorker::CControl& control) {
        for (int percent : percents)
            control.progress(percent);
        CBackTestResult result;
        result.m_bComplete = complete;
        result.m_strError = QString::fromUtf8(error);
        result.m_stats.fills = 7;
        return result;
    };
}

// A job that runs until it is cancelled, reporting as it goes.
CBackTestWorker::Job runUntilCancelled(std::shared_ptr<std::promise<void>> started)
{
    return [started](const CBackTestWorker::CControl& control) {
        started->set_value();
        for (int i = 0; !control.cancel->load(); ++i)
            control.progress(i % 100);
        CBackTestResult result;
        result.m_bCancelled = true;
        return result;
    };
}

TEST(BackTestWorkerTest, EachRunEndsWithExactlyTheReportItsResultCalls)
{
    struct Case {
        const char* what;
        bool complete;
        const char* error;
        int finished;
        int failed;
        const char* message;
    };
    const Case cases[] = {
        {"complete", true, "", 1, 0, ""},
        {"failed with a reason", false, "第 12 行: 最低价高于最高价", 0, 1, "第 12 行: 最低价高于最高价"},
        {"failed without a reason", false, "", 0, 1, "回测没有完成"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBackTestWorker worker;
        QSignalSpy progress(&worker, &CBackTestWorker::sigProgress);
        QSignalSpy finished(&worker, &CBackTestWorker::sigFinished);
        QSignalSpy failed(&worker, &CBackTestWorker::sigFailed);
        QSignalSpy canceled(&worker, &CBackTestWorker::sigCanceled);
        // Repeated percents are reported once; out-of-range ones are bounded.
        ASSERT_TRUE(worker.start(reportingJob({0, 10, 10, 10, 55, 140}, c.complete, c.error)));
        EXPECT_TRUE(worker.isRunning());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.isRunning(); }, kWait));
        QList<int> seen;
        for (const auto& args : progress)
            seen << args.at(0).toInt();
        EXPECT_EQ(seen, (QList<int>{0, 10, 55, 100}));
        EXPECT_EQ(finished.count(), c.finished);
        EXPECT_EQ(failed.count(), c.failed);
        EXPECT_EQ(canceled.count(), 0);
        if (c.finished)
            EXPECT_EQ(finished.at(0).at(0).value<CBackTestResult>().m_stats.fills, 7);
        if (c.failed)
            EXPECT_EQ(failed.at(0).at(0).toString(), QString::fromUtf8(c.message));
    }
}

TEST(BackTestWorkerTest, CancelStopsTheJobAndReportsOnlyTheCancel)
{
    CBackTestWorker worker;
    QSignalSpy finished(&worker, &CBackTestWorker::sigFinished);
    QSignalSpy failed(&worker, &CBackTestWorker::sigFailed);
    QSignalSpy canceled(&worker, &CBackTestWorker::sigCanceled);
    auto started = std::make_shared<std::promise<void>>();
    auto running = started->get_future();
    ASSERT_TRUE(worker.start(runUntilCancelled(started)));
    running.wait();
    EXPECT_FALSE(worker.start(reportingJob({}, true, ""))) << "one run at a time";
    worker.cancel();
    ASSERT_TRUE(canceled.wait(kWait));
    EXPECT_FALSE(worker.isRunning());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(failed.count(), 0);

    // A cancelled job that still returned a complete result is a cancel.
    auto gate = std::make_shared<std::promise<void>>();
    auto open = gate->get_future().share();
    ASSERT_TRUE(worker.start([open](const CBackTestWorker::CControl&) {
        open.wait();
        CBackTestResult result;
        result.m_bComplete = true;
        return result;
    }));
    worker.cancel();
    gate->set_value();
    ASSERT_TRUE(canceled.wait(kWait));
    EXPECT_EQ(finished.count(), 0);

    ASSERT_TRUE(worker.start(reportingJob({}, true, ""))) << "the worker runs again after a cancel";
    ASSERT_TRUE(finished.wait(kWait));
}

TEST(BackTestWorkerTest, AWorkerDestroyedWhileRunningStopsItsJobFirst)
{
    auto stopped = std::make_shared<std::atomic<bool>>(false);
    auto started = std::make_shared<std::promise<void>>();
    auto running = started->get_future();
    {
        CBackTestWorker worker;
        ASSERT_TRUE(worker.start([started, stopped](const CBackTestWorker::CControl& control) {
            started->set_value();
            while (!control.cancel->load())
                control.progress(1);
            *stopped = true;
            return CBackTestResult();
        }));
        running.wait();
    }
    EXPECT_TRUE(stopped->load()) << "the destructor waited for the job";
    // Nothing the job posted reaches a worker that is gone.
    QCoreApplication::processEvents();
}

TEST(BackTestWorkerTest, AJobThatThrowsFailsWithItsMessage)
{
    CBackTestWorker worker;
    QSignalSpy failed(&worker, &CBackTestWorker::sigFailed);
    ASSERT_TRUE(worker.start([](const CBackTestWorker::CControl&) -> CBackTestResult {
        throw std::runtime_error("bad_alloc while replaying");
    }));
    ASSERT_TRUE(failed.wait(kWait));
    EXPECT_EQ(failed.at(0).at(0).toString(), QString("bad_alloc while replaying"));
    EXPECT_FALSE(worker.start({})) << "an empty job does not start";
}

} // namespace

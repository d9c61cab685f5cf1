// SPDX-License-Identifier: MIT
#include "shell/backtest/CBackTestWorker.h"

#include "hostapi/support/Utf8Text.h"

#include <QMetaObject>

#include <exception>

using hostkit::u;

CBackTestWorker::CBackTestWorker(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<CBackTestResult>("CBackTestResult");
}

CBackTestWorker::~CBackTestWorker()
{
    if (m_pState)
        m_pState->m_bCancel = true;
    joinThread();
}

bool CBackTestWorker::isRunning() const
{
    return m_bRunning;
}

void CBackTestWorker::joinThread()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool CBackTestWorker::start(Job job)
{
    if (m_bRunning || !job)
        return false;
    // A finished thread has posted its end already; reap it.
    joinThread();
    m_bRunning = true;
    m_pState = std::make_shared<CState>();
    const std::shared_ptr<CState> state = m_pState;
    // The destructor waits for the thread, so `this` outlives it; the
    // queued calls are dropped by Qt when this object is gone by then.
    m_thread = std::thread([this, job = std::move(job), state] {
        CControl control;
        control.cancel = &state->m_bCancel;
        control.progress = [this, state](int percent) {
            percent = qBound(0, percent, 100);
            if (state->m_nLastPercent.exchange(percent) == percent)
                return;
            QMetaObject::invokeMethod(
                this,
                [this, state, percent] {
                    if (m_pState == state && !state->m_bCancel)
                        emit sigProgress(percent);
                },
                Qt::QueuedConnection);
        };
        CBackTestResult result;
        try {
            result = job(control);
        } catch (const std::exception& e) {
            result.m_bComplete = false;
            result.m_strError = QString::fromLocal8Bit(e.what());
        } catch (...) {
            result.m_bComplete = false;
            result.m_strError = u("回测意外中止");
        }
        if (state->m_bCancel)
            result.m_bCancelled = true;
        QMetaObject::invokeMethod(
            this, [this, state, result = std::move(result)] { finish(state, result); }, Qt::QueuedConnection);
    });
    return true;
}

void CBackTestWorker::cancel()
{
    if (m_bRunning && m_pState)
        m_pState->m_bCancel = true;
}

void CBackTestWorker::finish(const std::shared_ptr<CState>& state, const CBackTestResult& result)
{
    if (state != m_pState)
        return;
    m_bRunning = false;
    joinThread();
    if (result.m_bCancelled)
        emit sigCanceled();
    else if (result.m_bComplete)
        emit sigFinished(result);
    else
        emit sigFailed(result.m_strError.isEmpty() ? u("回测没有完成") : result.m_strError);
}

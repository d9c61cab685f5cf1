// SPDX-License-Identifier: MIT
#include "hostapi/files/CXlsChildRead.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

// How often a program whose output has closed is looked at until it ends.
const int kEndPollMs = 5;

} // namespace

CXlsChildRead::CXlsChildRead(const QString& path, QObject* parent) : QObject(parent), m_strPath(path)
{
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, &CXlsChildRead::slotTimedOut);
    m_endPoll.setInterval(kEndPollMs);
    connect(&m_endPoll, &QTimer::timeout, this, &CXlsChildRead::lookForEnd);
    // A read still running when the application ends leaves no program
    // behind.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &CXlsChildRead::stop);
}

CXlsChildRead::~CXlsChildRead()
{
    stop();
}

void CXlsChildRead::start()
{
    m_end.limitMs = CXlsReader::childTimeout();
    m_clock.start();
    QString cause;
    if (!CXlsReader::startReader(m_strPath, &m_nFd, &m_nChild, &cause)) {
        m_bFinished = true;
        QTimer::singleShot(0, this, [this, cause] { emit sigFinished(false, m_end, cause); });
        return;
    }
    ::fcntl(m_nFd, F_SETFL, ::fcntl(m_nFd, F_GETFL) | O_NONBLOCK);
    m_pNotifier = new QSocketNotifier(m_nFd, QSocketNotifier::Read, this);
    connect(m_pNotifier, &QSocketNotifier::activated, this, &CXlsChildRead::slotReadable);
    m_limit.start(m_end.limitMs);
}

void CXlsChildRead::slotReadable()
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(m_nFd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (got < 0) {
            m_end.state = CXlsReader::EChildState::ReadError;
            m_end.readError = errno;
            finish();
            return;
        }
        if (got == 0) {
            // The output has closed; the program's end follows, or the limit.
            delete m_pNotifier;
            m_pNotifier = nullptr;
            ::close(m_nFd);
            m_nFd = -1;
            lookForEnd();
            if (!m_bFinished)
                m_endPoll.start();
            return;
        }
        if (m_end.stream.size() + got > CXlsReader::kMaxAnswer) {
            m_end.state = CXlsReader::EChildState::TooLarge;
            finish();
            return;
        }
        m_end.stream.append(buffer, static_cast<int>(got));
    }
}

void CXlsChildRead::lookForEnd()
{
    int status = 0;
    pid_t reaped;
    do {
        reaped = ::waitpid(m_nChild, &status, WNOHANG);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == 0)
        return;
    // Reaped, or reaped for the host that ignores SIGCHLD (ECHILD): the
    // answer decides then.
    m_end.reaped = reaped == m_nChild;
    m_end.status = status;
    m_nChild = -1;
    m_end.state = CXlsReader::EChildState::Ended;
    finish();
}

void CXlsChildRead::slotTimedOut()
{
    if (m_bFinished)
        return;
    m_end.state = CXlsReader::EChildState::TimedOut;
    finish();
}

void CXlsChildRead::stop()
{
    m_limit.stop();
    m_endPoll.stop();
    delete m_pNotifier;
    m_pNotifier = nullptr;
    if (m_nFd >= 0) {
        ::close(m_nFd);
        m_nFd = -1;
    }
    if (m_nChild > 0) {
        ::kill(m_nChild, SIGKILL);
        int status = 0;
        pid_t reaped;
        do {
            reaped = ::waitpid(m_nChild, &status, 0);
        } while (reaped < 0 && errno == EINTR);
        if (reaped == m_nChild && !m_end.reaped) {
            m_end.reaped = true;
            m_end.status = status;
        }
        m_nChild = -1;
    }
}

void CXlsChildRead::finish()
{
    if (m_bFinished)
        return;
    m_bFinished = true;
    stop();
    emit sigFinished(true, m_end, QString());
}

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/files/CXlsReader.h"
#include "hostapi/support/HostApiExport.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <sys/types.h>

class QSocketNotifier;

// One run of the reader program of a binary workbook (CXlsReader) that waits
// for it without a thread: the program's output is read as it comes, from
// the event loop of the thread the object lives in (a socket notifier on the
// pipe), its time limit is a timer, and its end is looked for by a short
// timer once its output has closed. So a reader that never answers holds no
// worker, and reads behind it go on. The same rules as CXlsReader::read:
// the limit runs from the start to the program's end, a program that closes
// its output and runs on is killed at the limit, the program is reaped on
// every path (also when the object is destroyed or the application quits).
class HOSTAPI_EXPORT CXlsChildRead : public QObject
{
    Q_OBJECT

public:
    explicit CXlsChildRead(const QString& path, QObject* parent = nullptr);
    ~CXlsChildRead() override;

    // Starts the program; sigFinished follows once (also when it cannot be
    // started: then from the event loop, with the cause).
    void start();

signals:
    // The program has ended (or could not start: started false, cause set);
    // CXlsReader::finishRead turns end into rows.
    void sigFinished(bool started, const CXlsReader::CChildEnd& end, const QString& cause);

private:
    void slotReadable();
    void slotTimedOut();
    void lookForEnd();
    // Kills a program that still runs and reaps it; closes the pipe.
    void stop();
    void finish();

    QString m_strPath;
    int m_nFd = -1;
    pid_t m_nChild = -1;
    bool m_bFinished = false;
    QSocketNotifier* m_pNotifier = nullptr;
    QTimer m_limit;
    QTimer m_endPoll;
    QElapsedTimer m_clock;
    CXlsReader::CChildEnd m_end;
};

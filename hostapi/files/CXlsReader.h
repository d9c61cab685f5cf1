// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <sys/types.h>

// Reads the first sheet of a binary Excel workbook (BIFF 5 or 8, the .xls of
// Excel 97 to 2003) with FreeXL: one row of cell texts per sheet row, numbers
// as their shortest exact text (cellNumberText), dates and times as FreeXL
// writes them. Empty rows are left out, and so are the empty cells at the end
// of a row. A workbook that its compound file keeps in the mini stream (a
// short list as SheetJS writes it) is read from a copy in regular sectors
// (CCompoundFile); a sheet that holds more than an import may (CReadBudget)
// fails the read.
class HOSTAPI_EXPORT CXlsReader
{
public:
    // How long the reader program may run, from its start to its end and
    // whatever it does with its output, before it is killed and the read
    // fails.
    static const int kDefaultChildTimeoutMs = 30000;

    // Reads the workbook in a process of its own, the reader program
    // (readerProgram()): FreeXL itself breaks on some crafted workbooks (a
    // wild free, a read past a buffer), and a trader's file must never take
    // the host down with it. The program is started fresh (spawned, not a
    // bare fork of the host, which would inherit locks that the host's other
    // threads hold at that moment) and sends the rows back through a pipe; a
    // program that is missing, dies, exits with an error, sends a malformed
    // stream or runs out of time makes the read fail. False with a plain cause
    // (Chinese, for the trader) for a damaged, password-protected or
    // unsupported workbook; rows is then empty. Safe to call from several
    // threads at once.
    static bool read(const QString& path, QVector<QStringList>* rows, QString* cause);

    // The same read in the calling process, for the fuzz target (which needs
    // FreeXL's coverage in its own process). A crafted workbook can crash the
    // caller.
    static bool readInProcess(const QString& path, QVector<QStringList>* rows, QString* cause);

    // The reader program: set by setReaderProgram, else "strategytrade/xls-reader"
    // beside the loaded libhostapi (where the build and the installation put it).
    static QString readerProgram();

    // For a host that installs the reader program elsewhere, and for tests;
    // an empty path restores the default.
    static void setReaderProgram(const QString& path);

    // For tests: the time limit of the reader program (milliseconds; <= 0
    // restores the default).
    static void setChildTimeout(int milliseconds);
    // The time limit in force (milliseconds).
    static int childTimeout();

    // The steps of read, for a caller that waits for the program without a
    // thread of its own (CXlsChildRead): start the program, read its output
    // from *readFd (close-on-exec, the caller's to close) until it ends, reap
    // it, then finish with what came.
    enum class EChildState { Ended, TimedOut, TooLarge, ReadError };
    struct CChildEnd {
        EChildState state = EChildState::Ended;
        QByteArray stream;   // what the program wrote
        bool reaped = false; // its exit status is in status
        int status = 0;
        int readError = 0;   // errno of a failed read (ReadError)
        int limitMs = kDefaultChildTimeoutMs;
    };
    // An answer larger than this is refused: a workbook within the import
    // size limit that expands to this much text is no white list.
    static const qint64 kMaxAnswer = 256LL * 1024 * 1024;
    // False with *cause when the program is missing or cannot be started.
    static bool startReader(const QString& path, int* readFd, pid_t* child, QString* cause);
    // The rows of the answer, or false with the cause (a time-out, a program
    // that died or failed, a malformed answer, the reader's own cause).
    static bool finishRead(const CChildEnd& end, QVector<QStringList>* rows, QString* cause);
};

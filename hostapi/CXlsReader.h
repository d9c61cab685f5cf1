#pragma once

#include "hostapi/HostApiExport.h"

#include <QString>
#include <QStringList>
#include <QVector>

// Reads the first sheet of a binary Excel workbook (BIFF 5 or 8, the .xls of
// Excel 97 to 2003) with FreeXL: one row of cell texts per sheet row, numbers
// as their shortest exact text (cellNumberText), dates and times as FreeXL
// writes them. Empty rows are left out, and so are the empty cells at the end
// of a row.
class HOSTAPI_EXPORT CXlsReader
{
public:
    // How long a read in a child process may take before the child is killed
    // and the read fails.
    static const int kDefaultChildTimeoutMs = 30000;

    // Reads the workbook in a child process: FreeXL itself breaks on some
    // crafted workbooks (a wild free, a read past a buffer), and a trader's
    // file must never take the host down with it. The child reads with
    // readInProcess and sends the rows back through a pipe; a child that dies,
    // exits with an error, sends a malformed stream or runs out of time makes
    // the read fail. False with a plain cause (Chinese, for the trader) for a
    // damaged, password-protected or unsupported workbook; rows is then empty.
    // Safe to call from several threads at once.
    static bool read(const QString& path, QVector<QStringList>* rows, QString* cause);

    // The same read in the calling process, for the child above and for the
    // fuzz target (which needs FreeXL's coverage in its own process). A
    // crafted workbook can crash the caller.
    static bool readInProcess(const QString& path, QVector<QStringList>* rows, QString* cause);

    // For tests: the time limit of read's child (milliseconds; <= 0 restores
    // the default).
    static void setChildTimeout(int milliseconds);
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// Reads a list file into rows of cells, choosing the reader by the file's
// content, never by its name: an OLE compound file is a binary Excel workbook
// (CXlsReader), a zip an Office Open XML workbook (CXlsxReader), anything else
// text (CCsvDecoder). A text cell that is a number with thousands separators
// ("1,000", as Excel saves a formatted number) comes out without them. Only a
// regular file is read (CRegularFile), and every reader keeps to the budget
// of one import (CReadBudget). The file client runs it off the GUI thread.
class HOSTAPI_EXPORT CImportFileReader
{
public:
    // Files above this size are refused (a white list of the whole market is
    // a few hundred kilobytes).
    static const qint64 kMaxFileSize = 32 * 1024 * 1024;

    // Where a binary workbook is read: in a reader program (CXlsReader::read),
    // so that a workbook that breaks FreeXL cannot break the caller, or in the
    // calling process (CXlsReader::readInProcess), for the fuzz target only;
    // or not at all (Caller): the read then ends false with *xlsLeft set and
    // no cause, and the caller runs the reader program itself
    // (CXlsChildRead), so that no thread of its own waits for it.
    enum class EXlsReading { ChildProcess, InProcess, Caller };

    // Reads the file at path. False with a plain cause (Chinese, for the
    // trader) for a missing, empty, oversized, unreadable or foreign file.
    static bool read(const QString& path, QVector<QStringList>* rows, QString* cause,
                     EXlsReading xlsReading = EXlsReading::ChildProcess, bool* xlsLeft = nullptr);

    // The same for content already read; a binary workbook is read again from
    // path (FreeXL reads files, not memory).
    static bool readContent(const QByteArray& bytes, const QString& path, QVector<QStringList>* rows,
                            QString* cause, EXlsReading xlsReading = EXlsReading::ChildProcess,
                            bool* xlsLeft = nullptr);
};

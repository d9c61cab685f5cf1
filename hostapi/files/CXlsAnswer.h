// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// What the reader program (hostapi/xlsreader) writes to its standard output
// in one piece, and CXlsReader::read reads back from the pipe:
//   "XLS1", one byte 1 (rows follow) or 0 (a cause follows), then
//   rows:  u32 row count, per row u32 cell count, per cell u32 length + UTF-8
//   cause: u32 length + UTF-8
// Integers are in the machine's own order (the program is built and installed
// with the library). Not exported.
class CXlsAnswer
{
public:
    static QByteArray encode(bool ok, const QVector<QStringList>& rows, const QString& cause);

    // False for anything that is not exactly one answer (a cut or padded
    // stream, counts beyond what the stream holds, a failure without cause).
    // Rows beyond the budget of one import (CReadBudget) are a failed read:
    // *ok false with the budget's cause, whatever the stream holds after them.
    static bool decode(const QByteArray& bytes, bool* ok, QVector<QStringList>* rows, QString* cause);
};

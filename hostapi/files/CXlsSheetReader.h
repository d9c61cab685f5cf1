// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The FreeXL reading of a workbook's first sheet, shared by the library's
// in-process read and the reader program (hostapi/xlsreader) that
// CXlsReader::read starts. Not exported: callers use CXlsReader.
class CXlsSheetReader
{
public:
    // The rows of the first sheet of the workbook at nativePath (the path as
    // the file system spells it), as CXlsReader describes them. False with a
    // cause for the trader; rows is then empty.
    static bool readFirstSheet(const QByteArray& nativePath, QVector<QStringList>* rows, QString* cause);
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// Reads the first sheet of an Office Open XML workbook (.xlsx, as Excel 2007
// and later, WPS or LibreOffice save it) from its zip container (libzip) and
// its sheet XML (QXmlStreamReader): one row of cell texts per sheet row,
// shared and inline strings as written, numbers as their shortest exact text
// (cellNumberText). Empty rows are left out, and so are the empty cells at the
// end of a row; a gap between cells is an empty cell. The shared strings and
// the cells are charged to the budget of an import (CReadBudget): a package
// that unpacks to more fails the read.
class HOSTAPI_EXPORT CXlsxReader
{
public:
    // The zip's whole content in memory. False with a plain cause (Chinese,
    // for the trader) for a damaged, encrypted or foreign zip.
    static bool read(const QByteArray& bytes, QVector<QStringList>* rows, QString* cause);

    // Largest part of the workbook that is unpacked (the sheet, its strings).
    static const qint64 kMaxPartSize = 128 * 1024 * 1024;
};

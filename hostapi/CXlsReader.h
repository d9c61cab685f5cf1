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
    // False with a plain cause (Chinese, for the trader) for a damaged,
    // password-protected or unsupported workbook.
    static bool read(const QString& path, QVector<QStringList>* rows, QString* cause);
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

// The memory one import may fill with what its reader decodes, whatever the
// reader (CSV, either workbook kind, the answer of the workbook reader
// program): every cell of every row is charged as it is made, with its text
// counted once per cell that holds it (cells that share a workbook's shared
// string share its storage, but the lines the file client hands out each hold
// a copy), plus what a row and a cell cost to keep; a workbook's shared
// strings are charged as they are read. A gap before a filled cell is an
// empty cell and costs its slot, so rows times columns is bounded too. Once
// spent the budget stays spent, and the read fails with cause().
//
// With every reader bounded this way an import holds at most the budget plus
// the file itself (at most CImportFileReader::kMaxFileSize) and one unpacked
// workbook part (CXlsxReader::kMaxPartSize).
class HOSTAPI_EXPORT CReadBudget
{
public:
    // The budget of one import: far above a white list of the whole market
    // (a few thousand rows, some MB at most).
    static const qint64 kDefaultBytes = 128 * 1024 * 1024;

    explicit CReadBudget(qint64 bytes = kDefaultBytes) : m_nLimit(bytes), m_nLeft(bytes) {}

    // Charges a row; false once the budget is spent.
    bool takeRow() { return take(kRowCost); }
    // Charges a cell of length characters; false once the budget is spent.
    bool takeCell(int length) { return take(kCellCost + textCost(length)); }
    // Charges text kept outside the rows (a workbook's shared strings).
    bool takeText(int length) { return take(kCellCost + textCost(length)); }

    bool isSpent() const { return m_nLeft < 0; }
    // "文件内容过大": why a read that spent its budget failed (Chinese, for
    // the trader).
    QString cause() const;

private:
    // Roughly what the containers take on the heap: a row is a list block in
    // a vector, a cell a slot in its row (and a separator in its line), a text
    // a string block with its characters in UTF-16.
    static const qint64 kRowCost = 64;
    static const qint64 kCellCost = 16;
    static qint64 textCost(int length) { return length > 0 ? 48 + 2 * static_cast<qint64>(length) : 0; }

    bool take(qint64 bytes)
    {
        m_nLeft -= bytes;
        return m_nLeft >= 0;
    }

    qint64 m_nLimit;
    qint64 m_nLeft;
};

// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class QAbstractItemModel;

// Writes the manager list as shown into a file a spreadsheet opens: the given
// columns of every row of `shown` (a view's model, so filtered and sorted as
// the trader sees it), after a first line of their titles (plain, without the
// view's sort mark).
//
// CSV is UTF-8 with a byte-order mark (as the white-list report, so that Excel
// keeps the names on every system), fields quoted where they hold a comma, a
// quote or a line break; a field that starts with =, +, - or @ is written
// after a ' so that a spreadsheet shows it as text instead of running it as a
// formula. XLSX is one sheet of text cells (libxlsxwriter).
//
// Both write through CFileWriter: beside the target, put in place only when
// written whole, over a regular file or where none is (a link to a regular
// file is written through): a failed or refused export leaves what is at the
// path as it was and returns false with the reason.
class CTradeListExport
{
public:
    CTradeListExport(const QAbstractItemModel& shown, std::vector<int> columns, QStringList titles);

    bool writeCsv(const QString& path, QString& error) const;
    bool writeXlsx(const QString& path, QString& error) const;
    // By the file's suffix: .xlsx as a workbook, anything else as CSV.
    bool write(const QString& path, QString& error) const;

private:
    QStringList line(int row) const;

    const QAbstractItemModel& m_shown;
    std::vector<int> m_vecColumns;
    QStringList m_vecTitles;
};

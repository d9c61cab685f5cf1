// SPDX-License-Identifier: MIT
#include "shell/manager/CTradeListExport.h"

#include "hostapi/files/CFileWriter.h"
#include "hostapi/files/CRegularFile.h"
#include "hostapi/support/Utf8Text.h"
#include "shell/common/CsvField.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

using hostkit::u;

namespace {

// A workbook larger than this is no list of trades.
const qint64 kMaxWorkbookSize = 512LL * 1024 * 1024;

} // namespace

CTradeListExport::CTradeListExport(const QAbstractItemModel& shown, std::vector<int> columns, QStringList titles)
    : m_shown(shown)
    , m_vecColumns(std::move(columns))
    , m_vecTitles(std::move(titles))
{
}

QStringList CTradeListExport::line(int row) const
{
    QStringList texts;
    for (int col : m_vecColumns)
        texts << m_shown.index(row, col).data().toString();
    return texts;
}

bool CTradeListExport::write(const QString& path, QString& error) const
{
    if (QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return writeXlsx(path, error);
    return writeCsv(path, error);
}

bool CTradeListExport::writeCsv(const QString& path, QString& error) const
{
    // UTF-8 with a byte-order mark, CRLF line ends.
    QByteArray bytes("\xEF\xBB\xBF");
    const auto addLine = [&bytes](const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted << csvField(field, true);
        bytes += quoted.join(QLatin1Char(',')).toUtf8();
        bytes += "\r\n";
    };
    addLine(m_vecTitles);
    for (int row = 0; row < m_shown.rowCount(); ++row)
        addLine(line(row));
    return CFileWriter::writeFile(path, bytes, &error);
}

bool CTradeListExport::writeXlsx(const QString& path, QString& error) const
{
    // Checked first, so that a target that may not be written costs no
    // workbook.
    if (!CFileWriter::mayWrite(path, &error))
        return false;
    // libxlsxwriter writes a named file itself: it writes one in a folder of
    // this export's own, whose bytes then go to the target as any other
    // file's (CFileWriter).
    QTemporaryDir aside;
    if (!aside.isValid()) {
        error = aside.errorString();
        return false;
    }
    const QString asidePath = aside.filePath(QStringLiteral("export.xlsx"));
    const QByteArray asideName = QFile::encodeName(asidePath);
    lxw_workbook* workbook = workbook_new(asideName.constData());
    lxw_worksheet* sheet = workbook ? workbook_add_worksheet(workbook, nullptr) : nullptr;
    if (!sheet) {
        error = u("无法创建工作簿 %1").arg(QDir::toNativeSeparators(path));
        if (workbook)
            workbook_close(workbook);
        return false;
    }
    lxw_error failure = LXW_NO_ERROR;
    const auto writeLine = [&](lxw_row_t row, const QStringList& fields) {
        for (int col = 0; col < fields.size() && failure == LXW_NO_ERROR; ++col) {
            if (fields[col].isEmpty())
                continue;
            failure = worksheet_write_string(sheet, row, static_cast<lxw_col_t>(col),
                                             fields[col].toUtf8().constData(), nullptr);
        }
    };
    writeLine(0, m_vecTitles);
    for (int row = 0; row < m_shown.rowCount() && failure == LXW_NO_ERROR; ++row)
        writeLine(static_cast<lxw_row_t>(row + 1), line(row));
    const lxw_error closed = workbook_close(workbook);
    if (failure == LXW_NO_ERROR)
        failure = closed;
    if (failure != LXW_NO_ERROR) {
        error = QString::fromUtf8(lxw_strerror(failure));
        return false;
    }
    const CRegularFile written(asidePath, kMaxWorkbookSize);
    if (!written.isRead()) {
        error = written.cause();
        return false;
    }
    return CFileWriter::writeFile(path, written.bytes(), &error);
}

// SPDX-License-Identifier: MIT
#include "shell/manager/CTradeListExport.h"

#include "hostapi/support/Utf8Text.h"
#include "shell/common/CsvField.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextStream>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

using hostkit::u;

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
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out.setGenerateByteOrderMark(true);
    const auto writeLine = [&out](const QStringList& fields) {
        QStringList quoted;
        for (const QString& field : fields)
            quoted << csvField(field, true);
        out << quoted.join(QLatin1Char(',')) << "\r\n";
    };
    writeLine(m_vecTitles);
    for (int row = 0; row < m_shown.rowCount(); ++row)
        writeLine(line(row));
    out.flush();
    if (out.status() != QTextStream::Ok || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

bool CTradeListExport::writeXlsx(const QString& path, QString& error) const
{
    // libxlsxwriter writes the named file itself: it writes a fresh name in
    // the target's folder, which then replaces the target in one rename.
    const QFileInfo target(path);
    QTemporaryFile aside(QDir(target.absolutePath()).filePath(QStringLiteral(".%1.XXXXXX").arg(target.fileName())));
    if (!aside.open()) {
        error = aside.errorString();
        return false;
    }
    const QByteArray asideName = QFile::encodeName(aside.fileName());
    aside.close();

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
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), QString::fromUtf8(lxw_strerror(failure)));
        return false;
    }
    if (std::rename(asideName.constData(), QFile::encodeName(path).constData()) != 0) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    aside.setAutoRemove(false);
    // The temporary file was made for the owner alone; an export is a
    // document like any other.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                    | QFileDevice::ReadOther);
    return true;
}

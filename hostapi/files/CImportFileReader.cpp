// SPDX-License-Identifier: MIT
#include "hostapi/files/CImportFileReader.h"

#include "hostapi/files/CCsvDecoder.h"
#include "hostapi/files/CRegularFile.h"
#include "hostapi/files/CXlsReader.h"
#include "hostapi/files/CXlsxReader.h"
#include "hostapi/support/Utf8Text.h"

#include <QRegularExpression>

namespace {

using hostkit::u;

const QByteArray kOleSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

bool isZip(const QByteArray& bytes)
{
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06") || bytes.startsWith("PK\x07\x08");
}

// Excel saves a password-protected workbook of any kind (xlsx too) as a
// compound file whose streams are named EncryptionInfo and EncryptedPackage;
// the directory stores the names in UTF-16LE.
bool isEncryptedPackage(const QByteArray& bytes)
{
    static const QByteArray name = [] {
        const QString text = QStringLiteral("EncryptedPackage");
        return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }();
    return bytes.contains(name);
}

// The first records of a BIFF 2 to 4 workbook (no compound file around it).
bool isOldBiff(const QByteArray& bytes)
{
    return bytes.size() >= 4 && bytes[0] == '\x09' && (bytes[1] == '\x00' || bytes[1] == '\x02' || bytes[1] == '\x04')
           && (bytes[2] == '\x04' || bytes[2] == '\x06') && bytes[3] == '\x00';
}

} // namespace

bool CImportFileReader::read(const QString& path, QVector<QStringList>* rows, QString* cause,
                             EXlsReading xlsReading, bool* xlsLeft)
{
    rows->clear();
    if (xlsLeft)
        *xlsLeft = false;
    const CRegularFile file(path, kMaxFileSize);
    if (!file.isRead()) {
        *cause = file.cause();
        return false;
    }
    return readContent(file.bytes(), path, rows, cause, xlsReading, xlsLeft);
}

bool CImportFileReader::readContent(const QByteArray& bytes, const QString& path, QVector<QStringList>* rows,
                                    QString* cause, EXlsReading xlsReading, bool* xlsLeft)
{
    rows->clear();
    if (xlsLeft)
        *xlsLeft = false;
    if (bytes.isEmpty()) {
        *cause = u("文件为空");
        return false;
    }
    if (bytes.startsWith(kOleSignature)) {
        if (isEncryptedPackage(bytes)) {
            *cause = u("Excel 工作簿已加密，请先取消密码再导入");
            return false;
        }
        if (xlsReading == EXlsReading::Caller && xlsLeft) {
            *xlsLeft = true;
            return false;
        }
        return xlsReading == EXlsReading::InProcess ? CXlsReader::readInProcess(path, rows, cause)
                                                    : CXlsReader::read(path, rows, cause);
    }
    if (bytes.size() >= 4 && bytes.left(4) == QByteArray("\xD0\xCF\x11\xE0", 4)) {
        *cause = u("Excel 工作簿已损坏或不完整 (可能只复制了一部分)");
        return false;
    }
    if (isZip(bytes))
        return CXlsxReader::read(bytes, rows, cause);
    if (isOldBiff(bytes)) {
        *cause = u("不支持的旧版 Excel 格式，请另存为 xlsx、xls (97-2003) 或 csv");
        return false;
    }
    if (!CCsvDecoder::read(bytes, rows, cause))
        return false;
    // Excel saves a number shown with thousands separators as text in
    // quotes ("1,000"): the cell is read as the number, so that joining the
    // cells by commas cannot cut it in two, nor a reader take it as no number.
    static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(,\\d{3})+(\\.\\d+)?$"));
    for (QStringList& cells : *rows) {
        for (QString& cell : cells) {
            if (cell.contains(QLatin1Char(',')) && grouped.match(cell).hasMatch())
                cell.remove(QLatin1Char(','));
        }
    }
    return true;
}

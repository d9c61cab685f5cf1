// SPDX-License-Identifier: MIT
#include "hostapi/files/CXlsSheetReader.h"

#include "hostapi/files/CCompoundFile.h"
#include "hostapi/files/CImportFileReader.h"
#include "hostapi/files/CReadBudget.h"
#include "hostapi/files/CRegularFile.h"
#include "hostapi/files/CellText.h"
#include "hostapi/support/Utf8Text.h"

#include <freexl.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace {

using hostkit::u;

// The most rows a BIFF 8 sheet holds (BIFF 5: 16,384).
const unsigned int kMaxRows = 65536;

// Codes that mean the same to the trader share one message. A code without a case puts its number
// into the text, so the cause can still be traced.
QString openFailure(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return u("文件不存在或无法打开");
    case FREEXL_INSUFFICIENT_MEMORY:
        return u("内存不足，无法读取工作簿");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
        return u("Excel 工作簿已损坏或不完整 (可能只复制了一部分)");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return u("文件中没有 Excel 工作簿 (可能是加密的工作簿或其他 Office 文档)");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return u("Excel 工作簿中的文字编码无法识别 (工作簿可能已损坏)");
    case FREEXL_CRAFTED_FILE:
        return u("Excel 工作簿严重损坏，已拒绝读取");
    default:
        return u("不是可读取的 Excel 97-2003 工作簿 (错误 %1)").arg(code);
    }
}

// A repacked workbook in an anonymous in-memory file, which FreeXL opens by
// its /proc path; closed (and gone) on every way out.
struct Repacked {
    // -1 means there is no copy, and readFirstSheet then opens the original path.
    int fd = -1;
    QByteArray path;
    ~Repacked()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Leaves fd at -1 when bytes is empty, the memory file cannot be made or a write fails, so the
    // caller has only fd to test.
    void take(const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return;
        fd = ::memfd_create("workbook", MFD_CLOEXEC);
        if (fd < 0)
            return;
        // One write may store less than asked, so the loop continues from what is stored: 10000
        // bytes with a first write of 4096 leave 5904 for the next.
        qint64 written = 0;
        while (written < bytes.size()) {
            const ssize_t put = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                // FreeXL reads the original instead (and refuses it).
                ::close(fd);
                fd = -1;
                return;
            }
            written += put;
        }
        // Opening this path starts at offset 0, so fd need not be rewound after the writes. The
        // path is valid only while fd is open.
        path = "/proc/self/fd/" + QByteArray::number(fd);
    }
};

// Closes the handle on every way out.
struct Handle {
    const void* xls = nullptr;
    ~Handle()
    {
        if (xls)
            freexl_close(xls);
    }
};

} // namespace

bool CXlsSheetReader::readFirstSheet(const QByteArray& nativePath, QVector<QStringList>* rows, QString* cause)
{
    rows->clear();
    // A workbook in the container's mini stream goes to FreeXL as a copy in
    // regular sectors, in memory. Whatever is no regular file of an import's
    // size is FreeXL's to open and refuse, as before.
    Repacked repacked;
    const CRegularFile file(nativePath, CImportFileReader::kMaxFileSize);
    if (file.isRead())
        repacked.take(CCompoundFile::withWorkbookInRegularSectors(file.bytes()));
    Handle handle;
    const int opened = freexl_open(repacked.fd >= 0 ? repacked.path.constData() : nativePath.constData(), &handle.xls);
    if (opened != FREEXL_OK) {
        *cause = openFailure(opened);
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(handle.xls, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        *cause = u("Excel 工作簿设有密码保护，请先取消密码再导入");
        return false;
    }
    unsigned int version = 0;
    if (freexl_get_info(handle.xls, FREEXL_BIFF_VERSION, &version) == FREEXL_OK && version != FREEXL_BIFF_VER_5
        && version != FREEXL_BIFF_VER_8) {
        *cause = u("不支持的旧版 Excel 格式 (BIFF %1)，请另存为 Excel 97-2003 或更新的格式").arg(version);
        return false;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(handle.xls, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
        *cause = u("Excel 工作簿中没有工作表");
        return false;
    }
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(handle.xls, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle.xls, &rowCount, &columnCount) != FREEXL_OK) {
        *cause = u("无法读取 Excel 工作簿的第一个工作表");
        return false;
    }
    // A sheet of no column holds nothing, whatever rows its dimensions
    // claim; more rows than the format holds (65,536 in BIFF 8) is no sheet
    // Excel or another program wrote, and would cost a turn of the loop below
    // each.
    if (columnCount == 0)
        return true;
    if (rowCount > kMaxRows) {
        *cause = u("Excel 工作簿已损坏: 工作表的行数无效 (%1)").arg(rowCount);
        return false;
    }

    CReadBudget budget;
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList cells;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            const int got = freexl_get_cell_value(handle.xls, r, c, &cell);
            if (got != FREEXL_OK) {
                *cause = u("Excel 工作簿已损坏: 第 %1 行第 %2 列无法读取").arg(r + 1).arg(c + 1);
                return false;
            }
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = cellNumberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (cell.value.text_value)
                    text = QString::fromUtf8(cell.value.text_value);
                break;
            default: // FREEXL_CELL_NULL
                break;
            }
            // Empty cells are made only where a filled one follows them.
            if (text.isEmpty())
                continue;
            while (cells.size() < c && budget.takeCell(0))
                cells << QString();
            if (!budget.takeCell(text.size()))
                break;
            cells << text;
        }
        if (budget.isSpent() || (!cells.isEmpty() && !budget.takeRow())) {
            rows->clear();
            *cause = budget.cause();
            return false;
        }
        if (!cells.isEmpty())
            rows->append(cells);
    }
    return true;
}


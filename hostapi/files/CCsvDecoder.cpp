// SPDX-License-Identifier: MIT
#include "hostapi/files/CCsvDecoder.h"

#include "hostapi/files/CReadBudget.h"
#include "hostapi/support/Utf8Text.h"

#include <QTextCodec>

using hostkit::u;

namespace {

// Decodes with the codec and reports whether every sequence was valid.
bool strictDecode(const char* codecName, const QByteArray& bytes, QString* text)
{
    QTextCodec* codec = QTextCodec::codecForName(codecName);
    if (!codec)
        return false;
    // IgnoreHeader: a byte-order mark is the caller's business, the codec
    // must not drop or keep one on its own.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    const QString decoded = codec->toUnicode(bytes.constData(), bytes.size(), &state);
    // A sequence cut at the end of the data stays pending in the state.
    if (state.invalidChars != 0 || state.remainingChars != 0)
        return false;
    *text = decoded;
    return true;
}

// Whether every byte sequence has the form GB18030 gives it: ASCII, two
// bytes (lead 81-FE, trail 40-7E or 80-FE) or four (81-FE, 30-39, 81-FE,
// 30-39). Qt's GB18030 codec replaces what it cannot read without counting
// it, so the check cannot be left to the codec.
bool isGb18030(const QByteArray& bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int size = bytes.size();
    auto lead = [](unsigned char b) { return b >= 0x81 && b <= 0xFE; };
    auto digit = [](unsigned char b) { return b >= 0x30 && b <= 0x39; };
    for (int i = 0; i < size;) {
        const unsigned char b = data[i];
        if (b < 0x80) {
            ++i;
        } else if (!lead(b) || i + 1 >= size) {
            return false;
        } else if (digit(data[i + 1])) {
            if (i + 3 >= size || !lead(data[i + 2]) || !digit(data[i + 3]))
                return false;
            i += 4;
        } else if ((data[i + 1] >= 0x40 && data[i + 1] <= 0x7E) || (data[i + 1] >= 0x80 && data[i + 1] <= 0xFE)) {
            i += 2;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

bool CCsvDecoder::decode(const QByteArray& bytes, QString* text, QString* cause)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        *cause = u("文件是 UTF-16 编码的文本，请另存为 CSV (UTF-8 或 GBK)");
        return false;
    }
    if (bytes.contains('\0')) {
        *cause = u("文件不是文本文件，也不是 Excel 工作簿");
        return false;
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        if (strictDecode("UTF-8", bytes.mid(3), text))
            return true;
        *cause = u("文件标明为 UTF-8 编码，但其中有无效的 UTF-8 字节");
        return false;
    }
    if (strictDecode("UTF-8", bytes, text))
        return true;
    // Four-byte sequences outside the ranges GB18030 assigns come out as the
    // replacement character.
    if (isGb18030(bytes) && strictDecode("GB18030", bytes, text) && !text->contains(QChar::ReplacementCharacter))
        return true;
    *cause = u("文件的文字编码无法识别 (既不是 UTF-8 也不是 GB18030/GBK)");
    return false;
}

QVector<QStringList> CCsvDecoder::parse(const QString& text, CReadBudget* budget)
{
    QVector<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false; // inside a quoted part of the cell
    bool rowHasContent = false;
    bool spent = false;

    auto endCell = [&]() {
        if (budget && !budget->takeCell(cell.size()))
            spent = true;
        row << cell;
        cell.clear();
    };
    auto endRow = [&]() {
        endCell();
        // A row that is one empty cell was an empty line.
        if (rowHasContent || row.size() > 1) {
            if (budget && !budget->takeRow())
                spent = true;
            rows << row;
        }
        row = QStringList();
        rowHasContent = false;
    };

    const QChar* data = text.constData();
    const int size = text.size();
    for (int i = 0; i < size && !spent; ++i) {
        const QChar c = data[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < size && data[i + 1] == QLatin1Char('"')) {
                    cell += QLatin1Char('"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else if (c == QLatin1Char('\r')) {
                // A line break inside quotes belongs to the cell, as one "\n".
                cell += QLatin1Char('\n');
                if (i + 1 < size && data[i + 1] == QLatin1Char('\n'))
                    ++i;
            } else {
                cell += c;
            }
            continue;
        }
        switch (c.unicode()) {
        case '"':
            // Quotes open a quoted part only at the start of a cell; elsewhere
            // they are the cell's own text (as Excel reads them).
            if (cell.isEmpty()) {
                quoted = true;
                rowHasContent = true;
            } else {
                cell += c;
            }
            break;
        case ',':
            endCell();
            break;
        case '\r':
            if (i + 1 < size && data[i + 1] == QLatin1Char('\n'))
                ++i;
            endRow();
            break;
        case '\n':
            endRow();
            break;
        default: {
            // The run of plain characters up to the next quote, comma or line
            // end is taken at once: most cells are one such run.
            int end = i + 1;
            while (end < size) {
                const ushort next = data[end].unicode();
                if (next == '"' || next == ',' || next == '\r' || next == '\n')
                    break;
                ++end;
            }
            cell.append(data + i, end - i);
            i = end - 1;
            rowHasContent = true;
            break;
        }
        }
    }
    // The last row may lack its line end; an unclosed quote takes the rest.
    if (!spent && (rowHasContent || !row.isEmpty() || !cell.isEmpty()))
        endRow();
    return rows;
}

bool CCsvDecoder::read(const QByteArray& bytes, QVector<QStringList>* rows, QString* cause)
{
    rows->clear();
    QString text;
    if (!decode(bytes, &text, cause))
        return false;
    CReadBudget budget;
    QVector<QStringList> parsed = parse(text, &budget);
    if (budget.isSpent()) {
        *cause = budget.cause();
        return false;
    }
    *rows = std::move(parsed);
    return true;
}

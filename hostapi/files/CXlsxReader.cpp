// SPDX-License-Identifier: MIT
#include "hostapi/files/CXlsxReader.h"

#include "hostapi/files/CReadBudget.h"
#include "hostapi/files/CellText.h"
#include "hostapi/support/Utf8Text.h"

#include <QHash>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace {

using hostkit::u;

const char* const kDamaged = "Excel 工作簿已损坏或不完整 (可能只复制了一部分)";

// zip_discard closes the archive without writing anything back, which suits a read-only open.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

// The package as far as the import needs it.
class Package
{
public:
    explicit Package(zip_t* archive) : m_archive(archive) {}

    bool has(const QString& name) const { return locate(name) >= 0; }

    // The unpacked part; false with a cause when it is missing, encrypted,
    // too large or damaged.
    bool part(const QString& name, QByteArray* bytes, QString* cause) const
    {
        const zip_int64_t index = locate(name);
        if (index < 0) {
            *cause = u("Excel 工作簿不完整: 缺少 %1").arg(name);
            return false;
        }
        // libzip marks in stat.valid which fields it has filled, so each field is tested together
        // with its own bit.
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
            *cause = u(kDamaged);
            return false;
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
            *cause = u("Excel 工作簿已加密，请先取消密码再导入");
            return false;
        }
        // The stated size refuses an oversized part before anything is unpacked. It may be absent
        // or wrong, so the loop below counts the real bytes too. The shift by 20 turns bytes into
        // MB: 67108864 >> 20 is 64.
        if ((stat.valid & ZIP_STAT_SIZE) && stat.size > static_cast<zip_uint64_t>(CXlsxReader::kMaxPartSize)) {
            *cause = u("Excel 工作簿过大 (%1 超过 %2 MB)").arg(name).arg(CXlsxReader::kMaxPartSize >> 20);
            return false;
        }
        zip_file_t* file = zip_fopen_index(m_archive, static_cast<zip_uint64_t>(index), 0);
        if (!file) {
            *cause = u(kDamaged);
            return false;
        }
        // The caller's buffer may still hold another part, as xml does in CXlsxReader::read.
        bytes->clear();
        char buffer[65536];
        bool ok = true;
        for (;;) {
            const zip_int64_t got = zip_fread(file, buffer, sizeof buffer);
            if (got < 0) { // also a checksum that does not match
                ok = false;
                break;
            }
            if (got == 0)
                break;
            // Tested before the append, so bytes does not grow past kMaxPartSize.
            if (bytes->size() + got > CXlsxReader::kMaxPartSize) {
                zip_fclose(file);
                *cause = u("Excel 工作簿过大 (%1 超过 %2 MB)").arg(name).arg(CXlsxReader::kMaxPartSize >> 20);
                return false;
            }
            bytes->append(buffer, static_cast<int>(got));
        }
        // A failing close counts as damage too. bytes may then hold part of the data, so callers
        // use it only after true.
        if (zip_fclose(file) != 0)
            ok = false;
        if (!ok)
            *cause = u(kDamaged);
        return ok;
    }

private:
    zip_int64_t locate(const QString& name) const
    {
        // Case is ignored, so an entry stored as "xl/SharedStrings.xml" is found under
        // "xl/sharedStrings.xml". The result is -1 when there is no such entry.
        return zip_name_locate(m_archive, name.toUtf8().constData(), ZIP_FL_NOCASE);
    }

    // Borrowed: the ZipPtr in CXlsxReader::read owns the archive and has to outlive this object.
    zip_t* m_archive;
};

// "worksheets/sheet1.xml" from "xl/" gives "xl/worksheets/sheet1.xml";
// "/xl/x.xml" is taken from the package root; ".." climbs.
QString resolve(const QString& base, const QString& target)
{
    // Empty segments are dropped, so a doubled slash changes nothing. From "xl", the target
    // "../custom/./a.xml" removes "xl", skips the dot and gives "custom/a.xml".
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/')))
        parts = base.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A climb above the root is ignored, because removeLast needs a list that is not empty.
        if (part == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (part != QLatin1String("."))
            parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

// Relationship id to its target, and the target of the first relationship
// of each type (the last part of the type's URI, "sharedStrings").
struct Relationships {
    // A repeated id keeps its last target, since insert replaces, while byType keeps the first one
    // of each type.
    QHash<QString, QString> targets;
    QHash<QString, QString> byType;
};

// Targets are stored already resolved against base and serve directly as part names. After false,
// rels may hold what was read before the damage.
bool readRelationships(const QByteArray& xml, const QString& base, Relationships* rels)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes attributes = reader.attributes();
            // An external target points outside the package and is no part name.
            if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            const QString target = resolve(base, attributes.value(QLatin1String("Target")).toString());
            rels->targets.insert(attributes.value(QLatin1String("Id")).toString(), target);
            const QString type = attributes.value(QLatin1String("Type")).toString();
            // A type without a slash is taken whole: lastIndexOf gives -1, so mid starts at 0.
            const QString kind = type.mid(type.lastIndexOf(QLatin1Char('/')) + 1);
            if (!rels->byType.contains(kind))
                rels->byType.insert(kind, target);
        }
    }
    return !reader.hasError();
}

// The relationship id of the first sheet of the workbook.
bool firstSheetId(const QByteArray& xml, QString* id)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // Document order decides, and reading stops here. A first sheet without an id gives false
        // instead of the id of the second, and damage further on is not noticed.
        if (reader.isStartElement() && reader.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                // r:id, whatever the prefix (transitional and strict
                // namespaces differ).
                if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty()) {
                    *id = attribute.value().toString();
                    return true;
                }
            }
            return false;
        }
    }
    return false;
}

// The text of the element the reader is on: its <t> children, rich-text runs
// joined, phonetic hints (<rPh>) left out. Leaves the reader on its end.
QString itemText(QXmlStreamReader& reader)
{
    QString text;
    // The reader stands on the item's start tag, which counts as level 1; the loop ends when that
    // level closes.
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (reader.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (reader.name() == QLatin1String("t") && phonetic == 0) {
                // readElementText stops on the closing tag of t, so the end branch below does not
                // see it and the level is taken back here. For two runs "ab" and "c", depth goes
                // 1, 2, 3, 2, 1 in each run and text ends as "abc".
                text += reader.readElementText(QXmlStreamReader::IncludeChildElements);
                --depth;
            }
        } else if (reader.isEndElement()) {
            --depth;
            if (reader.name() == QLatin1String("rPh"))
                --phonetic;
        }
    }
    return text;
}

// False for damaged XML, and when the strings spend the budget.
bool readSharedStrings(const QByteArray& xml, QStringList* strings, CReadBudget* budget)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // Empty items are appended as well, because the index in a cell counts them. Each string
        // is charged whether a cell uses it or not, which stops an oversized table while it is
        // loading.
        if (reader.isStartElement() && reader.name() == QLatin1String("si")) {
            const QString text = itemText(reader);
            if (!budget->takeText(text.size()))
                return false;
            *strings << text;
        }
    }
    return !reader.hasError();
}

// Zero-based column of a cell reference ("B7" gives 1); -1 when it has none.
int columnOf(QStringRef reference)
{
    // Letters act as digits from 1 to 26 in base 26: "AB12" gives 1, then 1 * 26 + 2 = 28, and so
    // column 27. The first character that is no letter ends the reading.
    int column = 0;
    int letters = 0;
    for (const QChar c : reference) {
        const ushort ch = c.toUpper().unicode();
        if (ch < 'A' || ch > 'Z')
            break;
        column = column * 26 + (ch - 'A' + 1);
        // A fourth letter gives -2, kept apart from the -1 of a missing reference, for which
        // readSheet chooses the column itself. The early return also keeps column far from
        // overflow.
        if (++letters > 3)
            return -2;
    }
    return letters == 0 ? -1 : column - 1;
}

// "XFD" works out to 24 * 676 + 6 * 26 + 4 = 16384, so its zero-based column 16383 is the last one
// accepted.
const int kMaxColumns = 16384; // XFD, the widest sheet Excel writes

// Makes one pass over the sheet: cells gathers the current row and goes to rows at the row's end
// tag. shared must be complete before the call, and cause is set on every false return.
bool readSheet(const QByteArray& xml, const QStringList& shared, CReadBudget* budget, QVector<QStringList>* rows,
               QString* cause)
{
    QXmlStreamReader reader(xml);
    QStringList cells;
    int nextColumn = 0; // the column after the row's last cell, filled or not
    bool inRow = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == QLatin1String("row")) {
                inRow = true;
                cells.clear();
                nextColumn = 0;
            } else if (inRow && reader.name() == QLatin1String("c")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                int column = columnOf(attributes.value(QLatin1String("r")));
                // A cell without a reference follows the one before it. A -2 is not caught here
                // and fails the range check below.
                if (column == -1)
                    column = nextColumn;
                // Columns must rise within a row, since cells is only appended to: after C, when
                // nextColumn is 3, a second C (2) or a B (1) is refused.
                if (column < 0 || column >= kMaxColumns || column < nextColumn) {
                    *cause = u(kDamaged);
                    return false;
                }
                // Set before it is known whether the cell has text, so an empty cell still moves
                // on the position of a following cell without a reference.
                nextColumn = column + 1;
                // type is a view into attributes, so that copy has to live as long as type is
                // used, while the reader moves on through the cell.
                const QStringRef type = attributes.value(QLatin1String("t"));
                QString value;
                bool hasValue = false;
                QString inline_;
                int depth = 1;
                while (depth > 0 && !reader.atEnd()) {
                    reader.readNext();
                    if (reader.isStartElement()) {
                        // The calls for v and is both end on the closing tag of their element, so
                        // these two leave depth alone. Other children, such as a formula, are
                        // counted in and out and their text is ignored.
                        if (reader.name() == QLatin1String("v")) {
                            value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
                            hasValue = true;
                        } else if (reader.name() == QLatin1String("is")) {
                            inline_ = itemText(reader);
                        } else {
                            ++depth;
                        }
                    } else if (reader.isEndElement()) {
                        --depth;
                    }
                }
                QString text;
                if (type == QLatin1String("s")) {
                    bool isIndex = false;
                    const int index = value.trimmed().toInt(&isIndex);
                    // toInt gives 0 for text that is no number, so without isIndex such a cell
                    // would show the first string. With 5 strings the indexes 0 to 4 pass. A cell
                    // without a value is left empty.
                    if (hasValue && (!isIndex || index < 0 || index >= shared.size())) {
                        *cause = u(kDamaged);
                        return false;
                    }
                    if (hasValue)
                        text = shared.at(index);
                } else if (type == QLatin1String("inlineStr")) {
                    text = inline_;
                } else if (type == QLatin1String("b")) {
                    // Without a value the cell stays empty and does not become FALSE.
                    text = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE")
                                                                  : (hasValue ? QStringLiteral("FALSE") : QString());
                } else if (type.isEmpty() || type == QLatin1String("n")) {
                    // Text that does not parse as a number is passed on unchanged, which also
                    // leaves a cell without a value empty.
                    bool isNumber = false;
                    const double number = value.trimmed().toDouble(&isNumber);
                    text = isNumber ? cellNumberText(number) : value;
                } else { // "str" (a formula's text), "e" (an error), "d" (a date)
                    text = value;
                }
                // An empty cell is made only where a filled one follows it:
                // a row with one styled cell at column XFD holds nothing.
                if (text.isEmpty())
                    continue;
                // Gaps are filled so that an entry's index equals its column. With B and E filled,
                // B gets one empty entry before it; E, column 4, then finds two entries and gets
                // two more empty ones.
                while (cells.size() < column) {
                    if (!budget->takeCell(0))
                        break;
                    cells << QString();
                }
                if (!budget->takeCell(text.size())) {
                    *cause = budget->cause();
                    return false;
                }
                cells << text;
            }
        } else if (reader.isEndElement() && reader.name() == QLatin1String("row")) {
            inRow = false;
            // Rows without text are neither charged nor kept, so the sheet's row numbers are lost:
            // filled rows 1 and 5 become entries 0 and 1.
            if (!cells.isEmpty()) {
                if (!budget->takeRow()) {
                    *cause = budget->cause();
                    return false;
                }
                rows->append(cells);
            }
        }
    }
    // atEnd is also true after an XML error, so the end of the loop alone does not prove that the
    // sheet was read completely.
    if (reader.hasError()) {
        *cause = u(kDamaged);
        return false;
    }
    return true;
}

} // namespace

bool CXlsxReader::read(const QByteArray& bytes, QVector<QStringList>* rows, QString* cause)
{
    rows->clear();
    zip_error_t error;
    zip_error_init(&error);
    // The 0 means that libzip does not free the memory. The source reads straight from bytes,
    // which has to stay alive and unchanged as long as the archive is open.
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0,
                                                    &error);
    if (!source) {
        zip_error_fini(&error);
        *cause = u("内存不足，无法读取工作簿");
        return false;
    }
    // ZIP_CHECKCONS adds consistency checks on the archive's structure, and an archive that fails
    // them is not opened.
    ZipPtr archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    zip_error_fini(&error);
    if (!archive) {
        // After a failed open the source still belongs to the caller; after a successful one the
        // archive frees it.
        zip_source_free(source);
        *cause = u(kDamaged);
        return false;
    }
    const Package package(archive.get());

    if (!package.has(QStringLiteral("xl/workbook.xml"))) {
        QByteArray mimetype;
        QString ignored;
        // A mimetype part that cannot be read is no failure of its own: its cause is dropped and
        // the next guess is tried.
        if (package.has(QStringLiteral("mimetype")) && package.part(QStringLiteral("mimetype"), &mimetype, &ignored)
            && mimetype.startsWith("application/vnd.oasis.opendocument.spreadsheet"))
            *cause = u("不支持 OpenDocument 表格 (.ods)，请另存为 xlsx、xls 或 csv");
        else if (package.has(QStringLiteral("word/document.xml")))
            *cause = u("文件是 Word 文档，不是 Excel 工作簿");
        else
            *cause = u("文件是 zip 压缩包，但不是 Excel 工作簿");
        return false;
    }

    QByteArray xml;
    if (!package.part(QStringLiteral("xl/workbook.xml"), &xml, cause))
        return false;
    QString sheetId;
    // Taken now because xml is reused for the relationships. A missing sheet is not final yet, as
    // the usual path is still tried below.
    const bool hasSheet = firstSheetId(xml, &sheetId);

    Relationships rels;
    QString sheetPath;
    if (package.has(QStringLiteral("xl/_rels/workbook.xml.rels"))) {
        if (!package.part(QStringLiteral("xl/_rels/workbook.xml.rels"), &xml, cause))
            return false;
        if (!readRelationships(xml, QStringLiteral("xl"), &rels)) {
            *cause = u(kDamaged);
            return false;
        }
        if (hasSheet)
            sheetPath = rels.targets.value(sheetId);
    }
    // Reached without a relationships part, without a sheet id, or with an id that has no target
    // in the package.
    if (sheetPath.isEmpty())
        sheetPath = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!package.has(sheetPath)) {
        *cause = hasSheet ? u("Excel 工作簿不完整: 缺少第一个工作表") : u("Excel 工作簿中没有工作表");
        return false;
    }

    CReadBudget budget;
    QStringList shared;
    const QString stringsPath = rels.byType.value(QStringLiteral("sharedStrings"), QStringLiteral("xl/sharedStrings.xml"));
    // A package without this part is accepted, for a sheet may hold only numbers or inline text.
    // shared then stays empty, and a cell that carries an index into it fails in readSheet.
    if (package.has(stringsPath)) {
        if (!package.part(stringsPath, &xml, cause))
            return false;
        // False stands for damaged XML or a spent budget; isSpent tells which cause to give.
        if (!readSharedStrings(xml, &shared, &budget)) {
            *cause = budget.isSpent() ? budget.cause() : u(kDamaged);
            return false;
        }
    }
    if (!package.part(sheetPath, &xml, cause))
        return false;
    if (readSheet(xml, shared, &budget, rows, cause))
        return true;
    rows->clear();
    return false;
}

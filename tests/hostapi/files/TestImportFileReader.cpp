// SPDX-License-Identifier: MIT
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/files/CImportFileReader.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using testhost::u;

QString dataFile(const char* name)
{
    return QDir(QStringLiteral(TEST_DATA_DIR "/import")).filePath(QString::fromUtf8(name));
}

QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(testhost::tempDir()).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The list every generated file carries (tests/data/import/make-files.sh),
// as rows of cells. CSV keeps an empty last cell; workbooks leave it out.
const QVector<QStringList> kCsvRows = {
    {u("股票"), u("策略可用量"), u("备注")},
    {u("600000.SH"), u("500"), u("浦发银行")},
    {u("1.SZ"), u("100.9"), QString()},
    {u("601318.SH"), u("300"), u("中国平安, \"保险\"")},
};
const QVector<QStringList> kWorkbookRows = {
    {u("股票"), u("策略可用量"), u("备注")},
    {u("600000.SH"), u("500"), u("浦发银行")},
    {u("1.SZ"), u("100.9")},
    {u("601318.SH"), u("300"), u("中国平安, \"保险\"")},
};

// The BIFF 5 list of tests/data/import/make-sheetjs.js, in one code page.
const QVector<QStringList> kLatinWorkbookRows = {
    {u("code"), u("volume"), u("note")},
    {u("600000.SH"), u("500"), u("bank")},
    {u("1.SZ"), u("100.9")},
    {u("601318.SH"), u("300"), u("insurer, \"ping an\"")},
};

TEST(ImportFileReader, ReadsTheListFromFilesOtherProgramsWrote)
{
    // SheetJS keeps the workbook of a short list in the compound file's mini
    // stream.
    const struct {
        const char* file;
        const QVector<QStringList>& rows;
    } cases[] = {
        {"list-bom-crlf.csv", kCsvRows},
        {"list-gb18030.csv", kCsvRows},
        {"list-libreoffice.xlsx", kWorkbookRows},
        {"list-libreoffice.xls", kWorkbookRows},
        {"list-sheetjs-biff8.xls", kWorkbookRows},
        {"list-sheetjs-biff5.xls", kLatinWorkbookRows},
    };
    for (const auto& c : cases) {
        QVector<QStringList> rows;
        QString cause;
        EXPECT_TRUE(CImportFileReader::read(dataFile(c.file), &rows, &cause)) << c.file << ": " << cause.toStdString();
        EXPECT_EQ(rows, c.rows) << c.file;
    }
}

TEST(ImportFileReader, XlwtWorkbookGivesTheFirstSheetWithoutEmptyRowsAndWithShortNumbers)
{
    QVector<QStringList> rows;
    QString cause;
    ASSERT_TRUE(CImportFileReader::read(dataFile("list-xlwt.xls"), &rows, &cause)) << cause.toStdString();
    EXPECT_EQ(rows, (QVector<QStringList>{{u("股票"), u("策略可用量")},
                                          {u("600000.SH"), u("500")},
                                          {u("000001.SZ"), u("100.9")},
                                          {u("601318.SH"), u("300")}}));
}

TEST(ImportFileReader, QuotedCsvFromLibreOfficeReadsLikeAPlainOne)
{
    QVector<QStringList> rows;
    QString cause;
    ASSERT_TRUE(CImportFileReader::read(dataFile("quoted-libreoffice.csv"), &rows, &cause)) << cause.toStdString();
    EXPECT_EQ(rows, (QVector<QStringList>{{u("股票"), u("策略可用量"), u("备注")},
                                          {u("600000.SH"), u("500"), u("第一行\n第二行")},
                                          {u("000001.SZ"), u("200"), u("普通")}}));
}

TEST(ImportFileReader, FilesThatCannotBeReadNameTheCause)
{
    const QString dir = testhost::tempDir();
    QByteArray big(static_cast<int>(CImportFileReader::kMaxFileSize + 1), 'a');
    const QString bigFile = writeFile(QStringLiteral("big.csv"), big);
    big.clear();
    const QByteArray zip = [] {
        QFile file(dataFile("list-libreoffice.xlsx"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    const struct {
        QString path;
        const char* cause; // a part of the cause
    } cases[] = {
        {dataFile("truncated.xlsx"), "已损坏或不完整"},
        {dataFile("truncated.xls"), "已损坏或不完整"},
        {dataFile("truncated-sheetjs.xls"), "已损坏或不完整"},
        {dataFile("sheetjs-mini-chain-loop.xls"), "已损坏或不完整"},
        {dataFile("foreign-compound-file.xls"), "没有 Excel 工作簿"},
        {dataFile("foreign-libreoffice.ods"), "OpenDocument"},
        {writeFile(QStringLiteral("empty.csv"), QByteArray()), "文件为空"},
        {dir, "文件夹"},
        {QDir(dir).filePath(QStringLiteral("gone.csv")), "不存在"},
        {bigFile, "文件过大"},
        {writeFile(QStringLiteral("latin1.csv"), "600000.SH,500\n\xFF\xFE\xFF,1\n"), "编码无法识别"},
        {writeFile(QStringLiteral("utf16.csv"), QByteArray("\xFF\xFE" "6\0" "0\0", 6)), "UTF-16"},
        {writeFile(QStringLiteral("image.csv"), QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16)), "不是文本文件"},
        {writeFile(QStringLiteral("list.xlsx"), zip.left(30) + QByteArray(200, '\0')), "已损坏或不完整"},
        {writeFile(QStringLiteral("encrypted.xlsx"),
                   QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0')
                       + QByteArray(reinterpret_cast<const char*>(u"EncryptedPackage"), 32)),
         "已加密"},
    };
    for (const auto& c : cases) {
        QVector<QStringList> rows{{u("old")}};
        QString cause;
        EXPECT_FALSE(CImportFileReader::read(c.path, &rows, &cause)) << c.path.toStdString();
        EXPECT_TRUE(cause.contains(u(c.cause))) << c.path.toStdString() << ": " << cause.toStdString();
        EXPECT_TRUE(rows.isEmpty()) << c.path.toStdString();
    }
}

TEST(ImportFileReader, ChoosesTheReaderByContentNotByName)
{
    // A workbook named .csv and a text list named .xlsx.
    QFile xlsx(dataFile("list-libreoffice.xlsx"));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    const QString misnamed = writeFile(QStringLiteral("list.backup.csv"), xlsx.readAll());
    const QString text = writeFile(QStringLiteral("list.xlsx"), "600000.SH,500\n");
    QVector<QStringList> rows;
    QString cause;
    ASSERT_TRUE(CImportFileReader::read(misnamed, &rows, &cause)) << cause.toStdString();
    EXPECT_EQ(rows, kWorkbookRows);
    ASSERT_TRUE(CImportFileReader::read(text, &rows, &cause)) << cause.toStdString();
    EXPECT_EQ(rows, (QVector<QStringList>{{u("600000.SH"), u("500")}}));
}

TEST(ImportFileReader, NumbersWithThousandsSeparatorsStayWhole)
{
    // As Excel saves a column formatted "#,##0" to CSV.
    const QString path = writeFile(QStringLiteral("grouped.csv"),
                                   "600000.SH,\"1,000\",\"a,b\"\n000001.SZ,\"12,345.5\",\"1,00\"\n");
    QVector<QStringList> rows;
    QString cause;
    ASSERT_TRUE(CImportFileReader::read(path, &rows, &cause)) << cause.toStdString();
    EXPECT_EQ(rows, (QVector<QStringList>{{u("600000.SH"), u("1000"), u("a,b")},
                                          {u("000001.SZ"), u("12345.5"), u("1,00")}}));
}

} // namespace

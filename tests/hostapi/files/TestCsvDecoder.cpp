// SPDX-License-Identifier: MIT
#include "common/TestText.h"

#include "hostapi/files/CCsvDecoder.h"

#include <QTextCodec>

#include <gtest/gtest.h>

namespace {

using testhost::u;

TEST(CsvDecoder, SplitsRowsTheWayRfc4180Says)
{
    const struct {
        const char* text;
        QVector<QStringList> rows;
    } cases[] = {
        {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},
        {"\"a,1\",\"say \"\"hi\"\"\"\n", {{"a,1", "say \"hi\""}}},
        {"\"two\r\nlines\",x\ny", {{"two\nlines", "x"}, {"y"}}},
        {"a,,\n\n\r\n,\n", {{"a", "", ""}, {"", ""}}},   // empty lines left out, empty cells kept
        {"\"\",x", {{"", "x"}}},
        {"ab\"c,d", {{"ab\"c", "d"}}},                 // a quote inside a cell is text
        {"\"open,x\ny", {{"open,x\ny"}}},              // an unclosed quote takes the rest
        {"\"a\"b,c", {{"ab", "c"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CCsvDecoder::parse(QString::fromUtf8(c.text)), c.rows) << c.text;
}

TEST(CsvDecoder, DecidesTheEncodingByAStrictCheck)
{
    const QByteArray gb = QTextCodec::codecForName("GB18030")->fromUnicode(u("浦发银行,𠀀"));
    const struct {
        QByteArray bytes;
        bool ok;
        QString text;
    } cases[] = {
        {"\xEF\xBB\xBF" + u("股票").toUtf8(), true, u("股票")},
        {u("股票").toUtf8(), true, u("股票")},
        {gb, true, u("浦发银行,𠀀")},
        {"600000.SH,500", true, u("600000.SH,500")},
        {"\xEF\xBB\xBF\xC4\xE3", false, QString()},     // marked UTF-8, is not
        {"ab\xFF", false, QString()},                   // neither
        {"ab\x81", false, QString()},                   // GB18030 cut short
        {"\x81\x30\x81", false, QString()},
        {"ab\x80", false, QString()},
    };
    for (const auto& c : cases) {
        QString text;
        QString cause;
        EXPECT_EQ(CCsvDecoder::decode(c.bytes, &text, &cause), c.ok) << c.bytes.toHex().constData();
        if (c.ok)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_FALSE(cause.isEmpty());
    }
}

} // namespace

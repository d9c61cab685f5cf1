// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/Utf8Text.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <string>

// The trade store's values as SQLite keeps them, both ways and lossless.
//
// Writing: a QString goes in as TEXT and must be valid UTF-16 (SQLite turns
// a lone surrogate into whatever the next code unit makes of it, so such a
// text is refused rather than stored changed); a std::string goes in as a
// BLOB of its bytes, so that bytes that are no UTF-8 read back as they were
// and two different names never meet on a unique key.
//
// Reading: a value must be of its member's type. Text or a blob in an
// integer column, an integer out of its member's range, a NULL where a value
// belongs, a QString's text that is no UTF-8: the reader gets false and a
// reason, never a silent 0, so that the row can be kept aside as damaged.
// Text columns are selected as their bytes (CSqlFieldMap::selectList), TEXT
// and BLOB alike (a column declared TEXT holds no numbers). QtSql hands SQLite's INTEGER as a
// qlonglong, REAL as a double, BLOB as a QByteArray (a null one when the
// blob is empty), TEXT as a QString and NULL as a null QVariant of type
// QString.
namespace sqlvalues {

// Whether every surrogate of the text is one of a pair.
inline bool isValidUtf16(const QString& text)
{
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate()) {
            if (i + 1 >= size || !text.at(i + 1).isLowSurrogate())
                return false;
            ++i;
        } else if (c.isLowSurrogate()) {
            return false;
        }
    }
    return true;
}

// An empty text is stored as '' rather than NULL.
inline QVariant textValue(const QString& text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

// The bytes as a BLOB; an empty string as an empty blob, not NULL.
inline QVariant bytesValue(const std::string& bytes)
{
    return bytes.empty() ? QVariant(QByteArray("")) : QVariant(QByteArray(bytes.data(), static_cast<int>(bytes.size())));
}

// The UTF-8 of a text as a BLOB, to compare with a text column's bytes; an
// empty text as an empty blob, not NULL.
inline QVariant textBytesValue(const QString& text)
{
    return text.isEmpty() ? QVariant(QByteArray("")) : QVariant(text.toUtf8());
}

// Whether the value is SQL's NULL (an empty blob comes as a null
// QByteArray, and is no NULL).
inline bool isSqlNull(const QVariant& value)
{
    return value.isNull() && value.userType() != QMetaType::QByteArray;
}

// What is wrong with a value read for a member.
inline QString nullOrType(const QVariant& value, const char* expected)
{
    if (isSqlNull(value))
        return hostkit::u("空值 (应为%1)").arg(QString::fromUtf8(expected));
    return hostkit::u("类型不符 (应为%1)").arg(QString::fromUtf8(expected));
}

// An integer column within [min, max]; false with why otherwise.
inline bool readInteger(const QVariant& value, qint64 min, qint64 max, qint64& out, QString& why)
{
    if (value.isNull() || value.userType() != QMetaType::LongLong) {
        why = nullOrType(value, "整数");
        return false;
    }
    const qint64 n = value.toLongLong();
    if (n < min || n > max) {
        why = hostkit::u("整数 %1 超出范围").arg(n);
        return false;
    }
    out = n;
    return true;
}

// A REAL column; an integer is taken exactly (a column without REAL affinity
// keeps whole numbers as integers).
inline bool readReal(const QVariant& value, double& out, QString& why)
{
    if (!value.isNull() && value.userType() == QMetaType::Double) {
        out = value.toDouble();
        return true;
    }
    if (!value.isNull() && value.userType() == QMetaType::LongLong) {
        out = static_cast<double>(value.toLongLong());
        return true;
    }
    why = nullOrType(value, "实数");
    return false;
}

// The bytes of a text column as the store selects them (CAST ... AS BLOB),
// or its QString; a NULL is no text.
inline bool readRawText(const QVariant& value, QByteArray& out, QString& why)
{
    if (value.userType() == QMetaType::QByteArray) {
        out = value.toByteArray();
        return true;
    }
    if (!isSqlNull(value) && value.userType() == QMetaType::QString) {
        out = value.toString().toUtf8();
        return true;
    }
    why = nullOrType(value, "文字");
    return false;
}

// A QString column: its bytes must be UTF-8 (a text that is not would read
// back changed, and be saved so).
inline bool readText(const QVariant& value, QString& out, QString& why)
{
    QByteArray bytes;
    if (!readRawText(value, bytes, why))
        return false;
    // ASCII is UTF-8 as it is (most codes, accounts and remarks).
    bool ascii = true;
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        out = QString::fromLatin1(bytes);
        return true;
    }
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes) {
        why = hostkit::u("不是有效的 UTF-8 文字");
        return false;
    }
    out = text;
    return true;
}

// A byte string: the bytes as they are.
inline bool readBytes(const QVariant& value, std::string& out, QString& why)
{
    QByteArray bytes;
    if (!readRawText(value, bytes, why))
        return false;
    out.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return true;
}

} // namespace sqlvalues

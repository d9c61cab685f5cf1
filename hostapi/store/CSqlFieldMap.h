// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/store/SqlValues.h"
#include "hostapi/support/CRecordFields.h"
#include "hostapi/support/Utf8Text.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <string>
#include <type_traits>
#include <variant>

// A record type's scalar members (its CRecordFields list) as the columns of a
// database table: each column is named after its member, typed after it
// (INTEGER for the integers and flags, REAL for doubles, TEXT for texts) and
// moved with bound values only. 64-bit members keep every bit; std::string
// members are kept as BLOBs of their bytes (in columns declared TEXT, as the
// first stores made them). The values go both ways losslessly or not at all
// (SqlValues.h): a text SQLite would change is refused on writing, a value
// not of its member's type fails the read of its row.
template <class T>
class CSqlFieldMap
{
public:
    using Field = typename CRecordFields<T>::Field;

    // The record type's own list (records/...Fields.h), or a part of it.
    explicit CSqlFieldMap(const CRecordFields<T>& fields) : m_fields(fields) {}

    // "name TYPE, name TYPE, ..." for a CREATE TABLE.
    QString columnDefinitions() const
    {
        QStringList parts;
        for (const Field& field : m_fields) {
            const char* type = std::visit([](auto member) { return sqlType(member); }, field.m_member);
            parts << QString::fromLatin1(field.m_szName) + QLatin1Char(' ') + QLatin1String(type);
        }
        return parts.join(QStringLiteral(", "));
    }
    // "name, name, ..."
    QString columnNames() const
    {
        QStringList parts;
        for (const Field& field : m_fields)
            parts << QString::fromLatin1(field.m_szName);
        return parts.join(QStringLiteral(", "));
    }
    // The columns as a SELECT reads them: the texts as the bytes SQLite
    // holds (CAST ... AS BLOB), since QtSql would hand a TEXT that is no
    // UTF-8 over changed.
    QString selectList() const
    {
        QStringList parts;
        for (const Field& field : m_fields) {
            const QString name = QString::fromLatin1(field.m_szName);
            const bool text = std::holds_alternative<QString T::*>(field.m_member)
                || std::holds_alternative<std::string T::*>(field.m_member);
            parts << (text ? QStringLiteral("CAST(%1 AS BLOB)").arg(name) : name);
        }
        return parts.join(QStringLiteral(", "));
    }
    // "?, ?, ..." as many as there are columns.
    QString placeholders() const
    {
        QStringList parts;
        for (std::size_t i = 0; i < m_fields.size(); ++i)
            parts << QStringLiteral("?");
        return parts.join(QStringLiteral(", "));
    }
    // "name = ?, name = ?, ..." for an UPDATE.
    QString assignments() const
    {
        QStringList parts;
        for (const Field& field : m_fields)
            parts << QString::fromLatin1(field.m_szName) + QStringLiteral(" = ?");
        return parts.join(QStringLiteral(", "));
    }
    // The columns of the std::string members (kept as BLOBs).
    QStringList byteColumnNames() const
    {
        QStringList parts;
        for (const Field& field : m_fields) {
            if (std::holds_alternative<std::string T::*>(field.m_member))
                parts << QString::fromLatin1(field.m_szName);
        }
        return parts;
    }
    int size() const { return static_cast<int>(m_fields.size()); }
    // The place of the member's column among the columns; -1 when absent.
    int indexOf(const char* name) const
    {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            if (qstrcmp(m_fields[i].m_szName, name) == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    // Appends the record's values to the query's positional bindings, in
    // column order. False, with failure naming the member, when a text is
    // not valid UTF-16 (nothing can then be written of the record).
    bool bind(QSqlQuery& query, const T& record, QString& failure) const
    {
        for (const Field& field : m_fields) {
            bool valid = true;
            std::visit(
                [&](auto member) {
                    valid = isStorable(record.*member);
                    query.addBindValue(toVariant(record.*member));
                },
                field.m_member);
            if (!valid) {
                failure = hostkit::u("%1 含有不成对的 UTF-16 代理码元, 无法原样保存")
                              .arg(QString::fromLatin1(field.m_szName));
                return false;
            }
        }
        return true;
    }
    // Reads the columns (selectList()) from the query's current row, starting
    // at `first`. False, with failure naming the column, when a value is not of its
    // member's type; the record is then partly read and must not be used.
    bool read(const QSqlQuery& query, int first, T& record, QString& failure) const
    {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            const QVariant value = query.value(first + static_cast<int>(i));
            QString why;
            bool ok = false;
            std::visit([&](auto member) { ok = fromVariant(value, record.*member, why); }, m_fields[i].m_member);
            if (!ok) {
                failure = QStringLiteral("%1: %2").arg(QString::fromLatin1(m_fields[i].m_szName), why);
                return false;
            }
        }
        return true;
    }

private:
    static const char* sqlType(int T::*) { return "INTEGER"; }
    static const char* sqlType(qint64 T::*) { return "INTEGER"; }
    static const char* sqlType(unsigned char T::*) { return "INTEGER"; }
    static const char* sqlType(bool T::*) { return "INTEGER"; }
    static const char* sqlType(double T::*) { return "REAL"; }
    static const char* sqlType(QString T::*) { return "TEXT"; }
    static const char* sqlType(std::string T::*) { return "TEXT"; }

    template <class V>
    static bool isStorable(const V&)
    {
        return true;
    }
    static bool isStorable(const QString& v) { return sqlvalues::isValidUtf16(v); }

    static QVariant toVariant(int v) { return v; }
    static QVariant toVariant(qint64 v) { return static_cast<qlonglong>(v); }
    static QVariant toVariant(unsigned char v) { return static_cast<int>(v); }
    static QVariant toVariant(bool v) { return v ? 1 : 0; }
    static QVariant toVariant(double v) { return v; }
    static QVariant toVariant(const QString& v) { return sqlvalues::textValue(v); }
    static QVariant toVariant(const std::string& v) { return sqlvalues::bytesValue(v); }

    // An integer member of type I, within its range (a flag: 0 or 1).
    template <class I>
    static bool fromInteger(const QVariant& v, I& out, QString& why)
    {
        qint64 n = 0;
        const qint64 min = std::is_same<I, bool>::value ? 0 : static_cast<qint64>(std::numeric_limits<I>::min());
        const qint64 max = std::is_same<I, bool>::value ? 1 : static_cast<qint64>(std::numeric_limits<I>::max());
        if (!sqlvalues::readInteger(v, min, max, n, why))
            return false;
        out = static_cast<I>(n);
        return true;
    }
    static bool fromVariant(const QVariant& v, int& out, QString& why) { return fromInteger(v, out, why); }
    static bool fromVariant(const QVariant& v, qint64& out, QString& why) { return fromInteger(v, out, why); }
    static bool fromVariant(const QVariant& v, unsigned char& out, QString& why) { return fromInteger(v, out, why); }
    static bool fromVariant(const QVariant& v, bool& out, QString& why) { return fromInteger(v, out, why); }
    static bool fromVariant(const QVariant& v, double& out, QString& why) { return sqlvalues::readReal(v, out, why); }
    static bool fromVariant(const QVariant& v, QString& out, QString& why) { return sqlvalues::readText(v, out, why); }
    static bool fromVariant(const QVariant& v, std::string& out, QString& why)
    {
        return sqlvalues::readBytes(v, out, why);
    }

    CRecordFields<T> m_fields;
};

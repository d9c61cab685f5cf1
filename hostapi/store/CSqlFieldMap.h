#pragma once

#include "hostapi/support/CRecordFields.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <string>
#include <variant>

// A record type's scalar members (its CRecordFields list) as the columns of a
// database table: each column is named after its member, typed after it
// (INTEGER for the integers and flags, REAL for doubles, TEXT for texts) and
// moved with bound values only. 64-bit members keep every bit; std::string
// members hold UTF-8.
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
    int size() const { return static_cast<int>(m_fields.size()); }

    // Appends the record's values to the query's positional bindings, in
    // column order.
    void bind(QSqlQuery& query, const T& record) const
    {
        for (const Field& field : m_fields)
            std::visit([&](auto member) { query.addBindValue(toVariant(record.*member)); }, field.m_member);
    }
    // Reads the columns from the query's current row, starting at `first`.
    void read(const QSqlQuery& query, int first, T& record) const
    {
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            const QVariant value = query.value(first + static_cast<int>(i));
            std::visit([&](auto member) { fromVariant(value, record.*member); }, m_fields[i].m_member);
        }
    }

private:
    static const char* sqlType(int T::*) { return "INTEGER"; }
    static const char* sqlType(qint64 T::*) { return "INTEGER"; }
    static const char* sqlType(unsigned char T::*) { return "INTEGER"; }
    static const char* sqlType(bool T::*) { return "INTEGER"; }
    static const char* sqlType(double T::*) { return "REAL"; }
    static const char* sqlType(QString T::*) { return "TEXT"; }
    static const char* sqlType(std::string T::*) { return "TEXT"; }

    static QVariant toVariant(int v) { return v; }
    static QVariant toVariant(qint64 v) { return static_cast<qlonglong>(v); }
    static QVariant toVariant(unsigned char v) { return static_cast<int>(v); }
    static QVariant toVariant(bool v) { return v ? 1 : 0; }
    static QVariant toVariant(double v) { return v; }
    // An empty text is stored as '' rather than NULL.
    static QVariant toVariant(const QString& v) { return v.isNull() ? QString(QLatin1String("")) : v; }
    static QVariant toVariant(const std::string& v) { return QString::fromStdString(v); }

    static void fromVariant(const QVariant& v, int& out) { out = v.toInt(); }
    static void fromVariant(const QVariant& v, qint64& out) { out = v.toLongLong(); }
    static void fromVariant(const QVariant& v, unsigned char& out) { out = static_cast<unsigned char>(v.toInt()); }
    static void fromVariant(const QVariant& v, bool& out) { out = v.toLongLong() != 0; }
    static void fromVariant(const QVariant& v, double& out) { out = v.toDouble(); }
    static void fromVariant(const QVariant& v, QString& out) { out = v.toString(); }
    static void fromVariant(const QVariant& v, std::string& out) { out = v.toString().toStdString(); }

    CRecordFields<T> m_fields;
};

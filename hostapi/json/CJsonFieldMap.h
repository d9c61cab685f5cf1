#pragma once

#include "hostapi/json/CJsonReader.h"

#include <QJsonObject>
#include <QString>

#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

// The scalar members of a record type, listed once by their member names, so
// that the record can be written to and read from a JSON object whose keys
// are those names. Members that are not listed (pointers, vectors) are left
// to the caller.
template <class T>
class CJsonFieldMap
{
public:
    using Member = std::variant<int T::*, qint64 T::*, unsigned char T::*, double T::*, bool T::*,
                                QString T::*, std::string T::*>;
    struct Field
    {
        const char* m_szName;
        Member m_member;
    };

    CJsonFieldMap(std::initializer_list<Field> fields) : m_vecFields(fields) {}

    // Writes every listed member of record into out under its name.
    void write(const T& record, QJsonObject& out) const
    {
        for (const Field& field : m_vecFields) {
            const QString key = QString::fromLatin1(field.m_szName);
            std::visit([&](auto member) { out.insert(key, toJson(record.*member)); }, field.m_member);
        }
    }

    // Reads the listed members present in in; absent ones keep their value,
    // unknown keys are ignored. Throws CJsonReader::Error on a wrong type.
    void read(const QJsonObject& in, T& record, const QString& path) const
    {
        for (const Field& field : m_vecFields) {
            const QString key = QString::fromLatin1(field.m_szName);
            std::visit([&](auto member) { CJsonReader::read(in, key, path, record.*member); },
                       field.m_member);
        }
    }

private:
    static QJsonValue toJson(int v) { return v; }
    static QJsonValue toJson(qint64 v) { return static_cast<double>(v); }
    static QJsonValue toJson(unsigned char v) { return static_cast<int>(v); }
    static QJsonValue toJson(double v) { return v; }
    static QJsonValue toJson(bool v) { return v; }
    static QJsonValue toJson(const QString& v) { return v; }
    static QJsonValue toJson(const std::string& v) { return QString::fromStdString(v); }

    std::vector<Field> m_vecFields;
};

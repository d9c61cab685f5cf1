// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/json/CJsonReader.h"
#include "hostapi/support/CRecordFields.h"

#include <QJsonObject>
#include <QString>

#include <string>
#include <variant>
#include <vector>

// A record type's scalar members (its CRecordFields list) as the keys of a
// JSON object, so that the record can be written to and read from it. Members
// that are not listed (pointers, vectors) are left to the caller.
template <class T>
class CJsonFieldMap
{
public:
    using Field = typename CRecordFields<T>::Field;

    // The record type's own list (records/...Fields.h). The keys are made
    // once here: the maps are static and read every stored record.
    explicit CJsonFieldMap(const CRecordFields<T>& fields) : m_fields(fields)
    {
        for (const Field& field : m_fields)
            m_vecKeys.push_back(QString::fromLatin1(field.m_szName));
    }

    // Writes every listed member of record into out under its name.
    void write(const T& record, QJsonObject& out) const
    {
        std::size_t i = 0;
        for (const Field& field : m_fields) {
            const QString& key = m_vecKeys[i++];
            std::visit([&](auto member) { out.insert(key, toJson(record.*member)); }, field.m_member);
        }
    }

    // Reads the listed members present in in; absent ones keep their value,
    // unknown keys are ignored. Throws CJsonReader::Error on a wrong type.
    void read(const QJsonObject& in, T& record, const QString& path) const
    {
        std::size_t i = 0;
        for (const Field& field : m_fields) {
            const QString& key = m_vecKeys[i++];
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

    CRecordFields<T> m_fields;
    std::vector<QString> m_vecKeys;
};

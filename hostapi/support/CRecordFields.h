// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

// The scalar members of a record type, listed once, each under the one name
// it is known by outside the program: the member's own name, which is both
// the key of the record's JSON object (host profile, stored parameter sets)
// and the column of its database table. Each record type that is written to
// JSON or to the trade store has its list beside the record
// (records/TradeStrategyDataFields.h and its neighbours); the JSON field map
// (json/CJsonFieldMap.h) and the SQL one (store/CSqlFieldMap.h) both iterate
// it, so that what a profile gives and what the store keeps cannot drift
// apart. Members that are not scalars (pointers, vectors) are left to the
// callers. Write the entries with RECORD_FIELD, so that the name is the
// member's.
template <class T>
class CRecordFields
{
public:
    using Member = std::variant<int T::*, qint64 T::*, unsigned char T::*, double T::*, bool T::*,
                                QString T::*, std::string T::*>;
    struct Field
    {
        const char* m_szName;
        Member m_member;
    };
    using const_iterator = typename std::vector<Field>::const_iterator;

    CRecordFields(std::initializer_list<Field> fields) : m_vecFields(fields) {}

    // The same list without the member: for a table that keeps it apart, as
    // its key.
    template <class V>
    CRecordFields without(V T::*member) const
    {
        CRecordFields rest;
        for (const Field& field : m_vecFields) {
            if (field.m_member != Member(member))
                rest.m_vecFields.push_back(field);
        }
        return rest;
    }

    // The fields `keep` takes, in their order.
    template <class Predicate>
    CRecordFields where(Predicate keep) const
    {
        CRecordFields part;
        for (const Field& field : m_vecFields) {
            if (keep(field))
                part.m_vecFields.push_back(field);
        }
        return part;
    }

    const_iterator begin() const { return m_vecFields.begin(); }
    const_iterator end() const { return m_vecFields.end(); }
    std::size_t size() const { return m_vecFields.size(); }
    const Field& operator[](std::size_t i) const { return m_vecFields[i]; }

private:
    CRecordFields() = default;

    std::vector<Field> m_vecFields;
};

// One entry of a list: the member of Record under its own name.
#define RECORD_FIELD(Record, member) {#member, &Record::member}

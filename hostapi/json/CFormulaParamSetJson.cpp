// SPDX-License-Identifier: MIT
#include "hostapi/json/CFormulaParamSetJson.h"

#include "hostapi/json/CJsonFieldMap.h"
#include "hostapi/json/CJsonReader.h"
#include "hostapi/records/CFormulaParam.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/records/FromulaExpandDataFields.h"

#include <QJsonArray>

#include <utility>
#include <vector>

namespace {

const CJsonFieldMap<CFromulaExpandData>& fieldMap()
{
    // Built on the first call and shared by every later read and write, so the key strings are
    // made once.
    static const CJsonFieldMap<CFromulaExpandData> map(fromulaExpandDataFields());
    return map;
}

const QString kParamsKey = QStringLiteral("m_vecParams");

// Reads one parameter; a wrong value throws CJsonReader::Error.
void readParam(const QJsonObject& json, const QString& path, CFormulaParam& param)
{
    // The name goes through required() and so must be present; the five keys below may be absent
    // and then leave their member untouched.
    param.m_strName = CJsonReader::toQString(CJsonReader::required(json, QStringLiteral("name"), path),
                                             CJsonReader::join(path, QStringLiteral("name")));
    CJsonReader::read(json, QStringLiteral("value"), path, param.m_dValue);
    CJsonReader::read(json, QStringLiteral("min"), path, param.m_dMin);
    CJsonReader::read(json, QStringLiteral("max"), path, param.m_dMax);
    CJsonReader::read(json, QStringLiteral("step"), path, param.m_dStep);
    CJsonReader::read(json, QStringLiteral("desc"), path, param.m_strDesc);
}

// Reads a set; a wrong value throws CJsonReader::Error. The parameter list is
// replaced only once every parameter in it was read.
void readSet(const QJsonObject& json, const QString& path, CFromulaExpandData& set)
{
    // The scalars go straight into set, so an error further down leaves them changed while the old
    // parameter list stays.
    fieldMap().read(json, set, path);
    // An absent key keeps the present list, whereas an empty array replaces it with an empty one.
    if (!json.contains(kParamsKey))
        return;
    const QString paramsPath = CJsonReader::join(path, kParamsKey);
    const QJsonArray params = CJsonReader::toArray(json.value(kParamsKey), paramsPath);
    std::vector<CFormulaParam> read;
    for (int i = 0; i < params.size(); ++i) {
        // The index makes the error point at the entry: with path "set", a third parameter without
        // a name gives "set.m_vecParams[2].name: required".
        const QString itemPath = CJsonReader::index(paramsPath, i);
        // A fresh record for each entry, so that a key missing in one does not take over the value
        // of the entry before.
        CFormulaParam param;
        readParam(CJsonReader::toObject(params.at(i), itemPath), itemPath, param);
        read.push_back(param);
    }
    set.m_vecParams = std::move(read);
}

// Shared end of both catch blocks: hands the message over if the caller wants it, and returns
// false so that they can return the call itself.
bool failed(const CJsonReader::Error& e, QString* error)
{
    if (error)
        *error = e.m_strMessage;
    return false;
}

} // namespace

QJsonObject CFormulaParamSetJson::toJson(const CFormulaParam& param)
{
    QJsonObject json;
    json.insert(QStringLiteral("name"), param.m_strName);
    json.insert(QStringLiteral("value"), param.m_dValue);
    json.insert(QStringLiteral("min"), param.m_dMin);
    json.insert(QStringLiteral("max"), param.m_dMax);
    json.insert(QStringLiteral("step"), param.m_dStep);
    json.insert(QStringLiteral("desc"), param.m_strDesc);
    return json;
}

QJsonObject CFormulaParamSetJson::toJson(const CFromulaExpandData& set)
{
    QJsonObject json;
    fieldMap().write(set, json);
    QJsonArray params;
    for (const CFormulaParam& param : set.m_vecParams)
        params.append(toJson(param));
    // Written even when there are no parameters: the empty array makes a later read clear the list
    // instead of keeping it.
    json.insert(kParamsKey, params);
    return json;
}

bool CFormulaParamSetJson::readJson(const QJsonObject& json, const QString& path, CFormulaParam& param,
                                    QString* error)
{
    try {
        readParam(json, path, param);
    } catch (const CJsonReader::Error& e) {
        return failed(e, error);
    }
    return true;
}

bool CFormulaParamSetJson::readJson(const QJsonObject& json, const QString& path, CFromulaExpandData& set,
                                    QString* error)
{
    try {
        // Only CJsonReader::Error is turned into false; other exceptions, such as a failed
        // allocation, pass on to the caller.
        readSet(json, path, set);
    } catch (const CJsonReader::Error& e) {
        return failed(e, error);
    }
    return true;
}

// The records' JSON operations, declared in their headers (hostapi/records/).

QJsonObject CFormulaParam::toJson() const
{
    // The static overload is chosen by the type of *this and does not call back into the record,
    // so the forwarding ends there.
    return CFormulaParamSetJson::toJson(*this);
}

bool CFormulaParam::readJson(const QJsonObject& json, const QString& path, QString* error)
{
    return CFormulaParamSetJson::readJson(json, path, *this, error);
}

QJsonObject CFromulaExpandData::toJson() const
{
    return CFormulaParamSetJson::toJson(*this);
}

bool CFromulaExpandData::readJson(const QJsonObject& json, const QString& path, QString* error)
{
    return CFormulaParamSetJson::readJson(json, path, *this, error);
}

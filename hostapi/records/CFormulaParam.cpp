/*
 * Converts one formula parameter to a JSON object and back, using the same six keys in both
 * directions. Reading goes through CJsonReader, whose thrown errors become a false return and a
 * message.
 */
#include "hostapi/records/CFormulaParam.h"

#include "hostapi/json/CJsonReader.h"

QJsonObject CFormulaParam::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("name"), m_strName);
    json.insert(QStringLiteral("value"), m_dValue);
    json.insert(QStringLiteral("min"), m_dMin);
    json.insert(QStringLiteral("max"), m_dMax);
    json.insert(QStringLiteral("step"), m_dStep);
    json.insert(QStringLiteral("desc"), m_strDesc);
    return json;
}

bool CFormulaParam::readJson(const QJsonObject& json, const QString& path, QString* error)
{
    // Members are assigned one after another, so a wrong "max" leaves name, value and min already
    // replaced; a caller that needs all or nothing should read into a copy.
    try {
        m_strName = CJsonReader::toQString(CJsonReader::required(json, QStringLiteral("name"), path),
                                           CJsonReader::join(path, QStringLiteral("name")));
        CJsonReader::read(json, QStringLiteral("value"), path, m_dValue);
        CJsonReader::read(json, QStringLiteral("min"), path, m_dMin);
        CJsonReader::read(json, QStringLiteral("max"), path, m_dMax);
        CJsonReader::read(json, QStringLiteral("step"), path, m_dStep);
        CJsonReader::read(json, QStringLiteral("desc"), path, m_strDesc);
    } catch (const CJsonReader::Error& e) {
        if (error)
            *error = e.m_strMessage;
        return false;
    }
    return true;
}

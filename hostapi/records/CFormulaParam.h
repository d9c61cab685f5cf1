// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QJsonObject>
#include <QString>

// One parameter of a formula as the formula-parameter widget edits it.
class HOSTAPI_EXPORT CFormulaParam
{
public:
    QString m_strName;
    double m_dValue = 0.0;
    double m_dMin = 0.0;
    double m_dMax = 0.0;
    double m_dStep = 1.0;
    QString m_strDesc;

    // The parameter's JSON form. The record knows no JSON reader: these two
    // are declared here and defined in hostapi/json/CFormulaParamSetJson.cpp,
    // forwarding to CFormulaParamSetJson (no include from records/ up into
    // json/).

    // The parameter as {"name", "value", "min", "max", "step", "desc"}.
    QJsonObject toJson() const;
    // Fills the parameter from such an object; "name" is required, the other
    // keys keep their value when absent. On a wrong value returns false and
    // sets *error (when given) to "<path>.<key>: ...".
    bool readJson(const QJsonObject& json, const QString& path, QString* error = nullptr);
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QJsonObject>
#include <QString>

class CFormulaParam;
class CFromulaExpandData;

// The JSON form of a formula's parameter set (CFromulaExpandData) and of its
// parameters (CFormulaParam), as the set's file, the trade store and the host
// profile hold it. A set is every field under its member name and the
// parameters under "m_vecParams"; a parameter is {"name", "value", "min",
// "max", "step", "desc"}. Reading fills only what the object names (unknown
// keys are ignored, absent ones keep their value; a parameter's "name" is
// required). A wrong value fails the whole read with "<path>.<key>: ...",
// and the record may then hold some of the values already read.
// The records' own toJson/readJson are defined in this class's source and
// forward here, so that the records know no JSON reader.
class HOSTAPI_EXPORT CFormulaParamSetJson
{
public:
    static QJsonObject toJson(const CFormulaParam& param);
    static QJsonObject toJson(const CFromulaExpandData& set);

    // False on a wrong value, with *error (when given) naming it.
    static bool readJson(const QJsonObject& json, const QString& path, CFormulaParam& param,
                         QString* error = nullptr);
    static bool readJson(const QJsonObject& json, const QString& path, CFromulaExpandData& set,
                         QString* error = nullptr);
};

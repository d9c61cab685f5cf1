// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/BackTestParam.h"
#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <memory>

// The host's record of one formula: name, main chart code, default period and
// language (2 marks a trade framework), with its back-test settings, which
// may be absent. The formula service hands out the record it keeps, so
// changes through the pointer are the host's.
class HOSTAPI_EXPORT CFormulaDetail
{
public:
    QString m_strName;
    QString m_strMainCode;
    qint64 m_nPeriod = 0;
    int m_eLanguage = 0;
    std::shared_ptr<BackTestParam> m_pBackTestParam;
};

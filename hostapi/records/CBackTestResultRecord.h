// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/BackTestParam.h"
#include "hostapi/support/HostApiExport.h"

#include <QtGlobal>

#include <string>

// The last back-test run of one formula strategy trade as the trade store
// keeps it: which trade (m_nTradeId, the trade's m_nId) with which strategy,
// main code and parameter set it ran, the settings it ran with, the bars file
// it read and that file's checksum (to tell a reader whether the bars have
// changed since), when it ran, and the result itself as the text its writer
// made of it (the shell's back-test window writes and reads that text; the
// store keeps it as given). Texts are UTF-8; m_nRunAt is in milliseconds
// since the epoch.
class HOSTAPI_EXPORT CBackTestResultRecord
{
public:
    int m_nTradeId = 0;
    std::string m_strStrategyName;
    std::string m_strMainCode;
    // The trade's parameter set at the run, in its JSON form.
    std::string m_strTradeParams;
    std::string m_strBarsFile;
    std::string m_strBarsChecksum;
    qint64 m_nRunAt = 0;
    std::string m_strResult;
    BackTestParam m_settings;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CDataRecord.h"
#include "hostapi/support/HostApiExport.h"

#include <QtGlobal>

#include <string>

// One position of an account (data type 547): market and instrument code, the
// position volume, the volume the strategy may use and the volume the
// exchange lets the account sell now.
class HOSTAPI_EXPORT CPositionStatics : public CDataRecord
{
public:
    static constexpr int kDataType = 547;

    CPositionStatics();
    ~CPositionStatics() override;

    std::string m_strExchangeId;
    std::string m_strInstrumentId;
    qint64 m_nVolume = 0;
    qint64 m_nCanUseVolume = 0;
    qint64 m_nEnableVolume = 0;
};

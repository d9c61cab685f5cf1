// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

// Base of the data records that the host's account data hands out by data
// type (547 positions, ...). Callers cast to the concrete record.
class HOSTAPI_EXPORT CDataRecord
{
public:
    explicit CDataRecord(int dataType);
    virtual ~CDataRecord();

    // The host's data type of the record.
    int dataType() const;

private:
    int m_nDataType;
};

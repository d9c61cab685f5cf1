// SPDX-License-Identifier: MIT
#include "hostapi/records/CDataRecord.h"

CDataRecord::CDataRecord(int dataType) : m_nDataType(dataType) {}

CDataRecord::~CDataRecord() = default;

int CDataRecord::dataType() const
{
    return m_nDataType;
}

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CBackTestResultRecord.h"
#include "hostapi/support/CRecordFields.h"

// The scalar fields of a stored back-test run (CBackTestResultRecord). Its
// settings (m_settings) are a BackTestParam and keep that record's own list
// (BackTestParamFields.h) beside these.
inline const CRecordFields<CBackTestResultRecord>& backTestResultRecordFields()
{
    static const CRecordFields<CBackTestResultRecord> fields{
        RECORD_FIELD(CBackTestResultRecord, m_nTradeId),
        RECORD_FIELD(CBackTestResultRecord, m_strStrategyName),
        RECORD_FIELD(CBackTestResultRecord, m_strMainCode),
        RECORD_FIELD(CBackTestResultRecord, m_strTradeParams),
        RECORD_FIELD(CBackTestResultRecord, m_strBarsFile),
        RECORD_FIELD(CBackTestResultRecord, m_strBarsChecksum),
        RECORD_FIELD(CBackTestResultRecord, m_nRunAt),
        RECORD_FIELD(CBackTestResultRecord, m_strResult),
    };
    return fields;
}

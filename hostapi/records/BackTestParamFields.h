// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/BackTestParam.h"
#include "hostapi/support/CRecordFields.h"

// The fields of a formula's back-test settings (BackTestParam). The formula
// they belong to is named beside them: the profile's formula entry, the
// store's key column.
inline const CRecordFields<BackTestParam>& backTestParamFields()
{
    static const CRecordFields<BackTestParam> fields{
        RECORD_FIELD(BackTestParam, m_strStartTime),
        RECORD_FIELD(BackTestParam, m_strEndTime),
        RECORD_FIELD(BackTestParam, m_strBenchmark),
        RECORD_FIELD(BackTestParam, m_dInitialCapital),
        RECORD_FIELD(BackTestParam, m_dMarginRatio),
        RECORD_FIELD(BackTestParam, m_nSlippageType),
        RECORD_FIELD(BackTestParam, m_dSlippageValue),
        RECORD_FIELD(BackTestParam, m_dMaxDealRatio),
        RECORD_FIELD(BackTestParam, m_nFeeType),
        RECORD_FIELD(BackTestParam, m_dCloseTodayCommission),
        RECORD_FIELD(BackTestParam, m_dMinCommission),
        RECORD_FIELD(BackTestParam, m_dBuyStampTax),
        RECORD_FIELD(BackTestParam, m_dSellStampTax),
        RECORD_FIELD(BackTestParam, m_dBuyCommission),
        RECORD_FIELD(BackTestParam, m_dCloseYesterdayCommission),
    };
    return fields;
}

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/support/CRecordFields.h"

// The scalar fields of one stock of a framework trade's lists
// (CFrameWorkInstrumentWhiteList). Its account (m_pAccountInfo) is left to
// the callers: the profile names it by key, the store keeps it in columns of
// its own.
inline const CRecordFields<CFrameWorkInstrumentWhiteList>& frameWorkInstrumentWhiteListFields()
{
    static const CRecordFields<CFrameWorkInstrumentWhiteList> fields{
        RECORD_FIELD(CFrameWorkInstrumentWhiteList, m_strExchangeId),
        RECORD_FIELD(CFrameWorkInstrumentWhiteList, m_strInstrumentId),
        RECORD_FIELD(CFrameWorkInstrumentWhiteList, m_nStrategyVolume),
        RECORD_FIELD(CFrameWorkInstrumentWhiteList, m_nStockStop),
    };
    return fields;
}

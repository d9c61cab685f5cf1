// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/support/CRecordFields.h"

// The scalar fields of a trade-framework strategy trade (TradeInterfaceData).
// The stock lists (m_vecStocks, m_vecWhiteList) are lists of
// CFrameWorkInstrumentWhiteList (FrameWorkInstrumentWhiteListFields.h).
inline const CRecordFields<TradeInterfaceData>& tradeInterfaceDataFields()
{
    // The entries follow the declaration order without the two lists, and a new scalar member has
    // to be added by hand. m_bUseWhiteList is an unsigned char, not a bool like its neighbours, so
    // it is a field type of its own. m_nBalanceTime is a plain int here: 14:30 is 1430, and a
    // negative value means no time.
    static const CRecordFields<TradeInterfaceData> fields{
        RECORD_FIELD(TradeInterfaceData, m_nId),
        RECORD_FIELD(TradeInterfaceData, m_strName),
        RECORD_FIELD(TradeInterfaceData, m_strAccountDisplayId),
        RECORD_FIELD(TradeInterfaceData, m_nAccountType),
        RECORD_FIELD(TradeInterfaceData, m_strAccountKey),
        RECORD_FIELD(TradeInterfaceData, m_strMainCode),
        RECORD_FIELD(TradeInterfaceData, m_nPeriod),
        RECORD_FIELD(TradeInterfaceData, m_nHiddenA),
        RECORD_FIELD(TradeInterfaceData, m_nHiddenB),
        RECORD_FIELD(TradeInterfaceData, m_nHiddenC),
        RECORD_FIELD(TradeInterfaceData, m_bAutoBalance),
        RECORD_FIELD(TradeInterfaceData, m_nBalanceTime),
        RECORD_FIELD(TradeInterfaceData, m_bAutoRun),
        RECORD_FIELD(TradeInterfaceData, m_bStopOnDaySwitch),
        RECORD_FIELD(TradeInterfaceData, m_bLossStop),
        RECORD_FIELD(TradeInterfaceData, m_bBalanceOnLossStop),
        RECORD_FIELD(TradeInterfaceData, m_dLossLimit),
        RECORD_FIELD(TradeInterfaceData, m_nHiddenD),
        RECORD_FIELD(TradeInterfaceData, m_bForbidWhiteList),
        RECORD_FIELD(TradeInterfaceData, m_nCreditTradeType),
        RECORD_FIELD(TradeInterfaceData, m_bRevolveOption),
        RECORD_FIELD(TradeInterfaceData, m_bUseWhiteList),
        RECORD_FIELD(TradeInterfaceData, m_strUuid),
    };
    return fields;
}

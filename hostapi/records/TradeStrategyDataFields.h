// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/support/CRecordFields.h"

// The scalar fields of a formula strategy trade (CTradeStrategyData), in the
// order the host profile reads them. The trade store keeps m_nId apart, as
// the key of its table, and the parameter set (m_pParams) as JSON text.
inline const CRecordFields<CTradeStrategyData>& tradeStrategyDataFields()
{
    static const CRecordFields<CTradeStrategyData> fields{
        RECORD_FIELD(CTradeStrategyData, m_nScriptType),
        RECORD_FIELD(CTradeStrategyData, m_nId),
        RECORD_FIELD(CTradeStrategyData, m_strName),
        RECORD_FIELD(CTradeStrategyData, m_strMainCode),
        RECORD_FIELD(CTradeStrategyData, m_nPeriod),
        RECORD_FIELD(CTradeStrategyData, m_nHiddenA),
        RECORD_FIELD(CTradeStrategyData, m_nHiddenB),
        RECORD_FIELD(CTradeStrategyData, m_nHiddenC),
        RECORD_FIELD(CTradeStrategyData, m_nHiddenD),
        RECORD_FIELD(CTradeStrategyData, m_strAccountDisplayId),
        RECORD_FIELD(CTradeStrategyData, m_nAccountType),
        RECORD_FIELD(CTradeStrategyData, m_bAutoRun),
        RECORD_FIELD(CTradeStrategyData, m_bAutoBalance),
        RECORD_FIELD(CTradeStrategyData, m_nBalanceTime),
        RECORD_FIELD(CTradeStrategyData, m_nTradeMode),
        RECORD_FIELD(CTradeStrategyData, m_nFutureDirection),
        RECORD_FIELD(CTradeStrategyData, m_nSecurityPoolType),
        RECORD_FIELD(CTradeStrategyData, m_nModelType),
        RECORD_FIELD(CTradeStrategyData, m_nLoginDelay),
        RECORD_FIELD(CTradeStrategyData, m_bCancelOnStop),
        RECORD_FIELD(CTradeStrategyData, m_strRemark),
    };
    return fields;
}

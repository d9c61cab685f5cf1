// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/support/CRecordFields.h"

// The scalar fields of a formula's parameter set (CFromulaExpandData), in the
// order its JSON form writes them; the parameter list (m_vecParams) is written
// beside them by the JSON form itself.
inline const CRecordFields<CFromulaExpandData>& fromulaExpandDataFields()
{
    // The entries follow the declaration order in CFromulaExpandData, with m_vecParams left out
    // because it is a list of records. A new scalar member needs its own entry here, or code that
    // works from the table will not see it, and the compiler gives no warning. The members are of
    // three types, QString, int and double. Unset members are listed like the others, so -1 or an
    // empty text is for the table's user to interpret.
    static const CRecordFields<CFromulaExpandData> fields{
        RECORD_FIELD(CFromulaExpandData, m_strName),
        RECORD_FIELD(CFromulaExpandData, m_strAccount),
        RECORD_FIELD(CFromulaExpandData, m_dBuyLowestPrice),
        RECORD_FIELD(CFromulaExpandData, m_nBuyOrderVolume),
        RECORD_FIELD(CFromulaExpandData, m_nBuyOrderCount),
        RECORD_FIELD(CFromulaExpandData, m_dSellHighestPrice),
        RECORD_FIELD(CFromulaExpandData, m_nSellOrderVolume),
        RECORD_FIELD(CFromulaExpandData, m_nSellOrderCount),
        RECORD_FIELD(CFromulaExpandData, m_dBaseSpread),
        RECORD_FIELD(CFromulaExpandData, m_dGridSpacing),
        RECORD_FIELD(CFromulaExpandData, m_strRestoreBeforeEnd),
        RECORD_FIELD(CFromulaExpandData, m_nRestorePriceType),
        RECORD_FIELD(CFromulaExpandData, m_strRestoreTime),
        RECORD_FIELD(CFromulaExpandData, m_nMaxOrderCountDeviation),
        RECORD_FIELD(CFromulaExpandData, m_dBuyBasePrice),
        RECORD_FIELD(CFromulaExpandData, m_dSellBasePrice),
        RECORD_FIELD(CFromulaExpandData, m_strCloseFirst),
        RECORD_FIELD(CFromulaExpandData, m_nBasePriceType),
        RECORD_FIELD(CFromulaExpandData, m_nStockPoolType),
        RECORD_FIELD(CFromulaExpandData, m_strStockPoolSector),
        RECORD_FIELD(CFromulaExpandData, m_strIgnoreSector),
        RECORD_FIELD(CFromulaExpandData, m_nReverseOrder),
        RECORD_FIELD(CFromulaExpandData, m_dReverseOrderRatio),
        RECORD_FIELD(CFromulaExpandData, m_nBuyLevelCount),
        RECORD_FIELD(CFromulaExpandData, m_nSellLevelCount),
        RECORD_FIELD(CFromulaExpandData, m_dInitBuyRatio),
        RECORD_FIELD(CFromulaExpandData, m_dInitSellRatio),
        RECORD_FIELD(CFromulaExpandData, m_nInitBuyAmount),
        RECORD_FIELD(CFromulaExpandData, m_nInitSellAmount),
        RECORD_FIELD(CFromulaExpandData, m_dBuyGridSpacing),
        RECORD_FIELD(CFromulaExpandData, m_dSellGridSpacing),
        RECORD_FIELD(CFromulaExpandData, m_dBuyAmountStepRatio),
        RECORD_FIELD(CFromulaExpandData, m_dSellAmountStepRatio),
        RECORD_FIELD(CFromulaExpandData, m_dMaxBuyDrop),
        RECORD_FIELD(CFromulaExpandData, m_dMaxSellRise),
        RECORD_FIELD(CFromulaExpandData, m_nMinTradeVolume),
        RECORD_FIELD(CFromulaExpandData, m_nRatioRestoreBeforeEnd),
        RECORD_FIELD(CFromulaExpandData, m_nRatioRestorePriceType),
        RECORD_FIELD(CFromulaExpandData, m_strRatioRestoreTime),
        RECORD_FIELD(CFromulaExpandData, m_nUseMaControl),
        RECORD_FIELD(CFromulaExpandData, m_dMaRatio),
        RECORD_FIELD(CFromulaExpandData, m_nMaPeriod),
        RECORD_FIELD(CFromulaExpandData, m_dSlippage),
        RECORD_FIELD(CFromulaExpandData, m_nBuySpreadUnit),
        RECORD_FIELD(CFromulaExpandData, m_nSellSpreadUnit),
        RECORD_FIELD(CFromulaExpandData, m_nBuyGridSpacingUnit),
        RECORD_FIELD(CFromulaExpandData, m_nSellGridSpacingUnit),
        RECORD_FIELD(CFromulaExpandData, m_dBuyBaseSpread),
        RECORD_FIELD(CFromulaExpandData, m_dSellBaseSpread),
        RECORD_FIELD(CFromulaExpandData, m_dMaxMarginRatio),
        RECORD_FIELD(CFromulaExpandData, m_dFutureBuyLimitPrice),
        RECORD_FIELD(CFromulaExpandData, m_dFutureSellLimitPrice),
        RECORD_FIELD(CFromulaExpandData, m_nFutureClosePriority),
    };
    // The static table outlives the call, so callers may keep the reference; it is const, so they
    // cannot add or reorder fields.
    return fields;
}

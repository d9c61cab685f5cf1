// SPDX-License-Identifier: MIT
#include "strategysetting/CStrategyFormValues.h"

#include <algorithm>

namespace {

bool sameEntry(const CFrameWorkInstrumentWhiteList& a, const CFrameWorkInstrumentWhiteList& b)
{
    return a.m_strExchangeId == b.m_strExchangeId && a.m_strInstrumentId == b.m_strInstrumentId
           && a.m_nStrategyVolume == b.m_nStrategyVolume && a.m_nStockStop == b.m_nStockStop;
}

bool sameEntries(const std::vector<CFrameWorkInstrumentWhiteList>& a, const std::vector<CFrameWorkInstrumentWhiteList>& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), sameEntry);
}

// A parameter set counts by every field and parameter, as its JSON form lists them.
bool sameParams(const std::optional<CFromulaExpandData>& a, const std::optional<CFromulaExpandData>& b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a || a->toJson() == b->toJson();
}

} // namespace

bool CStrategyFormValues::operator==(const CStrategyFormValues& o) const
{
    return m_eRecordKind == o.m_eRecordKind && m_eViews == o.m_eViews && m_strStrategy == o.m_strStrategy
           && m_nStrategyKind == o.m_nStrategyKind && m_strUnlistedStrategy == o.m_strUnlistedStrategy
           && m_strAccount == o.m_strAccount && m_strAccountKey == o.m_strAccountKey
           && m_nAccountType == o.m_nAccountType && m_strMainCode == o.m_strMainCode && m_nPeriod == o.m_nPeriod
           && m_bAutoRun == o.m_bAutoRun && m_bAutoBalance == o.m_bAutoBalance && m_nBalanceTime == o.m_nBalanceTime
           && m_bStopOnDaySwitch == o.m_bStopOnDaySwitch && m_bLossStop == o.m_bLossStop
           && m_dLossLimit == o.m_dLossLimit && m_bBalanceOnLossStop == o.m_bBalanceOnLossStop
           && m_bForbidWhiteList == o.m_bForbidWhiteList && m_nCreditTradeType == o.m_nCreditTradeType
           && m_nNetBuyLimit == o.m_nNetBuyLimit && m_nNetSellLimit == o.m_nNetSellLimit
           && m_nTradeMode == o.m_nTradeMode && m_nFutureDirection == o.m_nFutureDirection
           && m_nSecurityPoolType == o.m_nSecurityPoolType && m_nLoginDelay == o.m_nLoginDelay
           && m_bCancelOnStop == o.m_bCancelOnStop && m_nModelType == o.m_nModelType
           && m_nScriptType == o.m_nScriptType && m_strRemark == o.m_strRemark && m_carried == o.m_carried
           && sameParams(m_params, o.m_params)
           && sameEntries(m_vecStocks, o.m_vecStocks) && m_bUseWhiteList == o.m_bUseWhiteList
           && sameEntries(m_vecWhiteList, o.m_vecWhiteList) && m_bRevolveOption == o.m_bRevolveOption
           && m_bAppendsTaggedEntries == o.m_bAppendsTaggedEntries;
}

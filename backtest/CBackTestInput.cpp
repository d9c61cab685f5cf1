// SPDX-License-Identifier: MIT
#include "backtest/CBackTestInput.h"

#include <algorithm>
#include <array>

CBackTestInput::EMarketRule CBackTestInput::ruleOf(const CInstrumentDetail& instrument, bool futuresGrid)
{
    static const std::array<const char*, 6> kFutures = {"SHFE", "DCE", "CZCE", "CFFEX", "GFEX", "INE"};
    static const std::array<const char*, 3> kAShares = {"SH", "SZ", "BJ"};
    const std::string& exchange = instrument.m_strExchangeId;
    auto named = [&exchange](const char* name) { return exchange == name; };
    if (futuresGrid || std::any_of(kFutures.begin(), kFutures.end(), named))
        return eRuleFutures;
    // The match is exact and case-sensitive, so "sh" reaches the plain stock rule below.
    if (std::any_of(kAShares.begin(), kAShares.end(), named))
        return eRuleAShare;
    return eRuleStock;
}

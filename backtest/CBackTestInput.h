// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/BackTestExport.h"
#include "hostapi/records/BackTestParam.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CTradeStrategyData.h"

#include <QString>

// Everything a grid back-test needs besides the bars, as plain values that a
// worker thread may own: the strategy trade (its name picks the grid editor,
// m_pParams is its parameter set, m_nFutureDirection the futures grid's
// direction), the instrument's detail and the formula's back-test settings
// (fractions, as BackTestParam stores them).
//
// The engine takes what it needs from these at construction and keeps no
// pointer into them, so the caller may drop or change them afterwards. The
// trade's m_pParams is shared, not copied, with the input: a caller that
// hands the input to a worker thread gives it a parameter set of its own
// (boost::make_shared<CFromulaExpandData>(*set)) so that no edit races the
// engine's copy.
struct BACKTEST_EXPORT CBackTestInput
{
    // The market rules that apply to the instrument.
    enum EMarketRule {
        eRuleAuto = -1,   // from the instrument and the grid (see ruleOf)
        eRuleAShare = 0,  // whole lots, T+1, stamp tax on sells only
        eRuleStock = 1,   // whole lots, T+0, stamp tax as the settings say
        eRuleFutures = 2, // whole contracts, both directions, margin, no stamp tax
    };

    CTradeStrategyData trade;
    CInstrumentDetail instrument;
    BackTestParam param;
    int marketRule = eRuleAuto;
    // Value of one contract per price point. The host's instrument detail has
    // no multiplier, so a futures back-test counts 1 unless the caller knows
    // better; stocks always count 1.
    double contractMultiplier = 1;

    // The rule of an instrument: a futures grid or an instrument on a futures
    // exchange (SHFE, DCE, CZCE, CFFEX, GFEX, INE) trades as futures; one on
    // SH, SZ or BJ as A shares; any other as a plain stock.
    static EMarketRule ruleOf(const CInstrumentDetail& instrument, bool futuresGrid);
};

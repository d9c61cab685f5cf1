// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/CBackTestInput.h"
#include "GridSets.h"

// The back-test inputs that tests, benchmarks and fuzz targets build around a
// grid set. Header only, like GridSets.h.
namespace testhost {

// The trade of the set (named after its strategy) on aShare(); the settings
// and the market rule are the input's defaults.
inline CBackTestInput gridInput(const boost::shared_ptr<CFromulaExpandData>& set)
{
    CBackTestInput input;
    input.trade.m_strName = set->m_strName;
    input.trade.m_pParams = set;
    input.instrument = aShare();
    return input;
}

// A broker's costs on shares: one tick of slippage, 0.03 % commission on
// buys and sells, at least 5 yuan, 0.1 % stamp tax on sells; at most
// maxDealRatio of a bar's volume fills.
inline BackTestParam shareCosts(double capital, double maxDealRatio)
{
    BackTestParam param;
    param.m_dInitialCapital = capital;
    param.m_dMaxDealRatio = maxDealRatio;
    param.m_nSlippageType = 0;
    param.m_dSlippageValue = 1;
    param.m_dBuyCommission = 0.0003;
    param.m_dCloseYesterdayCommission = 0.0003;
    param.m_dMinCommission = 5;
    param.m_dSellStampTax = 0.001;
    return param;
}

} // namespace testhost

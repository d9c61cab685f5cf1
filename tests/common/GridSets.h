// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/records/CInstrumentDetail.h"

#include <QString>

#include <boost/make_shared.hpp>

// The grid parameter sets that tests, benchmarks and fuzz targets run, and the
// share they run on. Header only and free of the test framework, so that
// bench/ and fuzz/ include it as "tests/common/GridSets.h" without linking
// the tests' library.
namespace testhost {

// A plain grid as the stock grid editor writes it: buyCount buys from buyBase
// down, spacing apart and no lower than buyLowest; sellCount sells from
// sellBase up, no higher than sellHighest; volume shares an order on both
// sides; each fill's reverse order one spread away.
struct GridShape {
    double buyBase = 10.00;
    double buyLowest = 0.01;
    int buyCount = 2;
    double sellBase = 10.50;
    double sellHighest = 1000;
    int sellCount = 0;
    int volume = 100;
    double spacing = 0.10;
    double spread = 0.20;
};

// The set of the shape under the strategy's name; its other fields are
// unset, as in a new set.
inline boost::shared_ptr<CFromulaExpandData> gridSet(const GridShape& shape,
                                                     const QString& strategy = QString::fromUtf8("网格策略"))
{
    auto set = boost::make_shared<CFromulaExpandData>(strategy);
    set->m_dBuyBasePrice = shape.buyBase;
    set->m_dBuyLowestPrice = shape.buyLowest;
    set->m_nBuyOrderVolume = shape.volume;
    set->m_nBuyOrderCount = shape.buyCount;
    set->m_dSellBasePrice = shape.sellBase;
    set->m_dSellHighestPrice = shape.sellHighest;
    set->m_nSellOrderVolume = shape.volume;
    set->m_nSellOrderCount = shape.sellCount;
    set->m_dGridSpacing = shape.spacing;
    set->m_dBaseSpread = shape.spread;
    return set;
}

// SH600000: price tick 0.01, 100 shares a lot.
inline CInstrumentDetail aShare()
{
    CInstrumentDetail detail;
    detail.m_strExchangeId = "SH";
    detail.m_strInstrumentId = "600000";
    detail.m_dPriceTick = 0.01;
    detail.m_nMinTradeUnit = 100;
    return detail;
}

} // namespace testhost

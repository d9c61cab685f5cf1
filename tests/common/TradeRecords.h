// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"

#include <boost/shared_ptr.hpp>

// Strategy trades with every field set, for the store and database tests and
// the database writer that the kill test runs. Record n is always the same, so
// a reader can tell what record n must hold.
namespace testhost {

// A formula strategy trade: 64-bit extremes, CJK texts with quotes, a
// parameter set with parameters. Its remark names n ("第n条 ...").
boost::shared_ptr<CTradeStrategyData> makeStrategyTrade(int n);
// A framework trade named "回转n" on account "2_10010001" with n % 4 + 1
// stocks and a one-entry white list.
boost::shared_ptr<TradeInterfaceData> makeFrameworkTrade(int n);

// Every field of the two records equal (parameter sets and stock lists by
// value); a test failure names each field that differs.
void expectSameStrategy(const CTradeStrategyData& expected, const CTradeStrategyData& actual);
void expectSameFramework(const TradeInterfaceData& expected, const TradeInterfaceData& actual);

} // namespace testhost

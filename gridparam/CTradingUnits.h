// SPDX-License-Identifier: MIT
#pragma once

#include "strategytrade/StrategyTradeExport.h"

#include <QString>

class CInstrumentDetail;

// The one table of trading units: what an order of an instrument may hold,
// as the order preview, the checks at "确定" and the grid back-test read it.
// No host service in here: the instrument's record carries its market, code,
// stock types, unit and the lot the host names for it, so that a worker
// thread reads the same table as the dialog.
//
// Kinds come from the host's stock types, and from the market and the code
// where the host gives no type: an untyped Beijing instrument is a share, an
// untyped instrument of a futures exchange is an option when its code names
// a call or put ("IO2603-C-4000", "m2605-P-3000", "SR605C5000") and a futures
// contract otherwise, an untyped HK instrument a Hong Kong share, a US one a
// US share.
//
// The units (an order is minVolume + k x volumeStep):
//   A shares, ETFs and LOFs   100, steps of 100 (股)
//   STAR board shares         200, then steps of 1
//   Beijing shares            100, then steps of 1
//   convertible and other bonds 10 张, steps of 10
//   futures                   1 手, options 1 张
//   Hong Kong shares          the board lot, 100 when the host names none
//   US shares                 1 股
// The lot the host names for the instrument (the profile's minTradeUnit)
// takes precedence as the minimum; boards that trade on in steps of 1 keep
// them. The enhanced grid places bonds in lots of its own, whatever the
// market allows: 10 张 for convertible bonds, Shenzhen bonds and the bond and
// repo types 135, 100039, 100011; 1000 张 for Shanghai bonds (type 126).
class STRATEGYTRADE_EXPORT CTradingUnits
{
public:
    enum EKind {
        eUnknownKind,
        eIndex,
        eAShare,   // Shanghai and Shenzhen shares, ChiNext included
        eStarShare,
        eBeijingShare,
        eFund,     // ETFs and LOFs
        eConvertibleBond,
        eBond,
        eOption,
        eFuture,
        eHongKongShare,
        eUsShare,
    };

    struct Unit {
        int minVolume = 100;
        int volumeStep = 100;
        QString name; // "股", "张", "手"
    };

    // The host's stock type ids the table knows (profiles/README.md).
    enum EStockType {
        eTypeAShare = 100001,
        eTypeStar = 277,
        eTypeFund = 100003,
        eTypeIndex = 100004,
        eTypeOption = 100006,
        eTypeFinancialFuture = 100007,
        eTypeCommodityFuture = 100008,
        eTypeHongKongShare = 100020,
        eTypeShanghaiBond = 126,
        eTypeConvertibleBond = 10019,
        eTypeShenzhenBond = 100017,
    };

    static EKind kindOf(const CInstrumentDetail& detail);
    // Whether the market is one of the futures exchanges.
    static bool isFuturesExchange(const QString& market);

    // The unit of an order of `detail`; `enhancedGrid` for the enhanced
    // grid's orders, which keep its bond lots.
    static Unit unitOf(const CInstrumentDetail& detail, bool enhancedGrid = false);
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/Utf8Text.h"
#include "strategytrade/StrategyTradeExport.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

class CFromulaExpandData;

// The orders a grid strategy places when it starts, worked out from its
// parameters and a few facts of the instrument and the account: the two
// initial queues (level, price on the tick, volume, amount), the reverse order
// a fill at each level places, the totals, and plain warnings about
// parameters that would not trade as the trader expects. No widget and no
// host service in here: plain values in, plain values out, so that the
// preview dialog and a host's order check compute the same thing.
//
// The ladder rules of the grid editors:
// - a buy queue starts at its base price and steps down by the grid spacing,
//   never below its lowest price; a sell queue starts at its base price and
//   steps up, never above its highest price; each queue holds "单向笔数"
//   orders of "单笔大小";
// - a percent spacing or spread is the queue's base price times the percent;
// - buy orders are priced one slippage above the level, sell orders one below;
// - a fill places the reverse order one base spread away from the price it
//   filled at (a buy fill sells higher, a sell fill buys lower), at the filled
//   volume, rounded to the tick; a percent spread is that percent of the fill
//   price (reversePrice, the one rule that the preview, the order check and
//   the back-test use); the ladder lists each level's reverse order as if it
//   filled at its own price: a back-test fill at a better price (a bar that
//   opens beyond the order) moves the reverse order with it;
// - the ratio grid prices level n at base x (1 - initial ratio - (n - 1) x
//   spacing) for buys (plus for sells), buys and sells an amount that grows by
//   the amount ratio per level, rounded down to whole trading units, and
//   stops at the largest drop or rise from the base; its reverse order is a
//   percent spread of the reverse ratio.
class STRATEGYTRADE_EXPORT CGridOrderPreview
{
public:
    enum ESide { eBuy, eSell };
    // The unit of an enhanced grid spacing or spread (the editor's drop-down data).
    enum EUnit { eUnitYuan = 0, eUnitPercent = 1 };
    // The editor a parameter set belongs to.
    enum EGridKind { eKindGrid, eKindEnhance, eKindRatio, eKindFuture };

    // What the host knows about the instrument and the account. A limit price
    // of 0 and a negative cash or position mean "not known".
    struct Market {
        double tick = 0.01;
        // An order volume is minVolume + k x volumeStep (A shares 100 + k x 100,
        // STAR shares 200 + k x 1, futures 1 + k x 1).
        int minVolume = 100;
        int volumeStep = 100;
        QString volumeUnit = hostkit::u("股");
        double lowerLimitPrice = 0;
        double upperLimitPrice = 0;
        // The base of the ratio grid's levels.
        double referencePrice = 0;
        double usableCash = -1;
        qint64 usableVolume = -1;
    };

    // One queue as the grid, enhanced and futures editors hold it.
    struct Queue {
        QString name;       // "买入", "卖出", "开仓（买入开仓）", ...
        QString limitLabel; // "委买最低价", "委卖最高价", ...
        ESide side = eBuy;
        double basePrice = 0;
        // Buy queue: the lowest order price; sell queue: the highest.
        double limitPrice = 0;
        int volume = 0;
        int count = 0;
        double spacing = 0;
        int spacingUnit = eUnitYuan;
        double spread = 0;
        int spreadUnit = eUnitYuan;
    };

    struct GridParams {
        std::array<Queue, 2> queues;
        double slippage = 0;
        // Futures queues open and close contracts: no amounts (the host gives
        // no contract multiplier) and no cash or position comparison.
        bool futures = false;
    };

    // The ratio grid's fields, ratios as fractions (0.03 for 3 %).
    struct RatioParams {
        int buyLevels = 0;
        int sellLevels = 0;
        double initBuyRatio = 0;
        double initSellRatio = 0;
        double initBuyAmount = 0;
        double initSellAmount = 0;
        double buySpacing = 0;
        double sellSpacing = 0;
        double buyAmountStep = 1;
        double sellAmountStep = 1;
        double maxBuyDrop = 0;
        double maxSellRise = 0;
        int minTradeVolume = 0;
        bool reverseOrder = false;
        double reverseRatio = 0;
    };

    struct Level {
        int level = 0; // from 1
        double price = 0;
        qint64 volume = 0;
        double amount = 0;
        // The reverse order's price; 0 when the level places none.
        double reversePrice = 0;
    };

    // How far a fill's reverse order lies from the fill price: `value` yuan,
    // or `value` percent of the fill price. A queue without reverse orders
    // (the ratio grid with "是否反向挂单" off) has placed false.
    struct Spread {
        double value = 0;
        int unit = eUnitYuan;
        bool placed = true;
    };

    struct Ladder {
        QString name;
        ESide side = eBuy;
        // The spread of every reverse order this queue's fills place.
        Spread spread;
        int requested = 0; // levels the parameters ask for
        int placed = 0;    // orders the queue places
        // The first levels placed (a queue of thousands lists its first 500;
        // the totals count every order).
        std::vector<Level> levels;
        qint64 totalVolume = 0;
        double totalAmount = 0;
    };

    enum EWarning {
        eWarnSpacing,        // zero or negative spacing, or levels on one price
        eWarnSpread,         // zero or negative spread: the reverse order earns nothing
        eWarnCross,          // the buy queue reaches the sell queue
        eWarnLimitCut,       // a limit price (or largest drop or rise) cuts a queue short
        eWarnNoPrice,        // no base price, or prices that fall to 0
        eWarnVolumeUnit,     // an order volume that is not in whole trading units
        eWarnDayLimit,       // a price outside the day's limit prices
        eWarnCash,           // the buy queue needs more cash than the account has
        eWarnPosition,       // the sell queue needs more than the usable position
        eWarnBelowMinVolume, // a ratio level whose amount buys less than the minimum volume
        eWarnLimitSide,      // a limit price on the wrong side of its queue's base price
        eWarnOffTick,        // a base or limit price that is not on the tick
        eWarnNoReference,    // the host gives no reference price to lay out the ratio grid's levels
    };
    struct Warning {
        EWarning kind;
        QString text;
    };

    struct Result {
        std::array<Ladder, 2> ladders;
        bool hasAmounts = true;
        std::vector<Warning> warnings;

        bool hasWarning(EWarning kind) const;
    };

    // The two initial queues of a grid, enhanced or futures grid.
    static Result previewGrid(const GridParams& params, const Market& market);
    // The buy and sell levels of the ratio grid around the reference price.
    static Result previewRatio(const RatioParams& params, const Market& market);

    // The queues of a parameter set as the editor of `kind` writes it
    // (getParam). `futureDirection` is the futures grid's direction: 0 long
    // (buy to open, sell to close), any other short.
    static GridParams gridParams(EGridKind kind, const CFromulaExpandData& set, int futureDirection);
    static RatioParams ratioParams(const CFromulaExpandData& set);
    static Result preview(EGridKind kind, const CFromulaExpandData& set, int futureDirection, const Market& market);

    // Whether a warning of that kind means the grid cannot trade as set (no
    // base price, prices at or below 0 or off the tick, a spacing or spread
    // at or below 0, queues that cross, volumes that are no whole trading
    // units, a limit on the wrong side of its base). The other kinds are
    // notes about the account, the day's limits, a queue cut short and the
    // host's facts: the parameters may be saved as they are.
    static bool blocksHandover(EWarning kind);

    // The editor kind of a grid strategy name; false for any other name.
    static bool kindOfStrategy(const QString& name, EGridKind* kind);

    // The reverse order of a fill on `fillSide` at `fillPrice`: one spread
    // above a buy fill, below a sell fill, on the nearest tick; 0 when the
    // spread places none or the price falls to 0 or below.
    static double reversePrice(ESide fillSide, double fillPrice, const Spread& spread, double tick);

    // The price on the nearest tick (half a tick rounds up), with the
    // tick's decimals and no binary residue (10.28, not 10.280000000000001).
    static double roundToTick(double price, double tick);
    // The decimals a price of that tick shows (0.01: 2, 0.001: 3, 1: 0).
    static int tickDecimals(double tick);
};

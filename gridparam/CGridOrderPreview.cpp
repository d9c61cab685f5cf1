// SPDX-License-Identifier: MIT
#include "gridparam/CGridOrderPreview.h"

#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"

#include <algorithm>
#include <cmath>

namespace {

using Preview = CGridOrderPreview;

// A queue of a million levels (the cells allow it) is computed whole for the
// totals, but only its first levels are kept for the list.
const size_t kMaxListedLevels = 500;

using hostkit::u;

// A tick of 0 or less means it is not known and becomes 0.01, which keeps the divisions by the
// tick below from dividing by zero.
double safeTick(double tick)
{
    return tick > 0 ? tick : 0.01;
}

QString price(double value, double tick)
{
    return QString::number(value, 'f', Preview::tickDecimals(safeTick(tick)));
}

QString money(double value)
{
    return QString::number(value, 'f', 2);
}

// Takes a fraction: 0.05 becomes "5.00%". The ratio grid holds its ratios this way, while the
// percent units of a grid queue are already numbers out of 100.
QString percent(double fraction)
{
    return QString::number(fraction * 100, 'f', 2) + '%';
}

QString volume(qint64 value, const QString& unit)
{
    return QString::number(value) + unit;
}

// Rounds prices to one tick; the tick's decimals are worked out once, since a
// queue may round a million prices.
class CTickRounder
{
public:
    explicit CTickRounder(double tick)
        : m_dTick(safeTick(tick))
        , m_dScale(std::pow(10.0, Preview::tickDecimals(m_dTick)))
    {
    }

    // Goes to the nearest tick, halves upwards: with a tick of 0.05, 10.237 is 204.74 ticks, which
    // becomes 205 and so 10.25.
    double operator()(double value) const
    {
        // The small lift keeps a price that lies on a half tick only by binary
        // residue (10.275 stored as 10.27499...) rounding up like its decimal.
        const double ticks = std::floor(value / m_dTick + 0.5 + 1e-7);
        // Multiplying by the tick brings binary residue back. Rounding once more at the tick's
        // decimals gives the same double as the written price, so equal prices compare as equal.
        return std::round(ticks * m_dTick * m_dScale) / m_dScale;
    }

private:
    // Has to stay declared before m_dScale: members are initialised in declaration order, and the
    // scale is computed from this one.
    double m_dTick;
    double m_dScale;
};

// The reverse order's price with a rounder the caller keeps (a queue of a
// million levels works out a million of them).
double reverseOf(Preview::ESide fillSide, double fillPrice, const Preview::Spread& spread, const CTickRounder& round,
                 double tick)
{
    if (!spread.placed || !(fillPrice > 0))
        return 0;
    const double distance = spread.unit == Preview::eUnitPercent ? fillPrice * spread.value / 100 : spread.value;
    const double reverse = round(fillSide == Preview::eBuy ? fillPrice + distance : fillPrice - distance);
    return reverse > safeTick(tick) * 1e-6 ? reverse : 0;
}

void warn(Preview::Result& result, Preview::EWarning kind, const QString& text)
{
    result.warnings.push_back({kind, text});
}

// The count and totals take in every level, the list only the first ones: of 1000 levels, placed
// is 1000 and 500 are listed. Checks that walk through levels therefore see the listed ones, while
// checkAccount works on the full totals.
void addLevel(Preview::Ladder& ladder, const Preview::Level& level)
{
    ++ladder.placed;
    ladder.totalVolume += level.volume;
    ladder.totalAmount += level.amount;
    if (ladder.levels.size() < kMaxListedLevels)
        ladder.levels.push_back(level);
}

// Levels one after another on the same price: the spacing is below one tick.
bool hasRepeatedPrice(const Preview::Ladder& ladder, double tick)
{
    // Comparing neighbours is enough, because with a positive spacing the prices run in one
    // direction and equal ones stand side by side. At a tick of 0.01 and a spacing of 0.004, a buy
    // queue from 10.00 has 9.996 as its second price, which rounds to 10.00 again.
    for (size_t i = 1; i < ladder.levels.size(); ++i) {
        if (std::fabs(ladder.levels[i].price - ladder.levels[i - 1].price) < tick * 1e-6)
            return true;
    }
    return false;
}

void warnSpacing(Preview::Result& result, const Preview::Ladder& ladder, const QString& spacingLabel,
                 double spacing, double tick)
{
    if (ladder.requested == 0)
        return;
    if (spacing <= 0 && ladder.requested < 2) {
        // One order has no second level to space, yet a grid whose spacing
        // is 0 or less is no grid.
        warn(result, Preview::eWarnSpacing,
             u("%1%2为 %3：须大于 0").arg(ladder.name, spacingLabel, price(spacing, tick)));
    } else if (spacing <= 0) {
        warn(result, Preview::eWarnSpacing,
             u("%1%2为 %3：%1队列各档价格%4").arg(ladder.name, spacingLabel, price(spacing, tick),
                                                 spacing == 0 ? u("相同") : u("逐档反向移动")));
    } else if (hasRepeatedPrice(ladder, tick)) {
        // The spacing is printed with significant digits, since at the tick's decimals 0.004 would
        // read as 0.00.
        warn(result, Preview::eWarnSpacing,
             u("%1%2 %3 不足一个最小变动价位 %4：有档位价格相同")
                 .arg(ladder.name, spacingLabel, QString::number(spacing, 'g', 6), price(tick, tick)));
    }
}

bool onTick(double value, double tick)
{
    const double ticks = value / tick;
    return std::fabs(ticks - std::round(ticks)) < 1e-6;
}

// The prices a trader types into a queue: each must lie on the tick (a
// spacing or spread need not: the levels are rounded to it), and
// the limit on its side of the base (a buy queue's lowest price at or below
// its base, a sell queue's highest at or above).
void checkEnteredPrices(Preview::Result& result, const Preview::Queue& queue, double tick)
{
    // A price of 0 counts as not entered and is left out of the tick test, so an empty cell does
    // not cause a second warning.
    const struct {
        QString label;
        double value;
        bool entered;
    } values[] = {
        {u("基准价格"), queue.basePrice, queue.basePrice > 0},
        {queue.limitLabel, queue.limitPrice, queue.limitPrice > 0},
    };
    for (const auto& value : values) {
        if (value.entered && !onTick(value.value, tick)) {
            warn(result, Preview::eWarnOffTick,
                 u("%1%2 %3 不在最小变动价位 %4 上")
                     .arg(queue.name, value.label, QString::number(value.value, 'g', 10), price(tick, tick)));
        }
    }
    if (queue.basePrice <= 0)
        return;
    const double eps = tick * 1e-6;
    const bool buy = queue.side == Preview::eBuy;
    // The two sides treat a limit of 0 differently: for a buy queue it lies below any base and
    // sets no floor, for a sell queue it lies below the base and is reported.
    if (buy ? queue.limitPrice > queue.basePrice + eps : queue.limitPrice < queue.basePrice - eps) {
        warn(result, Preview::eWarnLimitSide,
             u("%1 %2 %3%4基准价格 %5")
                 .arg(queue.limitLabel, price(queue.limitPrice, tick), buy ? u("高于") : u("低于"), queue.name,
                      price(queue.basePrice, tick)));
    }
}

// The wording for 0 says that nothing is placed at all. The unit word comes from the caller, since
// grid queues count orders and ratio queues count levels.
QString cutText(const Preview::Ladder& ladder, int placed, const QString& unitWord)
{
    if (placed == 0)
        return u("%1 %2一%3也不下").arg(ladder.requested).arg(unitWord, unitWord);
    return u("%1 %2只下 %3 %4").arg(ladder.requested).arg(unitWord).arg(placed).arg(unitWord);
}

// The warning of a queue cut short, by its limit (`limitLabel` at
// `limitText`) or by prices that fall to 0, after `reached` levels.
void warnCut(Preview::Result& result, const Preview::Ladder& ladder, bool cutByLimit, bool cutAtZero,
             const QString& limitLabel, const QString& limitText, int reached, const QString& unitWord)
{
    // The loops stop at the first cause they meet, so at most one of the two flags is set; with
    // neither set there is no warning.
    if (cutByLimit) {
        warn(result, Preview::eWarnLimitCut,
             u("%1 %2 截断%3队列：%4").arg(limitLabel, limitText, ladder.name, cutText(ladder, reached, unitWord)));
    } else if (cutAtZero) {
        // The level named is the one that failed: after three levels reached, it is the fourth.
        warn(result, Preview::eWarnNoPrice,
             u("%1队列第 %2 档价格降到 0 及以下：%3")
                 .arg(ladder.name)
                 .arg(reached + 1)
                 .arg(cutText(ladder, reached, unitWord)));
    }
}

// A day limit of 0 or less is taken as not known and its side is not checked. All breaches go into
// one warning, with their number and the first one as an example, so a long queue does not flood
// the list.
void checkDayLimits(Preview::Result& result, const Preview::Market& market)
{
    const double tick = safeTick(market.tick);
    const double eps = tick * 1e-6;
    const bool lower = market.lowerLimitPrice > 0;
    const bool upper = market.upperLimitPrice > 0;
    if (!lower && !upper)
        return;
    // A price of 0 stands for a reverse order that does not exist and is never outside.
    auto outside = [&](double p) {
        return p > 0 && ((lower && p < market.lowerLimitPrice - eps) || (upper && p > market.upperLimitPrice + eps));
    };
    int count = 0;
    QString first;
    for (const Preview::Ladder& ladder : result.ladders) {
        for (const Preview::Level& level : ladder.levels) {
            // The order and its reverse order are separate orders, so a level with both prices
            // outside counts twice.
            for (bool reverse : {false, true}) {
                const double p = reverse ? level.reversePrice : level.price;
                if (!outside(p))
                    continue;
                if (count++ == 0) {
                    first = u("%1第 %2 档%3 %4")
                                .arg(ladder.name)
                                .arg(level.level)
                                .arg(reverse ? u("的反向委托") : QString(), price(p, tick));
                }
            }
        }
    }
    if (count == 0)
        return;
    QString range;
    if (lower)
        range += u("跌停 %1").arg(price(market.lowerLimitPrice, tick));
    if (upper)
        range += (lower ? u("，") : QString()) + u("涨停 %1").arg(price(market.upperLimitPrice, tick));
    warn(result, Preview::eWarnDayLimit, u("%1 笔委托价格超出当日涨跌停价（%2），如%3").arg(count).arg(range, first));
}

// Assumes at most one ladder per side. They are found by side and not by position, because a short
// futures direction puts the selling queue first.
void checkCross(Preview::Result& result, double tick)
{
    const Preview::Ladder* buy = nullptr;
    const Preview::Ladder* sell = nullptr;
    for (const Preview::Ladder& ladder : result.ladders)
        (ladder.side == Preview::eBuy ? buy : sell) = &ladder;
    if (!buy || !sell || buy->levels.empty() || sell->levels.empty())
        return;
    // The whole list is searched instead of trusting the first level, since a negative spacing
    // makes a buy queue climb and a sell queue fall.
    double highestBuy = buy->levels.front().price;
    for (const Preview::Level& level : buy->levels)
        highestBuy = std::max(highestBuy, level.price);
    double lowestSell = sell->levels.front().price;
    for (const Preview::Level& level : sell->levels)
        lowestSell = std::min(lowestSell, level.price);
    // Equal prices count as crossed: a buy at 10.00 and a sell at 10.00 would trade with each
    // other. Only a gap larger than the tolerance passes.
    if (highestBuy < lowestSell - tick * 1e-6)
        return;
    warn(result, Preview::eWarnCross,
         u("%1队列最高价 %2 不低于%3队列最低价 %4：两个队列交叉，挂出即与自己成交")
             .arg(buy->name, price(highestBuy, tick), sell->name, price(lowestSell, tick)));
}

// A negative cash or position means it is not known and switches that check off; 0 is a real
// amount and is compared.
void checkAccount(Preview::Result& result, const Preview::Market& market)
{
    for (const Preview::Ladder& ladder : result.ladders) {
        // The margin is half a cent, half of the last digit money() prints, so summing residue
        // cannot raise a warning with two equal amounts in it.
        if (ladder.side == Preview::eBuy && market.usableCash >= 0 && ladder.totalAmount > market.usableCash + 0.005) {
            warn(result, Preview::eWarnCash,
                 u("%1队列需要资金 %2 元，超过可用资金 %3 元")
                     .arg(ladder.name, money(ladder.totalAmount), money(market.usableCash)));
        }
        if (ladder.side == Preview::eSell && market.usableVolume >= 0 && ladder.totalVolume > market.usableVolume) {
            warn(result, Preview::eWarnPosition,
                 u("%1队列需要 %2，超过可用持仓 %3")
                     .arg(ladder.name, volume(ladder.totalVolume, market.volumeUnit),
                          volume(market.usableVolume, market.volumeUnit)));
        }
    }
}

void checkVolume(Preview::Result& result, const Preview::Queue& queue, const Preview::Market& market)
{
    if (queue.count <= 0)
        return;
    // Values below 1 become 1, which also keeps the remainder below from dividing by 0.
    const int minimum = std::max(1, market.minVolume);
    const int step = std::max(1, market.volumeStep);
    if (queue.volume < minimum) {
        warn(result, Preview::eWarnVolumeUnit,
             u("%1单笔大小 %2 不足最小委托 %3")
                 .arg(queue.name, volume(queue.volume, market.volumeUnit), volume(minimum, market.volumeUnit)));
    } else if ((queue.volume - minimum) % step != 0) {
        warn(result, Preview::eWarnVolumeUnit,
             u("%1单笔大小 %2 不是交易单位 %3 的整数倍")
                 .arg(queue.name, volume(queue.volume, market.volumeUnit), volume(step, market.volumeUnit)));
    }
}

Preview::Ladder gridQueue(Preview::Result& result, const Preview::Queue& queue, double slippage,
                          const Preview::Market& market)
{
    const double tick = safeTick(market.tick);
    const double eps = tick * 1e-6;
    const bool buy = queue.side == Preview::eBuy;
    Preview::Ladder ladder;
    ladder.name = queue.name;
    ladder.side = queue.side;
    ladder.requested = std::max(0, queue.count);
    if (ladder.requested == 0)
        return ladder;
    checkEnteredPrices(result, queue, tick);
    if (queue.basePrice <= 0) {
        // Nothing is laid out, yet the other cells are named as well, so that
        // the trader sees every cell to fill at once.
        warn(result, Preview::eWarnNoPrice, u("%1基准价格未设置（0）：%1队列不下单").arg(queue.name));
        warnSpacing(result, ladder, u("网格间距"), queue.spacing, tick);
        if (queue.spread <= 0) {
            warn(result, Preview::eWarnSpread, u("%1基准价差为 %2：成交后的反向委托不离开成交价，不赚价差")
                                                   .arg(queue.name, price(queue.spread, tick)));
        }
        checkVolume(result, queue, market);
        return ladder;
    }

    const double spacing = queue.spacingUnit == Preview::eUnitPercent ? queue.basePrice * queue.spacing / 100
                                                                      : queue.spacing;
    ladder.spread.value = queue.spread;
    ladder.spread.unit = queue.spreadUnit == Preview::eUnitPercent ? Preview::eUnitPercent : Preview::eUnitYuan;
    // For the warning only: the spread at the base price.
    const double spread = ladder.spread.unit == Preview::eUnitPercent ? queue.basePrice * queue.spread / 100
                                                                      : queue.spread;
    const double step = buy ? -spacing : spacing;
    const double slip = buy ? slippage : -slippage;
    const CTickRounder round(tick);
    int placed = 0;
    bool cutByLimit = false;
    bool cutAtZero = false;
    for (int i = 1; i <= ladder.requested; ++i) {
        const double orderPrice = round(queue.basePrice + (i - 1) * step + slip);
        if (orderPrice <= eps) {
            cutAtZero = true;
            break;
        }
        if (buy ? orderPrice < queue.limitPrice - eps : orderPrice > queue.limitPrice + eps) {
            cutByLimit = true;
            break;
        }
        Preview::Level level;
        level.level = i;
        level.price = orderPrice;
        level.volume = queue.volume;
        level.amount = orderPrice * queue.volume;
        level.reversePrice = reverseOf(queue.side, orderPrice, ladder.spread, round, tick);
        addLevel(ladder, level);
        ++placed;
    }

    warnCut(result, ladder, cutByLimit, cutAtZero, queue.limitLabel, price(queue.limitPrice, tick), placed, u("笔"));
    warnSpacing(result, ladder, u("网格间距"), spacing, tick);
    if (spread <= 0) {
        warn(result, Preview::eWarnSpread,
             u("%1基准价差为 %2：成交后的反向委托不离开成交价，不赚价差").arg(queue.name, price(spread, tick)));
    }
    checkVolume(result, queue, market);
    return ladder;
}

// The largest multiple of the trading unit in `shares` (minimum, then steps).
qint64 floorVolume(double shares, const Preview::Market& market, int minimum)
{
    const int step = std::max(1, market.volumeStep);
    if (shares + 1e-9 < minimum)
        return static_cast<qint64>(std::floor(shares + 1e-9));
    return minimum + static_cast<qint64>(std::floor((shares - minimum) / step + 1e-9)) * step;
}

Preview::Ladder ratioQueue(Preview::Result& result, bool buy, const Preview::RatioParams& params,
                           const Preview::Market& market)
{
    const double tick = safeTick(market.tick);
    const double eps = tick * 1e-6;
    const double base = market.referencePrice;
    Preview::Ladder ladder;
    ladder.name = buy ? u("买入") : u("卖出");
    ladder.side = buy ? Preview::eBuy : Preview::eSell;
    ladder.requested = std::max(0, buy ? params.buyLevels : params.sellLevels);
    ladder.spread.value = params.reverseRatio * 100;
    ladder.spread.unit = Preview::eUnitPercent;
    ladder.spread.placed = params.reverseOrder;
    if (ladder.requested == 0 || base <= 0)
        return ladder;

    const double initRatio = buy ? params.initBuyRatio : params.initSellRatio;
    const double spacing = buy ? params.buySpacing : params.sellSpacing;
    const double amount = buy ? params.initBuyAmount : params.initSellAmount;
    const double amountStep = buy ? params.buyAmountStep : params.sellAmountStep;
    const double maxMove = buy ? params.maxBuyDrop : params.maxSellRise;
    const double bound = buy ? base * (1 - maxMove) : base * (1 + maxMove);
    const int minimum = std::max({1, params.minTradeVolume, market.minVolume});
    const CTickRounder round(tick);
    int placed = 0;
    int tooSmall = 0;
    QString firstTooSmall;
    bool cutByLimit = false;
    bool cutAtZero = false;
    for (int n = 1; n <= ladder.requested; ++n) {
        const double move = initRatio + (n - 1) * spacing;
        const double orderPrice = round(buy ? base * (1 - move) : base * (1 + move));
        if (orderPrice <= eps) {
            cutAtZero = true;
            break;
        }
        if (buy ? orderPrice < bound - eps : orderPrice > bound + eps) {
            cutByLimit = true;
            break;
        }
        const double levelAmount = amount * std::pow(amountStep, n - 1);
        const qint64 shares = floorVolume(levelAmount / orderPrice, market, minimum);
        if (shares < minimum) {
            if (tooSmall++ == 0) {
                firstTooSmall = u("第 %1 档 %2 元按 %3 只够 %4")
                                    .arg(n)
                                    .arg(money(levelAmount), price(orderPrice, tick),
                                         volume(shares, market.volumeUnit));
            }
            continue;
        }
        Preview::Level level;
        level.level = n;
        level.price = orderPrice;
        level.volume = shares;
        level.amount = orderPrice * shares;
        level.reversePrice = reverseOf(ladder.side, orderPrice, ladder.spread, round, tick);
        addLevel(ladder, level);
        ++placed;
    }

    warnCut(result, ladder, cutByLimit, cutAtZero, buy ? u("最大买入跌幅") : u("最大卖出涨幅"), percent(maxMove),
            placed + tooSmall, u("档"));
    if (tooSmall > 0) {
        warn(result, Preview::eWarnBelowMinVolume,
             u("%1有 %2 档金额不足最小交易股数 %3，不下单（%4）")
                 .arg(ladder.name)
                 .arg(tooSmall)
                 .arg(volume(minimum, market.volumeUnit), firstTooSmall));
    }
    warnSpacing(result, ladder, u("每档间距"), spacing * base, tick);
    return ladder;
}

} // namespace

bool CGridOrderPreview::Result::hasWarning(EWarning kind) const
{
    return std::any_of(warnings.begin(), warnings.end(), [kind](const Warning& w) { return w.kind == kind; });
}

int CGridOrderPreview::tickDecimals(double tick)
{
    return priceTick2Precision(safeTick(tick));
}

double CGridOrderPreview::reversePrice(ESide fillSide, double fillPrice, const Spread& spread, double tick)
{
    return reverseOf(fillSide, fillPrice, spread, CTickRounder(tick), tick);
}

// Meant for single values; the loops keep one CTickRounder instead, so that its scale is not
// computed anew for each price.
double CGridOrderPreview::roundToTick(double value, double tick)
{
    return CTickRounder(tick)(value);
}

// Ladder i belongs to queue i. The cross, day limit and account checks come after the loop, since
// they read the finished ladders.
CGridOrderPreview::Result CGridOrderPreview::previewGrid(const GridParams& params, const Market& market)
{
    Result result;
    // For futures, price times lots leaves out the contract multiplier and is not the money
    // needed, so the amounts are marked as absent and the account check below is left out.
    result.hasAmounts = !params.futures;
    for (size_t i = 0; i < params.queues.size(); ++i)
        result.ladders[i] = gridQueue(result, params.queues[i], params.slippage, market);
    checkCross(result, safeTick(market.tick));
    checkDayLimits(result, market);
    if (!params.futures)
        checkAccount(result, market);
    return result;
}

CGridOrderPreview::Result CGridOrderPreview::previewRatio(const RatioParams& params, const Market& market)
{
    Result result;
    // Warns once for both sides, and only when some level is asked for; both ladders then come
    // back empty.
    if (market.referencePrice <= 0 && (params.buyLevels > 0 || params.sellLevels > 0))
        warn(result, eWarnNoReference, u("主机没有该品种的参考价：无法计算比例网格的价位"));
    result.ladders[0] = ratioQueue(result, true, params, market);
    result.ladders[1] = ratioQueue(result, false, params, market);
    checkCross(result, safeTick(market.tick));
    checkDayLimits(result, market);
    checkAccount(result, market);
    return result;
}

// Copies the set into two queues and gives each its side, its name and the label of its limit. The
// direction matters only for futures; the other kinds buy with the first queue and sell with the
// second.
CGridOrderPreview::GridParams CGridOrderPreview::gridParams(EGridKind kind, const CFromulaExpandData& set,
                                                            int futureDirection)
{
    GridParams params;
    Queue& first = params.queues[0];
    Queue& second = params.queues[1];
    first.basePrice = set.m_dBuyBasePrice;
    first.volume = set.m_nBuyOrderVolume;
    first.count = set.m_nBuyOrderCount;
    second.basePrice = set.m_dSellBasePrice;
    second.volume = set.m_nSellOrderVolume;
    second.count = set.m_nSellOrderCount;

    if (kind == eKindFuture) {
        // The open table holds the buy-side fields, the close table the
        // sell-side ones; the direction says which side each trades.
        const bool shortSide = futureDirection != 0;
        params.futures = true;
        first.side = shortSide ? eSell : eBuy;
        second.side = shortSide ? eBuy : eSell;
        first.name = shortSide ? u("开仓（卖出开仓）") : u("开仓（买入开仓）");
        second.name = shortSide ? u("平仓（买入平仓）") : u("平仓（卖出平仓）");
        first.limitLabel = shortSide ? u("开仓最高价") : u("开仓最低价");
        second.limitLabel = shortSide ? u("平仓最低价") : u("平仓最高价");
        // Taken by table like the panel stores them: for a short direction the buy field holds the
        // open table's highest price, in line with the side and label chosen above.
        first.limitPrice = set.m_dFutureBuyLimitPrice;
        second.limitPrice = set.m_dFutureSellLimitPrice;
    } else {
        first.side = eBuy;
        second.side = eSell;
        first.name = u("买入");
        second.name = u("卖出");
        first.limitLabel = u("委买最低价");
        second.limitLabel = u("委卖最高价");
        first.limitPrice = set.m_dBuyLowestPrice;
        second.limitPrice = set.m_dSellHighestPrice;
    }

    if (kind == eKindEnhance) {
        // A negative number marks a field that is not set, so it counts as no slippage. Other
        // kinds leave the slippage untouched.
        params.slippage = std::max(0.0, set.m_dSlippage);
        first.spacing = set.m_dBuyGridSpacing;
        // Any unit other than percent, including one not set, is read as yuan.
        first.spacingUnit = set.m_nBuyGridSpacingUnit == eUnitPercent ? eUnitPercent : eUnitYuan;
        first.spread = set.m_dBuyBaseSpread;
        first.spreadUnit = set.m_nBuySpreadUnit == eUnitPercent ? eUnitPercent : eUnitYuan;
        second.spacing = set.m_dSellGridSpacing;
        second.spacingUnit = set.m_nSellGridSpacingUnit == eUnitPercent ? eUnitPercent : eUnitYuan;
        second.spread = set.m_dSellBaseSpread;
        second.spreadUnit = set.m_nSellSpreadUnit == eUnitPercent ? eUnitPercent : eUnitYuan;
    } else {
        // These kinds have a single spacing and a single spread, which both queues share.
        for (Queue* queue : {&first, &second}) {
            queue->spacing = set.m_dGridSpacing;
            queue->spread = set.m_dBaseSpread;
        }
    }
    return params;
}

// Nothing is converted: the set already holds the ratios as the fractions ratioQueue expects.
CGridOrderPreview::RatioParams CGridOrderPreview::ratioParams(const CFromulaExpandData& set)
{
    RatioParams params;
    params.buyLevels = set.m_nBuyLevelCount;
    params.sellLevels = set.m_nSellLevelCount;
    params.initBuyRatio = set.m_dInitBuyRatio;
    params.initSellRatio = set.m_dInitSellRatio;
    params.initBuyAmount = set.m_nInitBuyAmount;
    params.initSellAmount = set.m_nInitSellAmount;
    // The same two spacing fields serve the enhanced grid, where a unit field says yuan or
    // percent. Here they are fractions of the reference price and no unit is read.
    params.buySpacing = set.m_dBuyGridSpacing;
    params.sellSpacing = set.m_dSellGridSpacing;
    params.buyAmountStep = set.m_dBuyAmountStepRatio;
    params.sellAmountStep = set.m_dSellAmountStepRatio;
    params.maxBuyDrop = set.m_dMaxBuyDrop;
    params.maxSellRise = set.m_dMaxSellRise;
    params.minTradeVolume = set.m_nMinTradeVolume;
    // Only 1 switches reverse orders on; an unset or other value leaves them off.
    params.reverseOrder = set.m_nReverseOrder == 1;
    params.reverseRatio = set.m_dReverseOrderRatio;
    return params;
}

// The direction is passed on to gridParams and has no effect on a ratio grid.
CGridOrderPreview::Result CGridOrderPreview::preview(EGridKind kind, const CFromulaExpandData& set,
                                                     int futureDirection, const Market& market)
{
    if (kind == eKindRatio)
        return previewRatio(ratioParams(set), market);
    return previewGrid(gridParams(kind, set, futureDirection), market);
}

// The blocking kinds are contradictions in the parameters themselves; the others depend on the
// market or the account, or only shorten a queue. Every kind is listed and there is no default
// label, so that a compiler can point out a new one; until it is added here, it does not block.
bool CGridOrderPreview::blocksHandover(EWarning kind)
{
    switch (kind) {
    case eWarnSpacing:
    case eWarnSpread:
    case eWarnCross:
    case eWarnNoPrice:
    case eWarnVolumeUnit:
    case eWarnLimitSide:
    case eWarnOffTick:
        return true;
    case eWarnLimitCut:
    case eWarnDayLimit:
    case eWarnCash:
    case eWarnPosition:
    case eWarnBelowMinVolume:
    case eWarnNoReference:
        break;
    }
    return false;
}

// The name has to match exactly. Several names share a kind, such as the enhanced grid and its V2.
// For an unknown name *kind keeps its value, and a null kind may be passed just to ask whether the
// name is known.
bool CGridOrderPreview::kindOfStrategy(const QString& name, EGridKind* kind)
{
    static const struct {
        const char* name;
        EGridKind kind;
    } kinds[] = {{"网格策略", eKindGrid},          {"期权网格", eKindGrid},
                 {"增强网格策略", eKindEnhance},   {"增强网格策略V2", eKindEnhance},
                 {"比例网格", eKindRatio},          {"期货网格", eKindFuture}};
    for (const auto& entry : kinds) {
        if (name == QString::fromUtf8(entry.name)) {
            if (kind)
                *kind = entry.kind;
            return true;
        }
    }
    return false;
}

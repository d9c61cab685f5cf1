// SPDX-License-Identifier: MIT
#include "backtest/CGridBackTest.h"

#include "gridparam/CGridOrderPreview.h"
#include "gridparam/CTradingUnits.h"
#include "hostapi/support/Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

using hostkit::u;
using Preview = CGridOrderPreview;

namespace {

const double kTradingDaysPerYear = 250;
// Serves both as "no start bound" and as "no bar yet"; being the smallest value, it also lets any
// bar pass the start test in feed.
const qint64 kNoTime = std::numeric_limits<qint64>::min();

// The restore time as the editors' time cell writes it ("14:50:00.000"),
// in seconds of the day; -1 when it is no time.
int restoreSecond(const QString& text)
{
    int second = -1;
    return CBar::parseTimeOfDay(text, &second) ? second : -1;
}

// A count of shares or contracts from a computed figure: the whole part,
// cut to [0, 10^15] (a NaN counts 0) so that no bar volume or amount of
// cash, however large, wraps round to a negative volume.
qint64 wholeVolume(double value)
{
    const double most = 1e15;
    if (!(value > 0))
        return 0;
    return value >= most ? qint64(most) : qint64(std::floor(value));
}

// A start or end setting: empty leaves that side open (true, *time
// untouched); false for a text that is set but no time.
bool readBound(const std::string& text, qint64* time)
{
    const QString value = QString::fromStdString(text).trimmed();
    return value.isEmpty() || CBar::parseTime(value, time);
}

} // namespace

class CGridBackTest::CState
{
public:
    // A level of the ladder: its own order rests on the first side at `price`.
    struct Level {
        int queue = 0;
        int level = 0;
        int firstSide = CBackTestFill::eBuy;
        double price = 0;
        // The reverse order of a fill at `price` itself (the common case,
        // worked out once); 0 when the level places none.
        double reverseAtPrice = 0;
    };
    // One resting order: a level's own order or a reverse order a fill placed.
    struct Order {
        int level = 0; // index into m_vecLevels
        bool reverse = false;
        qint64 volume = 0;
        // A reverse order: the fill that placed it, per unit (price, and fees
        // with slippage), for the round trip's profit.
        double entryPrice = 0;
        double entryCost = 0;
    };
    // The resting orders of one side by key: a sell's price, a buy's price
    // negated, so that both books start with the order the path reaches
    // first and a filled order's node moves to the other book as its reverse
    // order without a new allocation. Orders on one price keep the order they
    // were placed in (a multimap inserts equal keys last).
    using OrderBook = std::multimap<double, Order>;
    struct Book {
        OrderBook buys;
        OrderBook sells;
    };
    static double keyOf(int side, double price) { return side == CBackTestFill::eBuy ? -price : price; }

    explicit CState(const CBackTestInput& input);

    bool feed(const CBar& bar);
    CBackTestResult finish();

    // Keeps the first cause; a later call does not replace it.
    void fail(const QString& text)
    {
        if (m_strError.isEmpty())
            m_strError = text;
    }

    // Settings.
    CBackTestInput::EMarketRule m_eRule = CBackTestInput::eRuleStock;
    Preview::EGridKind m_eKind = Preview::eKindGrid;
    CFromulaExpandData m_set;
    int m_nFutureDirection = 0;
    Preview::Market m_market;
    BackTestParam m_param;
    double m_dMultiplier = 1;
    double m_dHalfTick = 0.005;
    qint64 m_nLot = 1;
    qint64 m_nStart = kNoTime;
    qint64 m_nEnd = std::numeric_limits<qint64>::max();
    bool m_bRestore = false;
    int m_nRestoreSecond = -1;
    QString m_strStrategy;
    QString m_strInstrument;
    QString m_strBenchmark;

    // The ladder, built on the first bar (the ratio grid's base is its open).
    bool m_bLadder = false;
    std::vector<Level> m_vecLevels;
    // The spread of each queue's reverse orders.
    Preview::Spread m_spread[2];
    Book m_book;
    Book m_initialBook;
    Book m_dayStartBook;

    // Account.
    double m_dCash = 0;
    qint64 m_nPosition = 0;
    qint64 m_nBoughtToday = 0; // A shares: not sellable today
    qint64 m_nOpenedToday = 0; // futures: contracts that close today
    qint64 m_nDayStartPosition = 0;
    bool m_bRestoredToday = false;
    bool m_bClosedOutToday = false;

    // The bar being replayed.
    qint64 m_nCapLeft = 0;
    const CBar* m_pBar = nullptr;
    // The last price the path reached (the margin watch starts there).
    double m_dPathPrice = 0;

    // Days.
    qint64 m_nLastTime = kNoTime;
    bool m_bDayOpen = false;
    qint64 m_nDayStart = 0; // the open day's 00:00:00
    CBackTestDay m_day;
    // The benchmark's first open and last close of each day.
    struct BenchmarkDay {
        qint64 firstTime = 0;
        double open = 0;
        qint64 lastTime = 0;
        double close = 0;
    };
    std::map<qint64, BenchmarkDay> m_mapBenchmark;

    std::function<void(const BarState&)> m_barCallback;
    std::function<void(const CBackTestFill&)> m_fillCallback;
    bool m_bKeepFills = true;
    // Counts fills even when they are not kept in the result; feed also compares it to see whether
    // a bar filled anything.
    qint64 m_nFills = 0;
    CBackTestResult m_result;
    QString m_strError;
    QString m_strInvalid;
    bool m_bFinished = false;
    // Bars actually replayed; those outside the start and end times are not counted.
    qint64 m_nBars = 0;

private:
    bool buildLadder(const CBar& firstBar);
    void closeDay();
    void startDay(qint64 day);
    // Fills the orders the price reaches moving down from `from` to `to`
    // (buys at or above `to`) or up (sells at or below `to`), in the order it
    // reaches them: an order beyond `from` is reached at `from`, the others
    // at their own price. Watches the futures margin on the way. false once
    // the bar's deal volume is used up.
    bool sweepDown(double from, double to);
    bool sweepUp(double from, double to);
    // The order at `at` in the book of `side`, reached at `reached`: trades
    // it and rests what its fill places. Returns the next order of the book.
    OrderBook::iterator fillOrder(int side, OrderBook::iterator at, double reached);
    // Trades up to `want` at `orderPrice` within the market's rules and the
    // account; returns the volume traded (0: nothing could trade now).
    // *fill receives the fill when one was made.
    qint64 trade(int side, double orderPrice, double reached, qint64 want, bool capped, int queue, int level,
                 bool reverse, CBackTestFill* fill);
    void record(const CBackTestFill& fill);
    void restorePosition(const CBar& bar);
    // The futures margin along the path from m_dPathPrice to `to`: closes
    // the position where the equity meets the margin, and moves the path
    // price to `to`.
    void watchMargin(double to);
    void forceClose(double price);
    bool isOpening(int side) const;
    // false when no order of the side can fill now whatever its price: a
    // closing side without a position to close (sellable, for A shares).
    bool sideCanTrade(int side) const
    {
        if (isOpening(side))
            return !m_bClosedOutToday;
        if (m_eRule == CBackTestInput::eRuleAShare)
            return m_nPosition - m_nBoughtToday > 0;
        return m_nPosition != 0;
    }
    bool watchesMargin() const { return m_eRule == CBackTestInput::eRuleFutures && m_nPosition != 0; }
    double topBuy() const { return m_book.buys.empty() ? -1.0 : -m_book.buys.begin()->first; }
    double bottomSell() const
    {
        return m_book.sells.empty() ? std::numeric_limits<double>::max() : m_book.sells.begin()->first;
    }
    OrderBook& bookOf(int side) { return side == CBackTestFill::eBuy ? m_book.buys : m_book.sells; }
    // Rests `order` on `side` at `price`, in the node of a spent order of the
    // other side when `spent` is one.
    void rest(int side, double price, const Order& order, OrderBook* spentBook = nullptr,
              OrderBook::iterator spent = {});
    double slippageOf(double price) const;
    double commission(bool opening, double amountYesterday, double amountToday) const;
    double stampTax(int side, double amount) const;
    qint64 floorLot(qint64 volume) const { return volume / m_nLot * m_nLot; }
};

CGridBackTest::CState::CState(const CBackTestInput& input)
    : m_param(input.param)
{
    m_strStrategy = input.trade.m_strName;
    m_strInstrument = QString::fromStdString(input.instrument.m_strExchangeId + input.instrument.m_strInstrumentId);
    if (!Preview::kindOfStrategy(input.trade.m_strName, &m_eKind)) {
        m_strInvalid = u("“%1”不是网格策略，无法回测").arg(input.trade.m_strName);
        return;
    }
    if (!input.trade.m_pParams) {
        m_strInvalid = u("策略没有参数，无法回测");
        return;
    }
    // A copy: the caller's parameter set may change while a worker runs.
    m_set = *input.trade.m_pParams;
    m_nFutureDirection = input.trade.m_nFutureDirection;
    m_eRule = input.marketRule == CBackTestInput::eRuleAuto
                  ? CBackTestInput::ruleOf(input.instrument, m_eKind == Preview::eKindFuture)
                  : CBackTestInput::EMarketRule(input.marketRule);
    m_dMultiplier = m_eRule == CBackTestInput::eRuleFutures && input.contractMultiplier > 0 ? input.contractMultiplier
                                                                                            : 1.0;
    m_market.tick = input.instrument.m_dPriceTick > 0 ? input.instrument.m_dPriceTick : 0.01;
    const CTradingUnits::Unit unit = CTradingUnits::unitOf(input.instrument, m_eKind == Preview::eKindEnhance);
    m_market.minVolume = unit.minVolume;
    m_market.volumeStep = unit.volumeStep;
    m_market.volumeUnit = unit.name;
    m_dHalfTick = m_market.tick / 2;
    m_nLot = m_market.volumeStep;

    if (!(m_param.m_dInitialCapital > 0)) {
        m_strInvalid = u("初始资金须大于 0");
        return;
    }
    if (!(m_param.m_dMaxDealRatio > 0)) {
        m_strInvalid = u("最大成交比例为 0：没有委托能成交");
        return;
    }
    if (m_param.m_nSlippageType < 0 || m_param.m_nSlippageType > 2 || !(m_param.m_dSlippageValue >= 0)) {
        m_strInvalid = u("滑点设置无效");
        return;
    }
    if (!readBound(m_param.m_strStartTime, &m_nStart)) {
        m_strInvalid = u("回测开始时间“%1”不是时间（应为 yyyy-MM-dd hh:mm:ss），回测未开始")
                           .arg(QString::fromStdString(m_param.m_strStartTime));
        return;
    }
    if (!readBound(m_param.m_strEndTime, &m_nEnd)) {
        m_strInvalid = u("回测结束时间“%1”不是时间（应为 yyyy-MM-dd hh:mm:ss），回测未开始")
                           .arg(QString::fromStdString(m_param.m_strEndTime));
        return;
    }
    if (m_nStart != kNoTime && m_nStart > m_nEnd) {
        m_strInvalid = u("回测结束时间 %1 早于开始时间 %2，回测未开始")
                           .arg(CBar::timeText(m_nEnd), CBar::timeText(m_nStart));
        return;
    }
    if (m_eRule == CBackTestInput::eRuleFutures && !(m_param.m_dMarginRatio > 0)) {
        m_strInvalid = u("保证金比例为 %1：期货回测的保证金比例须大于 0，回测未开始")
                           .arg(QString::number(m_param.m_dMarginRatio * 100, 'g', 6) + QLatin1Char('%'));
        return;
    }

    if (m_eKind == Preview::eKindRatio) {
        m_bRestore = m_set.m_nRatioRestoreBeforeEnd == 1;
        m_nRestoreSecond = restoreSecond(m_set.m_strRatioRestoreTime);
    } else {
        m_bRestore = m_set.m_strRestoreBeforeEnd == u("是");
        m_nRestoreSecond = restoreSecond(m_set.m_strRestoreTime);
    }
    m_bRestore = m_bRestore && m_nRestoreSecond > 0;
    m_dCash = m_param.m_dInitialCapital;

    // The grid editors' ladders need no bar: check them now so that a grid
    // that places nothing is refused before any bar is read.
    if (m_eKind != Preview::eKindRatio) {
        const Preview::Result ladder = Preview::preview(m_eKind, m_set, m_nFutureDirection, m_market);
        if (ladder.ladders[0].placed + ladder.ladders[1].placed == 0)
            m_strInvalid = u("网格参数不下任何委托，无法回测");
    }
}

bool CGridBackTest::CState::buildLadder(const CBar& firstBar)
{
    m_bLadder = true;
    m_market.referencePrice = firstBar.open;
    const Preview::Result ladder = Preview::preview(m_eKind, m_set, m_nFutureDirection, m_market);
    for (const Preview::Warning& warning : ladder.warnings)
        m_result.m_vecNotes.push_back(warning.text);
    for (int queue = 0; queue < 2; ++queue) {
        const Preview::Ladder& orders = ladder.ladders[size_t(queue)];
        m_spread[queue] = orders.spread;
        if (orders.placed > int(orders.levels.size())) {
            m_result.m_vecNotes.push_back(
                u("%1队列共 %2 笔，回测只挂前 %3 笔").arg(orders.name).arg(orders.placed).arg(orders.levels.size()));
        }
        for (const Preview::Level& source : orders.levels) {
            if (source.volume <= 0 || source.price <= 0)
                continue;
            Level level;
            level.queue = queue;
            level.level = source.level;
            level.firstSide = orders.side == Preview::eBuy ? CBackTestFill::eBuy : CBackTestFill::eSell;
            level.price = source.price;
            level.reverseAtPrice = source.reversePrice;
            m_vecLevels.push_back(level);
            Order order;
            order.level = int(m_vecLevels.size()) - 1;
            order.volume = source.volume;
            rest(level.firstSide, level.price, order);
        }
    }
    if (m_vecLevels.empty()) {
        fail(u("网格参数在 %1 的价格下不下任何委托，无法回测").arg(firstBar.open));
        return false;
    }
    m_initialBook = m_book;
    m_dayStartBook = m_book;
    return true;
}

void CGridBackTest::CState::startDay(qint64 day)
{
    m_bDayOpen = true;
    m_day = CBackTestDay();
    m_day.day = day;
    m_nBoughtToday = 0;
    m_nOpenedToday = 0;
    m_nDayStartPosition = m_nPosition;
    m_bRestoredToday = false;
    m_bClosedOutToday = false;
    if (m_bRestore)
        m_dayStartBook = m_book;
}

// Values the position at the day's last close: cash 50000 and 1000 shares at 10 give an equity of
// 60000. Without an open day it does nothing, so finish may call it after a run that had no bars.
void CGridBackTest::CState::closeDay()
{
    if (!m_bDayOpen)
        return;
    m_day.cash = m_dCash;
    m_day.position = m_nPosition;
    m_day.equity = m_dCash + double(m_nPosition) * m_day.close * m_dMultiplier;
    m_result.m_vecDays.push_back(m_day);
    m_bDayOpen = false;
}

bool CGridBackTest::CState::feed(const CBar& bar)
{
    if (!m_strInvalid.isEmpty() || !m_strError.isEmpty() || m_bFinished)
        return false;
    if (bar.time < m_nStart)
        return true;
    if (bar.time > m_nEnd)
        return true;
    if (m_nLastTime != kNoTime && bar.time <= m_nLastTime) {
        fail(u("%1 的 K 线不晚于上一根（%2）：K 线须按时间先后排列")
                 .arg(CBar::timeText(bar.time), CBar::timeText(m_nLastTime)));
        return false;
    }
    if (!(bar.low > 0) || bar.low > bar.high || bar.open < bar.low || bar.open > bar.high || bar.close < bar.low
        || bar.close > bar.high || !(bar.volume >= 0)) {
        fail(u("%1 的 K 线价格或成交量无效").arg(CBar::timeText(bar.time)));
        return false;
    }
    m_nLastTime = bar.time;
    if (!m_bLadder && !buildLadder(bar))
        return false;

    // A bar of the open day (the common case) needs no division.
    const bool sameDay = m_bDayOpen && bar.time >= m_nDayStart && bar.time < m_nDayStart + 86400;
    if (!sameDay) {
        const qint64 day = CBar::dayOf(bar.time);
        m_nDayStart = day * 86400;
        closeDay();
        startDay(day);
        m_day.open = bar.open;
        m_day.high = bar.high;
        m_day.low = bar.low;
    }
    m_day.high = std::max(m_day.high, bar.high);
    m_day.low = std::min(m_day.low, bar.low);
    m_day.close = bar.close;
    ++m_nBars;

    m_pBar = &bar;
    const qint64 second = bar.time - m_nDayStart;
    if (m_bRestore && !m_bRestoredToday && second > 0 && second >= m_nRestoreSecond) {
        restorePosition(bar);
    } else if (!m_bRestoredToday
               && ((bar.low <= topBuy() && sideCanTrade(CBackTestFill::eBuy))
                   || (bar.high >= bottomSell() && sideCanTrade(CBackTestFill::eSell)) || watchesMargin())) {
        m_nCapLeft = wholeVolume(m_param.m_dMaxDealRatio * bar.volume + 1e-9);
        // The path: open, the nearer extreme (the low when the two lie within
        // half a tick of each other), the other extreme, close. Orders the
        // open already reaches fill first.
        m_dPathPrice = bar.open;
        watchMargin(bar.open);
        const bool downFirst = (bar.open - bar.low) - (bar.high - bar.open) < m_dHalfTick;
        const double path[4] = {bar.open, downFirst ? bar.low : bar.high, downFirst ? bar.high : bar.low, bar.close};
        bool capLeft = sweepDown(bar.open, bar.open) && sweepUp(bar.open, bar.open);
        int leg = 1;
        for (; capLeft && leg < 4; ++leg) {
            const bool down = (leg % 2 == 1) == downFirst;
            capLeft = down ? sweepDown(path[leg - 1], path[leg]) : sweepUp(path[leg - 1], path[leg]);
        }
        // The deal volume ran out on the way: the margin is still watched
        // over the rest of the path.
        for (int point = capLeft ? 4 : leg - 1; point < 4; ++point)
            watchMargin(path[point]);
    }
    m_pBar = nullptr;

    if (m_barCallback) {
        BarState state;
        state.time = bar.time;
        state.close = bar.close;
        state.cash = m_dCash;
        state.position = m_nPosition;
        state.equity = m_dCash + double(m_nPosition) * bar.close * m_dMultiplier;
        m_barCallback(state);
    }
    return true;
}

bool CGridBackTest::CState::sweepDown(double from, double to)
{
    if (topBuy() < to || !sideCanTrade(CBackTestFill::eBuy)) {
        watchMargin(to);
        return m_nCapLeft > 0;
    }
    // Fills only place sells here (a buy's reverse) or re-arm sells (a
    // reverse buy's level), so the buy book is walked safely.
    for (auto it = m_book.buys.begin(); it != m_book.buys.end() && -it->first >= to;) {
        if (m_nCapLeft <= 0)
            return false;
        const double reached = std::min(-it->first, from);
        watchMargin(reached);
        // A forced close on the way (the book was reset) leaves nothing
        // that can trade today.
        if (!sideCanTrade(CBackTestFill::eBuy))
            break;
        it = fillOrder(CBackTestFill::eBuy, it, reached);
    }
    watchMargin(to);
    return m_nCapLeft > 0;
}

bool CGridBackTest::CState::sweepUp(double from, double to)
{
    if (bottomSell() > to || !sideCanTrade(CBackTestFill::eSell)) {
        watchMargin(to);
        return m_nCapLeft > 0;
    }
    for (auto it = m_book.sells.begin(); it != m_book.sells.end() && it->first <= to;) {
        if (m_nCapLeft <= 0)
            return false;
        const double reached = std::max(it->first, from);
        watchMargin(reached);
        if (!sideCanTrade(CBackTestFill::eSell))
            break;
        it = fillOrder(CBackTestFill::eSell, it, reached);
    }
    watchMargin(to);
    return m_nCapLeft > 0;
}

void CGridBackTest::CState::rest(int side, double price, const Order& order, OrderBook* spentBook,
                                 OrderBook::iterator spent)
{
    if (!spentBook) {
        bookOf(side).emplace(keyOf(side, price), order);
        return;
    }
    auto node = spentBook->extract(spent);
    node.key() = keyOf(side, price);
    node.mapped() = order;
    bookOf(side).insert(std::move(node));
}

CGridBackTest::CState::OrderBook::iterator CGridBackTest::CState::fillOrder(int side, OrderBook::iterator at,
                                                                             double reached)
{
    OrderBook& book = bookOf(side);
    const auto next = std::next(at);
    Order& order = at->second;
    const Level& level = m_vecLevels[size_t(order.level)];
    const double price = side == CBackTestFill::eBuy ? -at->first : at->first;
    CBackTestFill fill;
    const qint64 volume
        = trade(side, price, reached, order.volume, true, level.queue, level.level, order.reverse, &fill);
    if (volume <= 0)
        return next;
    order.volume -= volume;
    // What this fill places rests in the order's own node once it is spent
    // (always on the other side, so `next` stays valid).
    const bool spent = order.volume <= 0;
    const double cost = fill.fee + fill.slippage;
    if (!order.reverse) {
        const Preview::ESide fillSide = side == CBackTestFill::eBuy ? Preview::eBuy : Preview::eSell;
        const double reversePrice = fill.price == level.price
                                        ? level.reverseAtPrice
                                        : Preview::reversePrice(fillSide, fill.price, m_spread[level.queue], m_market.tick);
        if (reversePrice > 0) {
            Order reverse;
            reverse.level = order.level;
            reverse.reverse = true;
            reverse.volume = volume;
            reverse.entryPrice = fill.price;
            reverse.entryCost = cost / double(volume);
            rest(1 - side, reversePrice, reverse, spent ? &book : nullptr, at);
        } else if (spent) {
            book.erase(at);
        }
        return next;
    }
    // The round trip: the entry the reverse order carried, this exit.
    const double entry = order.entryPrice * double(volume);
    const double exit = fill.price * double(volume);
    const double gain = (level.firstSide == CBackTestFill::eBuy ? exit - entry : entry - exit) * m_dMultiplier
                        - order.entryCost * double(volume) - cost;
    CBackTestStats& stats = m_result.m_stats;
    ++stats.roundTrips;
    if (gain > 0)
        ++stats.winningRoundTrips;
    stats.realisedProfit += gain;
    // The level's own order rests again at its price: onto its resting order
    // when one is there, else anew.
    const int levelIndex = order.level;
    OrderBook& own = bookOf(level.firstSide);
    for (auto range = own.equal_range(keyOf(level.firstSide, level.price)); range.first != range.second;
         ++range.first) {
        Order& resting = range.first->second;
        if (resting.level == levelIndex && !resting.reverse) {
            resting.volume += volume;
            if (spent)
                book.erase(at);
            return next;
        }
    }
    Order again;
    again.level = levelIndex;
    again.volume = volume;
    rest(level.firstSide, level.price, again, spent ? &book : nullptr, at);
    return next;
}

void CGridBackTest::CState::watchMargin(double to)
{
    const double from = m_dPathPrice;
    m_dPathPrice = to;
    if (!watchesMargin() || !m_pBar)
        return;
    // The equity over the margin is linear in the price p:
    // cash + (position - margin x |position|) x multiplier x p.
    const double margin = m_param.m_dMarginRatio;
    const double slope = (double(m_nPosition) - margin * double(std::abs(m_nPosition))) * m_dMultiplier;
    auto short_of = [&](double p) { return m_dCash + slope * p < -1e-9; };
    if (short_of(from)) {
        forceClose(from);
        return;
    }
    if (!short_of(to) || slope == 0)
        return;
    // Where the equity meets the margin, on the tick the path reaches first
    // beyond it, within the stretch.
    const double meet = -m_dCash / slope;
    const double tick = m_market.tick;
    double price = to < from ? std::floor(meet / tick + 1e-9) * tick : std::ceil(meet / tick - 1e-9) * tick;
    price = Preview::roundToTick(price, tick);
    price = std::max(std::min(from, to), std::min(std::max(from, to), price));
    forceClose(price);
}

void CGridBackTest::CState::forceClose(double price)
{
    const CBar& bar = *m_pBar;
    const qint64 want = std::abs(m_nPosition);
    const int side = m_nPosition > 0 ? CBackTestFill::eSell : CBackTestFill::eBuy;
    m_bClosedOutToday = true;
    CBackTestFill fill;
    fill.forcedClose = true;
    const qint64 traded = trade(side, price, price, want, false, 0, 0, false, &fill);
    CBackTestStats& stats = m_result.m_stats;
    if (stats.forcedCloses == 0)
        stats.firstForcedCloseDay = CBar::dayOf(bar.time);
    ++stats.forcedCloses;
    const double equity = m_dCash + double(m_nPosition) * price * m_dMultiplier;
    QString note = u("%1 权益 %2 不足以覆盖持仓保证金：按 %3 强制平仓 %4，当日不再开仓，网格委托恢复为初始挂单")
                       .arg(CBar::timeText(bar.time))
                       .arg(QString::number(equity, 'f', 2), QString::number(price, 'f', Preview::tickDecimals(m_market.tick)))
                       .arg(traded);
    if (equity < 0) {
        stats.wipedOut = true;
        note += u("；平仓后权益为负，账户已穿仓");
    }
    m_result.m_vecNotes.push_back(note);
    m_book = m_initialBook;
}

// Outside futures a buy opens and a sell closes. For futures, direction 0 opens by buying and any
// other value by selling, so on such a short grid a buy is the closing side.
bool CGridBackTest::CState::isOpening(int side) const
{
    if (m_eRule != CBackTestInput::eRuleFutures)
        return side == CBackTestFill::eBuy;
    const int openSide = m_nFutureDirection == 0 ? CBackTestFill::eBuy : CBackTestFill::eSell;
    return side == openSide;
}

double CGridBackTest::CState::slippageOf(double price) const
{
    switch (m_param.m_nSlippageType) {
    case 0:
        return m_param.m_dSlippageValue * m_market.tick;
    case 1:
        return m_param.m_dSlippageValue;
    default:
        return price * m_param.m_dSlippageValue;
    }
}

// Fee type 1 charges fixed sums per fill, and a close that takes both older and today's contracts
// pays both. Otherwise the values are rates, with the minimum applied to the total: 0.0003 on
// 10000 is 3, which a minimum of 5 lifts to 5.
double CGridBackTest::CState::commission(bool opening, double amountYesterday, double amountToday) const
{
    if (m_param.m_nFeeType == 1) {
        if (opening)
            return m_param.m_dBuyCommission;
        return (amountYesterday > 0 ? m_param.m_dCloseYesterdayCommission : 0.0)
               + (amountToday > 0 ? m_param.m_dCloseTodayCommission : 0.0);
    }
    // For an opening trade the caller passes the whole amount as amountYesterday, so amountToday
    // plays no part.
    const double byRate = opening ? m_param.m_dBuyCommission * amountYesterday
                                  : m_param.m_dCloseYesterdayCommission * amountYesterday
                                        + m_param.m_dCloseTodayCommission * amountToday;
    return m_param.m_dMinCommission > 0 ? std::max(byRate, m_param.m_dMinCommission) : byRate;
}

double CGridBackTest::CState::stampTax(int side, double amount) const
{
    switch (m_eRule) {
    case CBackTestInput::eRuleAShare:
        return side == CBackTestFill::eSell ? m_param.m_dSellStampTax * amount : 0.0;
    case CBackTestInput::eRuleStock:
        return (side == CBackTestFill::eSell ? m_param.m_dSellStampTax : m_param.m_dBuyStampTax) * amount;
    default:
        return 0.0;
    }
}

qint64 CGridBackTest::CState::trade(int side, double orderPrice, double reached, qint64 want, bool capped, int queue,
                                    int levelNo, bool reverse, CBackTestFill* fillOut)
{
    const CBar& bar = *m_pBar;
    const bool buy = side == CBackTestFill::eBuy;
    const bool forced = fillOut->forcedClose;
    const double eps = m_market.tick * 1e-6;
    // No order beyond the day's limit prices; no buy at a locked limit-up and
    // no sell at a locked limit-down: the queue there is ahead of the order.
    // A forced close is the broker's and takes the price reached.
    if (!forced) {
        if ((bar.upperLimit > 0 && orderPrice > bar.upperLimit + eps)
            || (bar.lowerLimit > 0 && orderPrice < bar.lowerLimit - eps))
            return 0;
        if ((buy && bar.upperLimit > 0 && reached >= bar.upperLimit - eps)
            || (!buy && bar.lowerLimit > 0 && reached <= bar.lowerLimit + eps))
            return 0;
    }
    const double price = reached;
    if (!(price > 0))
        return 0;

    qint64 volume = want;
    if (capped && volume > m_nCapLeft)
        volume = floorLot(m_nCapLeft);
    const bool opening = isOpening(side);
    if (opening && m_bClosedOutToday)
        return 0;
    if (!opening) {
        qint64 closable = std::abs(m_nPosition);
        if (m_eRule == CBackTestInput::eRuleAShare)
            closable = std::max<qint64>(0, m_nPosition - m_nBoughtToday);
        // An odd remainder of the position may close whole; otherwise whole lots.
        if (volume > closable)
            volume = closable == std::abs(m_nPosition) && closable < m_nLot ? closable : floorLot(closable);
    }
    if (volume <= 0)
        return 0;

    const double unitValue = price * m_dMultiplier;
    const double unitSlippage = slippageOf(price) * m_dMultiplier;
    auto costsOf = [&](qint64 v, double* tax) {
        const double amount = unitValue * double(v);
        double yesterday = amount;
        double today = 0;
        if (m_eRule == CBackTestInput::eRuleFutures && !opening) {
            const qint64 older = std::max<qint64>(0, std::abs(m_nPosition) - m_nOpenedToday);
            const qint64 fromOlder = std::min(v, older);
            yesterday = unitValue * double(fromOlder);
            today = amount - yesterday;
        }
        *tax = stampTax(side, amount);
        return commission(opening, yesterday, today) + *tax + unitSlippage * double(v);
    };
    double tax = 0;
    double costs = costsOf(volume, &tax);
    if (opening && m_eRule != CBackTestInput::eRuleFutures) {
        // Stocks: the cash pays the amount, the fees and the slippage.
        if (unitValue * double(volume) + costs > m_dCash + 1e-9) {
            const double rate = std::max(0.0, m_param.m_nFeeType == 0 ? m_param.m_dBuyCommission : 0.0)
                                + std::max(0.0, stampTax(side, 1.0));
            volume = std::min(volume,
                              floorLot(wholeVolume(m_dCash / (unitValue * (1 + rate) + unitSlippage))));
            costs = volume > 0 ? costsOf(volume, &tax) : 0;
            while (volume > 0 && unitValue * double(volume) + costs > m_dCash + 1e-9) {
                volume -= m_nLot;
                costs = volume > 0 ? costsOf(volume, &tax) : 0;
            }
        }
    } else if (opening) {
        // Futures: the equity after the costs covers the margin of the position.
        const double margin = m_param.m_dMarginRatio;
        const double equity = m_dCash + double(m_nPosition) * unitValue;
        auto covered = [&](qint64 v, double c) {
            return equity - c + 1e-9 >= margin * unitValue * double(std::abs(m_nPosition) + v);
        };
        if (!covered(volume, costs)) {
            const qint64 most = wholeVolume(equity / (margin * unitValue)) - std::abs(m_nPosition);
            volume = std::min(volume, floorLot(std::max<qint64>(0, most)));
            costs = volume > 0 ? costsOf(volume, &tax) : 0;
            while (volume > 0 && !covered(volume, costs)) {
                volume -= m_nLot;
                costs = volume > 0 ? costsOf(volume, &tax) : 0;
            }
        }
    }
    if (volume <= 0)
        return 0;

    const double amount = unitValue * double(volume);
    const double slippage = unitSlippage * double(volume);
    const double fee = costs - slippage;
    if (m_eRule == CBackTestInput::eRuleFutures) {
        if (opening) {
            m_nOpenedToday += volume;
        } else {
            const qint64 older = std::max<qint64>(0, std::abs(m_nPosition) - m_nOpenedToday);
            m_nOpenedToday -= std::max<qint64>(0, volume - older);
        }
    }
    if (buy) {
        m_dCash -= amount + costs;
        m_nPosition += volume;
        if (m_eRule == CBackTestInput::eRuleAShare)
            m_nBoughtToday += volume;
    } else {
        m_dCash += amount - costs;
        m_nPosition -= volume;
    }
    if (capped)
        m_nCapLeft -= volume;

    CBackTestFill& fill = *fillOut;
    fill.time = bar.time;
    fill.side = side;
    fill.queue = queue;
    fill.level = levelNo;
    fill.reverse = reverse;
    fill.orderPrice = orderPrice;
    fill.price = price;
    fill.volume = volume;
    fill.fee = fee;
    fill.slippage = slippage;
    fill.position = m_nPosition;
    fill.cash = m_dCash;
    CBackTestStats& stats = m_result.m_stats;
    stats.fees += fee;
    stats.stampTax += tax;
    stats.slippage += slippage;
    stats.turnover += amount;
    record(fill);
    return volume;
}

void CGridBackTest::CState::record(const CBackTestFill& fill)
{
    ++m_nFills;
    if (m_fillCallback)
        m_fillCallback(fill);
    if (m_bKeepFills)
        m_result.m_vecFills.push_back(fill);
}

void CGridBackTest::CState::restorePosition(const CBar& bar)
{
    m_bRestoredToday = true;
    const qint64 difference = m_nDayStartPosition - m_nPosition;
    if (difference != 0) {
        CBackTestFill fill;
        const int side = difference > 0 ? CBackTestFill::eBuy : CBackTestFill::eSell;
        const qint64 want = std::abs(difference);
        const qint64 traded = trade(side, bar.close, bar.close, want, false, 0, 0, false, &fill);
        if (traded < want) {
            // The orders stay as the fills left them: they still match the
            // position that could not be traded back.
            m_result.m_vecNotes.push_back(u("%1 仓位复原只成交 %2（应为 %3），网格委托保持不变")
                                              .arg(CBar::timeText(bar.time))
                                              .arg(traded)
                                              .arg(want));
            return;
        }
    }
    // The grid starts the next day from the orders it held this morning.
    m_book = m_dayStartBook;
}

CBackTestResult CGridBackTest::CState::finish()
{
    m_bFinished = true;
    closeDay();
    CBackTestResult& result = m_result;
    result.m_strStrategyName = m_strStrategy;
    result.m_strInstrument = m_strInstrument;
    result.m_param = m_param;
    if (m_strInvalid.isEmpty() && m_strError.isEmpty() && m_nBars == 0)
        fail(u("回测区间内没有 K 线"));
    result.m_strError = m_strInvalid.isEmpty() ? m_strError : m_strInvalid;
    result.m_bComplete = result.m_strError.isEmpty();

    CBackTestStats& stats = result.m_stats;
    stats.initialCapital = m_param.m_dInitialCapital;
    stats.fills = int(m_nFills);
    stats.winRate = stats.roundTrips > 0 ? double(stats.winningRoundTrips) / stats.roundTrips : 0.0;
    stats.endPosition = m_nPosition;
    stats.endCash = m_dCash;
    stats.bars = m_nBars;
    stats.days = int(result.m_vecDays.size());
    stats.endEquity = result.m_vecDays.empty() ? m_dCash : result.m_vecDays.back().equity;
    const double capital = stats.initialCapital;
    stats.openProfit = stats.endEquity - capital - stats.realisedProfit;
    if (capital > 0)
        stats.totalReturn = stats.endEquity / capital - 1;
    if (stats.days > 0 && stats.totalReturn > -1)
        stats.annualReturn = std::pow(1 + stats.totalReturn, kTradingDaysPerYear / stats.days) - 1;

    // Benchmark: the capital bought at the open of the first day the
    // strategy trades, held; its bars' own when given, else the instrument's.
    if (!result.m_vecDays.empty()) {
        std::map<qint64, BenchmarkDay> own;
        const std::map<qint64, BenchmarkDay>* days = &m_mapBenchmark;
        if (days->empty()) {
            for (const CBackTestDay& day : result.m_vecDays)
                own[day.day] = BenchmarkDay{0, day.open, 0, day.close};
            days = &own;
        } else {
            result.m_strBenchmark = m_strBenchmark;
        }
        const qint64 firstDay = result.m_vecDays.front().day;
        double base = 0;
        const auto first = days->lower_bound(firstDay);
        if (first != days->end() && first->first == firstDay)
            base = first->second.open;
        else if (first != days->begin())
            base = std::prev(first)->second.close;
        else if (first != days->end())
            base = first->second.open;
        for (CBackTestDay& day : result.m_vecDays) {
            auto at = days->upper_bound(day.day);
            const double close = at == days->begin() ? 0 : std::prev(at)->second.close;
            day.benchmarkEquity = base > 0 && close > 0 ? capital * close / base : capital;
        }
        if (capital > 0)
            stats.benchmarkReturn = result.m_vecDays.back().benchmarkEquity / capital - 1;
    }

    // Drawdown, Sharpe and the daily P&L over the day closes (the first day
    // against the capital).
    double peak = capital;
    qint64 peakDay = result.m_vecDays.empty() ? 0 : result.m_vecDays.front().day;
    double previous = capital;
    double sum = 0;
    double sumSquares = 0;
    double pnlSum = 0;
    double pnlSquares = 0;
    int underwater = 0;
    for (const CBackTestDay& day : result.m_vecDays) {
        if (day.equity >= peak) {
            underwater = 0;
        } else {
            ++underwater;
            stats.longestDrawdownDays = std::max(stats.longestDrawdownDays, underwater);
        }
        if (day.equity > peak) {
            peak = day.equity;
            peakDay = day.day;
        }
        if (peak > 0) {
            const double drawdown = (peak - day.equity) / peak;
            if (drawdown > stats.maxDrawdown) {
                stats.maxDrawdown = drawdown;
                stats.drawdownStart = peakDay;
                stats.drawdownEnd = day.day;
            }
        }
        const double pnl = day.equity - previous;
        if (pnl > 0)
            ++stats.profitDays;
        else if (pnl < 0)
            ++stats.lossDays;
        pnlSum += pnl;
        pnlSquares += pnl * pnl;
        const double change = previous > 0 ? day.equity / previous - 1 : 0.0;
        sum += change;
        sumSquares += change * change;
        previous = day.equity;
    }
    const int n = stats.days;
    if (n >= 1)
        stats.dailyPnlMean = pnlSum / n;
    if (n >= 2) {
        const double mean = sum / n;
        const double variance = (sumSquares - n * mean * mean) / (n - 1);
        if (variance > 1e-18)
            stats.sharpe = mean / std::sqrt(variance) * std::sqrt(kTradingDaysPerYear);
        const double pnlVariance = (pnlSquares - n * stats.dailyPnlMean * stats.dailyPnlMean) / (n - 1);
        stats.dailyPnlStd = pnlVariance > 0 ? std::sqrt(pnlVariance) : 0.0;
    }
    if (stats.maxDrawdown > 0)
        stats.returnDrawdownRatio = stats.totalReturn / stats.maxDrawdown;
    // The fills and days are handed over, not copied (a run of minutes may
    // hold hundreds of thousands of fills).
    std::vector<CBackTestFill> fills = std::move(result.m_vecFills);
    std::vector<CBackTestDay> days = std::move(result.m_vecDays);
    result.m_vecFills.clear();
    result.m_vecDays.clear();
    CBackTestResult out = result;
    out.m_vecFills = std::move(fills);
    out.m_vecDays = std::move(days);
    return out;
}

CGridBackTest::CGridBackTest(const CBackTestInput& input)
    : m_pState(new CState(input))
{
}

CGridBackTest::~CGridBackTest() = default;

// Tells only whether the settings passed the constructor's checks; an error found later in the
// bars shows in errorText.
bool CGridBackTest::isValid() const
{
    return m_pState->m_strInvalid.isEmpty();
}

QString CGridBackTest::errorText() const
{
    return m_pState->m_strInvalid.isEmpty() ? m_pState->m_strError : m_pState->m_strInvalid;
}

void CGridBackTest::addBenchmarkBar(const CBar& bar)
{
    CState& state = *m_pState;
    if (!(bar.close > 0) || !(bar.open > 0) || bar.time < state.m_nStart || bar.time > state.m_nEnd)
        return;
    const qint64 day = CBar::dayOf(bar.time);
    auto found = state.m_mapBenchmark.find(day);
    if (found == state.m_mapBenchmark.end()) {
        state.m_mapBenchmark[day] = CState::BenchmarkDay{bar.time, bar.open, bar.time, bar.close};
        return;
    }
    CState::BenchmarkDay& entry = found->second;
    if (bar.time < entry.firstTime) {
        entry.firstTime = bar.time;
        entry.open = bar.open;
    }
    if (bar.time >= entry.lastTime) {
        entry.lastTime = bar.time;
        entry.close = bar.close;
    }
}

void CGridBackTest::setBenchmarkName(const QString& name)
{
    m_pState->m_strBenchmark = name;
}

bool CGridBackTest::feed(const CBar& bar)
{
    return m_pState->feed(bar);
}

// Stops at the first refused bar; the bars before it stay replayed.
bool CGridBackTest::feed(const CBar* bars, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!m_pState->feed(bars[i]))
            return false;
    }
    return true;
}

void CGridBackTest::setBarCallback(std::function<void(const BarState&)> callback)
{
    m_pState->m_barCallback = std::move(callback);
}

// With keepFills false the result's fill list gains no further entries, which saves memory on long
// runs, while the callback and the fill count work as before.
void CGridBackTest::setFillCallback(std::function<void(const CBackTestFill&)> callback, bool keepFills)
{
    m_pState->m_fillCallback = std::move(callback);
    m_pState->m_bKeepFills = keepFills;
}

// A second call returns the stored result without computing it again.
CBackTestResult CGridBackTest::finish()
{
    if (m_pState->m_bFinished)
        return m_pState->m_result;
    return m_pState->finish();
}

qint64 CGridBackTest::barCount() const
{
    return m_pState->m_nBars;
}

// SPDX-License-Identifier: MIT
#include "backtest/CGridBackTest.h"

#include "gridparam/CGridOrderPreview.h"
#include "gridparam/CTradingUnits.h"
#include "hostapi/support/Utf8Text.h"

#include <QTime>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

using hostkit::u;
using Preview = CGridOrderPreview;

namespace {

const double kTradingDaysPerYear = 250;
const qint64 kNoTime = std::numeric_limits<qint64>::min();

// The restore time as the editors' time cell writes it ("14:50:00.000"),
// in seconds of the day; -1 when it is no time.
int restoreSecond(const QString& text)
{
    for (const char* format : {"hh:mm:ss.zzz", "hh:mm:ss", "hh:mm"}) {
        const QTime time = QTime::fromString(text.trimmed(), QLatin1String(format));
        if (time.isValid())
            return time.msecsSinceStartOfDay() / 1000;
    }
    return -1;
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

bool validTime(const std::string& text, qint64* time)
{
    return !text.empty() && CBar::parseTime(QString::fromStdString(text), time);
}

} // namespace

class CGridBackTest::CState
{
public:
    // A level of the ladder: its order rests on the first side at `price`;
    // once filled, the filled volume rests on the other side at `reversePrice`.
    struct Level {
        int queue = 0;
        int level = 0;
        int firstSide = CBackTestFill::eBuy;
        double price = 0;
        double reversePrice = 0; // 0: no reverse order
        // Resting volume of the first-side order and of the reverse order.
        qint64 pending[2] = {0, 0};
        // First-side fills still waiting for their reverse fill (round trips).
        qint64 openVolume = 0;
        double openAmount = 0;
        double openFees = 0;
    };
    // One resting order price: a level's first-side or reverse order.
    struct Slot {
        double price = 0;
        int level = 0;
        int which = 0; // 0 first side, 1 reverse
    };

    explicit CState(const CBackTestInput& input);

    bool feed(const CBar& bar);
    CBackTestResult finish();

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
    qint64 m_nLot = 1;
    qint64 m_nStart = kNoTime;
    qint64 m_nEnd = std::numeric_limits<qint64>::max();
    bool m_bRestore = false;
    int m_nRestoreSecond = -1;
    QString m_strStrategy;
    QString m_strInstrument;

    // The ladder, built on the first bar (the ratio grid's base is its open).
    bool m_bLadder = false;
    std::vector<Level> m_vecLevels;
    std::vector<Level> m_vecDayStartLevels;
    std::vector<Slot> m_vecBuySlots;  // highest price first
    std::vector<Slot> m_vecSellSlots; // lowest price first
    // Highest resting buy and lowest resting sell (fast path of a bar that
    // reaches no order).
    double m_dTopBuy = -1;
    double m_dBottomSell = std::numeric_limits<double>::max();

    // Account.
    double m_dCash = 0;
    qint64 m_nPosition = 0;
    qint64 m_nBoughtToday = 0; // A shares: not sellable today
    qint64 m_nOpenedToday = 0; // futures: contracts that close today
    qint64 m_nDayStartPosition = 0;
    bool m_bRestoredToday = false;

    // The bar being replayed.
    qint64 m_nCapLeft = 0;
    const CBar* m_pBar = nullptr;

    // Days.
    qint64 m_nLastTime = kNoTime;
    bool m_bDayOpen = false;
    CBackTestDay m_day;
    std::map<qint64, double> m_mapBenchmarkCloses;

    std::function<void(const BarState&)> m_barCallback;
    std::function<void(const CBackTestFill&)> m_fillCallback;
    bool m_bKeepFills = true;
    qint64 m_nFills = 0;
    CBackTestResult m_result;
    QString m_strError;
    QString m_strInvalid;
    bool m_bFinished = false;
    qint64 m_nBars = 0;

private:
    bool buildLadder(const CBar& firstBar);
    void refreshExtremes();
    void closeDay();
    void startDay(qint64 day);
    // Fills the orders the price reaches moving down from `from` to `to`
    // (buys at or above `to`) or up (sells at or below `to`), in the order it
    // reaches them: an order beyond `from` is reached at `from`, the others
    // at their own price. false once the bar's deal volume is used up.
    bool sweepDown(double from, double to);
    bool sweepUp(double from, double to);
    bool fillSlot(const Slot& slot, double reached);
    // Trades up to `want` at `orderPrice` within the market's rules and the
    // account; returns the volume traded (0: nothing could trade now).
    // *fill receives the fill when one was made.
    qint64 trade(int side, double orderPrice, double reached, qint64 want, bool capped, int queue, int level,
                 bool reverse, CBackTestFill* fill);
    void record(const CBackTestFill& fill);
    void restorePosition(const CBar& bar);
    bool isOpening(int side) const;
    // false when no order of the side can fill now whatever its price: a
    // closing side without a position to close (sellable, for A shares).
    bool sideCanTrade(int side) const
    {
        if (isOpening(side))
            return true;
        if (m_eRule == CBackTestInput::eRuleAShare)
            return m_nPosition - m_nBoughtToday > 0;
        return m_nPosition != 0;
    }
    // An order of the side now rests at price: keeps the bounds of the fast
    // path (they may lie beyond the resting orders, never inside them).
    void rests(int side, double price)
    {
        if (side == CBackTestFill::eBuy)
            m_dTopBuy = std::max(m_dTopBuy, price);
        else
            m_dBottomSell = std::min(m_dBottomSell, price);
    }
    double slippageOf(double orderPrice) const;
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
    m_nLot = m_market.volumeStep;

    if (!(m_param.m_dInitialCapital > 0)) {
        m_strInvalid = u("初始资金须大于 0");
        return;
    }
    if (!(m_param.m_dMaxDealRatio > 0)) {
        m_strInvalid = u("最大成交比例为 0：没有委托能成交");
        return;
    }
    if (m_param.m_nSlippageType < 0 || m_param.m_nSlippageType > 2 || m_param.m_dSlippageValue < 0) {
        m_strInvalid = u("滑点设置无效");
        return;
    }
    if (!validTime(m_param.m_strStartTime, &m_nStart))
        m_nStart = kNoTime;
    qint64 end = 0;
    if (validTime(m_param.m_strEndTime, &end))
        m_nEnd = end;
    if (m_nStart != kNoTime && m_nStart > m_nEnd) {
        m_strInvalid = u("回测开始时间晚于结束时间");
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
            level.reversePrice = source.reversePrice;
            level.pending[0] = source.volume;
            m_vecLevels.push_back(level);
        }
    }
    if (m_vecLevels.empty()) {
        fail(u("网格参数在 %1 的价格下不下任何委托，无法回测").arg(firstBar.open));
        return false;
    }
    for (int i = 0; i < int(m_vecLevels.size()); ++i) {
        const Level& level = m_vecLevels[size_t(i)];
        for (int which = 0; which < 2; ++which) {
            const double price = which == 0 ? level.price : level.reversePrice;
            if (price <= 0)
                continue;
            const int side = which == 0 ? level.firstSide : 1 - level.firstSide;
            (side == CBackTestFill::eBuy ? m_vecBuySlots : m_vecSellSlots).push_back(Slot{price, i, which});
        }
    }
    // Stable: orders on one price fill in ladder order.
    std::stable_sort(m_vecBuySlots.begin(), m_vecBuySlots.end(),
                     [](const Slot& a, const Slot& b) { return a.price > b.price; });
    std::stable_sort(m_vecSellSlots.begin(), m_vecSellSlots.end(),
                     [](const Slot& a, const Slot& b) { return a.price < b.price; });
    m_vecDayStartLevels = m_vecLevels;
    refreshExtremes();
    return true;
}

void CGridBackTest::CState::refreshExtremes()
{
    m_dTopBuy = -1;
    for (const Slot& slot : m_vecBuySlots) {
        if (m_vecLevels[size_t(slot.level)].pending[slot.which] > 0) {
            m_dTopBuy = slot.price;
            break;
        }
    }
    m_dBottomSell = std::numeric_limits<double>::max();
    for (const Slot& slot : m_vecSellSlots) {
        if (m_vecLevels[size_t(slot.level)].pending[slot.which] > 0) {
            m_dBottomSell = slot.price;
            break;
        }
    }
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
    if (m_bRestore)
        m_vecDayStartLevels = m_vecLevels;
}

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

    const qint64 day = CBar::dayOf(bar.time);
    if (!m_bDayOpen || day != m_day.day) {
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
    const int second = CBar::secondOfDay(bar.time);
    if (m_bRestore && !m_bRestoredToday && second > 0 && second >= m_nRestoreSecond) {
        restorePosition(bar);
    } else if (!m_bRestoredToday
               && ((bar.low <= m_dTopBuy && sideCanTrade(CBackTestFill::eBuy))
                   || (bar.high >= m_dBottomSell && sideCanTrade(CBackTestFill::eSell)))) {
        m_nCapLeft = wholeVolume(m_param.m_dMaxDealRatio * bar.volume + 1e-9);
        const qint64 fillsBefore = m_nFills;
        // The path: open, the nearer extreme (the low on a tie), the other
        // extreme, close. Orders the open already reaches fill first.
        const bool downFirst = bar.open - bar.low <= bar.high - bar.open;
        if (sweepDown(bar.open, bar.open) && sweepUp(bar.open, bar.open)) {
            if (downFirst)
                sweepDown(bar.open, bar.low) && sweepUp(bar.low, bar.high) && sweepDown(bar.high, bar.close);
            else
                sweepUp(bar.open, bar.high) && sweepDown(bar.high, bar.low) && sweepUp(bar.low, bar.close);
        }
        if (m_nFills != fillsBefore)
            refreshExtremes();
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
    if (m_dTopBuy < to || !sideCanTrade(CBackTestFill::eBuy))
        return m_nCapLeft > 0;
    // The first slot at or below the highest resting buy: the ones above
    // it rest no volume.
    auto first = std::lower_bound(m_vecBuySlots.begin(), m_vecBuySlots.end(), m_dTopBuy + 1e-9,
                                  [](const Slot& slot, double price) { return slot.price > price; });
    for (auto it = first; it != m_vecBuySlots.end(); ++it) {
        const Slot& slot = *it;
        if (slot.price < to)
            break;
        if (m_nCapLeft <= 0)
            return false;
        if (m_vecLevels[size_t(slot.level)].pending[slot.which] > 0)
            fillSlot(slot, std::min(slot.price, from));
    }
    return m_nCapLeft > 0;
}

bool CGridBackTest::CState::sweepUp(double from, double to)
{
    if (m_dBottomSell > to || !sideCanTrade(CBackTestFill::eSell))
        return m_nCapLeft > 0;
    auto first = std::lower_bound(m_vecSellSlots.begin(), m_vecSellSlots.end(), m_dBottomSell - 1e-9,
                                  [](const Slot& slot, double price) { return slot.price < price; });
    for (auto it = first; it != m_vecSellSlots.end(); ++it) {
        const Slot& slot = *it;
        if (slot.price > to)
            break;
        if (m_nCapLeft <= 0)
            return false;
        if (m_vecLevels[size_t(slot.level)].pending[slot.which] > 0)
            fillSlot(slot, std::max(slot.price, from));
    }
    return m_nCapLeft > 0;
}

bool CGridBackTest::CState::fillSlot(const Slot& slot, double reached)
{
    Level& level = m_vecLevels[size_t(slot.level)];
    const int side = slot.which == 0 ? level.firstSide : 1 - level.firstSide;
    CBackTestFill fill;
    const qint64 volume = trade(side, slot.price, reached, level.pending[slot.which], true, level.queue,
                                level.level, slot.which == 1, &fill);
    if (volume <= 0)
        return false;
    const double fee = fill.fee;
    level.pending[slot.which] -= volume;
    if (slot.which == 0) {
        if (level.reversePrice > 0) {
            level.pending[1] += volume;
            rests(1 - side, level.reversePrice);
        }
        level.openVolume += volume;
        level.openAmount += fill.price * double(volume);
        level.openFees += fee;
        return true;
    }
    level.pending[0] += volume;
    rests(level.firstSide, level.price);
    if (level.openVolume <= 0)
        return true;
    const qint64 closed = std::min(volume, level.openVolume);
    const double share = double(closed) / double(level.openVolume);
    const double entryAmount = level.openAmount * share;
    const double entryFees = level.openFees * share;
    const double exitAmount = fill.price * double(closed);
    const double gain = (level.firstSide == CBackTestFill::eBuy ? exitAmount - entryAmount : entryAmount - exitAmount)
                            * m_dMultiplier
                        - entryFees - fee;
    level.openVolume -= closed;
    level.openAmount -= entryAmount;
    level.openFees -= entryFees;
    ++m_result.m_stats.roundTrips;
    if (gain > 0)
        ++m_result.m_stats.winningRoundTrips;
    return true;
}

bool CGridBackTest::CState::isOpening(int side) const
{
    if (m_eRule != CBackTestInput::eRuleFutures)
        return side == CBackTestFill::eBuy;
    const int openSide = m_nFutureDirection == 0 ? CBackTestFill::eBuy : CBackTestFill::eSell;
    return side == openSide;
}

double CGridBackTest::CState::slippageOf(double orderPrice) const
{
    switch (m_param.m_nSlippageType) {
    case 0:
        return m_param.m_dSlippageValue * m_market.tick;
    case 1:
        return m_param.m_dSlippageValue;
    default:
        return orderPrice * m_param.m_dSlippageValue;
    }
}

double CGridBackTest::CState::commission(bool opening, double amountYesterday, double amountToday) const
{
    if (m_param.m_nFeeType == 1) {
        if (opening)
            return m_param.m_dBuyCommission;
        return (amountYesterday > 0 ? m_param.m_dCloseYesterdayCommission : 0.0)
               + (amountToday > 0 ? m_param.m_dCloseTodayCommission : 0.0);
    }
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
    // No order beyond the day's limit prices, and no slippage beyond them.
    if ((bar.upperLimit > 0 && orderPrice > bar.upperLimit + 1e-9)
        || (bar.lowerLimit > 0 && orderPrice < bar.lowerLimit - 1e-9))
        return 0;
    // The slippage moves the price against the trader, never out of the
    // bar's range (which lies within the day's limits).
    double price = buy ? reached + slippageOf(reached) : reached - slippageOf(reached);
    price = std::max(bar.low, std::min(bar.high, price));
    if (!(price > 0))
        return 0;

    qint64 volume = want;
    if (capped && volume > m_nCapLeft)
        volume = floorLot(m_nCapLeft);
    const bool opening = isOpening(side);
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
    auto feesOf = [&](qint64 v, double* tax) {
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
        return commission(opening, yesterday, today) + *tax;
    };
    double tax = 0;
    double fee = feesOf(volume, &tax);
    if (opening && m_eRule != CBackTestInput::eRuleFutures) {
        // Stocks: the cash pays the amount and the fees.
        if (unitValue * double(volume) + fee > m_dCash + 1e-9) {
            const double rate = std::max(0.0, m_param.m_nFeeType == 0 ? m_param.m_dBuyCommission : 0.0)
                                + std::max(0.0, stampTax(side, 1.0));
            volume = std::min(volume, floorLot(wholeVolume(m_dCash / (unitValue * (1 + rate)))));
            fee = volume > 0 ? feesOf(volume, &tax) : 0;
            while (volume > 0 && unitValue * double(volume) + fee > m_dCash + 1e-9) {
                volume -= m_nLot;
                fee = volume > 0 ? feesOf(volume, &tax) : 0;
            }
        }
    } else if (opening) {
        // Futures: the equity after the fees covers the margin of the position.
        const double margin = std::max(0.0, m_param.m_dMarginRatio);
        if (margin > 0) {
            const double equity = m_dCash + double(m_nPosition) * unitValue;
            auto covered = [&](qint64 v, double f) {
                return equity - f + 1e-9 >= margin * unitValue * double(std::abs(m_nPosition) + v);
            };
            if (!covered(volume, fee)) {
                const qint64 most = wholeVolume(equity / (margin * unitValue)) - std::abs(m_nPosition);
                volume = std::min(volume, floorLot(std::max<qint64>(0, most)));
                fee = volume > 0 ? feesOf(volume, &tax) : 0;
                while (volume > 0 && !covered(volume, fee)) {
                    volume -= m_nLot;
                    fee = volume > 0 ? feesOf(volume, &tax) : 0;
                }
            }
        }
    }
    if (volume <= 0)
        return 0;

    const double amount = unitValue * double(volume);
    if (m_eRule == CBackTestInput::eRuleFutures) {
        if (opening) {
            m_nOpenedToday += volume;
        } else {
            const qint64 older = std::max<qint64>(0, std::abs(m_nPosition) - m_nOpenedToday);
            m_nOpenedToday -= std::max<qint64>(0, volume - older);
        }
    }
    if (buy) {
        m_dCash -= amount + fee;
        m_nPosition += volume;
        if (m_eRule == CBackTestInput::eRuleAShare)
            m_nBoughtToday += volume;
    } else {
        m_dCash += amount - fee;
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
    // What the slippage cost: the move from the price the path reached (the
    // order's own, or the open it gapped to), never the gain of a gap.
    fill.slippage = std::abs(price - reached) * double(volume) * m_dMultiplier;
    fill.position = m_nPosition;
    fill.cash = m_dCash;
    CBackTestStats& stats = m_result.m_stats;
    stats.fees += fee;
    stats.stampTax += tax;
    stats.slippage += fill.slippage;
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
    m_vecLevels = m_vecDayStartLevels;
    refreshExtremes();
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
    if (capital > 0)
        stats.totalReturn = stats.endEquity / capital - 1;
    if (stats.days > 0 && stats.totalReturn > -1)
        stats.annualReturn = std::pow(1 + stats.totalReturn, kTradingDaysPerYear / stats.days) - 1;

    // Benchmark: the capital bought at the first day's close, held.
    std::map<qint64, double> ownCloses;
    const std::map<qint64, double>* closes = &m_mapBenchmarkCloses;
    if (closes->empty()) {
        for (const CBackTestDay& day : result.m_vecDays)
            ownCloses[day.day] = day.close;
        closes = &ownCloses;
    }
    double base = 0;
    for (CBackTestDay& day : result.m_vecDays) {
        auto at = closes->upper_bound(day.day);
        const double close = at == closes->begin() ? 0 : std::prev(at)->second;
        if (base <= 0 && close > 0)
            base = close;
        day.benchmarkEquity = base > 0 ? capital * close / base : capital;
    }
    if (!result.m_vecDays.empty() && capital > 0)
        stats.benchmarkReturn = result.m_vecDays.back().benchmarkEquity / capital - 1;

    // Drawdown and Sharpe over the day closes (the first day against the capital).
    double peak = capital;
    qint64 peakDay = result.m_vecDays.empty() ? 0 : result.m_vecDays.front().day;
    double previous = capital;
    double sum = 0;
    double sumSquares = 0;
    for (const CBackTestDay& day : result.m_vecDays) {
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
        const double change = previous > 0 ? day.equity / previous - 1 : 0.0;
        sum += change;
        sumSquares += change * change;
        previous = day.equity;
    }
    const int n = stats.days;
    if (n >= 2) {
        const double mean = sum / n;
        const double variance = (sumSquares - n * mean * mean) / (n - 1);
        if (variance > 1e-18)
            stats.sharpe = mean / std::sqrt(variance) * std::sqrt(kTradingDaysPerYear);
    }
    return result;
}

CGridBackTest::CGridBackTest(const CBackTestInput& input)
    : m_pState(new CState(input))
{
}

CGridBackTest::~CGridBackTest() = default;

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
    if (bar.close > 0 && bar.time >= m_pState->m_nStart && bar.time <= m_pState->m_nEnd)
        m_pState->m_mapBenchmarkCloses[CBar::dayOf(bar.time)] = bar.close;
}

bool CGridBackTest::feed(const CBar& bar)
{
    return m_pState->feed(bar);
}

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

void CGridBackTest::setFillCallback(std::function<void(const CBackTestFill&)> callback, bool keepFills)
{
    m_pState->m_fillCallback = std::move(callback);
    m_pState->m_bKeepFills = keepFills;
}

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

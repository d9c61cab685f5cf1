// SPDX-License-Identifier: MIT
#include "common/TestText.h"

#include "gridparam/CGridOrderPreview.h"
#include "hostapi/records/CFromulaExpandData.h"

#include <gtest/gtest.h>

#include <set>

// Every expected figure below is worked out by hand from the ladder rules.

namespace {

using Preview = CGridOrderPreview;
using Warnings = std::set<Preview::EWarning>;

using testhost::u;

// Name and limit label follow the side because both reappear in the warning texts: a buy queue cut
// at 11.40 is reported as 委买最低价 11.40 截断买入队列. The units default to yuan, so a spacing of 0.15 is a
// price distance; with eUnitPercent a spacing of 0.8 means 0.8 % of the base price.
Preview::Queue queue(Preview::ESide side, double base, double limit, int volume, int count, double spacing,
                     double spread, int spacingUnit = Preview::eUnitYuan, int spreadUnit = Preview::eUnitYuan)
{
    Preview::Queue q;
    q.name = side == Preview::eBuy ? u("买入") : u("卖出");
    q.limitLabel = side == Preview::eBuy ? u("委买最低价") : u("委卖最高价");
    q.side = side;
    q.basePrice = base;
    q.limitPrice = limit;
    q.volume = volume;
    q.count = count;
    q.spacing = spacing;
    q.spacingUnit = spacingUnit;
    q.spread = spread;
    q.spreadUnit = spreadUnit;
    return q;
}

// Sets the tick and the trading unit and leaves cash, position, day limits and reference price at
// the defaults of Market. A test that needs one of those sets it on its own copy.
Preview::Market market(double tick, int minVolume = 100, int step = 100)
{
    Preview::Market m;
    m.tick = tick;
    m.minVolume = minVolume;
    m.volumeStep = step;
    return m;
}

// Sees the listed levels, which can be fewer than the orders placed: a queue of 100,000 orders
// lists 500.
std::vector<double> prices(const Preview::Ladder& ladder)
{
    std::vector<double> out;
    for (const auto& level : ladder.levels)
        out.push_back(level.price);
    return out;
}

std::vector<double> reverses(const Preview::Ladder& ladder)
{
    std::vector<double> out;
    for (const auto& level : ladder.levels)
        out.push_back(level.reversePrice);
    return out;
}

// A set drops order and repetition. When the buy and the sell queue are both cut by their limits,
// the result is still the single entry eWarnLimitCut, so a test that cares about the number of
// warnings has to look at result.warnings itself.
Warnings kinds(const Preview::Result& result)
{
    Warnings out;
    for (const auto& w : result.warnings)
        out.insert(w.kind);
    return out;
}

// Serves two purposes: it explains a failed comparison, and it is the text in which
// NamesEveryCellOfAQueueThatCannotTrade searches for a phrase.
QString texts(const Preview::Result& result)
{
    QStringList out;
    for (const auto& w : result.warnings)
        out << w.text;
    return out.join(" | ");
}

// Prices are compared exactly: they must come out on the tick, without residue.
void expectPrices(const std::vector<double>& actual, const std::vector<double>& expected, const char* what)
{
    // A failed ASSERT leaves this helper at once, so the loop below does not index past a shorter
    // list. The calling test goes on with its next check.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(actual[i], expected[i]) << what << " level " << i + 1;
}

// One row of the table. First and second mean the position in GridParams::queues, not buy and
// sell: in the futures short case the first queue sells. An empty price list demands that the
// queue lists no level at all.
struct LadderCase {
    const char* name;
    Preview::GridParams params;
    Preview::Market market;
    std::vector<double> firstPrices, firstReverses, secondPrices, secondReverses;
    Warnings warnings;
};

// The order of the arguments is kept: the ladder of the first queue is read back as ladders[0],
// that of the second as ladders[1].
Preview::GridParams grid(Preview::Queue first, Preview::Queue second, double slippage = 0, bool futures = false)
{
    Preview::GridParams p;
    p.queues = {first, second};
    p.slippage = slippage;
    p.futures = futures;
    return p;
}

// Volume 2 and count 3 are fixed, which gives 6 contracts for an uncut queue. The name is replaced
// by open or close, while the limit label still follows the side, so a warning about an opening
// buy queue reads 开仓委买最低价.
Preview::Queue futuresQueue(Preview::ESide side, bool open, double base, double limit, double spacing,
                            double spread)
{
    Preview::Queue q = queue(side, base, limit, 2, 3, spacing, spread);
    q.name = open ? u("开仓") : u("平仓");
    return q;
}

// These constants have to stand above kLadders. Objects of one source file are initialised in the
// order of their definitions, and the table copies them while it is being built.
const Preview::Market kTick001 = market(0.01);
const Preview::Market kTick0001 = market(0.001);
const Preview::Market kTick1 = market(1, 1, 1);

const LadderCase kLadders[] = {
    {"yuan spacing and spread on a 0.01 tick",
     grid(queue(Preview::eBuy, 11.80, 10.50, 500, 4, 0.15, 0.12), queue(Preview::eSell, 11.95, 13.20, 500, 4, 0.15, 0.12)),
     kTick001,
     {11.80, 11.65, 11.50, 11.35},
     {11.92, 11.77, 11.62, 11.47},
     {11.95, 12.10, 12.25, 12.40},
     {11.83, 11.98, 12.13, 12.28},
     {}},
    // 0.8 % of 4.700 is 0.0376, of 4.730 is 0.03784; slippage 0.001 lifts buys
    // and lowers sells; the buy spread is 0.030 yuan, the sell spread 1 % of
    // each fill price: 4.729 x 0.99 = 4.68171, 4.767 x 0.99 = 4.71933,
    // 4.805 x 0.99 = 4.75695, 4.843 x 0.99 = 4.79457.
    {"percent spacing with slippage on a 0.001 tick",
     grid(queue(Preview::eBuy, 4.700, 4.300, 10000, 4, 0.8, 0.030, Preview::eUnitPercent),
          queue(Preview::eSell, 4.730, 5.200, 10000, 4, 0.8, 1, Preview::eUnitPercent, Preview::eUnitPercent), 0.001),
     kTick0001,
     {4.701, 4.663, 4.626, 4.588},
     {4.731, 4.693, 4.656, 4.618},
     {4.729, 4.767, 4.805, 4.843},
     {4.682, 4.719, 4.757, 4.795},
     {}},
    // 3150 - 10.4 = 3139.6 and 3150 - 20.8 = 3129.2 round to whole yuan.
    {"futures long: open buys down, close sells up, on a tick of 1",
     grid(futuresQueue(Preview::eBuy, true, 3150, 3000, 10.4, 10), futuresQueue(Preview::eSell, false, 3170, 3350, 10, 10),
          0, true),
     kTick1,
     {3150, 3140, 3129},
     {3160, 3150, 3139},
     {3170, 3180, 3190},
     {3160, 3170, 3180},
     {}},
    {"futures short: open sells up, close buys down",
     grid(futuresQueue(Preview::eSell, true, 3170, 3350, 10, 10), futuresQueue(Preview::eBuy, false, 3150, 3000, 10, 10),
          0, true),
     kTick1,
     {3170, 3180, 3190},
     {3160, 3170, 3180},
     {3150, 3140, 3130},
     {3160, 3150, 3140},
     {}},
    {"the lowest buy price and the highest sell price cut both queues",
     grid(queue(Preview::eBuy, 11.80, 11.40, 500, 4, 0.15, 0.12), queue(Preview::eSell, 11.95, 12.00, 500, 4, 0.15, 0.12)),
     kTick001,
     {11.80, 11.65, 11.50},
     {11.92, 11.77, 11.62},
     {11.95},
     {11.83},
     {Preview::eWarnLimitCut}},
    // Taken literally, a highest sell price of 0 (the cell's start value)
    // leaves no sell order at all; the warnings say so, and that the limit
    // lies below the sell base.
    {"a highest sell price left at 0 cuts the whole sell queue",
     grid(queue(Preview::eBuy, 11.80, 0, 500, 2, 0.15, 0.12), queue(Preview::eSell, 11.95, 0, 500, 2, 0.15, 0.12)),
     kTick001,
     {11.80, 11.65},
     {11.92, 11.77},
     {},
     {},
     {Preview::eWarnLimitCut, Preview::eWarnLimitSide}},
    {"a buy queue above the sell queue crosses it",
     grid(queue(Preview::eBuy, 12.00, 11.00, 500, 2, 0.10, 0.10), queue(Preview::eSell, 11.90, 13.00, 500, 2, 0.10, 0.10)),
     kTick001,
     {12.00, 11.90},
     {12.10, 12.00},
     {11.90, 12.00},
     {11.80, 11.90},
     {Preview::eWarnCross}},
    {"zero spacing puts every level on one price, zero spread earns nothing",
     grid(queue(Preview::eBuy, 11.80, 10.00, 500, 3, 0, 0), queue(Preview::eSell, 12.00, 13.00, 500, 1, 0.10, 0.10)),
     kTick001,
     {11.80, 11.80, 11.80},
     {11.80, 11.80, 11.80},
     {12.00},
     {11.90},
     {Preview::eWarnSpacing, Preview::eWarnSpread}},
    {"a spacing below one tick repeats a price",
     grid(queue(Preview::eBuy, 11.80, 10.00, 500, 3, 0.004, 0.10), queue(Preview::eSell, 12.00, 13.00, 500, 0, 0.10, 0.10)),
     kTick001,
     {11.80, 11.80, 11.79},
     {11.90, 11.90, 11.89},
     {},
     {},
     {Preview::eWarnSpacing}},
    {"a buy queue that would fall below 0 stops at the last positive price",
     grid(queue(Preview::eBuy, 0.30, 0, 500, 5, 0.10, 0.05), queue(Preview::eSell, 0.40, 1.00, 500, 0, 0.10, 0.05)),
     kTick001,
     {0.30, 0.20, 0.10},
     {0.35, 0.25, 0.15},
     {},
     {},
     {Preview::eWarnNoPrice}},
    {"a base price left at 0 places nothing",
     grid(queue(Preview::eBuy, 0, 0, 500, 4, 0.10, 0.10), queue(Preview::eSell, 12.00, 13.00, 500, 1, 0.10, 0.10)),
     kTick001,
     {},
     {},
     {12.00},
     {11.90},
     {Preview::eWarnNoPrice}},
};

// Holds no state of its own; it exists so that TEST_P can receive one table row after another.
class GridLadders : public ::testing::TestWithParam<LadderCase> {};

} // namespace

TEST_P(GridLadders, MatchTheHandCalculation)
{
    const LadderCase& c = GetParam();
    // The generated test names carry just an index, so the trace is what ties a failure to the
    // description of its row.
    SCOPED_TRACE(c.name);
    const Preview::Result result = Preview::previewGrid(c.params, c.market);
    expectPrices(prices(result.ladders[0]), c.firstPrices, "first queue");
    expectPrices(reverses(result.ladders[0]), c.firstReverses, "first queue reverse");
    expectPrices(prices(result.ladders[1]), c.secondPrices, "second queue");
    expectPrices(reverses(result.ladders[1]), c.secondReverses, "second queue reverse");
    // The sets must be equal, so a warning too many fails the case just as a missing one does. A
    // row with {} therefore also proves that its parameters raise no warning.
    EXPECT_EQ(kinds(result), c.warnings) << texts(result).toStdString();
}

// GoogleTest accepts letters, digits and underscores in these names, and the descriptions contain
// spaces and punctuation, hence the index. Inserting a row in the middle of kLadders renumbers the
// cases after it.
INSTANTIATE_TEST_SUITE_P(Cases, GridLadders, ::testing::ValuesIn(kLadders),
                         [](const ::testing::TestParamInfo<LadderCase>& info) { return "case" + std::to_string(info.index); });

// The one rule of a fill's reverse order, which the ladder, the order check
// and the back-test share: one spread from the price filled at, on the tick.
TEST(GridOrderPreview, TheReverseOrderLiesOneSpreadFromTheFillPrice)
{
    struct Case {
        const char* name;
        Preview::ESide side;
        double fill;
        Preview::Spread spread;
        double tick;
        double reverse;
    };
    const Case cases[] = {
        {"a buy filled at 9.85 sells 0.20 higher", Preview::eBuy, 9.85, {0.20, Preview::eUnitYuan, true}, 0.01, 10.05},
        {"a sell filled at 10.50 buys 0.20 lower", Preview::eSell, 10.50, {0.20, Preview::eUnitYuan, true}, 0.01,
         10.30},
        // 9.85 x 1.02 = 10.047, on the tick 10.05.
        {"2 % of the fill price above a buy", Preview::eBuy, 9.85, {2, Preview::eUnitPercent, true}, 0.01, 10.05},
        // 4.767 x 0.99 = 4.71933.
        {"1 % of the fill price below a sell", Preview::eSell, 4.767, {1, Preview::eUnitPercent, true}, 0.001, 4.719},
        // 3139.6 + 10.4 = 3150 on a tick of 1; 0.275 + 0.1 = 0.375 rounds up.
        {"a futures tick of 1", Preview::eBuy, 3139.6, {10.4, Preview::eUnitYuan, true}, 1, 3150},
        {"half a tick rounds up", Preview::eBuy, 0.275, {0.1, Preview::eUnitYuan, true}, 0.01, 0.38},
        {"no reverse order when the queue places none", Preview::eBuy, 9.85, {3, Preview::eUnitPercent, false}, 0.01,
         0},
        {"no reverse order at 0 or below", Preview::eSell, 0.15, {0.20, Preview::eUnitYuan, true}, 0.01, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Preview::reversePrice(c.side, c.fill, c.spread, c.tick), c.reverse);
    }
}

// The sell volume is 300 here, unlike the 500 of the buys, so that mixed-up ladders show. Amounts
// are compared with a tolerance because they are sums of products of binary fractions; prices
// elsewhere are compared exactly.
TEST(GridOrderPreview, TotalsGiveTheCashOfTheBuysAndTheVolumeOfTheSells)
{
    const Preview::Result result = Preview::previewGrid(
        grid(queue(Preview::eBuy, 11.80, 10.50, 500, 4, 0.15, 0.12), queue(Preview::eSell, 11.95, 13.20, 300, 4, 0.15, 0.12)),
        kTick001);
    EXPECT_EQ(result.ladders[0].placed, 4);
    EXPECT_EQ(result.ladders[0].totalVolume, 2000);
    // 500 x (11.80 + 11.65 + 11.50 + 11.35)
    EXPECT_NEAR(result.ladders[0].totalAmount, 23150.0, 1e-6);
    // The second level alone: 500 x 11.65.
    EXPECT_NEAR(result.ladders[0].levels[1].amount, 5825.0, 1e-6);
    // 4 levels of 300 shares.
    EXPECT_EQ(result.ladders[1].totalVolume, 1200);
    EXPECT_TRUE(result.hasAmounts);
}

// The buys need 500 x 46.30 = 23,150 yuan and the sells 4 x 500 = 2,000 shares. Having exactly
// that much is enough, one cent less raises the cash warning, and 600 shares raise the position
// warning. The two checks are independent of each other.
TEST(GridOrderPreview, WarnsWhenTheAccountCannotCoverTheQueues)
{
    const Preview::GridParams params = grid(queue(Preview::eBuy, 11.80, 10.50, 500, 4, 0.15, 0.12),
                                            queue(Preview::eSell, 11.95, 13.20, 500, 4, 0.15, 0.12));
    struct {
        double cash;
        qint64 position;
        Warnings expected;
    } cases[] = {
        {23150, 2000, {}},
        {23149.99, 2000, {Preview::eWarnCash}},
        {100000, 600, {Preview::eWarnPosition}},
        {-1, -1, {}}, // the host does not know them
    };
    for (const auto& c : cases) {
        Preview::Market m = kTick001;
        m.usableCash = c.cash;
        m.usableVolume = c.position;
        EXPECT_EQ(kinds(Preview::previewGrid(params, m)), c.expected) << c.cash << " " << c.position;
    }
}

// The account is set to zero on purpose, a known amount in contrast to the -1 of the test above.
// Futures queues must still raise neither the cash nor the position warning. Volumes are summed as
// usual: 3 levels of 2 contracts make 6.
TEST(GridOrderPreview, FuturesQueuesHaveNoAmountsAndNoCashCheck)
{
    Preview::Market m = kTick1;
    m.usableCash = 0;
    m.usableVolume = 0;
    const Preview::Result result = Preview::previewGrid(
        grid(futuresQueue(Preview::eBuy, true, 3150, 3000, 10, 10), futuresQueue(Preview::eSell, false, 3170, 3350, 10, 10),
             0, true),
        m);
    EXPECT_FALSE(result.hasAmounts);
    EXPECT_EQ(result.ladders[1].totalVolume, 6);
    EXPECT_TRUE(result.warnings.empty()) << texts(result).toStdString();
}

// Two rules meet here: a volume must reach the minimum and must fit the step. With 100/100, 150
// misses the step and 50 misses the minimum. With 200/1, 250 passes because single shares count
// above the minimum, while 150 is too small.
TEST(GridOrderPreview, VolumesMustBeWholeTradingUnits)
{
    struct {
        int volume, minVolume, step;
        bool warns;
    } cases[] = {
        {500, 100, 100, false}, {150, 100, 100, true}, {50, 100, 100, true},
        {250, 200, 1, false},   {150, 200, 1, true},   {3, 1, 1, false},
    };
    for (const auto& c : cases) {
        // The sell queue has a count of 0 and a volume that is a multiple of the minimum, so a
        // unit warning can come from the buy queue alone.
        const Preview::Result result = Preview::previewGrid(
            grid(queue(Preview::eBuy, 10, 9, c.volume, 1, 0.1, 0.1), queue(Preview::eSell, 11, 12, 100 * c.minVolume, 0, 0.1, 0.1)),
            market(0.01, c.minVolume, c.step));
        EXPECT_EQ(result.hasWarning(Preview::eWarnVolumeUnit), c.warns) << c.volume << " by " << c.minVolume << "/" << c.step;
    }
}

// A queue that cannot trade is named in every cell at once, also where its
// base price is missing and nothing is laid out.
TEST(GridOrderPreview, NamesEveryCellOfAQueueThatCannotTrade)
{
    // Cells are checked even when no ladder comes out: 150 shares are off the unit of 100 although
    // the base price is 0. Limits have to lie on the tick as well as base prices: 4598.4 is 22,992
    // ticks of 0.2, but 4500.3 is 22,501.5 ticks and is reported. A lowest buy price of 11.90
    // above the base of 11.80 is both on the wrong side and a cut, since it leaves no level.
    struct {
        const char* name;
        Preview::GridParams params;
        Preview::Market market;
        Warnings expected;
        const char* someText;
    } cases[] = {
        {"a new grid left as it opens",
         grid(queue(Preview::eBuy, 0, 0, 100, 1, 0, 0), queue(Preview::eSell, 0, 0, 100, 1, 0, 0)), kTick001,
         {Preview::eWarnNoPrice, Preview::eWarnSpacing, Preview::eWarnSpread}, "买入基准价格未设置（0）"},
        {"no base price, yet a volume off the trading unit",
         grid(queue(Preview::eBuy, 0, 0, 150, 2, 0.10, 0.10), queue(Preview::eSell, 12.00, 13.00, 100, 0, 0.10, 0.10)),
         kTick001, {Preview::eWarnNoPrice, Preview::eWarnVolumeUnit}, "买入单笔大小 150股 不是交易单位 100股 的整数倍"},
        {"a lowest buy price above the buy base",
         grid(queue(Preview::eBuy, 11.80, 11.90, 100, 1, 0.10, 0.10), queue(Preview::eSell, 12.00, 13.00, 100, 0, 0.1, 0.1)),
         kTick001, {Preview::eWarnLimitSide, Preview::eWarnLimitCut}, "委买最低价 11.90 高于买入基准价格 11.80"},
        {"a base price between two ticks",
         grid(queue(Preview::eBuy, 11.805, 10.00, 100, 1, 0.10, 0.10), queue(Preview::eSell, 12.00, 13.00, 100, 0, 0.1, 0.1)),
         kTick001, {Preview::eWarnOffTick}, "买入基准价格 11.805 不在最小变动价位 0.01 上"},
        {"a futures limit between two ticks of 0.2",
         grid(futuresQueue(Preview::eBuy, true, 4598.4, 4500.3, 10, 10),
              futuresQueue(Preview::eSell, false, 4610, 4700, 10, 10), 0, true),
         market(0.2, 1, 1), {Preview::eWarnOffTick}, "开仓委买最低价 4500.3 不在最小变动价位 0.2 上"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Preview::Result result = Preview::previewGrid(c.params, c.market);
        EXPECT_EQ(kinds(result), c.expected) << texts(result).toStdString();
        // The phrase has to occur somewhere in the joined texts; other warnings may stand beside
        // it, as in the first case with its three kinds.
        EXPECT_TRUE(texts(result).contains(u(c.someText))) << texts(result).toStdString();
    }
}

TEST(GridOrderPreview, OnlyFaultsOfTheParametersBlockTheHandover)
{
    // What blocks is a setting that cannot be right in itself. A cut by the limit, a day limit,
    // missing cash or position, a volume below the minimum and a missing reference price are
    // reported but let the handover pass.
    const std::set<Preview::EWarning> blocking = {Preview::eWarnSpacing,    Preview::eWarnSpread, Preview::eWarnCross,
                                                  Preview::eWarnNoPrice,    Preview::eWarnVolumeUnit,
                                                  Preview::eWarnLimitSide, Preview::eWarnOffTick};
    // The kinds are listed by hand. A kind added to the enum is covered here once it is added to
    // this list, and to the set above if it blocks.
    for (Preview::EWarning kind :
         {Preview::eWarnSpacing, Preview::eWarnSpread, Preview::eWarnCross, Preview::eWarnLimitCut, Preview::eWarnNoPrice,
          Preview::eWarnVolumeUnit, Preview::eWarnDayLimit, Preview::eWarnCash, Preview::eWarnPosition,
          Preview::eWarnBelowMinVolume, Preview::eWarnLimitSide, Preview::eWarnOffTick, Preview::eWarnNoReference}) {
        EXPECT_EQ(Preview::blocksHandover(kind), blocking.count(kind) == 1) << kind;
    }
}

// The lowest buy is 11.35 and the highest sell 12.40. Limits equal to these prices are still
// inside; 11.36 excludes the lowest buy and 12.39 the highest sell. A limit of 0 counts as
// unknown, for each side separately, so one known limit is enough for a warning.
TEST(GridOrderPreview, WarnsOfPricesOutsideTheDayLimitsOnlyWhenTheyAreKnown)
{
    const Preview::GridParams params = grid(queue(Preview::eBuy, 11.80, 10.50, 500, 4, 0.15, 0.12),
                                            queue(Preview::eSell, 11.95, 13.20, 500, 4, 0.15, 0.12));
    struct {
        double lower, upper;
        bool warns;
    } cases[] = {{0, 0, false}, {11.35, 12.40, false}, {11.36, 0, true}, {0, 12.39, true}};
    for (const auto& c : cases) {
        Preview::Market m = kTick001;
        m.lowerLimitPrice = c.lower;
        m.upperLimitPrice = c.upper;
        EXPECT_EQ(Preview::previewGrid(params, m).hasWarning(Preview::eWarnDayLimit), c.warns) << c.lower << " " << c.upper;
    }
}

// The uncut queue would be 11.80, 11.65, 11.50, 11.35. The last price lies below 11.40, so 3 of
// the 4 orders remain, and the text states both counts.
TEST(GridOrderPreview, TheLimitWarningNamesTheLimitAndWhatIsLeft)
{
    const Preview::Result result = Preview::previewGrid(
        grid(queue(Preview::eBuy, 11.80, 11.40, 500, 4, 0.15, 0.12), queue(Preview::eSell, 11.95, 13.20, 500, 0, 0.15, 0.12)),
        kTick001);
    // Must be an ASSERT, because the next check reads warnings[0].
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_EQ(result.warnings[0].text, u("委买最低价 11.40 截断买入队列：4 笔只下 3 笔"));
}

// Ratio grid: reference price 10.00, levels at 3 %, 4 %, 5 % below and above,
// 10,000 yuan each, rounded down to whole lots of 100.
TEST(GridOrderPreview, RatioLevelsFollowTheReferencePriceAndTheAmounts)
{
    Preview::RatioParams p;
    p.buyLevels = p.sellLevels = 3;
    // Ratios are fractions here, 0.03 for 3 %, whereas the percent spacing of a grid queue is
    // given as 0.8 for 0.8 %. The level at index i lies at 10.00 x (1 - 0.03 - i x 0.01) for buys
    // and mirrored above for sells.
    p.initBuyRatio = p.initSellRatio = 0.03;
    p.buySpacing = p.sellSpacing = 0.01;
    p.initBuyAmount = p.initSellAmount = 10000;
    p.buyAmountStep = 1.5; // 10,000, 15,000, 22,500
    p.sellAmountStep = 1.0;
    // The band from 9.00 to 11.00 lies outside all six levels, so it cuts nothing and the test can
    // demand an empty list of warnings.
    p.maxBuyDrop = p.maxSellRise = 0.10;
    p.minTradeVolume = 100;
    p.reverseOrder = true;
    p.reverseRatio = 0.03;
    Preview::Market m = kTick001;
    m.referencePrice = 10.00;

    const Preview::Result result = Preview::previewRatio(p, m);
    expectPrices(prices(result.ladders[0]), {9.70, 9.60, 9.50}, "buy");
    expectPrices(prices(result.ladders[1]), {10.30, 10.40, 10.50}, "sell");
    // 9.70 x 1.03 = 9.991; 10.30 x 0.97 = 9.991
    EXPECT_EQ(result.ladders[0].levels[0].reversePrice, 9.99);
    EXPECT_EQ(result.ladders[1].levels[0].reversePrice, 9.99);
    // 10000 / 9.70 = 1030.9, 15000 / 9.60 = 1562.5, 22500 / 9.50 = 2368.4
    const std::vector<qint64> buyVolumes = {1000, 1500, 2300};
    // 10000 / 10.30 = 970.9, / 10.40 = 961.5, / 10.50 = 952.4
    const std::vector<qint64> sellVolumes = {900, 900, 900};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(result.ladders[0].levels[i].volume, buyVolumes[i]);
        EXPECT_EQ(result.ladders[1].levels[i].volume, sellVolumes[i]);
    }
    // Built from the rounded volumes, not from the amounts asked for: 1000 x 9.70, 1500 x 9.60 and
    // 2300 x 9.50.
    EXPECT_NEAR(result.ladders[0].totalAmount, 9700 + 14400 + 21850, 1e-6);
    EXPECT_EQ(result.ladders[1].totalVolume, 2700);
    EXPECT_TRUE(result.warnings.empty()) << texts(result).toStdString();
}

TEST(GridOrderPreview, RatioWarningsForDropCutsSmallAmountsAndNoReference)
{
    Preview::RatioParams p;
    p.buyLevels = p.sellLevels = 3;
    p.initBuyRatio = p.initSellRatio = 0.03;
    p.buySpacing = p.sellSpacing = 0.01;
    p.initBuyAmount = p.initSellAmount = 10000;
    p.maxBuyDrop = 0.04; // 9.60: the third level (9.50) is cut
    p.maxSellRise = 0.10;
    p.minTradeVolume = 100;
    // One parameter set meets three reference prices. At 10.00 the second level, exactly on the
    // bound of 9.60, stays. At 1456.00 the third level falls to the bound and the remaining ones
    // to the minimum volume, so both warnings appear. With no reference price nothing can be laid
    // out, and that is reported alone, without the cut or volume warnings that would follow from
    // it.
    struct {
        double reference;
        size_t buyLevels;
        Warnings expected;
    } cases[] = {
        {10.00, 2, {Preview::eWarnLimitCut}},
        // 10,000 yuan buys 7 shares at 1412.32: no level reaches 100 shares
        {1456.00, 0, {Preview::eWarnLimitCut, Preview::eWarnBelowMinVolume}},
        {0, 0, {Preview::eWarnNoReference}},
    };
    for (const auto& c : cases) {
        Preview::Market m = kTick001;
        m.referencePrice = c.reference;
        const Preview::Result result = Preview::previewRatio(p, m);
        EXPECT_EQ(result.ladders[0].levels.size(), c.buyLevels) << c.reference;
        EXPECT_EQ(kinds(result), c.expected) << c.reference << ": " << texts(result).toStdString();
    }
}

TEST(GridOrderPreview, RecordsMapToTheQueuesOfTheirEditor)
{
    // Related fields get different values, such as 3000 and 1 for the two buy limits or 10 and 1
    // for the two spacings, so that reading the wrong one for an editor shows.
    CFromulaExpandData set;
    set.m_dBuyBasePrice = 3150;
    set.m_dFutureBuyLimitPrice = 3000;
    set.m_dBuyLowestPrice = 1;
    set.m_nBuyOrderVolume = 2;
    set.m_nBuyOrderCount = 3;
    set.m_dSellBasePrice = 3170;
    set.m_dFutureSellLimitPrice = 3350;
    set.m_dSellHighestPrice = 9999;
    set.m_nSellOrderVolume = 2;
    set.m_nSellOrderCount = 3;
    set.m_dGridSpacing = 10;
    set.m_dBaseSpread = 5;
    set.m_dBuyGridSpacing = 1;
    set.m_nBuyGridSpacingUnit = Preview::eUnitPercent;
    set.m_dBuyBaseSpread = 2;
    set.m_nBuySpreadUnit = Preview::eUnitYuan;
    set.m_dSlippage = 1;

    // The last argument selects the direction of a futures grid: 0 puts the buying queue first, 1
    // the selling one. Futures take their limits from the m_dFuture fields.
    const Preview::GridParams futuresLong = Preview::gridParams(Preview::eKindFuture, set, 0);
    EXPECT_EQ(futuresLong.queues[0].side, Preview::eBuy);
    EXPECT_EQ(futuresLong.queues[0].limitPrice, 3000);
    EXPECT_EQ(futuresLong.queues[1].limitPrice, 3350);
    EXPECT_EQ(futuresLong.queues[0].spacing, 10);
    EXPECT_TRUE(futuresLong.futures);
    const Preview::GridParams futuresShort = Preview::gridParams(Preview::eKindFuture, set, 1);
    EXPECT_EQ(futuresShort.queues[0].side, Preview::eSell);
    EXPECT_EQ(futuresShort.queues[1].side, Preview::eBuy);

    // The plain grid reads the lowest and highest price fields and one common spread, and it
    // ignores the slippage of 1 that stands in the record.
    const Preview::GridParams plain = Preview::gridParams(Preview::eKindGrid, set, 0);
    EXPECT_EQ(plain.queues[0].limitPrice, 1);
    EXPECT_EQ(plain.queues[1].limitPrice, 9999);
    EXPECT_EQ(plain.queues[1].spread, 5);
    EXPECT_EQ(plain.slippage, 0);

    // The enhanced grid reads the spacing and spread of the buy side with their units, and it does
    // take over the slippage.
    const Preview::GridParams enhanced = Preview::gridParams(Preview::eKindEnhance, set, 0);
    EXPECT_EQ(enhanced.queues[0].spacing, 1);
    EXPECT_EQ(enhanced.queues[0].spacingUnit, Preview::eUnitPercent);
    EXPECT_EQ(enhanced.queues[0].spread, 2);
    EXPECT_EQ(enhanced.slippage, 1);

    // A strategy name with a version suffix still finds its kind, and the option grid is treated
    // as a plain grid. For a strategy that is no grid the return value is the answer, so kind is
    // not looked at again.
    Preview::EGridKind kind;
    EXPECT_TRUE(Preview::kindOfStrategy(u("增强网格策略V2"), &kind));
    EXPECT_EQ(kind, Preview::eKindEnhance);
    EXPECT_TRUE(Preview::kindOfStrategy(u("期权网格"), &kind));
    EXPECT_EQ(kind, Preview::eKindGrid);
    EXPECT_FALSE(Preview::kindOfStrategy(u("双均线策略"), &kind));
}

TEST(GridOrderPreview, AQueueOfThousandsListsItsFirstLevelsAndCountsThemAll)
{
    const Preview::Result result = Preview::previewGrid(
        grid(queue(Preview::eBuy, 1000, 0, 100, 100000, 0.01, 0.01), queue(Preview::eSell, 2000, 3000, 100, 0, 1, 1)),
        kTick001);
    // 1000.00 down to 0.01 in steps of 0.01: 100,000 orders, the last one at 0.01.
    EXPECT_EQ(result.ladders[0].placed, 100000);
    EXPECT_EQ(result.ladders[0].totalVolume, 10000000);
    // The list stops at 500 levels while placed and totalVolume cover the whole queue, so code
    // that needs the number of orders must use placed and not the size of levels.
    EXPECT_EQ(result.ladders[0].levels.size(), 500u);
    EXPECT_FALSE(result.hasWarning(Preview::eWarnNoPrice));
}

// Half a tick goes up: 4598.5 is 22,992.5 ticks of 0.2 and becomes 22,993 ticks, 4598.6. The
// comparison is exact, so the result has to be the very double that the decimal literal denotes;
// multiplying ticks by 0.2 can leave a difference in the last binary digits.
TEST(GridOrderPreview, RoundsToTheTickWithoutResidue)
{
    struct {
        double value, tick, expected;
    } cases[] = {{10.275, 0.01, 10.28}, {10.2749, 0.01, 10.27}, {4.6634, 0.001, 4.663}, {3139.6, 1, 3140},
                 {4598.5, 0.2, 4598.6}, {0.32154, 0.0001, 0.3215}};
    for (const auto& c : cases)
        EXPECT_EQ(Preview::roundToTick(c.value, c.tick), c.expected) << c.value << " on " << c.tick;
}

// SPDX-License-Identifier: MIT
#include "common/TestHost.h"
#include "common/TestText.h"

#include "gridparam/CEnhanceGridTradeParamWidget.h"
#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/kit/tables/CParamCellDelegate.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/support/KitUtils.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Instruments of each volume rule; stock types as the host classifies them.
// The last two are made up: shares that carry the code of a bond of the other
// market.
const char* const kProfile = R"({
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "stockTypes": [100001] },
    { "market": "SH", "code": "510300", "name": "沪深300ETF", "priceTick": 0.001, "stockTypes": [100003] },
    { "market": "SH", "code": "688981", "name": "中芯国际", "priceTick": 0.01, "stockTypes": [100001, 277] },
    { "market": "SH", "code": "019547", "name": "16国债19", "priceTick": 0.001, "unit": "张", "stockTypes": [126] },
    { "market": "SZ", "code": "123107", "name": "温氏转债", "priceTick": 0.001, "unit": "张", "stockTypes": [10019] },
    { "market": "SZ", "code": "101619", "name": "16附息国债19", "priceTick": 0.001, "unit": "张", "stockTypes": [100017] },
    { "market": "SH", "code": "204001", "name": "GC001", "priceTick": 0.005, "stockTypes": [100017] },
    { "market": "SZ", "code": "131810", "name": "R-001", "priceTick": 0.001, "stockTypes": [100039] },
    { "market": "SZ", "code": "019547", "name": "同码股票甲", "priceTick": 0.01, "stockTypes": [100001] },
    { "market": "SH", "code": "101619", "name": "同码股票乙", "priceTick": 0.01, "stockTypes": [100001] }
  ],
  "exchangeTicks": { "SH000300": 0.01 }
})";

using testhost::u;

// Gives a new record with nothing set: numbers read -1 and texts are empty. It serves as the
// target of getParam and as an input that must change no cell.
boost::shared_ptr<CFromulaExpandData> emptySet()
{
    return boost::shared_ptr<CFromulaExpandData>(new CFromulaExpandData(u("增强网格策略")));
}

// A set with every field of the enhanced grid given; the buy spacing and the
// sell spread are in percent.
boost::shared_ptr<CFromulaExpandData> fullSet()
{
    // The volumes, prices and times differ from what the widget shows at creation, so a field that
    // is not carried over is noticed, for example a buy volume of 10000 against the initial 100.
    auto data = emptySet();
    data->m_dSlippage = 0.002;
    data->m_strRestoreBeforeEnd = u("是");
    data->m_nRestorePriceType = 13;
    data->m_strRestoreTime = "14:40:15";
    data->m_nMaxOrderCountDeviation = 5;
    data->m_dBuyBasePrice = 4.7;
    data->m_dBuyLowestPrice = 4.3;
    data->m_nBuyOrderVolume = 10000;
    data->m_nBuyOrderCount = 4;
    // The units are crossed on purpose: buy spread in yuan (0) with buy spacing in percent (1),
    // and the sell side the other way round. Mixing up the sides, or spread with spacing,
    // therefore changes a result.
    data->m_nBuySpreadUnit = 0;
    data->m_dBuyBaseSpread = 0.03;
    data->m_nBuyGridSpacingUnit = 1;
    data->m_dBuyGridSpacing = 0.8;
    data->m_dSellBasePrice = 4.73;
    data->m_dSellHighestPrice = 5.2;
    data->m_nSellOrderVolume = 8000;
    data->m_nSellOrderCount = 3;
    data->m_nSellSpreadUnit = 1;
    data->m_dSellBaseSpread = 1.25;
    data->m_nSellGridSpacingUnit = 0;
    data->m_dSellGridSpacing = 0.05;
    return data;
}

// Google Test makes a new fixture, and so a new widget, for each test. The widget member is
// constructed before SetUp runs, so the profile is loaded after the construction but before the
// first call a test makes.
struct EnhanceGridWidget : ::testing::Test {
    void SetUp() override { testhost::loadProfile(kProfile); }

    CEnhanceGridTradeParamWidget widget;
    // The tables are looked up by object name. findChild returns null if no child of that type
    // bears the name, so renaming a table in the widget breaks these helpers.
    CMultiParamsTable* base() { return widget.findChild<CMultiParamsTable*>("m_pBaseTable"); }
    CMultiParamsTable* buy() { return widget.findChild<CMultiParamsTable*>("m_pBuyTable"); }
    CMultiParamsTable* sell() { return widget.findChild<CMultiParamsTable*>("m_pSellTable"); }
    // The table that holds item `id`.
    CMultiParamsTable* tableOf(int id)
    {
        // The positive item ids are unique across the three tables, so the first table that knows
        // the id is the right one. rowOfItem gives a negative row for an id its table lacks.
        for (CMultiParamsTable* table : {base(), buy(), sell()}) {
            if (table->rowOfItem(id) >= 0)
                return table;
        }
        // Callers dereference the result at once, so they may pass only ids that one of the tables
        // holds.
        return nullptr;
    }
    double tickOf(int id) { return tableOf(id)->cellDelegate(id)->tick(); }

    boost::shared_ptr<CFromulaExpandData> read()
    {
        // Reading into a new record keeps the fields the widget does not write at their unset
        // values, so a test can tell "not written" from "written as before".
        auto data = emptySet();
        widget.getParam(data);
        return data;
    }
    // Loaded as the strategy dialog loads it.
    void load(const char* code, const boost::shared_ptr<CFromulaExpandData>& data)
    {
        // The name comes first because it resets volumes and price types, then the instrument
        // because it sets tick and bounds, and the values last. With the values before the
        // instrument, a change of tick would clear the slippage and reset the yuan spreads just
        // loaded.
        widget.adjustFormulaType(u("增强网格策略"));
        widget.setPriceType(code);
        widget.setParam(data);
    }
};

} // namespace

TEST_F(EnhanceGridWidget, BuildsThreeTablesOfEightVisibleRows)
{
    EXPECT_EQ(widget.objectName(), "enhance_grid_trade_param_widget");
    EXPECT_EQ(widget.size(), QSize(800, 250));
    // The base table lists nine ids, but item 15 is hidden for this strategy, so it shows eight
    // rows like the other two. Its negative ids fill it up to their height: five visible
    // parameters and three fillers.
    const std::vector<std::pair<CMultiParamsTable*, std::vector<int>>> tables = {
        {base(), {16, 10, 11, 13, 14, 15, -1, -2, -3}},
        {buy(), {1, 2, 3, 4, 17, 18, 19, 20}},
        {sell(), {5, 6, 7, 8, 21, 22, 23, 24}}};
    for (const auto& table : tables) {
        ASSERT_NE(table.first, nullptr);
        // An assertion that stops the test, because the loop below would otherwise ask for rows
        // the table does not have.
        ASSERT_EQ(table.first->rowCount(), static_cast<int>(table.second.size()));
        for (size_t row = 0; row < table.second.size(); ++row)
            EXPECT_EQ(table.first->itemIdAt(static_cast<int>(row)), table.second[row]);
        EXPECT_EQ(table.first->height(), 200) << "eight visible rows of 25 pixels";
        EXPECT_EQ(table.first->columnWidth(0), 110);
    }
    EXPECT_TRUE(base()->isRowHidden(base()->rowOfItem(15)));
    EXPECT_EQ(buy()->comboTexts(17), (QStringList{u("元"), u("百分比")}));

    // priceRows maps an item id to its row and table, in ascending order of id. It holds the rows
    // with a price or spread; the volume rows 3 and 7 and the unit rows 17, 19, 21 and 23 are not
    // in it.
    std::vector<int> priceIds;
    for (const auto& entry : widget.priceRows())
        priceIds.push_back(entry.first);
    EXPECT_EQ(priceIds, (std::vector<int>{1, 2, 5, 6, 16, 18, 20, 22, 24}));
    // Item 20 is the last of the eight buy rows, so its row index is 7.
    EXPECT_EQ(widget.priceRows().at(20).first, 7);
    EXPECT_EQ(widget.priceRows().at(20).second, buy());
}

TEST_F(EnhanceGridWidget, StartsWithTheCreationValues)
{
    // Nothing has been loaded and no instrument or strategy name set, so these values come from
    // the construction of the widget alone.
    auto data = read();
    EXPECT_EQ(data->m_strRestoreBeforeEnd, u("否")) << "unlike the grid editor, which starts at 是";
    EXPECT_EQ(data->m_nRestorePriceType, 5);
    EXPECT_EQ(data->m_strRestoreTime, "14:50:00");
    EXPECT_EQ(data->m_nBuyOrderVolume, 100);
    EXPECT_EQ(data->m_nSellOrderCount, 1);
    EXPECT_EQ(data->m_nBuySpreadUnit, 0);
    EXPECT_EQ(data->m_nSellGridSpacingUnit, 0);
    EXPECT_DOUBLE_EQ(data->m_dSlippage, 0);
    // Fields of the other grids stay untouched.
    EXPECT_DOUBLE_EQ(data->m_dBaseSpread, -1);
    EXPECT_TRUE(data->m_strCloseFirst.isEmpty());
}

TEST_F(EnhanceGridWidget, RoundTripsEveryField)
{
    // The fund is needed for its tick of 0.001: with a tick of 0.01 the slippage of 0.002 would be
    // rounded to 0 and the trip would lose it.
    load("SH510300", fullSet());
    auto out = read();
    // The expected values come from a second, newly built record, so a change the widget made to
    // the loaded one could not hide a difference.
    auto in = fullSet();
    EXPECT_DOUBLE_EQ(out->m_dSlippage, in->m_dSlippage);
    EXPECT_EQ(out->m_strRestoreBeforeEnd, in->m_strRestoreBeforeEnd);
    EXPECT_EQ(out->m_nRestorePriceType, in->m_nRestorePriceType);
    EXPECT_EQ(out->m_strRestoreTime, in->m_strRestoreTime);
    EXPECT_EQ(out->m_nMaxOrderCountDeviation, in->m_nMaxOrderCountDeviation);
    EXPECT_DOUBLE_EQ(out->m_dBuyBasePrice, in->m_dBuyBasePrice);
    EXPECT_DOUBLE_EQ(out->m_dBuyLowestPrice, in->m_dBuyLowestPrice);
    EXPECT_EQ(out->m_nBuyOrderVolume, in->m_nBuyOrderVolume);
    EXPECT_EQ(out->m_nBuyOrderCount, in->m_nBuyOrderCount);
    EXPECT_EQ(out->m_nBuySpreadUnit, in->m_nBuySpreadUnit);
    EXPECT_DOUBLE_EQ(out->m_dBuyBaseSpread, in->m_dBuyBaseSpread);
    EXPECT_EQ(out->m_nBuyGridSpacingUnit, in->m_nBuyGridSpacingUnit);
    EXPECT_DOUBLE_EQ(out->m_dBuyGridSpacing, in->m_dBuyGridSpacing);
    EXPECT_DOUBLE_EQ(out->m_dSellBasePrice, in->m_dSellBasePrice);
    EXPECT_DOUBLE_EQ(out->m_dSellHighestPrice, in->m_dSellHighestPrice);
    EXPECT_EQ(out->m_nSellOrderVolume, in->m_nSellOrderVolume);
    EXPECT_EQ(out->m_nSellOrderCount, in->m_nSellOrderCount);
    EXPECT_EQ(out->m_nSellSpreadUnit, in->m_nSellSpreadUnit);
    EXPECT_DOUBLE_EQ(out->m_dSellBaseSpread, in->m_dSellBaseSpread);
    EXPECT_EQ(out->m_nSellGridSpacingUnit, in->m_nSellGridSpacingUnit);
    EXPECT_DOUBLE_EQ(out->m_dSellGridSpacing, in->m_dSellGridSpacing);

    // Each value row carries the tick of its unit.
    EXPECT_DOUBLE_EQ(tickOf(18), 0.001);
    // Rows 20 and 22 were loaded in percent and step by 0.01, while rows 18 and 24 are in yuan and
    // take the fund's tick of 0.001.
    EXPECT_DOUBLE_EQ(tickOf(20), 0.01);
    EXPECT_DOUBLE_EQ(tickOf(22), 0.01);
    EXPECT_DOUBLE_EQ(tickOf(24), 0.001);
}

TEST_F(EnhanceGridWidget, UnsetFieldsLeaveTheCells)
{
    load("SH510300", fullSet());
    // A second load lies over the first one: setParam skips fields that are -1 or empty and does
    // not reset their cells. The unit index must stay 1 here, not fall back to 0.
    widget.setParam(emptySet());
    auto out = read();
    EXPECT_DOUBLE_EQ(out->m_dSlippage, 0.002);
    EXPECT_EQ(out->m_strRestoreBeforeEnd, u("是"));
    EXPECT_EQ(out->m_nBuyGridSpacingUnit, 1);
    EXPECT_DOUBLE_EQ(out->m_dBuyGridSpacing, 0.8);
    EXPECT_DOUBLE_EQ(out->m_dSellBaseSpread, 1.25);
    EXPECT_EQ(out->m_strRestoreTime, "14:40:15");

    boost::shared_ptr<CFromulaExpandData> none;
    // A null record is ignored in both directions; getParam does not create a record in its place.
    widget.setParam(none);
    widget.getParam(none);
    EXPECT_FALSE(none);
}

TEST_F(EnhanceGridWidget, PerSideSpreadsAreAtLeastOneTick)
{
    // Zero counts as a given value and is raised to one tick, unlike -1. For the share with tick
    // 0.01, 0 and 0.005 both become 0.01, while 0.02 is kept. The records name no unit, so the
    // four rows stay in yuan, as at creation.
    const struct {
        const char* code;
        double stored;
        double shown;
    } cases[] = {
        {"SH600000", 0, 0.01},
        {"SH600000", 0.005, 0.01},
        {"SH600000", 0.02, 0.02},
        {"SH510300", 0, 0.001},
        {"SH510300", 0.0005, 0.001},
    };
    for (const auto& c : cases) {
        // The tick has to be in place before the values, since the lower bound of a yuan row is
        // derived from it.
        widget.setPriceType(c.code);
        auto data = emptySet();
        data->m_dBuyBaseSpread = c.stored;
        data->m_dBuyGridSpacing = c.stored;
        data->m_dSellBaseSpread = c.stored;
        data->m_dSellGridSpacing = c.stored;
        widget.setParam(data);
        for (int id : {18, 20, 22, 24})
            EXPECT_DOUBLE_EQ(tableOf(id)->itemDouble(id), c.shown) << c.code << " " << c.stored << " row " << id;
    }

    // -1 means not set: the row keeps what it shows.
    auto unset = emptySet();
    unset->m_dBuyBaseSpread = -1;
    // The fund of the last case is still selected, so 0.004 is four whole ticks of 0.001 and is
    // held without rounding.
    buy()->setItemDouble(18, 0.004);
    widget.setParam(unset);
    EXPECT_DOUBLE_EQ(buy()->itemDouble(18), 0.004);
}

TEST_F(EnhanceGridWidget, UnitDropDownsSetTheTickOfTheRowBelow)
{
    widget.setPriceType("SH510300");
    for (int unitId : {17, 19, 21, 23}) {
        CMultiParamsTable* table = tableOf(unitId);
        // 0.5 lies within the bounds of both units and is a whole number of both steps (50 of
        // 0.01, 500 of 0.001), so neither clamping nor rounding can be the reason for a changed
        // value.
        table->setItemDouble(unitId + 1, 0.5);
        table->setComboIndex(unitId, 1); // "百分比", delivered as event 73 like a user's choice
        EXPECT_DOUBLE_EQ(tickOf(unitId + 1), 0.01) << unitId;
        EXPECT_EQ(table->cellDelegate(unitId + 1)->unit(), QString()) << unitId;
        EXPECT_DOUBLE_EQ(table->itemDouble(unitId + 1), 0.5) << unitId << ": the value is kept";

        table->setComboIndex(unitId, 0); // back to "元"
        EXPECT_DOUBLE_EQ(tickOf(unitId + 1), 0.001) << unitId;
        EXPECT_DOUBLE_EQ(table->itemDouble(unitId + 1), 0.5) << unitId;
    }
}

TEST_F(EnhanceGridWidget, EveryDropDownEventEndsHereOthersGoToTheBase)
{
    widget.setPriceType("SH510300");
    // Ticks noted before the events, to show that a drop-down which is no unit row changes neither
    // of them.
    const double slippageTick = tickOf(16);
    const double spreadTick = tickOf(18);
    // Event 73 is answered with true for whatever id it names, even 99, which no table holds. The
    // text "元" sent with that id must not reach a tick either.
    EXPECT_TRUE(widget.handleEvent(73, 10, 0, u("是"), nullptr));
    EXPECT_TRUE(widget.handleEvent(73, 11, 0, u("卖⑤价"), nullptr));
    EXPECT_TRUE(widget.handleEvent(73, 99, 0, u("元"), nullptr));
    EXPECT_DOUBLE_EQ(tickOf(16), slippageTick);
    EXPECT_DOUBLE_EQ(tickOf(18), spreadTick);
    EXPECT_EQ(read()->m_strRestoreBeforeEnd, u("否")) << "the event reports a choice; it does not make one";

    // The event carries the chosen text, which decides the tick.
    EXPECT_TRUE(widget.handleEvent(73, 19, 1, u("百分比"), nullptr));
    // The event is sent without touching the drop-down itself, which still stands at yuan. The
    // percent tick therefore comes from the text in the event, not from the state of the row.
    EXPECT_DOUBLE_EQ(tickOf(20), 0.01);
    EXPECT_DOUBLE_EQ(tickOf(18), spreadTick) << "only the row below the drop-down";

    // Other event codes are not consumed, although they name a unit row here; the call then
    // returns false.
    EXPECT_FALSE(widget.handleEvent(5, 17, 0, QString(), nullptr));
    EXPECT_FALSE(widget.handleEvent(69, 17, 1, QString(), nullptr));
}

TEST_F(EnhanceGridWidget, NewTickClearsSlippageAndResetsSpreadsSameTickKeepsThem)
{
    load("SH600000", fullSet());
    ASSERT_DOUBLE_EQ(base()->itemDouble(16), 0.0) << "0.002 at tick 0.01 rounds to 0";
    // Puts back a slippage that fits the tick of 0.01, because the loaded one was rounded away and
    // a value of 0 could not show whether it is kept.
    base()->setItemDouble(16, 0.03);

    // Changing between instruments with the same tick leaves prices and spreads alone, even though
    // the volume rules of the two shares differ.
    widget.setPriceType("SH688981"); // same tick 0.01
    EXPECT_DOUBLE_EQ(base()->itemDouble(16), 0.03);
    EXPECT_DOUBLE_EQ(buy()->itemDouble(18), 0.03);
    EXPECT_DOUBLE_EQ(buy()->itemDouble(20), 0.8);

    widget.setPriceType("SH510300"); // tick 0.001
    EXPECT_DOUBLE_EQ(widget.priceTick(), 0.001);
    // 0.03 would also be valid at the finer tick, so 0 can only come from the reset. The slippage
    // goes to 0, while a yuan spread goes to one tick, the least it may be.
    EXPECT_DOUBLE_EQ(base()->itemDouble(16), 0);
    EXPECT_DOUBLE_EQ(tickOf(16), 0.001);
    EXPECT_EQ(base()->cellDelegate(16)->unit(), u("元"));
    EXPECT_DOUBLE_EQ(buy()->itemDouble(18), 0.001) << "yuan row reset to one tick";
    EXPECT_DOUBLE_EQ(tickOf(18), 0.001);
    EXPECT_DOUBLE_EQ(tickOf(20), 0.01) << "a percent row keeps the percent tick";
    for (int id : {1, 2, 5, 6})
        EXPECT_DOUBLE_EQ(tickOf(id), 0.001) << id;
    // The base price row gets the new tick without a unit text, the limit price row below it gets
    // "元"; applying the tick must keep this difference.
    EXPECT_EQ(buy()->cellDelegate(1)->unit(), QString());
    EXPECT_EQ(buy()->cellDelegate(2)->unit(), u("元"));
}

TEST_F(EnhanceGridWidget, VolumeUnitFollowsTheStockType)
{
    // The type and the market decide, not the code: 019547 has lots of 1000 as a Shanghai bond but
    // of 100 as a Shenzhen share. Type 100017 gives lots of 10 in Shenzhen and has no effect in
    // Shanghai. For the STAR share minimum and step differ, so 201 is a valid volume while 199 is
    // not.
    const struct {
        const char* code;
        const char* unit;
        double minimum;
        double step;
    } cases[] = {
        {"SH600000", "股", 100, 100},   // an ordinary share
        {"SH510300", "股", 100, 100},   // a fund
        {"SH688981", "股", 200, 1},     // STAR board
        {"SH019547", "张", 1000, 1000}, // Shanghai bond
        {"SZ123107", "张", 10, 10},     // convertible bond
        {"SZ101619", "张", 10, 10},     // Shenzhen bond
        {"SZ131810", "张", 10, 10},     // repo
        {"SH204001", "股", 100, 100},   // type 100017 counts only in Shenzhen
        {"SZ019547", "股", 100, 100},   // a share with a Shanghai bond's code
        {"SH101619", "股", 100, 100},   // a share with a Shenzhen bond's code
    };
    for (const auto& c : cases) {
        // Brings both volumes and their bounds back to the stock lot of 100, so that nothing of
        // the previous instrument's rule remains.
        widget.adjustFormulaType(u("增强网格策略"));
        // 3000 is above each minimum in the table and a multiple of each step, so it must pass
        // through every rule unchanged.
        buy()->setItemInt(3, 3000);
        widget.setPriceType(c.code);
        for (int id : {3, 7}) {
            CParamCellDelegate* cell = tableOf(id)->cellDelegate(id);
            EXPECT_EQ(cell->unit(), u(c.unit)) << c.code << " row " << id;
            EXPECT_DOUBLE_EQ(cell->minimum(), c.minimum) << c.code << " row " << id;
            EXPECT_DOUBLE_EQ(cell->tick(), c.step) << c.code << " row " << id;
            EXPECT_DOUBLE_EQ(cell->maximum(), 1000000) << c.code << " row " << id;
        }
        EXPECT_EQ(buy()->itemInt(3), 3000) << c.code << ": the volume is kept";
        // The sell volume was just reset to 100 and moves only if the minimum is higher: it
        // becomes 200 for the STAR share and 1000 for the Shanghai bond, but stays 100 where the
        // minimum is 10.
        EXPECT_EQ(sell()->itemInt(7), static_cast<int>(std::max(100.0, c.minimum)))
            << c.code << ": within the new bounds";
    }

    // Not an instrument: the exchange tick applies, the volume rows stay.
    widget.setPriceType("SH019547");
    // The profile knows this code only by its exchange tick, so there is no stock type to choose a
    // volume rule from.
    widget.setPriceType("SH000300");
    EXPECT_EQ(buy()->cellDelegate(3)->unit(), u("张"));
    EXPECT_DOUBLE_EQ(buy()->cellDelegate(3)->minimum(), 1000);
    // The bond selected before has a tick of 0.001, so 0.01 shows that the index tick was applied.
    EXPECT_DOUBLE_EQ(tickOf(2), 0.01);
}

TEST_F(EnhanceGridWidget, FormulaTypeSwitchesStockAndOptionLots)
{
    // The option name comes first and the stock names after it, so the switch is seen in both
    // directions. The V2 name must give the same result as the name without a version.
    const struct {
        const char* name;
        const char* unit;
        int lot;
        int priceTypes;
        bool closeFirstShown;
        int defaultCode;
    } cases[] = {
        {"期权网格", "张", 1, 5, true, 14},
        {"增强网格策略", "股", 100, 13, false, 5},
        {"增强网格策略V2", "股", 100, 13, false, 5},
    };
    for (const auto& c : cases) {
        widget.adjustFormulaType(u(c.name));
        for (int id : {3, 7}) {
            EXPECT_EQ(tableOf(id)->cellDelegate(id)->unit(), u(c.unit)) << c.name;
            EXPECT_DOUBLE_EQ(tableOf(id)->cellDelegate(id)->minimum(), c.lot) << c.name;
            EXPECT_DOUBLE_EQ(tableOf(id)->cellDelegate(id)->tick(), c.lot) << c.name;
        }
        auto out = read();
        // The volumes are reset to the lot and not merely kept in bounds: on the change to
        // options, 100 would still be valid with a lot of 1, but 1 is expected.
        EXPECT_EQ(out->m_nBuyOrderVolume, c.lot) << c.name;
        EXPECT_EQ(out->m_nSellOrderVolume, c.lot) << c.name;
        EXPECT_EQ(out->m_nRestorePriceType, c.defaultCode) << c.name;
        EXPECT_EQ(base()->comboTexts(11).size(), c.priceTypes) << c.name;
        EXPECT_EQ(!base()->isRowHidden(base()->rowOfItem(15)), c.closeFirstShown) << c.name;
    }
}

// A percent spread or spacing has nothing to do with the instrument's tick:
// it is edited in steps of 0.01 % with two decimals and is at least 0.01 %,
// whatever the instrument. A yuan row follows the tick and is at least one.
TEST_F(EnhanceGridWidget, PercentRowsAreBoundedAndSteppedInPercentYuanRowsByTheTick)
{
    // Checks value, step, decimals and both bounds of the given rows against the unit each row has
    // at the time of the call; `tick` matters only for the rows in yuan.
    auto expectRows = [this](double tick, const std::vector<std::pair<int, double>>& values) {
        for (const auto& row : values) {
            const int id = row.first;
            CParamCellDelegate* cell = tableOf(id)->cellDelegate(id);
            // The unit is read from the row just above, so the same check serves after a drop-down
            // has been switched.
            const bool percent = tableOf(id)->itemData(id - 1).toInt() == 1;
            EXPECT_DOUBLE_EQ(tableOf(id)->itemDouble(id), row.second) << id;
            EXPECT_DOUBLE_EQ(cell->tick(), percent ? 0.01 : tick) << id;
            EXPECT_EQ(cell->precision(), percent ? 2 : priceTick2Precision(tick)) << id;
            EXPECT_DOUBLE_EQ(cell->minimum(), percent ? 0.01 : tick) << id;
            EXPECT_DOUBLE_EQ(cell->maximum(), percent ? 100 : 1000000) << id;
        }
    };
    auto data = fullSet(); // buy spacing (20) and sell spread (22) in percent
    data->m_dBuyGridSpacing = 1.5;
    load("SH600000", data);
    expectRows(0.01, {{18, 0.03}, {20, 1.5}, {22, 1.25}, {24, 0.05}});

    widget.setPriceType("SH510300"); // tick 0.001: yuan rows start again at one tick
    // The percent rows keep 1.5 and 1.25 through the change of tick, while the yuan rows lose 0.03
    // and 0.05.
    expectRows(0.001, {{18, 0.001}, {20, 1.5}, {22, 1.25}, {24, 0.001}});

    widget.setParam(data);
    // On this path the yuan rows have to come through the change of tick with the loaded 0.03 and
    // 0.05, whereas setPriceType above put them back to one tick.
    widget.setStock("SH600000"); // back to 0.01 through the host's setStock
    expectRows(0.01, {{18, 0.03}, {20, 1.5}, {22, 1.25}, {24, 0.05}});

    // Nothing at or below zero, and no percent above 100.
    for (int id : {18, 20, 22, 24})
        tableOf(id)->setItemDouble(id, 0);
    // With this share the least yuan value and the least percent are both 0.01, so the two rules
    // look alike here; the step with the fund below tells them apart.
    auto out = read();
    EXPECT_DOUBLE_EQ(out->m_dBuyBaseSpread, 0.01);
    EXPECT_DOUBLE_EQ(out->m_dBuyGridSpacing, 0.01);
    EXPECT_DOUBLE_EQ(out->m_dSellBaseSpread, 0.01);
    EXPECT_DOUBLE_EQ(out->m_dSellGridSpacing, 0.01);
    buy()->setItemDouble(20, 250);
    EXPECT_DOUBLE_EQ(buy()->itemDouble(20), 100);

    // A stored percent of 0 becomes the least percent, not one price tick.
    widget.setPriceType("SH510300");
    // The fund's tick is 0.001, so a result of 0.01 can only be the percent minimum.
    data->m_dBuyGridSpacing = 0;
    widget.setParam(data);
    EXPECT_DOUBLE_EQ(buy()->itemDouble(20), 0.01);

    // Switching a row between the units keeps its value within the new bounds.
    buy()->setItemDouble(20, 0.5);
    // Choosing an entry changes the unit that expectRows reads, so the row is judged first by the
    // yuan bounds and then by the percent bounds.
    buy()->setComboIndex(19, 0);
    expectRows(0.001, {{20, 0.5}});
    buy()->setComboIndex(19, 1);
    expectRows(0.001, {{20, 0.5}});
}

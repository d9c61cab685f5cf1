// SPDX-License-Identifier: MIT
#include "common/TestHost.h"
#include "common/TestText.h"

#include "gridparam/CFutureGridTradeParamWidget.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/kit/tables/CParamCellDelegate.h"
#include "hostapi/records/CFromulaExpandData.h"

#include <gtest/gtest.h>

namespace {

// The two contracts have different ticks, 0.2 and 1. setPriceType names them by market followed
// directly by code, as in "CFFEXIF2603".
const char* const kProfile = R"({
  "instruments": [
    { "market": "CFFEX", "code": "IF2603", "name": "沪深300指数期货2603", "priceTick": 0.2, "unit": "手",
      "minTradeUnit": 1, "stockTypes": [100007] },
    { "market": "SHFE", "code": "rb2605", "name": "螺纹钢2605", "priceTick": 1, "unit": "手", "minTradeUnit": 1,
      "stockTypes": [100008] }
  ]
})";

using testhost::u;

// Each call gives a record of its own with nothing set, so getParam results of different steps do
// not mix.
boost::shared_ptr<CFromulaExpandData> emptySet()
{
    return boost::shared_ptr<CFromulaExpandData>(new CFromulaExpandData(u("期货网格")));
}

boost::shared_ptr<CFromulaExpandData> fullSet()
{
    // The limits fit a long grid: 3000 is below the open base of 3150, and 3350 is above the close
    // base of 3170. The prices are whole numbers and multiples of both ticks in the profile, so
    // rounding does not change them.
    auto data = emptySet();
    data->m_dBuyBasePrice = 3150;
    data->m_dFutureBuyLimitPrice = 3000;
    data->m_nBuyOrderVolume = 2;
    data->m_nBuyOrderCount = 3;
    data->m_dSellBasePrice = 3170;
    data->m_dFutureSellLimitPrice = 3350;
    data->m_nSellOrderVolume = 4;
    data->m_nSellOrderCount = 5;
    data->m_nFutureClosePriority = 1;
    data->m_dBaseSpread = 10;
    data->m_strRestoreBeforeEnd = u("否");
    data->m_nRestorePriceType = 14;
    data->m_dGridSpacing = 12;
    data->m_strRestoreTime = "14:55:00";
    data->m_nMaxOrderCountDeviation = 3;
    data->m_dMaxMarginRatio = 30;
    return data;
}

struct FutureGridWidget : ::testing::Test {
    void SetUp() override { testhost::loadProfile(kProfile); }

    CFutureGridTradeParamWidget widget;
    CMultiParamsTable* base() { return widget.findChild<CMultiParamsTable*>("m_pBaseTable"); }
    // The open and close tables go by the object names of a buy and a sell table; the lookups
    // depend on these names, not on the captions.
    CMultiParamsTable* open() { return widget.findChild<CMultiParamsTable*>("m_pBuyTable"); }
    CMultiParamsTable* close() { return widget.findChild<CMultiParamsTable*>("m_pSellTable"); }

    boost::shared_ptr<CFromulaExpandData> read()
    {
        auto data = emptySet();
        widget.getParam(data);
        return data;
    }
};

} // namespace

TEST_F(FutureGridWidget, BuildsBaseOpenAndCloseTablesOfSevenRows)
{
    EXPECT_EQ(widget.objectName(), "future_grid_trade_param_widget");
    EXPECT_EQ(widget.size(), QSize(800, 250));
    QStringList captions;
    for (CSimpleTextWidget* caption : widget.findChildren<CSimpleTextWidget*>())
        captions << caption->text();
    EXPECT_EQ(captions, (QStringList{u("基础"), u("开仓"), u("平仓")}));

    // Each table is filled up to seven rows with negative ids, which gives the common height of 7
    // × 25 = 175. These ids repeat between the tables, so unlike the positive ones they do not
    // identify a row of the whole widget.
    const std::vector<std::pair<CMultiParamsTable*, std::vector<int>>> tables = {
        {base(), {9, 10, 11, 12, 13, 14, 25}}, {open(), {1, 2, 3, 4, -1, -2, -3}}, {close(), {5, 6, 7, 8, 15, -1, -2}}};
    for (const auto& table : tables) {
        ASSERT_NE(table.first, nullptr);
        ASSERT_EQ(table.first->rowCount(), static_cast<int>(table.second.size()));
        for (size_t row = 0; row < table.second.size(); ++row)
            EXPECT_EQ(table.first->itemIdAt(static_cast<int>(row)), table.second[row]);
        EXPECT_EQ(table.first->height(), 175);
    }
    EXPECT_EQ(open()->itemName(2), u("最低价"));
    EXPECT_EQ(close()->itemName(6), u("最高价"));
    EXPECT_EQ(open()->cellDelegate(3)->unit(), u("手"));
    EXPECT_EQ(close()->comboTexts(15), (QStringList{u("今仓"), u("昨仓")}));
    // The margin cap, item 25, must not be among the price rows, or a contract's tick would be
    // applied to a percentage.
    std::vector<int> priceIds;
    for (const auto& entry : widget.priceRows())
        priceIds.push_back(entry.first);
    EXPECT_EQ(priceIds, (std::vector<int>{1, 2, 5, 6, 9, 12}));

    // Read before any instrument, direction or strategy name is set, so these are the values from
    // construction.
    auto start = read();
    EXPECT_EQ(start->m_nFutureClosePriority, 0);
    EXPECT_EQ(start->m_strRestoreBeforeEnd, u("是"));
    EXPECT_EQ(start->m_nRestorePriceType, 5);
    EXPECT_EQ(start->m_nBuyOrderVolume, 1);
    EXPECT_DOUBLE_EQ(start->m_dMaxMarginRatio, 0);
}

TEST_F(FutureGridWidget, RoundTripsEveryFieldWithTheMarginCapInPercent)
{
    // The name resets the lots to 1 and the contract sets the tick, so both come before the
    // values, as in the stock editor's tests.
    widget.adjustFormulaType(u("期货网格"));
    widget.setPriceType("SHFErb2605");
    widget.setParam(fullSet());
    auto out = read();
    auto in = fullSet();
    EXPECT_DOUBLE_EQ(out->m_dBuyBasePrice, in->m_dBuyBasePrice);
    EXPECT_DOUBLE_EQ(out->m_dFutureBuyLimitPrice, in->m_dFutureBuyLimitPrice);
    EXPECT_EQ(out->m_nBuyOrderVolume, in->m_nBuyOrderVolume);
    EXPECT_EQ(out->m_nBuyOrderCount, in->m_nBuyOrderCount);
    EXPECT_DOUBLE_EQ(out->m_dSellBasePrice, in->m_dSellBasePrice);
    EXPECT_DOUBLE_EQ(out->m_dFutureSellLimitPrice, in->m_dFutureSellLimitPrice);
    EXPECT_EQ(out->m_nSellOrderVolume, in->m_nSellOrderVolume);
    EXPECT_EQ(out->m_nSellOrderCount, in->m_nSellOrderCount);
    EXPECT_EQ(out->m_nFutureClosePriority, 1);
    // The stored number is the index of the choice: 0 is "今仓" and 1 is "昨仓".
    EXPECT_EQ(close()->itemText(15), u("昨仓"));
    EXPECT_DOUBLE_EQ(out->m_dBaseSpread, in->m_dBaseSpread);
    EXPECT_EQ(out->m_strRestoreBeforeEnd, in->m_strRestoreBeforeEnd);
    EXPECT_EQ(out->m_nRestorePriceType, in->m_nRestorePriceType);
    EXPECT_DOUBLE_EQ(out->m_dGridSpacing, in->m_dGridSpacing);
    EXPECT_EQ(out->m_strRestoreTime, in->m_strRestoreTime);
    EXPECT_EQ(out->m_nMaxOrderCountDeviation, in->m_nMaxOrderCountDeviation);
    EXPECT_DOUBLE_EQ(out->m_dMaxMarginRatio, 30);
    EXPECT_DOUBLE_EQ(base()->itemDouble(25), 30) << "shown as stored, in percent";

    // The limit prices have fields of their own; the stock grid's stay untouched.
    EXPECT_DOUBLE_EQ(out->m_dBuyLowestPrice, -1);
    EXPECT_DOUBLE_EQ(out->m_dSellHighestPrice, -1);
}

TEST_F(FutureGridWidget, UnsetFieldsLeaveTheCells)
{
    widget.setParam(fullSet());
    widget.setParam(emptySet()); // every number -1, every text empty
    auto out = read();
    // Index 1 differs from the initial 0, so this shows that an unset choice neither resets the
    // drop-down nor clears it.
    EXPECT_EQ(out->m_nFutureClosePriority, 1);
    EXPECT_DOUBLE_EQ(out->m_dMaxMarginRatio, 30);
    EXPECT_EQ(out->m_strRestoreBeforeEnd, u("否"));
    EXPECT_EQ(out->m_strRestoreTime, "14:55:00");
    EXPECT_DOUBLE_EQ(out->m_dFutureSellLimitPrice, 3350);

    boost::shared_ptr<CFromulaExpandData> none;
    // A null record is ignored in both directions, and getParam leaves the pointer null.
    widget.setParam(none);
    widget.getParam(none);
    EXPECT_FALSE(none);
}

// The lowest price belongs below a base price and the highest above one: a
// change of direction moves each value with its label, so that a long grid
// turned short does not keep its lowest price under the label "最高价".
TEST_F(FutureGridWidget, TradeTypeMovesTheLimitPricesWithTheirLabels)
{
    open()->setItemDouble(2, 3000);
    close()->setItemDouble(6, 3350);
    // Direction 0 is long, and any other number, here 1, 7 and -1, counts as short. The values
    // change places only when the side changes: from 7 to -1 both are short, so 3350 stays in the
    // open table and 3000 in the close table.
    const struct {
        int direction;
        const char* open;
        const char* close;
        double openLimit;
        double closeLimit;
    } cases[] = {{1, "最高价", "最低价", 3350, 3000}, {0, "最低价", "最高价", 3000, 3350},
                 {7, "最高价", "最低价", 3350, 3000}, {-1, "最高价", "最低价", 3350, 3000},
                 {0, "最低价", "最高价", 3000, 3350}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        widget.setTradeType(c.direction);
        EXPECT_EQ(open()->itemName(2), u(c.open));
        EXPECT_EQ(close()->itemName(6), u(c.close));
        auto out = read();
        EXPECT_DOUBLE_EQ(out->m_dFutureBuyLimitPrice, c.openLimit);
        EXPECT_DOUBLE_EQ(out->m_dFutureSellLimitPrice, c.closeLimit);
    }
}

// Whatever the trader types or loads, a highest price is not below its
// table's base price and a lowest price (once there is a base) not above it.
TEST_F(FutureGridWidget, LimitPricesStayOnTheirSidesOfTheBasePrice)
{
    widget.setPriceType("CFFEXIF2603");
    // Both sides run on the same widget, so the second pass also starts from limits and bounds
    // that the first one left behind.
    for (int direction : {1, 0}) {
        SCOPED_TRACE(direction);
        widget.setTradeType(direction);
        const bool shortSide = direction != 0;
        // The open table's limit is the high of a short grid, the close
        // table's the high of a long one.
        CMultiParamsTable* highTable = shortSide ? open() : close();
        CMultiParamsTable* lowTable = shortSide ? close() : open();
        // In the open table item 1 is the base price and item 2 the limit; in the close table
        // these are items 5 and 6.
        const int high = shortSide ? 2 : 6;
        const int low = shortSide ? 6 : 2;
        const int highBase = shortSide ? 1 : 5;
        const int lowBase = shortSide ? 5 : 1;

        // Loaded on their sides (stored limits on the wrong side: see
        // StoredLimitsOnTheWrongSideAreShownAsStoredAndMarked).
        auto data = fullSet();
        // Whichever table they land in, 3300 is above and 3100 below both bases, so these limits
        // are on the right side in either direction.
        data->m_dBuyBasePrice = 3150;
        data->m_dSellBasePrice = 3170;
        (shortSide ? data->m_dFutureBuyLimitPrice : data->m_dFutureSellLimitPrice) = 3300;
        (shortSide ? data->m_dFutureSellLimitPrice : data->m_dFutureBuyLimitPrice) = 3100;
        widget.setParam(data);
        EXPECT_DOUBLE_EQ(highTable->itemDouble(high), 3300);
        EXPECT_DOUBLE_EQ(lowTable->itemDouble(low), 3100);

        // Typed into the limit rows.
        highTable->setItemDouble(high, 3000);
        // 3000 is below both bases, so the highest price stops at the base of its own table: 3150
        // for a short grid and 3170 for a long one.
        EXPECT_DOUBLE_EQ(highTable->itemDouble(high), highTable->itemDouble(highBase));
        lowTable->setItemDouble(low, 3400);
        // Likewise 3400 is above both bases, and the lowest price stops at its base: 3170 for a
        // short grid and 3150 for a long one.
        EXPECT_DOUBLE_EQ(lowTable->itemDouble(low), lowTable->itemDouble(lowBase));
        // Both numbers are whole multiples of the tick of 0.2 (17001 and 15002 ticks), so they
        // must be kept exactly once they are on the right side.
        highTable->setItemDouble(high, 3400.2);
        lowTable->setItemDouble(low, 3000.4);
        EXPECT_DOUBLE_EQ(highTable->itemDouble(high), 3400.2);
        EXPECT_DOUBLE_EQ(lowTable->itemDouble(low), 3000.4);

        // A base price the trader moves past its limit takes the limit along.
        auto typeBase = [](CMultiParamsTable* table, int id, double value) {
            // The delegate's signal stands for an edit by the trader and carries the row and the
            // new value. The widget has to move the limit in answer to it.
            emit table->cellDelegate(id)->sigValueEdited(table->rowOfItem(id), value);
        };
        // 3500 passes the highest price of 3400.2 and 2900 passes the lowest price of 3000.4, so
        // each limit is drawn to the new base.
        typeBase(highTable, highBase, 3500);
        typeBase(lowTable, lowBase, 2900);
        EXPECT_DOUBLE_EQ(highTable->itemDouble(high), 3500);
        EXPECT_DOUBLE_EQ(lowTable->itemDouble(low), 2900);

        auto out = read();
        // The record is checked as well as the cells, since the record is what a caller of
        // getParam gets.
        if (shortSide) {
            EXPECT_GE(out->m_dFutureBuyLimitPrice, out->m_dBuyBasePrice);
            EXPECT_LE(out->m_dFutureSellLimitPrice, out->m_dSellBasePrice);
        } else {
            EXPECT_LE(out->m_dFutureBuyLimitPrice, out->m_dBuyBasePrice);
            EXPECT_GE(out->m_dFutureSellLimitPrice, out->m_dSellBasePrice);
        }
    }

    // Without a base price there is nothing to keep the lowest price under.
    widget.setTradeType(0);
    // A base of 0 means that there is none. Used as an upper bound it would press every lowest
    // price down to 0.
    open()->setItemDouble(1, 0);
    // An empty set overwrites no cell, so the base stays at 0 when the limit is entered next.
    widget.setParam(emptySet());
    open()->setItemDouble(2, 3000);
    EXPECT_DOUBLE_EQ(open()->itemDouble(2), 3000);
}

// Opening a stored trade and saving it without an edit writes back what was
// stored: a limit on the wrong side of its base stays, its row marked with
// the reason, also after the tick and the direction are applied again.
TEST_F(FutureGridWidget, StoredLimitsOnTheWrongSideAreShownAsStoredAndMarked)
{
    // The same limits can be right for one direction and wrong for the other: 3100 and 3300 are in
    // order for a long grid, but both are marked for a short one. openWhy and closeWhy hold the
    // beginning of the expected warning.
    struct {
        int direction;
        double openLimit, closeLimit; // bases: open 3150, close 3170
        bool openMarked, closeMarked;
        const char* openWhy;
        const char* closeWhy;
    } cases[] = {
        {0, 3100, 3300, false, false, "", ""},
        {0, 3200, 3300, true, false, "最低价 3200 高于基准价格 3150", ""},
        {0, 3100, 3160, false, true, "", "最高价 3160 低于基准价格 3170"},
        {1, 3100, 3300, true, true, "最高价 3100 低于基准价格 3150", "最低价 3300 高于基准价格 3170"},
        {1, 3200, 3100, false, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.direction) + " " + std::to_string(c.openLimit) + " " + std::to_string(c.closeLimit));
        // A new editor for each case, so that no mark, bound or direction is left over from the
        // one before.
        CFutureGridTradeParamWidget editor;
        // The direction is set before the values, because a change of side after loading would
        // exchange the two limits.
        editor.setTradeType(c.direction);
        editor.setPriceType("SHFErb2605");
        auto in = fullSet();
        in->m_dFutureBuyLimitPrice = c.openLimit;
        in->m_dFutureSellLimitPrice = c.closeLimit;
        editor.setParam(in);
        editor.setPriceType("SHFErb2605");
        // Direction and contract are the same as before, so applying them again must neither
        // exchange the limits, nor draw them to the base, nor remove a mark.
        editor.setTradeType(c.direction);

        auto out = emptySet();
        editor.getParam(out);
        EXPECT_DOUBLE_EQ(out->m_dFutureBuyLimitPrice, c.openLimit);
        EXPECT_DOUBLE_EQ(out->m_dFutureSellLimitPrice, c.closeLimit);
        auto* openTable = editor.findChild<CMultiParamsTable*>("m_pBuyTable");
        auto* closeTable = editor.findChild<CMultiParamsTable*>("m_pSellTable");
        EXPECT_EQ(openTable->itemWarning(2).isEmpty(), !c.openMarked) << openTable->itemWarning(2).toStdString();
        EXPECT_EQ(closeTable->itemWarning(6).isEmpty(), !c.closeMarked) << closeTable->itemWarning(6).toStdString();
        // Only the beginning is compared, so the warning may say more after the reason.
        EXPECT_EQ(openTable->itemWarning(2).left(int(u(c.openWhy).size())), u(c.openWhy));
        EXPECT_EQ(closeTable->itemWarning(6).left(int(u(c.closeWhy).size())), u(c.closeWhy));
        // The tooltip of the row is the reason.
        const QModelIndex limitCell = openTable->model()->index(openTable->rowOfItem(2), 1);
        EXPECT_EQ(limitCell.data(Qt::ToolTipRole).toString(), openTable->itemWarning(2));
    }
}

// A limit the trader mends clears its mark.
TEST_F(FutureGridWidget, AMendedLimitLosesItsMark)
{
    auto in = fullSet();
    // No direction has been set, so the grid is long and the close table's limit is the highest
    // price.
    in->m_dFutureSellLimitPrice = 3100; // under the close base 3170
    widget.setParam(in);
    ASSERT_FALSE(close()->itemWarning(6).isEmpty());
    close()->setItemDouble(6, 3400);
    // The new value is put into the cell first and then reported through the edit signal, as after
    // typing. 3400 is above the base of 3170, so the reason for the mark is gone.
    emit close()->cellDelegate(6)->sigValueEdited(close()->rowOfItem(6), 3400);
    EXPECT_TRUE(close()->itemWarning(6).isEmpty());
    EXPECT_DOUBLE_EQ(read()->m_dFutureSellLimitPrice, 3400);
}

TEST_F(FutureGridWidget, FormulaTypeResetsLotsAndPriceTypesWhateverTheName)
{
    // Unlike the stock editor, where the option name changes unit and lot, this one must give the
    // same result for each name.
    for (const char* name : {"期货网格", "期权网格", ""}) {
        widget.setParam(fullSet());
        // Leaves the drop-down with a single price type whose code is 14. Only a rebuilt list can
        // then show 13 entries and the default code 5.
        base()->resetComboData(11, {u("对手价")}, {14}, 0);
        widget.adjustFormulaType(u(name));
        auto out = read();
        // The set loaded above holds volumes of 2 and 4, so 1 proves a reset.
        EXPECT_EQ(out->m_nBuyOrderVolume, 1) << name;
        EXPECT_EQ(out->m_nSellOrderVolume, 1) << name;
        EXPECT_EQ(open()->cellDelegate(3)->unit(), u("手")) << name;
        EXPECT_EQ(close()->cellDelegate(7)->unit(), u("手")) << name;
        EXPECT_EQ(base()->comboTexts(11).size(), 13) << name;
        EXPECT_EQ(out->m_nRestorePriceType, 5) << name;
    }
}

TEST_F(FutureGridWidget, PriceTypeAppliesTheContractTickAndKeepsLots)
{
    widget.adjustFormulaType(u("期货网格"));
    widget.setParam(fullSet());
    // Here the contract comes after the values, because the volumes already in the cells have to
    // survive the change.
    widget.setPriceType("CFFEXIF2603");
    // These six cells are the ids that priceRows lists: 1, 2, 5, 6, 9 and 12. With a tick of 0.2
    // each of them shows one decimal.
    for (auto cell : {std::make_pair(base(), 9), std::make_pair(base(), 12), std::make_pair(open(), 1),
                      std::make_pair(open(), 2), std::make_pair(close(), 5), std::make_pair(close(), 6)}) {
        EXPECT_DOUBLE_EQ(cell.first->cellDelegate(cell.second)->tick(), 0.2) << cell.second;
        EXPECT_EQ(cell.first->cellDelegate(cell.second)->precision(), 1) << cell.second;
    }
    // As in the stock editor, the base price row carries no unit text, while the limit and spread
    // rows show "元".
    EXPECT_EQ(open()->cellDelegate(1)->unit(), QString());
    EXPECT_EQ(open()->cellDelegate(2)->unit(), u("元"));
    EXPECT_EQ(base()->cellDelegate(9)->unit(), u("元"));
    EXPECT_DOUBLE_EQ(base()->cellDelegate(25)->tick(), 0.01) << "the margin cap is no price";
    // Volumes stay in single lots, whatever the contract's minimum.
    EXPECT_EQ(read()->m_nBuyOrderVolume, 2);
    EXPECT_EQ(read()->m_nSellOrderVolume, 4);
    EXPECT_DOUBLE_EQ(close()->cellDelegate(7)->minimum(), 1);
    EXPECT_DOUBLE_EQ(close()->cellDelegate(7)->tick(), 1);
}

// SPDX-License-Identifier: MIT
#include "common/TestHost.h"
#include "common/TestText.h"

#include "gridparam/CGridTradeParamWidget.h"
#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/kit/tables/CParamCellDelegate.h"
#include "hostapi/records/CFromulaExpandData.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The three instruments have three different ticks, so a change of instrument is visible in the
// decimals. SH000300 appears in the exchange ticks but not among the instruments, which is the
// case of an index.
const char* const kProfile = R"({
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 7.52 },
    { "market": "SH", "code": "510300", "name": "沪深300ETF", "priceTick": 0.001, "price": 3.9 },
    { "market": "SH", "code": "10007001", "name": "50ETF购3月2800", "priceTick": 0.0001, "price": 0.12,
      "unit": "张", "minTradeUnit": 1 }
  ],
  "exchangeTicks": { "SH000300": 0.2 }
})";

using testhost::u;

// GoogleTest builds a new fixture for each test, so no cell value carries over from one test to
// the next. The widget member is constructed before SetUp loads the profile.
struct GridWidget : ::testing::Test {
    void SetUp() override { testhost::loadProfile(kProfile); }

    CGridTradeParamWidget widget;
    CMultiParamsTable* base() { return widget.findChild<CMultiParamsTable*>("m_pBaseTable"); }
    CMultiParamsTable* buy() { return widget.findChild<CMultiParamsTable*>("m_pBuyTable"); }
    CMultiParamsTable* sell() { return widget.findChild<CMultiParamsTable*>("m_pSellTable"); }

    // Starts from a new record on each call, so what a test sees was written by getParam and is
    // not left over from an earlier read.
    boost::shared_ptr<CFromulaExpandData> read()
    {
        auto data = boost::shared_ptr<CFromulaExpandData>(new CFromulaExpandData(u("网格策略")));
        widget.getParam(data);
        return data;
    }
};

// A set with every field of the grid strategy given.
boost::shared_ptr<CFromulaExpandData> fullSet()
{
    // The volumes, the buy count, the spread, the price type, the time and the yes/no texts differ
    // from the creation values, so a round trip cannot succeed by leaving those cells as they
    // were.
    boost::shared_ptr<CFromulaExpandData> data(new CFromulaExpandData(u("网格策略")));
    data->m_dBuyBasePrice = 7.5;
    data->m_dBuyLowestPrice = 6.8;
    data->m_nBuyOrderVolume = 300;
    data->m_nBuyOrderCount = 4;
    data->m_dSellBasePrice = 7.6;
    data->m_dSellHighestPrice = 8.3;
    data->m_nSellOrderVolume = 500;
    data->m_nSellOrderCount = 3;
    data->m_dBaseSpread = 0.05;
    data->m_dGridSpacing = 0.12;
    data->m_nMaxOrderCountDeviation = 6;
    data->m_nRestorePriceType = 13;
    data->m_strRestoreBeforeEnd = u("否");
    data->m_strRestoreTime = "14:45:30";
    data->m_strCloseFirst = u("否");
    return data;
}

} // namespace

TEST_F(GridWidget, BuildsThreeCaptionedTablesOfSixRows)
{
    EXPECT_EQ(widget.objectName(), "grid_trade_param_widget");
    EXPECT_EQ(widget.size(), QSize(800, 250));
    // The base table has seven rows, but item 15 is hidden, which leaves six visible ones and the
    // same height of 6 x 25 = 150 as the others.
    const std::vector<std::pair<CMultiParamsTable*, std::vector<int>>> tables = {
        {base(), {9, 10, 11, 12, 13, 14, 15}}, {buy(), {1, 2, 3, 4, -1, -2}}, {sell(), {5, 6, 7, 8, -1, -2}}};
    for (const auto& table : tables) {
        ASSERT_NE(table.first, nullptr);
        ASSERT_EQ(table.first->rowCount(), static_cast<int>(table.second.size()));
        for (size_t row = 0; row < table.second.size(); ++row)
            EXPECT_EQ(table.first->itemIdAt(static_cast<int>(row)), table.second[row]);
        EXPECT_EQ(table.first->width(), 220);
        EXPECT_EQ(table.first->height(), 150) << "six visible rows of 25 pixels";
        EXPECT_EQ(table.first->columnWidth(0), 110);
    }
    EXPECT_TRUE(base()->isRowHidden(base()->rowOfItem(15)));
    EXPECT_FALSE(buy()->isItemEditable(-1));

    std::vector<int> priceIds;
    for (const auto& entry : widget.priceRows())
        priceIds.push_back(entry.first);
    // Iteration yields the ids in ascending order. An entry holds the row and its table: item 12
    // follows 9, 10 and 11 in the base table, hence row 3.
    EXPECT_EQ(priceIds, (std::vector<int>{1, 2, 5, 6, 9, 12}));
    EXPECT_EQ(widget.priceRows().at(12).first, 3);
    EXPECT_EQ(widget.priceRows().at(12).second, base());
}

// These values hold before a strategy type is chosen; adjustFormulaType later puts the volumes to
// 1.
TEST_F(GridWidget, StartsWithTheCreationValues)
{
    auto data = read();
    EXPECT_EQ(data->m_nBuyOrderVolume, 100);
    EXPECT_EQ(data->m_nSellOrderVolume, 100);
    EXPECT_EQ(data->m_nBuyOrderCount, 1);
    EXPECT_EQ(data->m_strRestoreBeforeEnd, u("是"));
    EXPECT_EQ(data->m_nRestorePriceType, 5);
    EXPECT_EQ(data->m_strRestoreTime, "14:50:00");
    EXPECT_EQ(data->m_strCloseFirst, u("是"));
    EXPECT_DOUBLE_EQ(data->m_dBaseSpread, 0);
}

TEST_F(GridWidget, RoundTripsEveryField)
{
    auto in = fullSet();
    widget.setParam(in);
    auto out = read();
    EXPECT_DOUBLE_EQ(out->m_dBuyBasePrice, 7.5);
    EXPECT_DOUBLE_EQ(out->m_dBuyLowestPrice, 6.8);
    EXPECT_EQ(out->m_nBuyOrderVolume, 300);
    EXPECT_EQ(out->m_nBuyOrderCount, 4);
    EXPECT_DOUBLE_EQ(out->m_dSellBasePrice, 7.6);
    EXPECT_DOUBLE_EQ(out->m_dSellHighestPrice, 8.3);
    EXPECT_EQ(out->m_nSellOrderVolume, 500);
    EXPECT_EQ(out->m_nSellOrderCount, 3);
    EXPECT_DOUBLE_EQ(out->m_dBaseSpread, 0.05);
    EXPECT_DOUBLE_EQ(out->m_dGridSpacing, 0.12);
    EXPECT_EQ(out->m_nMaxOrderCountDeviation, 6);
    EXPECT_EQ(out->m_nRestorePriceType, 13);
    EXPECT_EQ(out->m_strRestoreBeforeEnd, u("否"));
    EXPECT_EQ(out->m_strRestoreTime, "14:45:30");
    EXPECT_EQ(out->m_strCloseFirst, u("否"));
}

// A newly made record has its fields unset, and setParam passes over unset fields. Applying one
// after a full set must therefore leave the full set in the cells.
TEST_F(GridWidget, UnsetFieldsLeaveTheCells)
{
    widget.setParam(fullSet());
    widget.setParam(boost::shared_ptr<CFromulaExpandData>(new CFromulaExpandData(u("网格策略"))));
    auto out = read();
    EXPECT_DOUBLE_EQ(out->m_dBuyBasePrice, 7.5);
    EXPECT_EQ(out->m_nSellOrderVolume, 500);
    EXPECT_EQ(out->m_nRestorePriceType, 13);
    EXPECT_EQ(out->m_strRestoreBeforeEnd, u("否"));
    EXPECT_EQ(out->m_strRestoreTime, "14:45:30");

    // A null set changes nothing in either direction.
    boost::shared_ptr<CFromulaExpandData> none;
    widget.setParam(none);
    widget.getParam(none);
    // getParam does not create a record for an empty pointer.
    EXPECT_FALSE(none);
}

TEST_F(GridWidget, YesNoTextsSelectTheirEntry)
{
    // The order of the rows matters, because one widget serves them all: the empty text ends at 否
    // since the row before left that choice.
    const std::pair<const char*, const char*> cases[] = {
        {"是", "是"}, {"否", "否"}, {"yes", "否"}, {"", "否"}, // empty keeps the previous choice
    };
    for (const auto& c : cases) {
        auto data = boost::shared_ptr<CFromulaExpandData>(new CFromulaExpandData);
        data->m_strRestoreBeforeEnd = u(c.first);
        data->m_strCloseFirst = u(c.first);
        widget.setParam(data);
        auto out = read();
        EXPECT_EQ(out->m_strRestoreBeforeEnd, u(c.second)) << c.first;
        EXPECT_EQ(out->m_strCloseFirst, u(c.second)) << c.first;
    }
}

TEST_F(GridWidget, FormulaTypeSwitchesStockAndOptionMode)
{
    // The record stores a price type code, the cell stores an index into the list of the current
    // mode. Code 14 is index 0 among the 5 option types and index 11 among the 13 stock types. The
    // option grid comes first, so the second row also tests the way back to stock mode.
    struct Case {
        const char* name;
        const char* unit;
        int priceTypes;
        bool closeFirstShown;
        int defaultCode;
        int indexOfCode14;
    } cases[] = {
        {"期权网格", "张", 5, true, 14, 0},
        {"网格策略", "股", 13, false, 5, 11},
        {"增强网格策略", "股", 13, false, 5, 11},
        {"期货网格", "股", 13, false, 5, 11},
    };
    for (const Case& c : cases) {
        widget.adjustFormulaType(u(c.name));
        EXPECT_EQ(buy()->cellDelegate(3)->unit(), u(c.unit)) << c.name;
        EXPECT_EQ(sell()->cellDelegate(7)->unit(), u(c.unit)) << c.name;
        EXPECT_EQ(base()->comboTexts(11).size(), c.priceTypes) << c.name;
        EXPECT_EQ(!base()->isRowHidden(base()->rowOfItem(15)), c.closeFirstShown) << c.name;
        EXPECT_EQ(base()->height(), base()->realHeight()) << c.name << ": every shown row fits";

        auto out = read();
        EXPECT_EQ(out->m_nBuyOrderVolume, 1) << c.name;
        EXPECT_EQ(out->m_nSellOrderVolume, 1) << c.name;
        // The previous pass left code 14 selected. Getting 5 here for the stock grids shows that
        // each change of type selects the default again, even between two stock grids.
        EXPECT_EQ(out->m_nRestorePriceType, c.defaultCode) << c.name;

        // Only the price type is set, so the other cells stay as they are.
        auto code14 = boost::shared_ptr<CFromulaExpandData>(new CFromulaExpandData);
        code14->m_nRestorePriceType = 14;
        widget.setParam(code14);
        EXPECT_EQ(base()->itemInt(11), c.indexOfCode14) << c.name;
        // The text is the same in both modes although the index differs, which confirms that the
        // code was translated through the right list.
        EXPECT_EQ(base()->itemText(11), u("对手价")) << c.name;
    }
}

TEST_F(GridWidget, PriceTypeAppliesTickAndRaisesVolumesToTheTradeUnit)
{
    // Puts both volumes to 1, the start for the raise checked below. The sell volume is then set
    // to 300, which already reaches the unit and must stay.
    widget.adjustFormulaType(u("网格策略"));
    auto data = boost::shared_ptr<CFromulaExpandData>(new CFromulaExpandData);
    data->m_nSellOrderVolume = 300;
    widget.setParam(data);

    widget.setPriceType("SH510300");
    EXPECT_EQ(read()->m_nBuyOrderVolume, 100) << "1 is raised to the minimum trade unit";
    EXPECT_EQ(read()->m_nSellOrderVolume, 300);
    for (auto cell : {std::make_pair(base(), 9), std::make_pair(base(), 12), std::make_pair(buy(), 1),
                      std::make_pair(buy(), 2), std::make_pair(sell(), 5), std::make_pair(sell(), 6)}) {
        EXPECT_DOUBLE_EQ(cell.first->cellDelegate(cell.second)->tick(), 0.001) << cell.second;
        EXPECT_EQ(cell.first->cellDelegate(cell.second)->precision(), 3) << cell.second;
    }
    EXPECT_EQ(buy()->cellDelegate(1)->unit(), QString());
    EXPECT_EQ(buy()->cellDelegate(2)->unit(), u("元"));

    // An index is no instrument: its exchange tick applies, units stay.
    buy()->setItemInt(3, 5);
    widget.setPriceType("SH000300");
    EXPECT_DOUBLE_EQ(base()->cellDelegate(9)->tick(), 0.2);
    // The 5 is not raised to 100, since without an instrument no trade unit is applied.
    EXPECT_EQ(read()->m_nBuyOrderVolume, 5);
}

// setStock reaches panels that are hidden (the dialog fills its editors
// before it is shown) as well as shown ones: every price row shows the new
// precision at once and no cell editor is left open.
TEST_F(GridWidget, SetStockRetickesEveryPriceRowWithoutOpeningEditors)
{
    // Each pass builds its own panel instead of using the fixture's widget, because the hidden
    // pass needs one that has not been shown.
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        CGridTradeParamWidget panel;
        if (shown) {
            panel.show();
            QApplication::setActiveWindow(&panel);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
        }
        auto* baseTable = panel.findChild<CMultiParamsTable*>("m_pBaseTable");
        auto* buyTable = panel.findChild<CMultiParamsTable*>("m_pBuyTable");
        auto* sellTable = panel.findChild<CMultiParamsTable*>("m_pSellTable");
        const std::vector<std::pair<CMultiParamsTable*, int>> priceRows = {
            {buyTable, 1}, {buyTable, 2}, {sellTable, 5}, {sellTable, 6}, {baseTable, 9}, {baseTable, 12}};
        for (const auto& row : priceRows)
            row.first->setItemDouble(row.second, 2.75);
        int opened = 0;
        // Connected after the cells are filled, so the count covers the calls of setStock and what
        // follows.
        for (CMultiParamsTable* table : {baseTable, buyTable, sellTable})
            QObject::connect(table, &CMultiParamsTable::sigEditorOpened, [&opened] { ++opened; });

        panel.setStock("SH600000"); // 0.01, as after construction
        panel.setStock("SH10007001");
        EXPECT_DOUBLE_EQ(panel.priceTick(), 0.0001);
        for (const auto& row : priceRows) {
            // The value stays 2.75; the new precision of four decimals alone changes the text.
            EXPECT_EQ(row.first->itemText(row.second).toStdString(), "2.7500") << row.second;
            EXPECT_EQ(row.first->cellDelegate(row.second)->precision(), 4) << row.second;
            EXPECT_DOUBLE_EQ(row.first->cellDelegate(row.second)->tick(), 0.0001) << row.second;
        }
        EXPECT_EQ(buyTable->cellDelegate(2)->unit(), u("元")) << "the row keeps its unit";
        EXPECT_EQ(buyTable->cellDelegate(3)->precision(), 0) << "volumes are no price rows";
        EXPECT_EQ(opened, 0);
        // The hidden panel becomes visible here, so an editor left open by setStock would now show
        // up in the search below.
        panel.show();
        QApplication::processEvents();
        for (QWidget* editor : panel.findChildren<QWidget*>("param_cell_editor"))
            EXPECT_FALSE(editor->isVisible());

        panel.setStock("XX999999"); // unknown: back to 0.01 and two decimals
        EXPECT_DOUBLE_EQ(panel.priceTick(), 0.01);
        EXPECT_EQ(baseTable->cellDelegate(9)->precision(), 2);
        EXPECT_EQ(baseTable->itemText(9).toStdString(), "2.75");
    }
}

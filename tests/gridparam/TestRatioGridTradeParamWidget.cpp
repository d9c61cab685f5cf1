// SPDX-License-Identifier: MIT
#include "common/TestHost.h"
#include "common/TestText.h"

#include "gridparam/CRatioGridHelpDialog.h"
#include "gridparam/CRatioGridTradeParamWidget.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/kit/tables/CParamCellDelegate.h"
#include "hostapi/records/CFromulaExpandData.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

// "观察" (type 1) is no stock list the user keeps; "持仓股" after it keeps its
// own position + 1 as data.
const char* const kProfile = R"({
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01 },
    { "market": "SH", "code": "510300", "name": "沪深300ETF", "priceTick": 0.001 }
  ],
  "exchangeTicks": { "SH000300": 0.01 },
  "sectors": { "我的": [ { "name": "自选股", "type": 2 }, { "name": "观察", "type": 1 },
                         { "name": "持仓股", "type": 3 } ] }
})";

using testhost::u;

boost::shared_ptr<CFromulaExpandData> emptySet()
{
    return boost::shared_ptr<CFromulaExpandData>(new CFromulaExpandData(u("比例网格")));
}

// Every value that has a checked default differs from it, and each buy value differs from its sell
// partner (levels 5 and 4, spacing 0.015 and 0.0125). A field that is skipped, or swapped between
// the two sides, therefore shows up in the round trip.
boost::shared_ptr<CFromulaExpandData> fullSet()
{
    auto data = emptySet();
    data->m_nBasePriceType = 2;
    data->m_nStockPoolType = 1;
    data->m_strStockPoolSector = u("持仓股");
    data->m_strIgnoreSector = u("自选股");
    data->m_nReverseOrder = 1;
    data->m_dReverseOrderRatio = 0.025;
    data->m_nBuyLevelCount = 5;
    data->m_nSellLevelCount = 4;
    data->m_dInitBuyRatio = 0.02;
    data->m_dInitSellRatio = 0.035;
    data->m_nInitBuyAmount = 20000;
    data->m_nInitSellAmount = 15000;
    data->m_dBuyGridSpacing = 0.015;
    data->m_dSellGridSpacing = 0.0125;
    data->m_dBuyAmountStepRatio = 1.5;
    data->m_dSellAmountStepRatio = 1.2;
    data->m_dMaxBuyDrop = 0.07;
    data->m_dMaxSellRise = 0.08;
    data->m_nMinTradeVolume = 200;
    data->m_nRatioRestoreBeforeEnd = 1;
    data->m_nRatioRestorePriceType = 12;
    data->m_strRatioRestoreTime = "14:45:00";
    data->m_nUseMaControl = 1;
    data->m_dMaRatio = 0.04;
    data->m_nMaPeriod = 20;
    return data;
}

struct RatioGridWidget : ::testing::Test {
    void SetUp() override
    {
        // The profile has to be in place before the editor is built, so that its sector lists and
        // ticks come from this data.
        testhost::loadProfile(kProfile);
        widget.reset(new CRatioGridTradeParamWidget);
    }

    std::unique_ptr<CRatioGridTradeParamWidget> widget;
    CMultiParamsTable* base() { return widget->findChild<CMultiParamsTable*>("m_pBaseTable"); }
    CMultiParamsTable* buy() { return widget->findChild<CMultiParamsTable*>("m_pBuyTable"); }
    CMultiParamsTable* sell() { return widget->findChild<CMultiParamsTable*>("m_pSellTable"); }

    // Stores into a new record each time, so a field the editor does not write keeps the record's
    // initial value instead of one left by an earlier read.
    boost::shared_ptr<CFromulaExpandData> read()
    {
        auto data = emptySet();
        widget->getParam(data);
        return data;
    }
};

// What the help dialog showed while it was open.
struct ShownHelp {
    // Stays false when no help dialog came up, which tells that case apart from a dialog with
    // empty contents.
    bool shown = false;
    int helpId = 0;
    QString text;
    QSize size;
    bool parentIsEditor = false;
};

// Answers the next modal help dialog: records it and presses its OK button.
void answerNextHelp(ShownHelp& shown, QWidget* editor)
{
    // The zero timer fires only once an event loop runs, normally the dialog's own modal loop.
    // Call this before the click that opens the dialog, and keep the ShownHelp alive until the
    // timer has fired, because it is captured by reference.
    QTimer::singleShot(0, [&shown, editor] {
        auto* dialog = qobject_cast<CRatioGridHelpDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // Closes a modal window of another kind, which would otherwise block the test for
            // good; shown stays false, so the caller's check fails instead.
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        shown.shown = true;
        shown.helpId = dialog->helpId();
        shown.text = dialog->helpText();
        shown.size = dialog->size();
        shown.parentIsEditor = dialog->parentWidget() == editor;
        // Pressed last, after everything is copied, because the click ends the modal loop and the
        // dialog may not outlive it.
        dialog->findChild<CPushButton*>("ok_button")->click();
    });
}

} // namespace

TEST_F(RatioGridWidget, BuildsThirteenRowTablesWithHelpButtons)
{
    EXPECT_EQ(widget->objectName(), "ratio_grid_trade_param_widget");
    EXPECT_EQ(widget->size(), QSize(750, 370));
    // Item ids from top to bottom. Buy rows have the even ids 6 to 16 and sell rows the odd ids 7
    // to 17, so a sell row's id is its buy neighbour's plus one. Both have six such rows and seven
    // with negative ids, 6 + 7 = 13, matching the base table's row count.
    const std::vector<std::pair<CMultiParamsTable*, std::vector<int>>> tables = {
        {base(), {0, 1, 2, 3, 21, 19, 20, 4, 5, 18, 22, 23, 24}},
        {buy(), {6, 8, 10, 12, 14, 16, -1, -2, -3, -4, -5, -6, -7}},
        {sell(), {7, 9, 11, 13, 15, 17, -1, -2, -3, -4, -5, -6, -7}}};
    for (const auto& table : tables) {
        ASSERT_NE(table.first, nullptr);
        // Stops the test on a wrong row count, before the loop asks for rows that may not exist.
        ASSERT_EQ(table.first->rowCount(), static_cast<int>(table.second.size()));
        for (size_t row = 0; row < table.second.size(); ++row)
            EXPECT_EQ(table.first->itemIdAt(static_cast<int>(row)), table.second[row]);
        EXPECT_EQ(table.first->height(), 325);
        EXPECT_EQ(table.first->columnWidth(0), 120);
    }
    for (int id : {100, 101, 102}) {
        auto* button = widget->findChild<CPushButton*>(QString("help_button_%1").arg(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_EQ(button->controlId(), id);
        EXPECT_EQ(button->imageKey(), "img_btn_medium_help");
    }
    // Only the ids of the price rows are compared: 10 and 11, the two initial amounts, which are
    // the cells setPriceType reticks.
    std::vector<int> priceIds;
    for (const auto& entry : widget->priceRows())
        priceIds.push_back(entry.first);
    EXPECT_EQ(priceIds, (std::vector<int>{10, 11}));
    EXPECT_EQ(sell()->itemName(17), u("最大卖出涨幅"));
}

TEST_F(RatioGridWidget, StartsWithTheDefaultsTheHelpStates)
{
    auto data = read();
    EXPECT_EQ(data->m_nBasePriceType, 0);
    EXPECT_EQ(data->m_nStockPoolType, 0);
    EXPECT_EQ(data->m_strStockPoolSector, u("请输入")) << "no sector chosen: the first entry's text";
    EXPECT_EQ(data->m_strIgnoreSector, u("请输入"));
    EXPECT_EQ(data->m_nReverseOrder, 0);
    EXPECT_DOUBLE_EQ(data->m_dReverseOrderRatio, 0.03);
    EXPECT_EQ(data->m_nBuyLevelCount, 3);
    EXPECT_DOUBLE_EQ(data->m_dInitBuyRatio, 0.03);
    EXPECT_EQ(data->m_nInitSellAmount, 10000);
    EXPECT_DOUBLE_EQ(data->m_dSellGridSpacing, 0.01);
    // A percent cell as well: the stored 1.0 stands for 100 % in the table.
    EXPECT_DOUBLE_EQ(data->m_dBuyAmountStepRatio, 1.0);
    EXPECT_DOUBLE_EQ(data->m_dMaxSellRise, 0.1);
    EXPECT_EQ(data->m_nMinTradeVolume, 100);
    EXPECT_EQ(data->m_nRatioRestoreBeforeEnd, 0);
    EXPECT_EQ(data->m_nRatioRestorePriceType, 14);
    EXPECT_EQ(data->m_strRatioRestoreTime, "14:50:00");
    EXPECT_EQ(data->m_nUseMaControl, 0);
    EXPECT_DOUBLE_EQ(data->m_dMaRatio, 0.03);
    EXPECT_EQ(data->m_nMaPeriod, 60);
    // The stock grids' restore fields are not this editor's.
    EXPECT_TRUE(data->m_strRestoreBeforeEnd.isEmpty());
    EXPECT_EQ(data->m_nRestorePriceType, -1);
}

TEST_F(RatioGridWidget, RoundTripsEveryFieldWithPercentCellsAsFractions)
{
    // SH000300 is not among the profile's instruments; its tick of 0.01 is listed under
    // exchangeTicks.
    widget->setPriceType("SH000300");
    widget->setParam(fullSet());
    // A second, separate record, so the expected values do not depend on the object handed to the
    // editor.
    auto in = fullSet();
    auto out = read();
    EXPECT_EQ(out->m_nBasePriceType, in->m_nBasePriceType);
    EXPECT_EQ(out->m_nStockPoolType, in->m_nStockPoolType);
    EXPECT_EQ(out->m_strStockPoolSector, in->m_strStockPoolSector);
    EXPECT_EQ(out->m_strIgnoreSector, in->m_strIgnoreSector);
    EXPECT_EQ(out->m_nReverseOrder, in->m_nReverseOrder);
    EXPECT_DOUBLE_EQ(out->m_dReverseOrderRatio, in->m_dReverseOrderRatio);
    EXPECT_EQ(out->m_nBuyLevelCount, in->m_nBuyLevelCount);
    EXPECT_EQ(out->m_nSellLevelCount, in->m_nSellLevelCount);
    EXPECT_DOUBLE_EQ(out->m_dInitBuyRatio, in->m_dInitBuyRatio);
    EXPECT_DOUBLE_EQ(out->m_dInitSellRatio, in->m_dInitSellRatio);
    EXPECT_EQ(out->m_nInitBuyAmount, in->m_nInitBuyAmount);
    EXPECT_EQ(out->m_nInitSellAmount, in->m_nInitSellAmount);
    EXPECT_DOUBLE_EQ(out->m_dBuyGridSpacing, in->m_dBuyGridSpacing);
    EXPECT_DOUBLE_EQ(out->m_dSellGridSpacing, in->m_dSellGridSpacing);
    EXPECT_DOUBLE_EQ(out->m_dBuyAmountStepRatio, in->m_dBuyAmountStepRatio);
    EXPECT_DOUBLE_EQ(out->m_dSellAmountStepRatio, in->m_dSellAmountStepRatio);
    EXPECT_DOUBLE_EQ(out->m_dMaxBuyDrop, in->m_dMaxBuyDrop);
    EXPECT_DOUBLE_EQ(out->m_dMaxSellRise, in->m_dMaxSellRise);
    EXPECT_EQ(out->m_nMinTradeVolume, in->m_nMinTradeVolume);
    EXPECT_EQ(out->m_nRatioRestoreBeforeEnd, in->m_nRatioRestoreBeforeEnd);
    EXPECT_EQ(out->m_nRatioRestorePriceType, in->m_nRatioRestorePriceType);
    EXPECT_EQ(out->m_strRatioRestoreTime, in->m_strRatioRestoreTime);
    EXPECT_EQ(out->m_nUseMaControl, in->m_nUseMaControl);
    EXPECT_DOUBLE_EQ(out->m_dMaRatio, in->m_dMaRatio);
    EXPECT_EQ(out->m_nMaPeriod, in->m_nMaPeriod);
}

TEST_F(RatioGridWidget, PercentCellsShowHundredTimesTheFraction)
{
    // Pairs each percent cell with its record field through member pointers, so one loop covers
    // both directions. A new percent row needs an entry here.
    const struct {
        CMultiParamsTable* (RatioGridWidget::*table)();
        int id;
        double CFromulaExpandData::*field;
    } cells[] = {
        {&RatioGridWidget::base, 5, &CFromulaExpandData::m_dReverseOrderRatio},
        {&RatioGridWidget::base, 23, &CFromulaExpandData::m_dMaRatio},
        {&RatioGridWidget::buy, 8, &CFromulaExpandData::m_dInitBuyRatio},
        {&RatioGridWidget::sell, 9, &CFromulaExpandData::m_dInitSellRatio},
        {&RatioGridWidget::buy, 12, &CFromulaExpandData::m_dBuyGridSpacing},
        {&RatioGridWidget::sell, 13, &CFromulaExpandData::m_dSellGridSpacing},
        {&RatioGridWidget::buy, 14, &CFromulaExpandData::m_dBuyAmountStepRatio},
        {&RatioGridWidget::sell, 15, &CFromulaExpandData::m_dSellAmountStepRatio},
        {&RatioGridWidget::buy, 16, &CFromulaExpandData::m_dMaxBuyDrop},
        {&RatioGridWidget::sell, 17, &CFromulaExpandData::m_dMaxSellRise},
    };
    for (const auto& cell : cells) {
        CMultiParamsTable* table = (this->*cell.table)();
        // Only the field under test is set. 0.03 must show as 3, and 2.5 typed into the cell must
        // come back as 0.025.
        auto data = emptySet();
        (*data).*cell.field = 0.03;
        widget->setParam(data);
        EXPECT_DOUBLE_EQ(table->itemDouble(cell.id), 3) << cell.id;
        EXPECT_EQ(table->cellDelegate(cell.id)->unit(), u("%")) << cell.id;
        table->setItemDouble(cell.id, 2.5);
        EXPECT_DOUBLE_EQ((*read()).*cell.field, 0.025) << cell.id;
    }
}

TEST_F(RatioGridWidget, SectorListsOfferTheUsersStockListsWithTheirPositions)
{
    // Rows 2 and 3, the stock pool and the ignored sector, offer the same list.
    for (int id : {2, 3}) {
        EXPECT_EQ(base()->comboTexts(id), (QStringList{u("请输入"), u("自选股"), u("持仓股")})) << id;
        base()->setItemText(id, u("持仓股"));
        // The data counts from one over all children of the sector, including those not offered:
        // 自选股 at index 0 gives 1, and 持仓股 at index 2 gives 3 although it is only the second
        // choice.
        EXPECT_EQ(base()->itemData(id).toInt(), 3) << id << ": 持仓股 is the third child of 我的";
        base()->setItemText(id, u("自选股"));
        EXPECT_EQ(base()->itemData(id).toInt(), 1) << id;
    }

    // A stored sector the list does not offer (removed since) is kept as text.
    auto data = emptySet();
    data->m_strStockPoolSector = u("已删除的板块");
    widget->setParam(data);
    EXPECT_EQ(read()->m_strStockPoolSector, u("已删除的板块"));
    // The loop above left 自选股 selected in row 3, and this record names no sector to ignore, so
    // that choice survives setParam.
    EXPECT_EQ(read()->m_strIgnoreSector, u("自选股")) << "an empty text leaves the row";

    // No sector "我的" at all: only the prompt.
    testhost::loadProfile(R"({ "sectors": { "自选": [ { "name": "自选股", "type": 2 } ] } })");
    // Needs an editor of its own, built after the profile changed; the fixture's was built from
    // the earlier one.
    CRatioGridTradeParamWidget bare;
    auto* bareBase = bare.findChild<CMultiParamsTable*>("m_pBaseTable");
    EXPECT_EQ(bareBase->comboTexts(2), QStringList{u("请输入")});
    EXPECT_EQ(bareBase->comboTexts(3), QStringList{u("请输入")});
}

TEST_F(RatioGridWidget, RestorePriceTypeSelectsByCode)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {{12, "涨跌停价"}, {5, "最新价"}, {14, "对手价"}};
    // The editor starts at code 14, so the order 12, 5, 14 makes each case a real change; a code
    // that was not applied would leave the previous text in the row.
    for (const auto& c : cases) {
        auto data = emptySet();
        data->m_nRatioRestorePriceType = c.code;
        widget->setParam(data);
        EXPECT_EQ(base()->itemText(20), u(c.text)) << c.code;
        EXPECT_EQ(read()->m_nRatioRestorePriceType, c.code);
    }
}

TEST_F(RatioGridWidget, PriceTypeRetickesOnlyTheInitialAmounts)
{
    widget->setPriceType("SH510300");
    EXPECT_DOUBLE_EQ(buy()->cellDelegate(10)->tick(), 0.001);
    EXPECT_DOUBLE_EQ(sell()->cellDelegate(11)->tick(), 0.001);
    EXPECT_EQ(buy()->cellDelegate(10)->unit(), u("元"));
    // Changing the tick must not alter the amount already in the cell.
    EXPECT_EQ(read()->m_nInitBuyAmount, 10000);
    // Percent cells keep their step of 0.01 although the instrument's tick is now 0.001.
    for (auto cell : {std::make_pair(base(), 5), std::make_pair(base(), 23), std::make_pair(buy(), 8),
                      std::make_pair(buy(), 12), std::make_pair(sell(), 17)})
        EXPECT_DOUBLE_EQ(cell.first->cellDelegate(cell.second)->tick(), 0.01) << cell.second;
    EXPECT_DOUBLE_EQ(base()->cellDelegate(18)->tick(), 1);
}

TEST_F(RatioGridWidget, HelpButtonsOpenTheirSectionsHelp)
{
    const struct {
        int id;
        const char* opening;
        QSize size;
    } cases[] = {{100, "    基准价格类型:", QSize(700, 700)},
                 {101, "    买入档位数:", QSize(600, 400)},
                 {102, "    卖出档位数:", QSize(600, 400)}};
    for (const auto& c : cases) {
        ShownHelp shown;
        // Armed before the click, which does not return until the dialog is closed.
        answerNextHelp(shown, widget.get());
        // The button click as the kit delivers it.
        widget->findChild<CPushButton*>(QString("help_button_%1").arg(c.id))->click();
        ASSERT_TRUE(shown.shown) << c.id;
        EXPECT_EQ(shown.helpId, c.id);
        EXPECT_TRUE(shown.text.startsWith(u(c.opening))) << c.id;
        EXPECT_EQ(shown.size, c.size) << c.id;
        EXPECT_TRUE(shown.parentIsEditor) << c.id;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.id << ": closed again";
    }
}

TEST_F(RatioGridWidget, OtherEventsGoToTheBase)
{
    ShownHelp shown;
    // No dialog is expected here, but if one opened by mistake the timer would record and close it
    // instead of letting the test hang.
    answerNextHelp(shown, widget.get());
    // Event 5 is the one that opens help below with id 101; here the control id is no help
    // section. Event 69 further down has the reverse, a help id with another event, so both values
    // must match.
    EXPECT_FALSE(widget->handleEvent(5, 7, 0, QString(), nullptr)) << "no help for another button";
    EXPECT_FALSE(widget->handleEvent(73, 0, 1, u("今开价"), nullptr));
    EXPECT_FALSE(widget->handleEvent(69, 100, 1, QString(), nullptr));
    // Fires the pending timer now, so that it cannot answer the dialog opened further down.
    QApplication::processEvents();
    EXPECT_FALSE(shown.shown);

    // The first timer is spent, so the next dialog needs a new one.
    answerNextHelp(shown, widget.get());
    EXPECT_TRUE(widget->handleEvent(5, 101, 0, QString(), nullptr));
    EXPECT_TRUE(shown.shown);
}

// The label column is wider here than in the other editors; the value column
// still ends at the table's right edge, so that its units, drop-down arrows
// and the right border show.
TEST_F(RatioGridWidget, TablesShowTheirWholeValueColumnInsideThePanel)
{
    // The viewport sizes are only final once the editor is shown and its events are processed.
    widget->show();
    QApplication::processEvents();
    for (CMultiParamsTable* table : {base(), buy(), sell()}) {
        SCOPED_TRACE(table->objectName().toStdString());
        EXPECT_TRUE(widget->rect().contains(QRect(table->mapTo(widget.get(), QPoint(0, 0)), table->size())));
        EXPECT_EQ(table->columnWidth(0), 120);
        // Equality rules out both a value column that runs past the right edge and a gap beside
        // it.
        EXPECT_EQ(table->columnWidth(0) + table->columnWidth(1), table->viewport()->width());
        const int last = table->rowCount() - 1;
        // The lower edge of the last row lies within the viewport, so all rows show without
        // scrolling.
        EXPECT_LE(table->rowViewportPosition(last) + table->rowHeight(last), table->viewport()->height());
    }
}

TEST_F(RatioGridWidget, PercentCellsKeepTheStoredPrecisionThroughARoundTrip)
{
    // Cells show at least two decimals and more when the value needs them: 0.03 gives "3.00",
    // while 0.00125 * 100 gives "0.125".
    const struct {
        double fraction;
        const char* shown;
    } cases[] = {{0.00125, "0.125"}, {0.03, "3.00"}, {0.0125, "1.25"}, {0.123456, "12.3456"}, {0, "0.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        auto data = emptySet();
        data->m_dReverseOrderRatio = c.fraction;
        data->m_dInitBuyRatio = c.fraction;
        data->m_dSellGridSpacing = c.fraction;
        data->m_dMaRatio = c.fraction;
        widget->setParam(data);
        EXPECT_EQ(base()->itemText(5).toStdString(), c.shown);
        EXPECT_EQ(sell()->itemText(13).toStdString(), c.shown);
        auto out = read();
        // Rounding the cell to its 0.01 step would lose digits here: 0.123456 would show as 12.35
        // and come back as 0.1235.
        EXPECT_DOUBLE_EQ(out->m_dReverseOrderRatio, c.fraction);
        EXPECT_DOUBLE_EQ(out->m_dInitBuyRatio, c.fraction);
        EXPECT_DOUBLE_EQ(out->m_dSellGridSpacing, c.fraction);
        EXPECT_DOUBLE_EQ(out->m_dMaRatio, c.fraction);
        // The trader still edits in steps of 0.01 %.
        EXPECT_DOUBLE_EQ(base()->cellDelegate(5)->tick(), 0.01);
    }
}

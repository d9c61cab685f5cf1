/*
 * Runs the preview dialog against a real grid editor on a loaded test profile. The test fills the
 * editor, lets the dialog follow it, and compares the tables, the totals text and the warnings
 * with the expected ladder. It then simulates an edit of one cell and expects the dialog to catch
 * up after a turn of the event loop. The editor's own state is compared before and after, since
 * the preview may read it but not alter it.
 */
#include "common/TestHost.h"
#include "common/TestText.h"

#include "gridparam/CGridOrderPreviewDialog.h"
#include "gridparam/CGridTradeParamWidget.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/kit/tables/CParamCellDelegate.h"
#include "hostapi/kit/tables/CStandardTable.h"
#include "hostapi/records/CFromulaExpandData.h"

#include <QApplication>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

using testhost::u;

// The account is kept too small for the grid below: 20,000 yuan against 23,150 needed, and 600
// usable shares against 2 x 500 to sell. Both account warnings depend on these figures.
const char* const kProfile = R"({
  "accounts": [ { "key": "2_1", "type": 2, "usableCash": 20000,
                  "positions": [ { "market": "SH", "code": "600000", "volume": 1000, "canUse": 600 } ] } ],
  "instruments": [ { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 11.86,
                     "upLimit": 13.05, "downLimit": 10.67 } ]
})";

// Reads the editor into a new record and serialises it, so one comparison covers whatever toJson
// writes.
QByteArray stateOf(CGridTradeParamWidget& editor)
{
    boost::shared_ptr<CFromulaExpandData> set(new CFromulaExpandData(u("网格策略")));
    editor.getParam(set);
    return QJsonDocument(set->toJson()).toJson();
}

// Collects one column from top to bottom, going through rowID because cells are addressed by id
// and not by position. Column 1 holds the prices, column 4 the reverse prices.
QStringList column(CStandardTable* table, int col)
{
    QStringList out;
    for (int i = 0; i < table->rowCount(); ++i)
        out << table->itemText(table->rowID(i), col);
    return out;
}

} // namespace

TEST(GridOrderPreviewDialog, FollowsAParameterEditAndChangesNothingInTheEditor)
{
    testhost::loadProfile(kProfile);
    CGridTradeParamWidget editor;
    editor.adjustFormulaType(u("网格策略"));
    editor.setPriceType("SH600000");
    boost::shared_ptr<CFromulaExpandData> set(new CFromulaExpandData(u("网格策略")));
    set->m_dBuyBasePrice = 11.80;
    set->m_dBuyLowestPrice = 10.50;
    set->m_nBuyOrderVolume = 500;
    set->m_nBuyOrderCount = 4;
    set->m_dSellBasePrice = 11.95;
    set->m_dSellHighestPrice = 13.20;
    set->m_nSellOrderVolume = 500;
    set->m_nSellOrderCount = 2;
    set->m_dBaseSpread = 0.12;
    set->m_dGridSpacing = 0.15;
    editor.setParam(set);
    const QByteArray before = stateOf(editor);

    // Declared after the editor and therefore destroyed before it, which matters because the
    // source callback captures the editor by reference.
    CGridOrderPreviewDialog preview;
    preview.follow(&editor);
    preview.setSource([&editor] {
        return CGridOrderPreviewDialog::Source{&editor, u("网格策略"), "SH600000", "2_1"};
    });
    preview.show();
    QApplication::processEvents();

    auto* buys = preview.findChild<CStandardTable*>("first_ladder_table");
    auto* sells = preview.findChild<CStandardTable*>("second_ladder_table");
    ASSERT_TRUE(buys && sells);
    EXPECT_EQ(column(buys, 1), QStringList({"11.80", "11.65", "11.50", "11.35"}));
    EXPECT_EQ(column(buys, 4), QStringList({"11.92", "11.77", "11.62", "11.47"}));
    EXPECT_EQ(column(sells, 1), QStringList({"11.95", "12.10"}));
    const QString totals = preview.findChild<CSimpleTextWidget*>("m_pTotalsText")->text();
    EXPECT_TRUE(totals.contains(u("需要资金 23150.00 元")) && totals.contains(u("可用资金 20000.00 元")))
        << totals.toStdString();
    EXPECT_TRUE(preview.result().hasWarning(CGridOrderPreview::eWarnCash));
    EXPECT_TRUE(preview.result().hasWarning(CGridOrderPreview::eWarnPosition)) << "1000 shares to sell, 600 usable";
    EXPECT_EQ(stateOf(editor), before) << "reading the editor changed it";

    // The trader types 11.20 as the buy base price; the next turn of the
    // event loop shows the queue from there, without a reload.
    auto* cells = editor.findChild<CMultiParamsTable*>("m_pBuyTable");
    // Raising the delegate's signal stands in for typing. Item 1 is the buy base price.
    emit cells->cellDelegate(1)->sigValueEdited(cells->rowOfItem(1), 11.20);
    QApplication::processEvents();
    EXPECT_EQ(column(buys, 1), QStringList({"11.20", "11.05", "10.90", "10.75"}));
    // 500 x 43.90 = 21,950 yuan.
    EXPECT_NEAR(preview.result().ladders[0].totalAmount, 500 * (11.20 + 11.05 + 10.90 + 10.75), 1e-6);
    EXPECT_EQ(cells->itemDouble(1), 11.20) << "the edit itself stays the trader's";
}

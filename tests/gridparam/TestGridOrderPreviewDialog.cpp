// SPDX-License-Identifier: MIT
#include "common/GridSets.h"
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
    testhost::GridShape shape;
    shape.buyBase = 11.80;
    shape.buyLowest = 10.50;
    shape.buyCount = 4;
    shape.sellBase = 11.95;
    shape.sellHighest = 13.20;
    shape.sellCount = 2;
    shape.volume = 500;
    shape.spacing = 0.15;
    shape.spread = 0.12;
    editor.setParam(testhost::gridSet(shape));
    const QByteArray before = stateOf(editor);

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
    emit cells->cellDelegate(1)->sigValueEdited(cells->rowOfItem(1), 11.20);
    QApplication::processEvents();
    EXPECT_EQ(column(buys, 1), QStringList({"11.20", "11.05", "10.90", "10.75"}));
    EXPECT_NEAR(preview.result().ladders[0].totalAmount, 500 * (11.20 + 11.05 + 10.90 + 10.75), 1e-6);
    EXPECT_EQ(cells->itemDouble(1), 11.20) << "the edit itself stays the trader's";
}

// SPDX-License-Identifier: MIT
#include "common/EventRecorder.h"
#include "common/TestHost.h"

#include "hostapi/kit/controls/CStockTreeLineEdit.h"

#include <QLineEdit>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

const char* const kProfile = R"({ "instruments": [
    { "market": "SH", "code": "000300", "name": "沪深300" },
    { "market": "SZ", "code": "399001", "name": "深证成指" },
    { "market": "CFFEX", "code": "IF2606", "name": "沪深300指数期货2606" } ] })";

TEST(StockTreeLineEdit, CurrentStockIsTheStockKeyOfAKnownInstrument)
{
    testhost::loadProfile(kProfile);
    CStockTreeLineEdit picker(1);
    struct Case {
        const char* set;
        const char* current;
    };
    const Case cases[] = {
        {"SH000300", "SH000300"}, {"000300.SH", "SH000300"}, {"399001", "SZ399001"},
        {"XX123456", "XX123456"}, {"", ""},
    };
    for (const Case& c : cases) {
        picker.setCurrentStock(c.set);
        EXPECT_EQ(picker.getCurrentStock(), c.current) << c.set;
    }
}

TEST(StockTreeLineEdit, TreeGroupsInstrumentsByMarketAndReportsThePick)
{
    testhost::loadProfile(kProfile);
    RecordingWidget owner;
    auto* picker = new CStockTreeLineEdit(1, &owner);
    owner.show();
    picker->showTree();
    QTreeWidget* tree = picker->tree();
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    QTreeWidgetItem* futures = tree->findItems("CFFEX", Qt::MatchExactly).value(0);
    ASSERT_NE(futures, nullptr);
    ASSERT_EQ(futures->childCount(), 1);
    emit tree->itemClicked(futures->child(0), 0);
    EXPECT_EQ(picker->getCurrentStock(), "CFFEXIF2606");
    EXPECT_FALSE(tree->isVisible());
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].type, 99);
    EXPECT_EQ(owner.events[0].text, "CFFEXIF2606");
}

// A suggestion picked with the mouse leaves the stock key alone in the line.
TEST(StockTreeLineEdit, APickedSuggestionLeavesTheKeyInTheLine)
{
    testhost::loadProfile(kProfile);
    RecordingWidget owner;
    auto* picker = new CStockTreeLineEdit(1, &owner);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QApplication::setActiveWindow(&owner);
    QLineEdit* line = picker->lineEdit();
    line->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(line, "399001");
    QAbstractItemView* popup = line->completer()->popup();
    ASSERT_TRUE(popup->isVisible());
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier,
                      popup->visualRect(popup->model()->index(0, 0)).center());
    EXPECT_EQ(line->text(), "SZ399001");
    EXPECT_EQ(picker->getCurrentStock(), "SZ399001");
    ASSERT_FALSE(owner.events.empty());
    EXPECT_EQ(owner.events.back().text, "SZ399001");
}

TEST(StockTreeLineEdit, TypedCodeIsConfirmedAsItsStockKey)
{
    testhost::loadProfile(kProfile);
    RecordingWidget owner;
    auto* picker = new CStockTreeLineEdit(1, &owner);
    owner.show();
    QLineEdit* line = picker->lineEdit();
    line->setFocus();
    QTest::keyClicks(line, "399001");
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(line->text(), "SZ399001");
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].text, "SZ399001");
}

} // namespace

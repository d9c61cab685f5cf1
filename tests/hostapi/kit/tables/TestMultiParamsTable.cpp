// SPDX-License-Identifier: MIT
#include "common/EventRecorder.h"

#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/kit/tables/CParamCellDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

enum { ePrice = 1, eVolume = 2, eChoice = 3, eTime = 4, eFiller = -1 };

// A table of each row kind inside a recording owner.
struct TableFixture : ::testing::Test {
    RecordingWidget owner;
    CMultiParamsTable* table = new CMultiParamsTable(&owner, true);

    void SetUp() override
    {
        table->addParamCell(ePrice, "price", QVariant::Double, 0, 1000, 0.01, QString::fromUtf8("元"), 1.5, 4);
        table->addParamCell(eVolume, "volume", QVariant::Int, 100, 1000000, 100, QString::fromUtf8("股"), 100, 4);
        table->addComboBox(eChoice, "choice", {"a", "b", "c"}, {10, 20, 30}, 1);
        table->addTimePoint(eTime, "time", QTime(14, 50));
        table->addLineEdit(eFiller, "-", "-", true, "-");
        owner.events.clear();
    }
};

} // namespace

TEST_F(TableFixture, NumericRowsKeepBoundsAndPrecision)
{
    struct Case {
        int id;
        double set;
        double expected;
    } cases[] = {
        {ePrice, 12.345, 12.35}, // rounded to the 2 decimals of tick 0.01
        {ePrice, -3, 0},         // below the minimum
        {ePrice, 5000, 1000},    // above the maximum
        {eVolume, 250.4, 250},   // whole numbers, no snapping to the step
        {eVolume, 1, 100},
    };
    for (const Case& c : cases) {
        table->setItemDouble(c.id, c.set);
        EXPECT_DOUBLE_EQ(table->itemDouble(c.id), c.expected) << "id " << c.id << " set " << c.set;
    }
    table->setItemDouble(ePrice, 7.5);
    EXPECT_EQ(table->itemText(ePrice), "7.50");
    EXPECT_EQ(table->itemInt(eVolume), 100);
}

TEST_F(TableFixture, TickAndUnitChangeTheRowFormat)
{
    table->setItemTick(ePrice, "", 0.001);
    table->setItemDouble(ePrice, 3.14159);
    EXPECT_DOUBLE_EQ(table->itemDouble(ePrice), 3.142);
    EXPECT_EQ(table->cellDelegate(ePrice)->unit(), "");
    EXPECT_EQ(table->cellDelegate(ePrice)->precision(), 3);

    table->setItemUnit(eVolume, QString::fromUtf8("张"), 1, 1000000, 1, true);
    table->setItemInt(eVolume, 1);
    EXPECT_EQ(table->itemInt(eVolume), 1);
    EXPECT_EQ(table->cellDelegate(eVolume)->unit(), QString::fromUtf8("张"));

    // Narrowing the bounds pulls the kept value inside them.
    table->setItemUnit(eVolume, QString::fromUtf8("股"), 200, 1000000, 1, true);
    EXPECT_EQ(table->itemInt(eVolume), 200);
}

TEST_F(TableFixture, ComboSelectsByDataAndDeliversChanges)
{
    EXPECT_EQ(table->itemText(eChoice), "b");
    EXPECT_EQ(table->itemData(eChoice).toInt(), 20);
    EXPECT_EQ(table->itemInt(eChoice), 1);

    table->setComboData(eChoice, 30);
    table->setComboData(eChoice, 99); // no entry: unchanged, silent
    table->setComboData(eChoice, 30); // no change: silent
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].type, 73);
    EXPECT_EQ(owner.events[0].id, eChoice);
    EXPECT_EQ(owner.events[0].value, 2);
    EXPECT_EQ(owner.events[0].text, "c");

    table->resetComboData(eChoice, {"x", "y"}, {1, 2}, 1);
    EXPECT_EQ(owner.events.size(), 1u) << "replacing the entries is not a selection";
    EXPECT_EQ(table->itemText(eChoice), "y");
}

TEST_F(TableFixture, ComboKeepsAStoredTextItDoesNotOffer)
{
    table->setItemText(eChoice, "a");
    EXPECT_EQ(table->itemData(eChoice).toInt(), 10);
    table->setItemText(eChoice, QString::fromUtf8("已删除的板块"));
    EXPECT_EQ(table->itemText(eChoice), QString::fromUtf8("已删除的板块"));
    EXPECT_FALSE(table->itemData(eChoice).isValid());
}

TEST_F(TableFixture, TimeRowParsesAndFormats)
{
    EXPECT_EQ(table->itemText(eTime), "14:50:00");
    table->setItemText(eTime, "09:31:05.000");
    EXPECT_EQ(table->itemText(eTime), "09:31:05");
    table->setItemText(eTime, "not a time");
    EXPECT_EQ(table->itemText(eTime), "09:31:05");
}

TEST_F(TableFixture, HiddenRowsLeaveTheRealHeight)
{
    for (int row = 0; row < table->rowCount(); ++row)
        table->setRowHeight(row, 25);
    EXPECT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->realHeight(), 125);
    table->setItemHidden(eFiller, true);
    EXPECT_EQ(table->realHeight(), 100);
    EXPECT_EQ(table->rowOfItem(eFiller), 4);
    EXPECT_EQ(table->rowOfItem(77), -1);
}

TEST_F(TableFixture, UserEditIsStoredThroughTheRowBounds)
{
    owner.resize(300, 200);
    table->setGeometry(0, 0, 300, 200);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    table->edit(table->model()->index(table->rowOfItem(ePrice), 1));
    auto* editor = table->findChild<QDoubleSpinBox*>("param_cell_editor");
    ASSERT_NE(editor, nullptr);
    editor->setValue(8.25);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(table->itemDouble(ePrice), 8.25);
}

TEST_F(TableFixture, UnknownIdsAreQuiet)
{
    table->setItemDouble(99, 1);
    table->setComboData(99, 1);
    EXPECT_EQ(table->itemText(99), QString());
    EXPECT_EQ(table->itemDouble(99), 0.0);
    EXPECT_EQ(table->cellDelegate(eChoice), nullptr);
    EXPECT_TRUE(owner.events.empty());
}

namespace {

// Where a key the trader presses goes: the open drop-down list, else the
// focused widget.
QWidget* keyTarget()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        if (auto* list = popup->findChild<QAbstractItemView*>())
            return list;
        return popup;
    }
    return QApplication::focusWidget();
}

} // namespace

// Tab walks the editable cells (a drop-down's open list too) and leaves the
// table after the last one; Shift+Tab leaves it before the first.
TEST_F(TableFixture, TabLeavesTheTableAfterItsLastCell)
{
    table->setItemEditable(eFiller, false);
    auto* before = new QLineEdit(&owner);
    auto* after = new QLineEdit(&owner);
    QWidget::setTabOrder(before, table);
    QWidget::setTabOrder(table, after);
    owner.resize(300, 260);
    before->setGeometry(0, 0, 300, 20);
    table->setGeometry(0, 30, 300, 180);
    after->setGeometry(0, 220, 300, 20);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QApplication::setActiveWindow(&owner);

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(table->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == table);
    QStringList visited;
    for (int press = 0; press < 8 && QApplication::focusWidget() != after; ++press) {
        QApplication::processEvents();
        visited << QString::number(table->currentIndex().row());
        QTest::keyClick(keyTarget(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    EXPECT_EQ(QApplication::focusWidget(), after) << visited.join(',').toStdString();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(visited.join(','), "0,1,2,3");

    // Shift+Tab comes back into the last cell and leaves before the first.
    QTest::keyClick(after, Qt::Key_Backtab);
    QApplication::processEvents();
    EXPECT_EQ(table->currentIndex().row(), 3);
    for (int press = 0; press < 8 && QApplication::focusWidget() != before; ++press) {
        QTest::keyClick(keyTarget(), Qt::Key_Backtab);
        QApplication::processEvents();
    }
    EXPECT_EQ(QApplication::focusWidget(), before);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// Esc in a cell's editor takes the edit back; Return keeps it.
TEST_F(TableFixture, EscInACellEditorRestoresTheValueBefore)
{
    owner.resize(300, 200);
    table->setGeometry(0, 0, 300, 200);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QApplication::setActiveWindow(&owner);
    table->setFocus();

    for (const auto key : {Qt::Key_Escape, Qt::Key_Return}) {
        table->edit(table->model()->index(table->rowOfItem(ePrice), 1));
        auto* editor = table->findChild<QDoubleSpinBox*>("param_cell_editor");
        ASSERT_NE(editor, nullptr);
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, "9.75");
        QTest::keyClick(editor, key);
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_DOUBLE_EQ(table->itemDouble(ePrice), key == Qt::Key_Escape ? 1.5 : 9.75);
    }
}

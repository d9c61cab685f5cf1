// SPDX-License-Identifier: MIT
#include "common/EventRecorder.h"

#include "hostapi/events/CTableEditNotice.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/tables/CStandardTable.h"
#include "hostapi/support/KitUtils.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A shown panel that owns a table of three columns.
struct StandardTable : ::testing::Test {
    void SetUp() override
    {
        owner.resize(400, 300);
        table = new CStandardTable(3, &owner, 511);
        table->setColumnCount(3);
        table->setGeometry(0, 0, 400, 300);
    }

    void show()
    {
        owner.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        QApplication::processEvents();
    }

    // Rows with a check box (id = row + 100) in column 0.
    void fillWithBoxes(int rows)
    {
        for (int i = 0; i < rows; ++i) {
            const int row = table->appendRow();
            table->setItemText(row, 1, std::to_string(i), true);
            table->setItemWidget(row, 0, new CCheckBox(row + 100, QString(), &owner), 0x84, true);
        }
        QApplication::processEvents();
    }

    int visibleBoxes() const
    {
        int count = 0;
        for (CCheckBox* box : table->findChildren<CCheckBox*>())
            count += box->isVisible() ? 1 : 0;
        return count;
    }

    RecordingWidget owner{nullptr, {52, 69}};
    CStandardTable* table = nullptr;
};

} // namespace

TEST_F(StandardTable, RowIdsStayWithTheirRowsAndRestartAfterClear)
{
    EXPECT_EQ(table->appendRow(), 0);
    EXPECT_EQ(table->appendRow(), 1);
    EXPECT_EQ(table->appendRow(), 2);
    table->setItemText(2, 0, std::string("third"), true);
    table->removeRow(1);
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->rowID(1), 2);
    EXPECT_EQ(table->itemText(2, 0), "third");
    EXPECT_EQ(table->appendRow(), 3) << "ids are not reused";
    // Unknown rows and columns read empty and take nothing.
    table->setItemText(1, 0, std::string("gone"), true);
    EXPECT_EQ(table->itemText(1, 0), QString());
    EXPECT_EQ(table->itemText(2, 7), QString());
    EXPECT_EQ(table->rowID(-1), -1);
    EXPECT_EQ(table->rowID(9), -1);
    EXPECT_EQ(table->selectedRow(), -1);
    table->clear();
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(table->appendRow(), 0);
}

// A cell's text is held in place up to 15 bytes and on the heap beyond:
// every length reads back as set, after the store is copied (a new column
// count) and after a text of the other kind replaces it.
TEST_F(StandardTable, CellsKeepTextsOfEveryLength)
{
    const std::string texts[] = {"", "SH", "123456789012345", "1234567890123456", u8"贵州茅台", u8"贵州茅台酒业股份有限公司",
                                 std::string("a\0b", 3), std::string(300, 'x')};
    const int count = static_cast<int>(sizeof texts / sizeof texts[0]);
    for (int i = 0; i < count; ++i)
        table->setItemText(table->appendRow(), 1, texts[i], true);
    const auto expectAll = [&](const char* when, int shift) {
        for (int i = 0; i < count; ++i) {
            const std::string& text = texts[(i + shift) % count];
            EXPECT_EQ(table->itemText(i, 1), QString::fromUtf8(text.data(), static_cast<int>(text.size())))
                << when << " " << i;
        }
    };
    expectAll("as set", 0);
    table->setColumnCount(4);
    expectAll("after the store was copied", 0);
    for (int i = 0; i < count; ++i)
        table->setItemText(i, 1, texts[(i + 1) % count], true);
    expectAll("replaced", 1);
    std::vector<std::string> shown;
    for (int i = 0; i < count; ++i)
        shown.push_back(qsToS(table->itemText((i + 1) % count, 1)));
    for (int i = 0; i < count; ++i)
        table->setItemText(i, 1, shown[static_cast<size_t>(i)], true);
    expectAll("replaced by each other's", 2);
}

TEST_F(StandardTable, CellsKeepTypedValuesWithTheirTexts)
{
    const int row = table->appendRow();
    struct Case {
        std::function<void()> set;
        QString text;
        qint64 asLonglong;
        double asDouble;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {[&] { table->setItemLonglong(row, 0, 1234567, eFormatThousands, true); }, "1,234,567", 1234567, 1234567.0},
        {[&] { table->setItemLonglong(row, 0, -5, eFormatNoFlags, true); }, "-5", -5, -5.0},
        {[&] { table->setItemDouble(row, 0, 1234.5, 2, eFormatNoFlags, true); }, "1234.50", 1234, 1234.5},
        {[&] { table->setItemDouble(row, 0, nan, 2, eFormatNoFlags, true); }, QString::fromUtf8("非法值"), 0, nan},
        {[&] { table->setItemText(row, 0, std::string(" 42 "), true); }, " 42 ", 42, 42.0},
        {[&] { table->setItemText(row, 0, QString::fromUtf8("浦发银行"), true); }, QString::fromUtf8("浦发银行"), 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        c.set();
        EXPECT_EQ(table->itemText(row, 0), c.text);
        EXPECT_EQ(table->itemLonglong(row, 0), c.asLonglong);
        if (std::isnan(c.asDouble))
            EXPECT_TRUE(std::isnan(table->itemDouble(row, 0)));
        else
            EXPECT_DOUBLE_EQ(table->itemDouble(row, 0), c.asDouble);
    }
    // The view sees the table's rows and texts once the event loop has run.
    QApplication::processEvents();
    ASSERT_EQ(table->model()->rowCount(), 1);
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), QString::fromUtf8("浦发银行"));
}

TEST_F(StandardTable, PlacesOnlyTheWidgetsOfTheRowsInView)
{
    show();
    fillWithBoxes(1000);
    const int inView = table->viewport()->height() / table->rowHeight(0) + 1;
    EXPECT_GT(visibleBoxes(), 0);
    EXPECT_LE(visibleBoxes(), inView);

    QWidget* first = table->itemWidget(0, 0);
    ASSERT_TRUE(first->isVisible());
    const QRect cell(table->columnViewportPosition(0), table->rowViewportPosition(0), table->columnWidth(0),
                     table->rowHeight(0));
    EXPECT_EQ(first->geometry().center(), cell.center()) << "alignment 0x84 centres the widget";
    EXPECT_EQ(first->parentWidget(), table->viewport());

    QApplication::processEvents(); // the view's own delayed layout sets the scroll range
    table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
    EXPECT_FALSE(first->isVisible());
    QWidget* last = table->itemWidget(table->rowID(999), 0);
    EXPECT_TRUE(last->isVisible());
    EXPECT_TRUE(table->viewport()->rect().contains(last->geometry()));
    EXPECT_LE(visibleBoxes(), inView);

    // Hidden columns hide their widgets.
    table->setColumnVisible(0, false);
    QApplication::processEvents();
    EXPECT_EQ(visibleBoxes(), 0);
}

TEST_F(StandardTable, WidgetsInCellsReachTheTablesOwner)
{
    show();
    fillWithBoxes(3);
    auto* box = qobject_cast<CCheckBox*>(table->itemWidget(1, 0));
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(owner.events[0].type, 69);
    EXPECT_EQ(owner.events[0].id, 101);
    EXPECT_EQ(owner.events[0].value, 1);
    EXPECT_EQ(owner.events[1].value, 0) << "a cell's check box can be unchecked again";
    EXPECT_FALSE(box->isChecked());

    QPointer<QWidget> removed = table->itemWidget(2, 0);
    table->removeRow(2);
    EXPECT_TRUE(removed.isNull()) << "a row's widgets go with it";
    QPointer<QWidget> replaced = table->itemWidget(0, 0);
    table->setItemWidget(0, 0, new CCheckBox(7, QString(), &owner), 0x84, true);
    EXPECT_TRUE(replaced.isNull());
}

// A check mark is a cell, drawn where a centred check box would be: the
// trader's click on it and Space on its row toggle it and reach the table's
// owner as a check box's event 69 (id = the column's base + the row id); a
// locked column ignores both; code's setItemChecked is silent.
TEST_F(StandardTable, CheckMarksToggleByClickAndSpaceAndReachTheOwner)
{
    table->setColumnCheckIdBase(0, 100);
    for (int i = 0; i < 3; ++i)
        table->setItemChecked(table->appendRow(), 0, i == 0, true);
    show();
    table->flushPending();
    const QModelIndex second = table->model()->index(1, 0);
    const QRect cell = table->visualRect(second);
    ASSERT_FALSE(cell.isEmpty());

    struct Step {
        const char* what;
        bool locked;
        int key; // 0: a click in the cell at `at`
        QPoint at;
        bool checkedAfter;
        int events;
    };
    const Step steps[] = {
        {"click on the mark", false, 0, cell.center(), true, 1},
        {"Space on the row", false, Qt::Key_Space, QPoint(), false, 2},
        {"click beside the mark", false, 0, QPoint(cell.left() + 1, cell.center().y()), false, 2},
        {"click on a locked mark", true, 0, cell.center(), false, 2},
        {"Space on a locked row", true, Qt::Key_Space, QPoint(), false, 2},
    };
    table->setCurrentIndex(second);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        table->setColumnCheckable(0, !step.locked);
        if (step.key)
            QTest::keyClick(table, Qt::Key(step.key));
        else
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, step.at);
        EXPECT_EQ(table->itemChecked(1, 0), step.checkedAfter);
        ASSERT_EQ(owner.events.size(), static_cast<size_t>(step.events));
        EXPECT_EQ(owner.events.back().type, 69);
        EXPECT_EQ(owner.events.back().id, 101);
        EXPECT_EQ(owner.events.back().value, step.checkedAfter ? 1 : 0);
    }
    EXPECT_EQ(second.data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_FALSE(second.flags() & Qt::ItemIsUserCheckable) << "a locked mark is not checkable";
    table->setColumnCheckable(0, true);
    EXPECT_TRUE(second.flags() & Qt::ItemIsUserCheckable);
    table->setItemChecked(1, 0, true, true);
    EXPECT_EQ(owner.events.size(), 2u) << "code's change is silent";
    EXPECT_FALSE(table->hasItemCheck(1, 1));
    EXPECT_FALSE(table->toggleItemCheck(1, 1)) << "a cell without a mark does not toggle";

    // Assistive tools see a check box.
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(table);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->tableInterface(), nullptr);
    QAccessibleInterface* mark = view->tableInterface()->cellAt(1, 0);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->state().checkable);
    EXPECT_TRUE(mark->state().checked);
}

// A list that is emptied and filled again in one call places its old check
// boxes again; what nobody takes is gone after the event loop has run.
TEST_F(StandardTable, ClearedWidgetsCanBePlacedAgainUntilTheLoopRuns)
{
    show();
    fillWithBoxes(3);
    std::vector<QPointer<QWidget>> old;
    for (int row = 0; row < 3; ++row)
        old.emplace_back(table->itemWidget(row, 0));
    QPointer<QWidget> first = old.front();
    table->clear();
    EXPECT_EQ(table->itemWidget(0, 0), nullptr);
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(table->takeSpareWidget<CLineEdit>(), nullptr) << "only a widget of the asked kind is handed out";

    auto* again = table->takeSpareWidget<CCheckBox>();
    ASSERT_NE(again, nullptr);
    again->setControlId(200);
    const int row = table->appendRow();
    table->setItemWidget(row, 0, again, 0x84, true);
    QApplication::processEvents();
    EXPECT_TRUE(again->isVisible());
    QTest::mouseClick(again, Qt::LeftButton);
    ASSERT_FALSE(owner.events.empty());
    EXPECT_EQ(owner.events.back().id, 200) << "a box placed again reports its new id";

    for (const QPointer<QWidget>& box : old)
        EXPECT_EQ(box.isNull(), box != again) << "the spare that was taken lives on, the others are deleted";
    EXPECT_EQ(table->takeSpareWidget<CCheckBox>(), nullptr);
}

TEST_F(StandardTable, CommittedEditsDeliverANoticeWithTheNewText)
{
    show();
    auto* editor = new CLineEdit(0, &owner);
    table->setColumnEditor(2, editor);
    const int row = table->appendRow();
    table->setItemLonglong(row, 2, 300, eFormatNoFlags, true);
    EXPECT_FALSE(table->editItem(row, 2)) << "the column is not editable yet";
    table->setColumnEditable(2, true);

    owner.events.clear();
    ASSERT_TRUE(table->editItem(row, 2));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "300");
    editor->setText("500");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(owner.events.size(), 1u);
    const RecordedEvent& event = owner.events[0];
    EXPECT_EQ(event.type, 52);
    EXPECT_EQ(event.id, 3);
    EXPECT_EQ(event.value, 2);
    EXPECT_EQ(event.text, "500");
    EXPECT_NE(event.data, nullptr);
    EXPECT_EQ(table->itemLonglong(row, 2), 500) << "a number cell stays a number";

    // Unchanged commits and Escape deliver nothing.
    owner.events.clear();
    ASSERT_TRUE(table->editItem(row, 2));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(table->editItem(row, 2));
    editor->setText("9");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(table->isEditing());
    EXPECT_TRUE(owner.events.empty());
    EXPECT_EQ(table->itemLonglong(row, 2), 500);

    // The view's own edit requests open the column's editor.
    table->edit(table->model()->index(0, 2));
    EXPECT_TRUE(table->isEditing());
    EXPECT_TRUE(editor->isVisible());
    table->clear();
    EXPECT_FALSE(table->isEditing()) << "an edit ends with its row";
}

TEST_F(StandardTable, NoticeDataCarriesRowAndText)
{
    show();
    struct Reader : CBaseWidget {
        Reader() : CBaseWidget("reader", false, nullptr) {}
        bool handleEvent(int type, int, int, QString, void* data) override
        {
            if (type == 52 && data) {
                notice = *static_cast<CTableEditNotice*>(data);
                cell = table->itemText(notice.m_nRow, notice.m_nColumn);
            }
            return true;
        }
        CStandardTable* table = nullptr;
        CTableEditNotice notice;
        QString cell;
    } reader;
    reader.resize(300, 200);
    reader.table = new CStandardTable(0, &reader, 0);
    reader.table->setGeometry(0, 0, 300, 200);
    reader.table->setColumnCount(2);
    reader.table->setColumnEditor(1, new CLineEdit(0, &reader));
    reader.table->setColumnEditable(1, true);
    reader.show();
    reader.table->appendRow();
    const int row = reader.table->appendRow();
    ASSERT_TRUE(reader.table->editItem(row, 1));
    reader.table->columnEditor(1)->setText(QString::fromUtf8("新"));
    QTest::keyClick(reader.table->columnEditor(1), Qt::Key_Return);
    EXPECT_EQ(reader.notice.m_nRow, row);
    EXPECT_EQ(reader.notice.m_nColumn, 1);
    EXPECT_EQ(reader.notice.m_strText, QString::fromUtf8("新"));
    EXPECT_EQ(reader.cell, QString::fromUtf8("新")) << "the cell holds the text when the owner is told";
}

TEST_F(StandardTable, StatisticsLineSitsUnderTheRows)
{
    show();
    EXPECT_EQ(table->statLine(), nullptr);
    table->setStatText(2, "352766.00");
    QApplication::processEvents();
    ASSERT_NE(table->statLine(), nullptr);
    EXPECT_EQ(table->statText(2), "352766.00");
    EXPECT_TRUE(table->statLine()->isVisible());
    EXPECT_EQ(table->statLine()->geometry().top(), table->viewport()->geometry().bottom() + 1);
    EXPECT_EQ(table->statLine()->width(), table->viewport()->width());
}

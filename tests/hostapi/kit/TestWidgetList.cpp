// SPDX-License-Identifier: MIT
#include "hostapi/kit/CWidgetList.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

QWidget* fixedBox(CWidgetList* list, int width, int height)
{
    auto* box = new QWidget(list);
    box->setFixedSize(width, height);
    return box;
}

} // namespace

// Fixed items keep their place from the start whatever the list's length;
// stretches take what is left.
TEST(WidgetList, FixedItemsStayPackedAndStretchesTakeTheRest)
{
    CWidgetList row(Qt::Horizontal);
    QWidget* first = fixedBox(&row, 80, 20);
    QWidget* second = fixedBox(&row, 80, 20);
    row.addFixedSpace(20);
    row.addFixedWidget(first, eAnchorLeading);
    row.addFixedSpace(150);
    row.addFixedWidget(second, eAnchorLeading);
    row.resize(800, 21);
    row.show();
    QApplication::processEvents();
    EXPECT_EQ(first->x(), 20);
    EXPECT_EQ(second->x(), 250);

    CWidgetList stretched(Qt::Horizontal);
    QWidget* left = fixedBox(&stretched, 50, 20);
    auto* middle = new QWidget(&stretched);
    QWidget* right = fixedBox(&stretched, 50, 20);
    stretched.addFixedWidget(left, eAnchorLeading);
    stretched.addStretchWidget(middle, 1, eAnchorFill);
    stretched.addFixedWidget(right, eAnchorLeading);
    stretched.resize(400, 20);
    stretched.show();
    QApplication::processEvents();
    EXPECT_EQ(middle->width(), 300);
    EXPECT_EQ(right->x(), 350);
}

TEST(WidgetList, HiddenItemsGiveUpTheirLength)
{
    CWidgetList column(Qt::Vertical);
    QWidget* top = fixedBox(&column, 100, 30);
    QWidget* bottom = fixedBox(&column, 100, 30);
    column.addFixedWidget(top, eAnchorLeading);
    column.addFixedWidget(bottom, eAnchorLeading);
    column.resize(100, 200);
    column.show();
    top->hide();
    column.updateWidgetLength();
    QApplication::processEvents();
    EXPECT_EQ(bottom->y(), 0);
}

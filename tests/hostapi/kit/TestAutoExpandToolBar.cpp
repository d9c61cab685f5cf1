// SPDX-License-Identifier: MIT
#include "hostapi/kit/CAutoExpandToolBar.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(AutoExpandToolBar, HiddenItemsTakeNoRoomAndNarrowBarsWrap)
{
    CAutoExpandToolBar bar("tc_img_op_hedge_type_bg", 2, 8, 2, 8, -1);
    bar.show();
    std::vector<QPushButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        buttons.push_back(new QPushButton(QString::number(i)));
        buttons.back()->setFixedSize(50, 22);
        bar.addWidget(buttons.back());
        if (i == 0)
            bar.addSeparator();
    }
    EXPECT_EQ(bar.sizeHint(), QSize(2 + 50 + 8 + 1 + 8 + 50 + 8 + 50 + 8, 26));
    bar.resize(400, bar.heightForWidth(400));
    EXPECT_EQ(buttons[0]->x(), 2);
    EXPECT_EQ(buttons[1]->x(), 2 + 50 + 8 + 1 + 8) << "after the separator";
    EXPECT_EQ(buttons[2]->x(), buttons[1]->x() + 58);

    buttons[1]->hide();
    EXPECT_EQ(buttons[2]->x(), 2 + 50 + 8 + 1 + 8) << "a hidden item leaves its place";
    buttons[1]->show();

    EXPECT_EQ(bar.heightForWidth(400), 26);
    EXPECT_EQ(bar.heightForWidth(130), 2 + 22 + 2 + 22 + 2) << "too narrow: a second line";
    bar.resize(130, bar.heightForWidth(130));
    EXPECT_EQ(buttons[2]->pos(), QPoint(2, 26));
}

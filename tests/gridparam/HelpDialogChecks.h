// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CCommonDialog.h"
#include "hostapi/kit/CScrollArea.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/theme/CUiResource.h"

#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <vector>

namespace helpchecks {

// The text blocks of a scrolled help dialog, in the order shown.
inline std::vector<CSimpleTextWidget*> blocks(QWidget& dialog)
{
    std::vector<CSimpleTextWidget*> result;
    for (CSimpleTextWidget* block : dialog.findChildren<CSimpleTextWidget*>("help_block"))
        result.push_back(block);
    return result;
}

// Whether a block uses the heading font rather than the body font (compared
// by what makes them differ: the theme's size and weight).
inline bool hasHeadingFont(const CSimpleTextWidget* block)
{
    const QFont heading = CUiResource::instance()->getFont("fnt_export_text");
    return block->font().pixelSize() == heading.pixelSize() && block->font().bold() == heading.bold();
}

// The scrolled help of the enhanced grid: a 700 x 700 dialog whose blocks all
// keep one width, show their whole text, fit beside the scroll bar and scroll
// when taller than the area; the OK button at the end accepts the dialog.
inline void expectScrolledHelp(CCommonDialog& dialog)
{
    EXPECT_EQ(dialog.title(), QString::fromUtf8("参数说明"));
    EXPECT_EQ(dialog.size(), QSize(700, 700));
    dialog.show();
    QApplication::processEvents();

    auto* scroll = dialog.findChild<CScrollArea*>("help_scroll_area");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->backgroundColorKey(), "clr_algohelp_background");
    EXPECT_EQ(scroll->height(), 700 - dialog.titleBarHeight() - (2 * dialog.frameWidth() + 2));
    EXPECT_EQ(scroll->geometry().top(), dialog.titleBarHeight() + dialog.frameWidth());

    const int width = 700 - 22 - (scroll->scrollBarWidth() + 3);
    QWidget* list = scroll->widget();
    ASSERT_NE(list, nullptr);
    EXPECT_LE(list->width(), scroll->viewport()->width()) << "nothing hides under the scroll bar";
    for (CSimpleTextWidget* block : blocks(dialog)) {
        EXPECT_EQ(block->width(), width) << block->text().toStdString();
        EXPECT_EQ(block->height(), block->heightForWidth(width)) << block->text().toStdString();
        EXPECT_LE(block->geometry().right(), list->width()) << block->text().toStdString();
    }
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "the text is taller than the area";
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0) << "it opens at the start";

    auto* ok = dialog.findChild<CPushButton*>("ok_button");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->controlId(), 102);
    EXPECT_EQ(ok->size(), QSize(80, 30));
    EXPECT_GT(ok->y(), blocks(dialog).back()->geometry().bottom()) << "after the last block";
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace helpchecks

// SPDX-License-Identifier: MIT
#include "common/TestText.h"

#include "gridparam/CRatioGridHelpDialog.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

using testhost::u;

} // namespace

TEST(RatioGridHelpDialog, EachSectionShowsItsWholeTextAtItsSize)
{
    const struct {
        int id;
        QSize size;
        int entries;
        const char* first;
        const char* last;
    } cases[] = {
        {100, QSize(700, 700), 13, "    基准价格类型: 选择作为基准的价格,可选昨收价/今开价/最新价.", "    均线期数: 默认为60."},
        {101, QSize(600, 400), 6, "    买入档位数: 默认为3,则最大委托三笔买单.",
         "    最大买入跌幅: 默认为10%, 如填入7, 则自昨收价下跌7%时停止发新的买入委托."},
        {102, QSize(600, 400), 6, "    卖出档位数: 默认为3,则最大委托三笔买单.",
         "    最大卖出跌幅: 默认为10%, 如填入7, 则自昨收价上涨7%时停止发新的卖出委托."},
    };
    for (const auto& c : cases) {
        CRatioGridHelpDialog dialog(nullptr, c.id);
        EXPECT_TRUE(dialog.helpText().isEmpty()) << c.id << ": empty until it is filled";
        dialog.setHelpText();
        dialog.createUi();
        EXPECT_EQ(dialog.helpId(), c.id);
        EXPECT_EQ(dialog.title(), u("参数说明"));
        EXPECT_EQ(dialog.size(), c.size) << c.id;

        // A newline at the end of the text would add an empty last entry, so this count also
        // guards the ending.
        const QStringList entries = dialog.helpText().split('\n');
        ASSERT_EQ(entries.size(), c.entries) << c.id;
        EXPECT_TRUE(entries.first().startsWith(u(c.first))) << c.id;
        EXPECT_EQ(entries.last(), u(c.last)) << c.id;
        for (const QString& entry : entries) {
            // Exactly four spaces of indent: a fifth fails too.
            EXPECT_TRUE(entry.startsWith("    ") && !entry.startsWith("     ")) << entry.toStdString();
            EXPECT_TRUE(entry.contains(": ")) << entry.toStdString();
        }

        dialog.show();
        // Lets the layout settle, since the checks below compare real widget geometry.
        QApplication::processEvents();
        auto* text = dialog.findChild<CSimpleTextWidget*>("help_text");
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), dialog.helpText());
        EXPECT_EQ(text->textFlags(), 0x1021);
        EXPECT_LE(text->heightForWidth(text->width()), text->height()) << c.id << ": the whole text fits";
        auto* ok = dialog.findChild<CPushButton*>("ok_button");
        ASSERT_NE(ok, nullptr);
        // Both edges are mapped into dialog coordinates, because the widgets may have different
        // parents.
        EXPECT_GE(ok->mapTo(&dialog, QPoint(0, 0)).y(), text->mapTo(&dialog, QPoint(0, text->height())).y())
            << "below the text";
        EXPECT_LE(ok->mapTo(&dialog, QPoint(0, ok->height())).y(), dialog.height()) << "inside the dialog";
        ok->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.id;
    }
}

TEST(RatioGridHelpDialog, AnotherIdHasNoText)
{
    // Takes the neighbours just outside 100 to 102, plus zero and a negative id.
    for (int id : {0, 99, 103, -1}) {
        CRatioGridHelpDialog dialog(nullptr, id);
        dialog.setHelpText();
        dialog.createUi();
        EXPECT_TRUE(dialog.helpText().isEmpty()) << id;
        EXPECT_EQ(dialog.size(), QSize(600, 400)) << id;
    }
}

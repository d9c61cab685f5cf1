// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/panels/CVolRateHelpDialog.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(VolRateHelpDialog, ShowsTheHelpWithoutBlockingAndHidesOnOk)
{
    QWidget parent;
    auto* help = new CVolRateHelpDialog(&parent);
    EXPECT_FALSE(help->isModal());
    EXPECT_EQ(help->title(), QString::fromUtf8("最大成交比例"));
    auto* text = help->findChild<CSimpleTextWidget*>("help_text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), CVolRateHelpDialog::helpText());
    // The whole text fits: the dialog is at least as tall as the wrapped text.
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    help->show();
    QTest::mouseClick(help->findChild<CPushButton*>("help_ok_button"), Qt::LeftButton);
    EXPECT_FALSE(help->isVisible());
}

} // namespace

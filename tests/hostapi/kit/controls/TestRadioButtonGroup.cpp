// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CRadioButtonGroup.h"

#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(RadioButtonGroup, ChecksOneButtonById)
{
    CRadioButtonGroup group(nullptr, 21, 15, false);
    QSignalSpy checked(&group, &CRadioButtonGroup::sigButtonChecked);
    EXPECT_EQ(group.checkedId(), -1);
    group.addButton(48, QString::fromUtf8("普通"));
    group.addButton(49, QString::fromUtf8("专项"));
    group.addButton(49, "duplicate");
    EXPECT_EQ(group.findChildren<QRadioButton*>().size(), 2);
    EXPECT_EQ(group.button(49)->text(), QString::fromUtf8("专项"));

    group.setChecked(48);
    EXPECT_EQ(group.checkedId(), 48);
    group.button(49)->click();
    EXPECT_EQ(group.checkedId(), 49);
    EXPECT_FALSE(group.button(48)->isChecked());
    group.setChecked(50); // unknown: nothing changes
    EXPECT_EQ(group.checkedId(), 49);
    ASSERT_EQ(checked.count(), 2);
    EXPECT_EQ(checked[1][0].toInt(), 49);
}

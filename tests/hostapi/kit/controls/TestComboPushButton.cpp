// SPDX-License-Identifier: MIT
#include "common/EventRecorder.h"

#include "hostapi/kit/controls/CComboPushButton.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct ComboPushButton : ::testing::Test {
    void SetUp() override
    {
        button = new CComboPushButton(1, "tc_img_combo_btn_small_nonormal", 10, 24, 3, 20, false, &owner);
        button->addEntry(0, QString::fromUtf8("账号持仓"), true, true);
        button->addEntry(1, QString::fromUtf8("白名单"), false, true);
        button->addEntry(2, QString::fromUtf8("停用"), false, false);
    }

    RecordingWidget owner;
    CComboPushButton* button = nullptr;
};

} // namespace

TEST_F(ComboPushButton, PickedEntriesDeliverTheirIdAndSettingFromCodeIsSilent)
{
    EXPECT_EQ(button->currentIndex(), 0);
    button->setCurrentEntry(1);
    EXPECT_EQ(button->currentIndex(), 1);
    button->setCurrentEntry(7); // unknown: nothing changes
    EXPECT_EQ(button->currentIndex(), 1);
    EXPECT_TRUE(owner.events.empty());

    button->chooseEntry(0);
    button->chooseEntry(0); // picking the current entry again is reported too
    button->chooseEntry(2); // disabled
    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(owner.events[0].type, 5);
    EXPECT_EQ(owner.events[0].id, 0);
    EXPECT_EQ(owner.events[0].value, 0);
    EXPECT_EQ(owner.events[0].text, QString::fromUtf8("账号持仓"));
    EXPECT_EQ(button->currentIndex(), 0);
}

TEST_F(ComboPushButton, ClickOpensTheEntriesWithTheCurrentOneChecked)
{
    owner.show();
    QTest::mouseClick(button, Qt::LeftButton);
    QMenu* menu = button->entryMenu();
    ASSERT_TRUE(menu->isVisible());
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_TRUE(actions[0]->isChecked());
    EXPECT_FALSE(actions[2]->isEnabled());
    EXPECT_TRUE(owner.events.empty()) << "opening the list picks nothing";
    actions[1]->trigger();
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].id, 1);
    EXPECT_EQ(button->currentIndex(), 1);
    menu->hide();
}

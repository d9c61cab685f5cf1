// SPDX-License-Identifier: MIT
#include "common/EventRecorder.h"

#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSmallNoNormalButton.h"
#include "hostapi/kit/controls/CSmallNormalButton.h"

#include <QTest>
#include <gtest/gtest.h>

// A control reaches the nearest deliverer above it, through plain widgets and
// widget lists, and no further, whether or not that owner handles the event.
TEST(EventRouting, ControlDeliversToNearestOwnerOnly)
{
    RecordingWidget outer;
    auto* row = new CWidgetList(Qt::Horizontal, &outer);
    auto* inner = new RecordingWidget(row);
    auto* holder = new QWidget(inner);
    auto* button = new CPushButton("img_btn_medium_help", 7, holder);

    button->click();

    ASSERT_EQ(inner->events.size(), 1u);
    EXPECT_EQ(inner->events[0].type, 5);
    EXPECT_EQ(inner->events[0].id, 7);
    EXPECT_TRUE(outer.events.empty()) << "an unhandled event must not climb past its owner";
}

TEST(EventRouting, OwnerlessControlReachesHostListeners)
{
    HostBusRecorder bus;
    CSmallNormalButton button(1002, false, 1);
    button.click();
    ASSERT_EQ(bus.events.size(), 1u);
    EXPECT_EQ(bus.events[0].type, 5);
    EXPECT_EQ(bus.events[0].id, 1002);
}

// A deliverer's own events go to the nearest deliverer above it, or to the
// host when it is at the top.
TEST(EventRouting, DelivererPostsUpwardThenToHost)
{
    HostBusRecorder bus;
    RecordingWidget top;
    auto* child = new RecordingWidget(new QWidget(&top));
    int payload = 42;

    child->deliverEvent(3186, 1, 2, "x", &payload);
    ASSERT_EQ(top.events.size(), 1u);
    EXPECT_EQ(top.events[0].type, 3186);
    EXPECT_EQ(top.events[0].data, &payload);
    EXPECT_TRUE(bus.events.empty());

    top.deliverEvent(3197, 0, 1, "", &payload);
    ASSERT_EQ(bus.events.size(), 1u);
    EXPECT_EQ(bus.events[0].type, 3197);
    EXPECT_EQ(bus.events[0].value, 1);
}

TEST(EventRouting, RemovedListenerHearsNothing)
{
    int heard = 0;
    const int handle = CHostEventBus::instance()->addListener([&](int, int, int, const QString&, void*) {
        ++heard;
        return false;
    });
    EXPECT_FALSE(CHostEventBus::instance()->post(1, 0, 0, QString(), nullptr));
    CHostEventBus::instance()->removeListener(handle);
    CHostEventBus::instance()->post(1, 0, 0, QString(), nullptr);
    EXPECT_EQ(heard, 1);
}

// Combo: 73 on every move to an entry, also from code; none for a move to -1.
TEST(KitControls, ComboDeliversEveryIndexChange)
{
    RecordingWidget owner;
    auto* combo = new CComboBox(4, &owner);
    combo->addItem("a"); // the first entry becomes current
    combo->addItem("b");
    combo->setCurrentIndex(1);
    combo->setCurrentIndex(1); // no change, no event
    combo->clear();

    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(owner.events[0].type, 73);
    EXPECT_EQ(owner.events[0].id, 4);
    EXPECT_EQ(owner.events[0].value, 0);
    EXPECT_EQ(owner.events[0].text, "a");
    EXPECT_EQ(owner.events[1].value, 1);
    EXPECT_EQ(owner.events[1].text, "b");
}

// Check box: 69 only when the user toggles it.
TEST(KitControls, CheckBoxDeliversUserTogglesOnly)
{
    RecordingWidget owner;
    owner.resize(200, 50);
    auto* check = new CCheckBox(10, "", QString::fromUtf8("启用"), &owner);
    check->resize(100, 20);
    owner.show();

    check->setChecked(true);
    EXPECT_TRUE(owner.events.empty());

    QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier, QPoint(6, check->height() / 2));
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].type, 69);
    EXPECT_EQ(owner.events[0].id, 10);
    EXPECT_EQ(owner.events[0].value, 0);

    check->click();
    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(owner.events[1].value, 1);
}

TEST(KitControls, ButtonsDeliverClickWithTheirId)
{
    RecordingWidget owner;
    CSmallNoNormalButton outlined(1005, false, &owner, false);
    CSmallNormalButton filled(1002, false, 1, &owner);
    outlined.setParent(&owner);
    filled.setParent(&owner);
    outlined.click();
    filled.click();
    ASSERT_EQ(owner.events.size(), 2u);
    EXPECT_EQ(owner.events[0].id, 1005);
    EXPECT_EQ(owner.events[1].id, 1002);
}

// The kit dialog ends itself on its standard buttons and keeps the rest.
TEST(KitDialog, StandardButtonsEndTheDialog)
{
    CCommonDialog dialog;
    auto* ok = new CPushButton("tc_img_btn_dialog_ok_big", 102, 7, 30, 6, 15, &dialog);
    EXPECT_EQ(ok->text(), QString::fromUtf8("确定"));
    dialog.show();
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());

    EXPECT_FALSE(dialog.handleEvent(5, 1002, 0, QString(), nullptr));
}

// SPDX-License-Identifier: MIT
#include "common/TestText.h"

#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CSmallNoNormalButton.h"
#include "hostapi/kit/controls/CSmallNormalButton.h"
#include "hostapi/kit/theme/CKitStyle.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using testhost::u;

namespace {

// A window with a plain edit to start from and the control under test after
// it, both drawn by the kit style.
struct FocusWindow {
    explicit FocusWindow(QWidget* control) : control(control)
    {
        start = new QLineEdit(&window);
        start->setGeometry(0, 0, 100, 22);
        control->setParent(&window);
        control->setGeometry(0, 40, 120, 26);
        for (QWidget* widget : {static_cast<QWidget*>(start), control})
            widget->setStyle(&style);
        window.resize(200, 100);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    QImage look() { return control->grab().toImage(); }

    CKitStyle style;
    QWidget window;
    QLineEdit* start = nullptr;
    QWidget* control = nullptr;
};

} // namespace

// Every kit control that Tab reaches shows that it has the focus, in the kit's
// own drawing: the text buttons (in each face), drop-downs and check boxes.
// (An edit shows its text cursor.)
TEST(KitStyle, EveryControlTabReachesShowsItsFocus)
{
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> controls = {
        {"action button", [] {
             auto* b = new CSmallNormalButton(1, false, 1);
             b->setText(u("确定"));
             return b;
         }},
        {"neutral button", [] {
             auto* b = new CSmallNormalButton(2, false, 0);
             b->setText(u("取消"));
             return b;
         }},
        {"outlined button", [] {
             auto* b = new CSmallNoNormalButton(3, false, nullptr, false);
             b->setText(u("预览委托"));
             return b;
         }},
        {"drop-down", [] {
             auto* c = new CComboBox(4);
             c->addItem(u("股票账号"));
             return c;
         }},
        {"check box", [] { return new CCheckBox(5, u("启用策略亏损停止")); }},
    };
    for (const auto& entry : controls) {
        SCOPED_TRACE(entry.first);
        FocusWindow shown(entry.second());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown.window));
        shown.start->setFocus();
        QApplication::processEvents();
        const QImage without = shown.look();
        QTest::keyClick(shown.start, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_TRUE(shown.control->hasFocus()) << "Tab does not reach it";
        EXPECT_NE(shown.look(), without) << "its focus is not drawn";
    }
}

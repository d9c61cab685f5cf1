// SPDX-License-Identifier: MIT
#include "hostapi/kit/CBaseDialog.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QWidget* titleBar(CBaseDialog& dialog)
{
    return dialog.findChild<QWidget*>("dialog_title_bar");
}

} // namespace

// The title bar sees every kind of event (paint, enter, leave, show, resize,
// ...); only its mouse events move the dialog. The undefined-behaviour
// sanitizer checks that the others are never handled as mouse events.
TEST(BaseDialog, TitleBarPassesEventsOtherThanTheMouseOn)
{
    CBaseDialog dialog;
    dialog.setTitle(QString::fromUtf8("帮助"));
    dialog.resize(300, 200);
    dialog.show();
    QWidget* bar = titleBar(dialog);
    ASSERT_NE(bar, nullptr);

    const QPoint before = dialog.pos();
    for (QEvent::Type type : {QEvent::Enter, QEvent::Leave, QEvent::HoverMove, QEvent::FocusIn, QEvent::Polish,
                              QEvent::ToolTip, QEvent::User}) {
        SCOPED_TRACE(int(type));
        QEvent event(type);
        QApplication::sendEvent(bar, &event);
    }
    bar->update();
    QApplication::processEvents();
    EXPECT_EQ(dialog.pos(), before);
}

TEST(BaseDialog, DraggingTheTitleBarMovesTheDialog)
{
    CBaseDialog dialog;
    dialog.resize(300, 200);
    dialog.move(100, 100);
    dialog.show();
    QWidget* bar = titleBar(dialog);
    ASSERT_NE(bar, nullptr);
    const QPoint start = dialog.pos();

    const QPoint grip(40, 10);
    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, grip);
    QMouseEvent move(QEvent::MouseMove, grip + QPoint(30, 20), bar->mapToGlobal(grip + QPoint(30, 20)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, grip + QPoint(30, 20));
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));

    // After the release a move without the button leaves the dialog where it is.
    QMouseEvent hover(QEvent::MouseMove, grip, bar->mapToGlobal(grip), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &hover);
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));
}

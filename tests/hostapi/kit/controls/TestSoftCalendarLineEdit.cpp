// SPDX-License-Identifier: MIT
#include "common/EventRecorder.h"

#include "hostapi/kit/controls/CSoftCalendarLineEdit.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(SoftCalendarLineEdit, ShowsTheTimeOnlyWhenEnabled)
{
    CSoftCalendarLineEdit edit(300);
    EXPECT_TRUE(edit.calendarPopup());
    const QDateTime value(QDate(2025, 1, 2), QTime(9, 30, 15));
    edit.setDateTime(value);
    EXPECT_EQ(edit.text(), "2025-01-02");
    edit.setEnableShowTime(true);
    EXPECT_EQ(edit.text(), "2025-01-02 09:30:15");
    EXPECT_EQ(edit.getDateTime(), value);
}

TEST(SoftCalendarLineEdit, InvalidDateTimeLeavesTheFieldAsItIs)
{
    CSoftCalendarLineEdit edit(300);
    const QDateTime value(QDate(2025, 6, 30), QTime(15, 0));
    edit.setDateTime(value);
    for (const char* text : {"", "2025-13-01 00:00:00", "yesterday"})
        edit.setDateTime(QDateTime::fromString(text, "yyyy-MM-dd hh:mm:ss"));
    EXPECT_EQ(edit.getDateTime(), value);
}

TEST(SoftCalendarLineEdit, ReportsOnlyTheTradersChanges)
{
    RecordingWidget owner;
    auto* edit = new CSoftCalendarLineEdit(301, &owner);
    edit->setEnableShowTime(true);
    edit->setDateTime(QDateTime(QDate(2025, 1, 2), QTime(9, 30)));
    EXPECT_TRUE(owner.events.empty());
    owner.show();
    edit->setFocus();
    edit->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(edit, Qt::Key_Up);
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].type, 104);
    EXPECT_EQ(owner.events[0].id, 301);
    EXPECT_EQ(edit->getDateTime().date(), QDate(2025, 1, 3));
}

} // namespace

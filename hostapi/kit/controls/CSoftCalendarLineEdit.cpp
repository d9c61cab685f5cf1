// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CSoftCalendarLineEdit.h"

#include "hostapi/events/CEventDeliverer.h"

#include <QCalendarWidget>

CSoftCalendarLineEdit::CSoftCalendarLineEdit(int id, QWidget* parent)
    : QDateTimeEdit(parent)
    , m_nId(id)
{
    setCalendarPopup(true);
    // calendarWidget() returns null until the calendar pop-up is switched on, so the order
    // matters.
    calendarWidget()->setGridVisible(true);
    setEnableShowTime(false);
    // Runs before the handler is connected, so the starting date delivers no event.
    QDateTimeEdit::setDateTime(QDateTime::currentDateTime());
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
        if (!m_bSettingFromCode)
            CEventDeliverer::deliverFromControl(this, eEventDateEdited, m_nId, 0,
                                                value.toString(displayFormat()), nullptr);
    });
}

CSoftCalendarLineEdit::~CSoftCalendarLineEdit() = default;

void CSoftCalendarLineEdit::setDateTime(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return;
    m_bSettingFromCode = true;
    QDateTimeEdit::setDateTime(dateTime);
    m_bSettingFromCode = false;
}

QDateTime CSoftCalendarLineEdit::getDateTime() const
{
    return dateTime();
}

void CSoftCalendarLineEdit::setEnableShowTime(bool show)
{
    m_bShowTime = show;
    setDisplayFormat(show ? "yyyy-MM-dd hh:mm:ss" : "yyyy-MM-dd");
}

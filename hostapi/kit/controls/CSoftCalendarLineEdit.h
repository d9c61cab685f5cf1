// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QDateTimeEdit>

// The kit's date field with a calendar pop-up, optionally with the time of
// day ("yyyy-MM-dd hh:mm:ss"; without time "yyyy-MM-dd"). When the trader
// changes the date or time it delivers event 104 with its control id;
// setDateTime from code is silent.
class HOSTAPI_EXPORT CSoftCalendarLineEdit : public QDateTimeEdit
{
    Q_OBJECT

public:
    CSoftCalendarLineEdit(int id, QWidget* parent = nullptr);
    ~CSoftCalendarLineEdit() override;

    int controlId() const { return m_nId; }

    // Shows `dateTime`; an invalid one leaves the field as it is.
    void setDateTime(const QDateTime& dateTime);
    QDateTime getDateTime() const;
    // Whether the time of day is shown and edited (off: the date only).
    void setEnableShowTime(bool show);
    bool isShowTime() const { return m_bShowTime; }

private:
    int m_nId;
    bool m_bShowTime = false;
    bool m_bSettingFromCode = false;
};

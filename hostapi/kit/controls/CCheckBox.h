// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QCheckBox>

// The kit's check box. It delivers event 69 (id = control id, value 1 when
// checked, 0 when not) only when the user toggles it; setChecked from code is
// silent, so a caller that needs the reaction calls its handler itself.
class HOSTAPI_EXPORT CCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    // `imageKey` names a host image set for the indicator; empty uses the theme's.
    CCheckBox(int id, const QString& imageKey, const QString& text, QWidget* parent = nullptr);
    CCheckBox(int id, const QString& text, QWidget* parent = nullptr);
    ~CCheckBox() override;

    int controlId() const { return m_nId; }
    // For a check box that is placed again in another row of a list.
    void setControlId(int id) { m_nId = id; }

private:
    int m_nId;
};

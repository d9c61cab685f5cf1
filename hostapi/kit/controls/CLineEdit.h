// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QLineEdit>

// The kit's one-line text field. It delivers nothing; owners read it.
class HOSTAPI_EXPORT CLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    // `frameless` draws the field without its border (for editors inside tables).
    CLineEdit(int id, QWidget* parent = nullptr, bool frameless = false);
    ~CLineEdit() override;

    int controlId() const { return m_nId; }

    void setInt(int value);
    // The text as a base-10 integer; 0 when it is not one.
    int toInt() const;
    void setDouble(double value, int decimals = 2);
    double toDouble() const;

private:
    int m_nId;
};

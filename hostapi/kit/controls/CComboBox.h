// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QComboBox>

// The kit's drop-down. Whenever its current index moves to an entry, by the
// user or from code (setCurrentIndex, setCurrentText, the first addItem after a
// clear), it delivers event 73 to its owner: id = the control id, value = the
// new index, text = the entry's text.
class HOSTAPI_EXPORT CComboBox : public QComboBox
{
    Q_OBJECT

public:
    CComboBox(int id, QWidget* parent = nullptr);
    ~CComboBox() override;

    int controlId() const { return m_nId; }

private:
    int m_nId;
};

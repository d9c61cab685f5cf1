// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QWidget>

class QBoxLayout;
class QButtonGroup;
class QRadioButton;

// The kit's row (or column) of mutually exclusive radio buttons, addressed by
// ids of the owner's choosing. Delivers no host event; owners read checkedId()
// or listen to sigButtonChecked.
class HOSTAPI_EXPORT CRadioButtonGroup : public QWidget
{
    Q_OBJECT

public:
    // `indicatorWidth` is the width each button gives its indicator and the gap
    // before the text (a button is that plus its text wide); `spacing` the
    // pixels between buttons; `vertical` stacks them instead of lining them up.
    CRadioButtonGroup(QWidget* parent, int indicatorWidth, int spacing, bool vertical);
    ~CRadioButtonGroup() override;

    // Appends a button; the group owns it. An id that is already taken is ignored.
    void addButton(int id, const QString& text);
    // Checks the button with that id; an unknown id changes nothing.
    void setChecked(int id);
    // Id of the checked button, -1 while none is checked.
    int checkedId() const;
    // The button with that id, null when there is none (tests and tools).
    QRadioButton* button(int id) const;

signals:
    // The user or setChecked checked the button with this id.
    void sigButtonChecked(int id);

private:
    int m_nIndicatorWidth;
    QBoxLayout* m_pLayout;
    QButtonGroup* m_pGroup;
};

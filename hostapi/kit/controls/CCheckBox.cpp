// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CCheckBox.h"

#include "hostapi/events/CEventDeliverer.h"

CCheckBox::CCheckBox(int id, const QString& imageKey, const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
    , m_nId(id)
{
    Q_UNUSED(imageKey);
    // clicked is emitted for user toggles (mouse, keyboard) and click(), never
    // for setChecked: exactly the kit's contract.
    connect(this, &QCheckBox::clicked, this, [this](bool checked) {
        CEventDeliverer::deliverFromControl(this, eEventCheckToggled, m_nId, checked ? 1 : 0, QCheckBox::text(), nullptr);
    });
}

CCheckBox::CCheckBox(int id, const QString& text, QWidget* parent)
    : CCheckBox(id, QString(), text, parent)
{
}

CCheckBox::~CCheckBox() = default;

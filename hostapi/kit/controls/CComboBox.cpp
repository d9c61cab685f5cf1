// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CComboBox.h"

#include "hostapi/events/CEventDeliverer.h"

CComboBox::CComboBox(int id, QWidget* parent)
    : QComboBox(parent)
    , m_nId(id)
{
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index >= 0)
            CEventDeliverer::deliverFromControl(this, eEventComboChanged, m_nId, index, itemText(index), nullptr);
    });
}

CComboBox::~CComboBox() = default;

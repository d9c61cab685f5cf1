// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CRadioButtonGroup.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

CRadioButtonGroup::CRadioButtonGroup(QWidget* parent, int indicatorWidth, int spacing, bool vertical)
    : QWidget(parent)
    , m_nIndicatorWidth(indicatorWidth)
    , m_pLayout(new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this))
    , m_pGroup(new QButtonGroup(this))
{
    m_pGroup->setExclusive(true);
    // A switch toggles two buttons, the old one off and the new one on; only the second is passed
    // on.
    connect(m_pGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit sigButtonChecked(id);
    });

    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(spacing);
    m_pLayout->addStretch(1);
}

CRadioButtonGroup::~CRadioButtonGroup() = default;

void CRadioButtonGroup::addButton(int id, const QString& text)
{
    if (m_pGroup->button(id))
        return;
    auto* radio = new QRadioButton(text, this);
    radio->setObjectName(QString("radio_button_%1").arg(id));
    CUiResource::instance()->applyFont(radio, "fnt_default_normal_fix");
    radio->setFocusPolicy(Qt::NoFocus);
    // The font has to be applied first, because the text is measured with it. An indicator width
    // of 20 and a 30-pixel text give 20 + 30 + 4 = 54.
    radio->setFixedWidth(m_nIndicatorWidth + radio->fontMetrics().horizontalAdvance(text) + 4);
    m_pGroup->addButton(radio, id);
    // Before the closing stretch, so the buttons stay together at the start.
    m_pLayout->insertWidget(m_pLayout->count() - 1, radio);
}

void CRadioButtonGroup::setChecked(int id)
{
    if (QAbstractButton* radio = m_pGroup->button(id))
        radio->setChecked(true);
}

int CRadioButtonGroup::checkedId() const
{
    return m_pGroup->checkedId();
}

QRadioButton* CRadioButtonGroup::button(int id) const
{
    return qobject_cast<QRadioButton*>(m_pGroup->button(id));
}

// SPDX-License-Identifier: MIT
#include "hostapi/kit/CWidgetList.h"

#include <QBoxLayout>

CWidgetList::CWidgetList(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_eOrientation(orientation)
    , m_pLayout(new QBoxLayout(orientation == Qt::Horizontal ? QBoxLayout::LeftToRight
                                                             : QBoxLayout::TopToBottom,
                               this))
{
    m_pLayout->setContentsMargins(0, 0, 0, 0);
    m_pLayout->setSpacing(0);
    // A tail spacer without stretch: it takes the free length only when no
    // item stretches, which keeps fixed items packed at the start instead of
    // spreading them apart.
    m_pLayout->addStretch(0);
}

int CWidgetList::insertIndex() const
{
    // The tail counts as an item: an empty list gives 0, and after two additions count() is 3 and
    // the next item goes to 2.
    return m_pLayout->count() - 1;
}

CWidgetList::~CWidgetList() = default;

void CWidgetList::setMargin(int left, int top, int right, int bottom)
{
    m_pLayout->setContentsMargins(left, top, right, bottom);
}

void CWidgetList::setSpacing(int spacing)
{
    m_pLayout->setSpacing(spacing);
}

Qt::Alignment CWidgetList::alignmentFor(int anchor) const
{
    const bool horizontal = m_eOrientation == Qt::Horizontal;
    switch (anchor) {
    case eAnchorLeading:
        return horizontal ? Qt::AlignTop : Qt::AlignLeft;
    case eAnchorCenter:
        return horizontal ? Qt::AlignVCenter : Qt::AlignHCenter;
    case eAnchorTrailing:
        return horizontal ? Qt::AlignBottom : Qt::AlignRight;
    default:
        return Qt::Alignment(); // fill
    }
}

void CWidgetList::addFixedWidget(QWidget* widget, int anchor, bool)
{
    if (!widget)
        return;
    m_pLayout->insertWidget(insertIndex(), widget, 0, alignmentFor(anchor));
}

void CWidgetList::addStretchWidget(QWidget* widget, int stretch, int anchor, bool)
{
    if (!widget)
        return;
    // Expanding along the list lets the widget grow past its size hint; the policy across the list
    // is left alone.
    QSizePolicy policy = widget->sizePolicy();
    if (m_eOrientation == Qt::Horizontal)
        policy.setHorizontalPolicy(QSizePolicy::Expanding);
    else
        policy.setVerticalPolicy(QSizePolicy::Expanding);
    widget->setSizePolicy(policy);
    m_pLayout->insertWidget(insertIndex(), widget, stretch, alignmentFor(anchor));
}

void CWidgetList::addFixedSpace(int pixels)
{
    m_pLayout->insertSpacing(insertIndex(), pixels);
}

void CWidgetList::addStretchSpace(int stretch)
{
    m_pLayout->insertStretch(insertIndex(), stretch);
}

void CWidgetList::updateWidgetLength()
{
    // activate() skips a layout that is already up to date, so it is invalidated first;
    // updateGeometry() then tells a parent layout that the size hint may have changed.
    m_pLayout->invalidate();
    m_pLayout->activate();
    updateGeometry();
}

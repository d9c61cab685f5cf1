// SPDX-License-Identifier: MIT
#include "hostapi/kit/CScrollArea.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QScrollBar>

CScrollArea::CScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

CScrollArea::~CScrollArea() = default;

void CScrollArea::setBackgroundColorKey(const QString& key)
{
    m_strBackgroundKey = key;
    // The palettes keep the colour found now; after a theme change the key has to be set again.
    const QColor color = CUiResource::instance()->getColor(key);
    for (QWidget* surface : {static_cast<QWidget*>(this), viewport()}) {
        QPalette palette = surface->palette();
        palette.setColor(QPalette::Window, color);
        surface->setPalette(palette);
        surface->setAutoFillBackground(true);
    }
}

int CScrollArea::scrollBarWidth() const
{
    return verticalScrollBar()->sizeHint().width();
}

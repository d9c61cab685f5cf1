// SPDX-License-Identifier: MIT
#include "strategysetting/CSpliterLineWidget.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QPainter>

CSpliterLineWidget::CSpliterLineWidget(QWidget* parent)
    : CBaseWidget("spliter_line_widget", false, parent)
{
}

CSpliterLineWidget::~CSpliterLineWidget() = default;

void CSpliterLineWidget::paintEvent(QPaintEvent* event)
{
    CBaseWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(CUiResource::instance()->getColor("clr_param_table_gridline"), 1));
    // Integer division: a height of 3 gives row 1, the middle one.
    const int y = height() / 2;
    painter.drawLine(0, y, width(), y);
}

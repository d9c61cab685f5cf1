// SPDX-License-Identifier: MIT
#include "hostapi/kit/CBaseWidget.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QPainter>

CBaseWidget::CBaseWidget(const QString& objectName, bool opaque, QWidget* parent)
    : CEventWidgetT<QWidget>(parent)
    , m_bOpaque(opaque)
{
    setObjectName(objectName);
}

CBaseWidget::~CBaseWidget() = default;

void CBaseWidget::setContentWidget(QWidget* content, int x, int y, bool fill)
{
    // The replaced widget is hidden, not deleted, and remains a child of its present parent.
    if (m_pContent && m_pContent != content)
        m_pContent->hide();
    m_pContent = content;
    m_nContentX = x;
    m_nContentY = y;
    m_bFillContent = fill;
    if (!content)
        return;
    if (content->parentWidget() != this)
        content->setParent(this);
    placeContent();
    content->show();
}

void CBaseWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeContent();
}

void CBaseWidget::placeContent()
{
    if (!m_pContent)
        return;
    // Only the left and top are offset: content at (10, 20) in a 200x100 widget gets 190x80.
    if (m_bFillContent)
        m_pContent->setGeometry(m_nContentX, m_nContentY, width() - m_nContentX, height() - m_nContentY);
    else
        m_pContent->move(m_nContentX, m_nContentY);
}

void CBaseWidget::paintEvent(QPaintEvent* event)
{
    if (m_bOpaque) {
        QPainter painter(this);
        painter.fillRect(rect(), CUiResource::instance()->getColor("clr_global_panel_bg"));
    }
    QWidget::paintEvent(event);
}

QSize CBaseWidget::sizeHint() const
{
    if (!m_pContent)
        return QWidget::sizeHint();
    return m_pContent->sizeHint() + QSize(m_nContentX, m_nContentY);
}

QSize CBaseWidget::minimumSizeHint() const
{
    if (!m_pContent)
        return QWidget::minimumSizeHint();
    return m_pContent->minimumSizeHint() + QSize(m_nContentX, m_nContentY);
}

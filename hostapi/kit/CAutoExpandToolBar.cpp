// SPDX-License-Identifier: MIT
#include "hostapi/kit/CAutoExpandToolBar.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Used by doLayout and sizeHint alike; if they differed, a bar given its preferred width could
// wrap.
const int kSeparatorWidth = 1;

int itemWidth(const QWidget* widget)
{
    // The maximum is applied last and so wins over the minimum: a hint of 80 with a maximum of 60
    // gives 60, with a minimum of 100 it gives 100.
    const QSize hint = widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
    return std::max(hint.width(), 0);
}

int itemHeight(const QWidget* widget)
{
    const QSize hint = widget->sizeHint().expandedTo(widget->minimumSize()).boundedTo(widget->maximumSize());
    return std::max(hint.height(), 0);
}

} // namespace

CAutoExpandToolBar::CAutoExpandToolBar(const QString& backgroundKey, int leftMargin, int spacing,
                                       int verticalMargin, int rightMargin, int height, QWidget* parent)
    : QWidget(parent)
    , m_strBackgroundKey(backgroundKey)
    , m_nLeftMargin(leftMargin)
    , m_nSpacing(spacing)
    , m_nVerticalMargin(verticalMargin)
    , m_nRightMargin(rightMargin)
    , m_nFixedHeight(height)
{
    // The fixed vertical policy keeps a layout from stretching the bar, and the height-for-width
    // flag announces that its height depends on the width it gets.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

CAutoExpandToolBar::~CAutoExpandToolBar() = default;

void CAutoExpandToolBar::addWidget(QWidget* widget)
{
    // A null widget marks a separator in the item list, so it must not get in this way.
    if (!widget)
        return;
    if (widget->parentWidget() != this)
        widget->setParent(this);
    widget->installEventFilter(this);
    Item item;
    item.widget = widget;
    // Listed before show(), because showing may set off the event filter's relayout, which must
    // already find the item.
    m_vecItems.push_back(item);
    // A widget that was hidden by an explicit call stays hidden; one that was merely never shown
    // yet is shown.
    if (!widget->isHidden() || !widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
        widget->show();
    relayout();
}

void CAutoExpandToolBar::addSeparator()
{
    m_vecItems.push_back(Item());
    relayout();
}

int CAutoExpandToolBar::lineHeight() const
{
    int height = 0;
    for (const Item& item : m_vecItems) {
        if (item.widget && !item.widget->isHidden())
            height = std::max(height, itemHeight(item.widget));
    }
    // All lines share the height of the tallest visible item, and a bar without visible items
    // still gets 16 pixels.
    return std::max(height, 16);
}

int CAutoExpandToolBar::doLayout(int width, bool apply)
{
    const int line = lineHeight();
    int x = m_nLeftMargin;
    int y = m_nVerticalMargin;
    bool lineEmpty = true;
    bool pendingSeparator = false;
    // Points into m_vecItems, which must not grow or shrink during the loop.
    Item* separator = nullptr;
    for (Item& item : m_vecItems) {
        if (!item.widget) {
            // A separator only shows between two items of the same line.
            item.separatorShown = false;
            if (!lineEmpty) {
                // Held back until a visible widget follows, so a separator at the end is not
                // shown. Of several in a row, the last one is used.
                pendingSeparator = true;
                separator = &item;
            }
            continue;
        }
        if (item.widget->isHidden())
            continue;
        const int w = itemWidth(item.widget);
        // The separator's room counts towards the fit, so it is not left behind at a line's end.
        const int needed = pendingSeparator ? kSeparatorWidth + m_nSpacing + w : w;
        // With margins of 5, spacing 4, a width of 100 and two items of 50, the second would start
        // at 59 and end at 109, past 95, so it wraps. The first item is placed even if it is too
        // wide, since wrapping would not help.
        if (!lineEmpty && x + needed > width - m_nRightMargin) {
            x = m_nLeftMargin;
            y += line + m_nVerticalMargin;
            // A separator that falls on a line break is dropped; its separatorShown was already
            // cleared.
            pendingSeparator = false;
        }
        if (pendingSeparator) {
            separator->separatorShown = true;
            separator->separatorX = x;
            // The line covers about the middle half: at a line height of 20 it starts 5 down and
            // is 10 long.
            separator->separatorY = y + line / 4;
            separator->separatorHeight = line - line / 2;
            x += kSeparatorWidth + m_nSpacing;
            pendingSeparator = false;
        }
        if (apply) {
            const int h = itemHeight(item.widget);
            item.widget->setGeometry(x, y + (line - h) / 2, w, h);
        }
        x += w + m_nSpacing;
        lineEmpty = false;
    }
    // With a vertical margin of 2 and lines of 20, one line needs 24 and two need 46.
    return y + line + m_nVerticalMargin;
}

void CAutoExpandToolBar::relayout()
{
    // A hidden bar places its items when it is shown (or resized): a bar
    // filled before it shows then lays out once instead of once per item.
    if (isVisible())
        doLayout(width(), true);
    // Needed for a hidden bar too, since its hints have changed; update() then redraws separators
    // that moved or vanished.
    updateGeometry();
    update();
}

void CAutoExpandToolBar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Catches up on the placing that relayout skipped while the bar was hidden.
    doLayout(width(), true);
}

QSize CAutoExpandToolBar::sizeHint() const
{
    // The width for everything on one line: margins of 5, spacing 4 and two items of 50 around a
    // separator give 10 + 50 + 4 + 1 + 4 + 50 = 119, at which doLayout does not wrap.
    int width = m_nLeftMargin + m_nRightMargin;
    bool first = true;
    for (const Item& item : m_vecItems) {
        if (item.widget && item.widget->isHidden())
            continue;
        if (!first)
            width += m_nSpacing;
        width += item.widget ? itemWidth(item.widget) : kSeparatorWidth;
        first = false;
    }
    const int height = m_nFixedHeight > 0 ? m_nFixedHeight : lineHeight() + 2 * m_nVerticalMargin;
    return QSize(width, height);
}

QSize CAutoExpandToolBar::minimumSizeHint() const
{
    // The bar may shrink until its widest visible item just fits, as the others can move to
    // further lines.
    int widest = 0;
    for (const Item& item : m_vecItems) {
        if (item.widget && !item.widget->isHidden())
            widest = std::max(widest, itemWidth(item.widget));
    }
    const int height = m_nFixedHeight > 0 ? m_nFixedHeight : lineHeight() + 2 * m_nVerticalMargin;
    return QSize(widest + m_nLeftMargin + m_nRightMargin, height);
}

int CAutoExpandToolBar::heightForWidth(int width) const
{
    if (m_nFixedHeight > 0)
        return m_nFixedHeight;
    // Measures only: with apply false, no widget is moved.
    return const_cast<CAutoExpandToolBar*>(this)->doLayout(width, false);
}

void CAutoExpandToolBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    doLayout(width(), true);
}

bool CAutoExpandToolBar::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::LayoutRequest:
        // A widget that has since been given another parent no longer triggers a layout here.
        if (watched->parent() == this)
            relayout();
        break;
    default:
        break;
    }
    // The event is only watched, not consumed, so the item still handles it itself.
    return QWidget::eventFilter(watched, event);
}

void CAutoExpandToolBar::paintEvent(QPaintEvent*)
{
    CUiResource* theme = CUiResource::instance();
    QPainter painter(this);
    // Painted from back to front: colour, theme image, bottom edge, then separators at the
    // positions doLayout stored.
    painter.fillRect(rect(), theme->getColor("clr_toolbar_bg"));
    theme->getIcon(m_strBackgroundKey).paint(&painter, rect());
    painter.setPen(theme->getColor("clr_param_table_gridline"));
    painter.drawLine(0, height() - 1, width(), height() - 1);
    for (const Item& item : m_vecItems) {
        if (!item.widget && item.separatorShown)
            painter.drawLine(item.separatorX, item.separatorY, item.separatorX,
                             item.separatorY + item.separatorHeight);
    }
}

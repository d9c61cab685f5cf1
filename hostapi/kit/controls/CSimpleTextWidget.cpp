// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CSimpleTextWidget.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QEvent>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace {

const int kPadding = 2;

// Gives the starting flags only, without word wrap; setTextFlags later replaces the whole set,
// alignment included.
int flagsForStyle(int style)
{
    switch (style) {
    case -1:
        return Qt::AlignCenter;
    case 3:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

CSimpleTextWidget::CSimpleTextWidget(const QString& text, QWidget* parent)
    : CSimpleTextWidget(false, 0, text, parent)
{
}

CSimpleTextWidget::CSimpleTextWidget(bool selectable, int style, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_strText(text)
    , m_nFlags(flagsForStyle(style))
    , m_clrText(CUiResource::instance()->getColor("clr_text_normal"))
{
    Q_UNUSED(selectable);
    CUiResource::instance()->applyFont(this, "fnt_default_normal_fix");
}

CSimpleTextWidget::~CSimpleTextWidget() = default;

void CSimpleTextWidget::setText(const QString& text)
{
    m_strText = text;
    // An invalid size marks the cached hint as stale, and updateGeometry makes the parent layout
    // ask again.
    m_sizeHint = QSize();
    updateGeometry();
    update();
}

void CSimpleTextWidget::setTextFlags(int flags)
{
    m_nFlags = flags;
    m_sizeHint = QSize();
    updateGeometry();
    update();
}

void CSimpleTextWidget::setFontKey(const QString& key)
{
    // The cached hint is dropped in changeEvent when the font really changes, so it is not reset
    // here.
    CUiResource::instance()->applyFont(this, key);
    updateGeometry();
    update();
}

void CSimpleTextWidget::setTextColorKey(const QString& key)
{
    setTextColor(CUiResource::instance()->getColor(key));
}

void CSimpleTextWidget::setTextColor(const QColor& color)
{
    m_clrText = color;
    update();
}

void CSimpleTextWidget::setBackgroundColorKey(const QString& key)
{
    m_clrBackground = CUiResource::instance()->getColor(key);
    update();
}

void CSimpleTextWidget::setLineHeight(int pixels)
{
    m_nLineHeight = pixels;
    m_sizeHint = QSize();
    updateGeometry();
    update();
}

int CSimpleTextWidget::lineStep() const
{
    // The line height can only spread lines, never squeeze them: with a 16-pixel font, 24 gives 24
    // and 10 gives 16.
    return qMax(fontMetrics().height(), m_nLineHeight);
}

QVector<CSimpleTextWidget::Line> CSimpleTextWidget::layoutLines(int width) const
{
    QVector<Line> lines;
    const bool wrap = m_nFlags & Qt::TextWordWrap;
    // A width of 100 leaves 96 for text; the floor of 1 keeps the line width positive for very
    // narrow widgets.
    const int available = qMax(1, width - 2 * kPadding);
    const QStringList paragraphs = m_strText.split('\n');
    for (const QString& paragraph : paragraphs) {
        // An empty paragraph is kept as a line of its own, so blank lines still take up height.
        if (!wrap || paragraph.isEmpty()) {
            lines.append({paragraph, fontMetrics().horizontalAdvance(paragraph)});
            continue;
        }
        QTextLayout layout(paragraph, font());
        QTextOption option;
        // Words too long for a line are broken inside the word instead of running past the edge.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(available);
            const QString part = paragraph.mid(line.textStart(), line.textLength());
            lines.append({part, qCeil(line.naturalTextWidth())});
        }
        layout.endLayout();
    }
    return lines;
}

QSize CSimpleTextWidget::sizeHint() const
{
    if (m_sizeHint.isValid())
        return m_sizeHint;
    int widest = 0;
    const QStringList paragraphs = m_strText.split('\n');
    for (const QString& paragraph : paragraphs)
        widest = qMax(widest, fontMetrics().horizontalAdvance(paragraph));
    // With a step of 16, one paragraph gets the floor of 20 and two get 32.
    m_sizeHint = QSize(widest + 2 * kPadding, qMax(20, lineStep() * paragraphs.size()));
    return m_sizeHint;
}

void CSimpleTextWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_sizeHint = QSize();
    QWidget::changeEvent(event);
}

QSize CSimpleTextWidget::minimumSizeHint() const
{
    // Wrapped text may shrink to a narrow column and grow downwards, while unwrapped text needs
    // its full width.
    if (m_nFlags & Qt::TextWordWrap)
        return QSize(20, lineStep());
    return sizeHint();
}

bool CSimpleTextWidget::hasHeightForWidth() const
{
    return m_nFlags & Qt::TextWordWrap;
}

int CSimpleTextWidget::heightForWidth(int width) const
{
    // Three lines at a step of 16 need 3 * 16 + 4 = 52 pixels.
    return layoutLines(width).size() * lineStep() + 2 * kPadding;
}

void CSimpleTextWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_clrBackground.isValid())
        painter.fillRect(rect(), m_clrBackground);
    painter.setPen(m_clrText);
    painter.setFont(font());

    const QVector<Line> lines = layoutLines(width());
    const int step = lineStep();
    const int blockHeight = lines.size() * step;
    int y = kPadding;
    if (m_nFlags & Qt::AlignVCenter)
        y = (height() - blockHeight) / 2;
    else if (m_nFlags & Qt::AlignBottom)
        y = height() - blockHeight - kPadding;
    for (const Line& line : lines) {
        int x = kPadding;
        if (m_nFlags & Qt::AlignHCenter)
            x = (width() - line.width) / 2;
        else if (m_nFlags & Qt::AlignRight)
            x = width() - line.width - kPadding;
        // x already holds the horizontal alignment, so the text is drawn from the left of a
        // rectangle at least as wide as the line.
        painter.drawText(QRect(x, y, qMax(line.width, width() - x), step), Qt::AlignLeft | Qt::AlignVCenter,
                         line.text);
        y += step;
    }
}

#include "hostapi/kit/tables/CBaseNormalTableDelegate.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QPainter>
#include <QStyle>

CBaseNormalTableDelegate::CBaseNormalTableDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    CUiResource* theme = CUiResource::instance();
    m_clrBase = theme->getColor("clr_param_table_bg");
    m_clrAlternate = theme->getColor("clr_list_table_alternate_bg");
    m_clrSelection = theme->getColor("clr_selection");
    m_clrText = theme->getColor("clr_param_table_text");
    m_clrSelectedText = theme->getColor("clr_text_highlight");
    m_clrDisabledText = theme->getColor("clr_param_table_disabled_text");
}

void CBaseNormalTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const bool alternate = option.features & QStyleOptionViewItem::Alternate;
    painter->fillRect(option.rect, selected ? m_clrSelection : alternate ? m_clrAlternate : m_clrBase);
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;
    const QRect textRect = option.rect.adjusted(4, 0, -4, 0);
    painter->setFont(option.font);
    painter->setPen(!(option.state & QStyle::State_Enabled) ? m_clrDisabledText
                    : selected                             ? m_clrSelectedText
                                                           : m_clrText);
    // Eliding measures the text, and drawing it measures it again; a text
    // that cannot be wider than the cell (every character at most the font's
    // widest) is drawn as it is.
    const bool fits = text.size() * option.fontMetrics.maxWidth() <= textRect.width();
    painter->drawText(textRect, Qt::AlignCenter,
                      fits ? text : option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
}

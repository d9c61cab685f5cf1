// SPDX-License-Identifier: MIT
#include "hostapi/kit/tables/CBaseNormalTableDelegate.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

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
    // Selection wins over the alternate shade, so a selected odd row looks like any other selected
    // row.
    painter->fillRect(option.rect, selected ? m_clrSelection : alternate ? m_clrAlternate : m_clrBase);
    const QVariant check = index.data(Qt::CheckStateRole);
    if (check.isValid()) {
        QStyleOptionButton mark;
        mark.rect = checkRect(option);
        mark.palette = option.palette;
        mark.state = check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        // The mark looks enabled only if the view is enabled and the model reports the cell as
        // user-checkable; a locked column therefore draws its marks disabled.
        if ((option.state & QStyle::State_Enabled) && (index.flags() & Qt::ItemIsUserCheckable))
            mark.state |= QStyle::State_Enabled;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &mark, painter, nullptr);
    }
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
    // With a widest character of 20 pixels and a cell 100 wide, the text has 92: four characters
    // need at most 80 and are drawn directly, while five could need 100 and go through
    // elidedText(), which still returns them whole if they measure narrower.
    painter->drawText(textRect, Qt::AlignCenter,
                      fits ? text : option.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
}

QSize CBaseNormalTableDelegate::checkBoxSize(const QFont& font) const
{
    // The size starts invalid, so the first call always measures. Only the last font is
    // remembered; cells alternating between two fonts would build a check box each time.
    if (!m_sizeCheckBox.isValid() || font != m_fntChecked) {
        QCheckBox probe;
        probe.setFont(font);
        m_sizeCheckBox = probe.sizeHint();
        m_fntChecked = font;
    }
    return m_sizeCheckBox;
}

QRect CBaseNormalTableDelegate::checkBoxRect(const QStyleOptionViewItem& option) const
{
    // The check box would be centred in the cell at its size hint.
    const QSize box = checkBoxSize(option.font).boundedTo(option.rect.size());
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, box, option.rect);
}

QRect CBaseNormalTableDelegate::checkRect(const QStyleOptionViewItem& option) const
{
    // The indicator is drawn at the box's left, centred in its height.
    QStyleOptionButton button;
    button.rect = checkBoxRect(option);
    QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_CheckBoxIndicator, &button, nullptr);
}

bool CBaseNormalTableDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                           const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!(index.flags() & Qt::ItemIsUserCheckable) || !index.data(Qt::CheckStateRole).isValid())
        return false;
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonPress
        && event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // The whole check-box rectangle takes the click, not just the drawn indicator. Clicks
    // elsewhere in the cell are left to the view, which can still select the row.
    if (mouse->button() != Qt::LeftButton || !checkBoxRect(option).contains(mouse->pos()))
        return false;
    // The press and a double click are taken, so that only the release
    // toggles, as a check box does.
    if (event->type() != QEvent::MouseButtonRelease)
        return true;
    // The wanted state is passed, not a toggle request; the model compares it with the stored one
    // before it toggles.
    const int checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    return model->setData(index, checked, Qt::CheckStateRole);
}

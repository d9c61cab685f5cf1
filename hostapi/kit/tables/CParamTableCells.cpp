// SPDX-License-Identifier: MIT
#include "hostapi/kit/tables/CParamTableCells.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QModelIndex>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>

void CParamTableCells::paintLabelCell(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index)
{
    CUiResource* theme = CUiResource::instance();
    painter->save();
    painter->fillRect(option.rect, theme->getColor("clr_param_table_label_bg"));
    painter->setFont(option.font);
    painter->setPen(theme->getColor(hasWarning(index) ? "clr_global_rise" : "clr_param_table_label_text"));
    const QRect area = option.rect.adjusted(6, 0, -4, 0);
    // The text is shortened to the width it is drawn in: a 100 pixel cell leaves 90 after the
    // insets.
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                    area.width()));
    painter->restore();
}

void CParamTableCells::paintValueBackground(QPainter* painter, const QStyleOptionViewItem& option)
{
    CUiResource* theme = CUiResource::instance();
    QColor background = theme->getColor("clr_param_table_bg");
    // Selection is tested first, so a selected cell under the mouse keeps the selection colour.
    if (option.state & QStyle::State_Selected)
        background = theme->getColor("clr_selection");
    else if (option.state & QStyle::State_MouseOver)
        background = QColor("#222833");
    painter->fillRect(option.rect, background);
}

// A cell without the role yields an empty string and so counts as unmarked.
bool CParamTableCells::hasWarning(const QModelIndex& index)
{
    return !index.data(eWarningRole).toString().isEmpty();
}

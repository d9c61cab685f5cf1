// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QStyledItemDelegate>

// The painter of a CBaseNormalTable's cells, straight from the theme: one fill
// (base, alternate row or selection) and one centred text per cell, elided
// when it does not fit. The style's item painting (with the host's style
// sheet) costs several times more, and a table of thousands of rows repaints
// often. The theme's colours are read once, when the delegate is made. The
// shell's own lists over their models paint with it too
// (CBaseNormalTable::applyListLook).
//
// A cell with a check mark (Qt::CheckStateRole) shows the style's check-box
// indicator where a text-less CCheckBox centred in the cell would show it; a
// left click released on the mark toggles it through the model, which tells
// the table's owner.
class HOSTAPI_EXPORT CBaseNormalTableDelegate : public QStyledItemDelegate
{
public:
    explicit CBaseNormalTableDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where the mark of a cell with this rectangle and font is drawn, and the
    // rectangle that takes its clicks (the check box's).
    QRect checkRect(const QStyleOptionViewItem& option) const;
    QRect checkBoxRect(const QStyleOptionViewItem& option) const;

private:
    // The size a text-less check box has in this font (asked of a check box
    // once per font, so that the mark sits to the pixel where the widget did).
    QSize checkBoxSize(const QFont& font) const;

    QColor m_clrBase;
    QColor m_clrAlternate;
    QColor m_clrSelection;
    QColor m_clrText;
    QColor m_clrSelectedText;
    QColor m_clrDisabledText;
    mutable QFont m_fntChecked;
    mutable QSize m_sizeCheckBox;
};

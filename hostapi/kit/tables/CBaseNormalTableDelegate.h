#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QColor>
#include <QStyledItemDelegate>

// The painter of a CBaseNormalTable's cells, straight from the theme: one fill
// (base, alternate row or selection) and one centred text per cell, elided
// when it does not fit. The style's item painting (with the host's style
// sheet) costs several times more, and a table of thousands of rows repaints
// often. The theme's colours are read once, when the delegate is made. The
// shell's own lists over their models paint with it too.
class HOSTAPI_EXPORT CBaseNormalTableDelegate : public QStyledItemDelegate
{
public:
    explicit CBaseNormalTableDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QColor m_clrBase;
    QColor m_clrAlternate;
    QColor m_clrSelection;
    QColor m_clrText;
    QColor m_clrSelectedText;
    QColor m_clrDisabledText;
};

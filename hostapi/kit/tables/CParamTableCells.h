// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <Qt>

class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

// What the parameter table (CMultiParamsTable) and its cell delegates share:
// the data role of a numeric row's typed value, and the painting of the label
// cell and of a value cell's background, so that every row looks alike
// whichever delegate serves it. The table includes its delegates; a delegate
// includes this header, never the table.
class HOSTAPI_EXPORT CParamTableCells
{
public:
    // The model role of a numeric row's value (a double); the display role
    // holds its text.
    enum { eValueRole = Qt::UserRole + 1 };
    // The model role of a row's warning (a QString, on both cells): while it
    // is not empty the row's label and value are painted in the theme's
    // warning colour, and the text is the row's tooltip.
    enum { eWarningRole = Qt::UserRole + 2 };

    // Paints a label cell (column 0): the theme's label colours (the warning
    // colour for a row with a warning), left-aligned text with a small inset.
    static void paintLabelCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index);
    // Paints the background of a value cell (selection, hover) without text.
    static void paintValueBackground(QPainter* painter, const QStyleOptionViewItem& option);
    // Whether the row of `index` carries a warning.
    static bool hasWarning(const QModelIndex& index);
};

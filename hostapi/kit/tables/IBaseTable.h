// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>
#include <QtGlobal>

#include <string>

class QWidget;

// The row and cell operations every kit table offers. Rows are addressed by a
// row id that appendRow hands out and that stays with the row while other rows
// come and go; rowID(index) maps a display index (0 to rowCount() - 1) to it.
// Operations on an unknown row id or column do nothing and read as empty.
class HOSTAPI_EXPORT IBaseTable
{
public:
    virtual ~IBaseTable();

    virtual void setColumnCount(int count) = 0;
    virtual int columnCount() const = 0;

    // Removes every row (and the widgets placed in them); row ids start at 0 again.
    virtual void clear() = 0;
    // Appends an empty row; returns its row id.
    virtual int appendRow() = 0;
    // Removes the row with this id and deletes its item widgets.
    virtual void removeRow(int row) = 0;
    virtual int rowCount() const = 0;
    // The id of the row at display index `index`; -1 outside the table.
    virtual int rowID(int index) const = 0;
    // The id of the selected row; -1 when none is selected.
    virtual int selectedRow() const = 0;

    virtual QString itemText(int row, int col) const = 0;
    // A number cell's value; a text cell read as a number (0 when it is none).
    virtual qint64 itemLonglong(int row, int col) const = 0;
    virtual double itemDouble(int row, int col) const = 0;

    // Setters: `flags` are EFormatNumberFlag bits for the number's text;
    // `refresh` tells the view at once (coalesced until the event loop runs),
    // false only stores the value for the next repaint.
    virtual void setItemText(int row, int col, const std::string& text, bool refresh) = 0;
    virtual void setItemLonglong(int row, int col, qint64 value, int flags, bool refresh) = 0;
    virtual void setItemDouble(int row, int col, double value, int decimals, int flags, bool refresh) = 0;
    // Places `widget` in the cell; the table takes it over (re-parents it and
    // deletes it with the row). `alignment` is Qt::Alignment bits; 0 fills the cell.
    virtual void setItemWidget(int row, int col, QWidget* widget, int alignment, bool refresh) = 0;
    // The widget placed in the cell; null when there is none.
    virtual QWidget* itemWidget(int row, int col) const = 0;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/tables/CBaseNormalTable.h"
#include "hostapi/support/HostApiExport.h"

#include <QMap>
#include <QPointer>

class CLineEdit;

// The kit's standard list table: CBaseNormalTable with cell editors per column
// and a statistics line under the columns.
//
// Editing: a column that has an editor and is editable opens it over the cell
// on a double click or F2. Enter or leaving the editor commits whatever it
// holds (also a text its validator calls unfinished, such as an emptied
// number), Escape cancels. A commit that changes the text stores it in the cell (a number
// cell keeps being a number when the text is one) and then delivers event 52
// to the table's owner: id = the table's control id, value = the column,
// text = the new text, data = a CTableEditNotice. The table itself is no
// deliverer, so the widgets placed in its cells reach the same owner.
class HOSTAPI_EXPORT CStandardTable : public CBaseNormalTable
{
    Q_OBJECT

public:
    // `menuFlags` are CBaseNormalTable::EMenuFlag bits (511 = every entry).
    CStandardTable(int id, QWidget* parent, int menuFlags);
    ~CStandardTable() override;

    // Makes `editor` the editor of the column's cells; the table takes it over
    // (re-parents it into the view). Null removes the column's editor.
    void setColumnEditor(int col, CLineEdit* editor);
    CLineEdit* columnEditor(int col) const;
    void setColumnEditable(int col, bool editable);
    bool isColumnEditable(int col) const;

    // Opens the column's editor on the cell as a double click does; false when
    // the cell cannot be edited.
    bool editItem(int row, int col);
    bool isEditing() const { return m_nEditRow >= 0; }
    // The view's public edit(index), which opens the same editor.
    using CBaseNormalTable::edit;

    // Text of the statistics line under the column. The line appears with the
    // first text set; an empty text leaves the column's part blank.
    void setStatText(int col, const QString& text);
    QString statText(int col) const;
    // The statistics line, null until a text was set.
    QWidget* statLine() const { return m_pStatLine; }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void layoutItemWidgets() override;
    void rowsRemoving(int index) override;
    void updateGeometries() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void commitEdit();
    void cancelEdit();
    void placeStatLine();

    QMap<int, QPointer<CLineEdit>> m_mapEditors;
    QMap<int, bool> m_mapEditable;
    int m_nEditRow = -1;
    int m_nEditCol = -1;
    QString m_strEditStart;
    QPointer<CLineEdit> m_pActiveEditor;
    QMap<int, QString> m_mapStatTexts;
    QWidget* m_pStatLine = nullptr;
    bool m_bPlacingStatLine = false;
};

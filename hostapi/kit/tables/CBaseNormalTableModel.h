// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QAbstractTableModel>

// The view's side of a CBaseNormalTable's row store: it shows the published
// rows only (the first ones of the store), so the store can take rows faster
// than the view is told about them. It holds no cell itself and reads the
// store when the view asks; the table tells it of every change through the
// notifications below, around its own change of the store.
class CBaseNormalTableModel : public QAbstractTableModel
{
public:
    // What the model reads of the store: display indexes below
    // publishedRowCount(), columns below storeColumnCount().
    class HOSTAPI_EXPORT IRowStore
    {
    public:
        // The rows the view has been told about.
        virtual int publishedRowCount() const = 0;
        virtual int storeColumnCount() const = 0;
        // The text the cell at display index `index` shows.
        virtual QString storeCellText(int index, int col) const = 0;
        virtual QString storeColumnHeader(int col) const = 0;
        // The cell's check mark: a Qt::CheckState, or -1 for a cell without one.
        virtual int storeCheckState(int index, int col) const = 0;
        // Whether the user may toggle the column's marks.
        virtual bool storeCheckable(int col) const = 0;
        // The user toggled the mark (the store tells its owner); false when
        // the cell cannot be toggled.
        virtual bool storeToggleCheck(int index, int col) = 0;

    protected:
        ~IRowStore() = default;
    };

    CBaseNormalTableModel(IRowStore& store, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The text, centred, of a published cell, and its check mark.
    QVariant data(const QModelIndex& index, int role) const override;
    // A check mark set by the user (the delegate's click): toggles it in the store.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Cells are enabled and selectable, never editable through the model; a
    // mark of a checkable column is user-checkable.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The store changes its published row count between a begin and its end.
    void beginInsert(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
    void endInsert() { endInsertRows(); }
    void beginRemove(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
    void endRemove() { endRemoveRows(); }
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    void headerChanged(int col);
    // The texts of published rows firstRow..lastRow changed, in any column.
    void cellsChanged(int firstRow, int lastRow);

private:
    IRowStore& m_store;
};

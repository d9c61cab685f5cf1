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

    protected:
        ~IRowStore() = default;
    };

    CBaseNormalTableModel(const IRowStore& store, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The text, centred, of a published cell.
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Cells are enabled and selectable, never editable through the model.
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
    const IRowStore& m_store;
};

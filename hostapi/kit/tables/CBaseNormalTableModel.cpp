// SPDX-License-Identifier: MIT
#include "hostapi/kit/tables/CBaseNormalTableModel.h"

CBaseNormalTableModel::CBaseNormalTableModel(IRowStore& store, QObject* parent)
    : QAbstractTableModel(parent)
    , m_store(store)
{
}

int CBaseNormalTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell, and cells of a table have no children.
    return parent.isValid() ? 0 : m_store.publishedRowCount();
}

int CBaseNormalTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_store.storeColumnCount();
}

QVariant CBaseNormalTableModel::data(const QModelIndex& index, int role) const
{
    // The store may already hold more rows than are published; those stay invisible here.
    if (!index.isValid() || index.row() >= m_store.publishedRowCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_store.storeCellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role == Qt::CheckStateRole) {
        const int state = m_store.storeCheckState(index.row(), index.column());
        // An invalid variant tells the delegate that there is no mark to draw.
        return state < 0 ? QVariant() : QVariant(state);
    }
    return QVariant();
}

bool CBaseNormalTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= m_store.publishedRowCount())
        return false;
    const int state = m_store.storeCheckState(index.row(), index.column());
    // The store can only toggle, so a request for the state the mark already has must stop here:
    // with Qt::Checked stored, asking for Qt::Checked would otherwise uncheck it.
    if (state < 0 || value.toInt() == state)
        return false;
    return m_store.storeToggleCheck(index.row(), index.column());
}

QVariant CBaseNormalTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_store.storeColumnCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_store.storeColumnHeader(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags CBaseNormalTableModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The row is tested first, so the store is not asked about an unpublished row.
    if (index.row() < m_store.publishedRowCount() && m_store.storeCheckState(index.row(), index.column()) >= 0
        && m_store.storeCheckable(index.column()))
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void CBaseNormalTableModel::headerChanged(int col)
{
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void CBaseNormalTableModel::cellsChanged(int firstRow, int lastRow)
{
    emit dataChanged(index(firstRow, 0), index(lastRow, m_store.storeColumnCount() - 1),
                     {Qt::DisplayRole, Qt::CheckStateRole});
}

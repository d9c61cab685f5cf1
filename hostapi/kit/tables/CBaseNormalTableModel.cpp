#include "hostapi/kit/tables/CBaseNormalTableModel.h"

CBaseNormalTableModel::CBaseNormalTableModel(const IRowStore& store, QObject* parent)
    : QAbstractTableModel(parent)
    , m_store(store)
{
}

int CBaseNormalTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_store.publishedRowCount();
}

int CBaseNormalTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_store.storeColumnCount();
}

QVariant CBaseNormalTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_store.publishedRowCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_store.storeCellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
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
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void CBaseNormalTableModel::headerChanged(int col)
{
    emit headerDataChanged(Qt::Horizontal, col, col);
}

void CBaseNormalTableModel::cellsChanged(int firstRow, int lastRow)
{
    emit dataChanged(index(firstRow, 0), index(lastRow, m_store.storeColumnCount() - 1), {Qt::DisplayRole});
}

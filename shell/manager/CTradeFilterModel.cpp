// SPDX-License-Identifier: MIT
#include "shell/manager/CTradeFilterModel.h"

#include "hostapi/support/Utf8Text.h"
#include "shell/manager/CTradeListModel.h"

#include <algorithm>

using hostkit::u;

CTradeFilterModel::CTradeFilterModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    setSortRole(CTradeListModel::eSortRole);
    setSortLocaleAware(true);
    setDynamicSortFilter(true);
}

void CTradeFilterModel::setFilterText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == m_strText)
        return;
    m_strText = trimmed;
    invalidateFilter();
}

void CTradeFilterModel::setAccount(const QString& account)
{
    if (account == m_strAccount)
        return;
    m_strAccount = account;
    invalidateFilter();
}

bool CTradeFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* list = sourceModel();
    const auto text = [&](int col) { return list->index(sourceRow, col, sourceParent).data().toString(); };
    if (!m_strAccount.isEmpty() && text(CTradeListModel::eColAccount) != m_strAccount)
        return false;
    if (m_strText.isEmpty())
        return true;
    for (int col : {CTradeListModel::eColStrategy, CTradeListModel::eColAccount, CTradeListModel::eColMainCode,
                    CTradeListModel::eColRemark}) {
        if (text(col).contains(m_strText, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QVariant CTradeFilterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QVariant title = QSortFilterProxyModel::headerData(section, orientation, role);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section != sortColumn())
        return title;
    return title.toString() + (sortOrder() == Qt::AscendingOrder ? u(" ▲") : u(" ▼"));
}

void CTradeFilterModel::sort(int column, Qt::SortOrder order)
{
    const int before = sortColumn();
    QSortFilterProxyModel::sort(column, order);
    const int first = std::max(0, std::min(before, column));
    const int last = std::max(before, column);
    if (last >= 0)
        emit headerDataChanged(Qt::Horizontal, first, last);
}

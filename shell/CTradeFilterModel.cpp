#include "shell/CTradeFilterModel.h"

#include "shell/CTradeListModel.h"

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
    // The account must match exactly, case included; an empty choice lets every account through.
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

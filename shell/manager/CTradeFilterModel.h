// SPDX-License-Identifier: MIT
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

// The manager list as shown: the rows of a CTradeListModel that match the
// filter, in the order of the chosen column. The filter is a text, looked for
// (ignoring case) in the strategy, account, main code and remark of a row, and
// an account: only its rows when one is chosen. Sorting goes by the list's
// sort keys (the change time as a time, not as its text); without a sort
// column the rows keep the list's order. The view follows each row change of
// the list (dynamic sorting and filtering), one row at a time.
class CTradeFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit CTradeFilterModel(QObject* parent = nullptr);

    // The text looked for; empty shows every row.
    void setFilterText(const QString& text);
    QString filterText() const { return m_strText; }
    // The account display id whose rows are shown; empty shows every account.
    void setAccount(const QString& account);
    QString account() const { return m_strAccount; }

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString m_strText;
    QString m_strAccount;
};

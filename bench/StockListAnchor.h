// SPDX-License-Identifier: MIT
#pragma once

// The anchor of the revolve list's benchmarks: the lightest standard Qt way
// to show the same picture. A QTableView (fixed row heights, no vertical
// header, 760 x 520 in the installed theme) over a QAbstractTableModel of the
// nine columns, the selection column by Qt::CheckStateRole, filled by the
// same host look-ups as the module (account, positions of type 547, stock
// type 100001, instrument detail). A refresh touches only the rows whose
// values changed (dataChanged on their cells); an import reads, parses and
// fills the model synchronously.

#include <QAbstractTableModel>
#include <QString>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QTableView;

namespace bench {

class CAnchorStockModel : public QAbstractTableModel
{
public:
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The positions of the account (usable = canUse, as the module shows).
    void loadPositions(const std::string& account);
    // One refresh of client type 3 (admitted by enable; usable and quantity
    // = canUse, the columns the module shows): changed rows get dataChanged
    // on the cells that changed.
    void refresh(const std::string& account);
    // A white list read from a CSV file ("code.market,quantity" lines).
    bool importFile(const QString& path, const std::string& account);

    // "全选" / "全不选": every row's mark, status and value.
    void setAllChecked(bool checked);

    double total() const { return m_dTotal; }

private:
    struct Row {
        QString market;
        QString code;
        QString name;
        qint64 volume = 0;
        qint64 usable = 0;
        qint64 quantity = 0;
        double price = 0;
        bool checked = true;
    };
    std::vector<Row> m_vecRows;
    std::unordered_map<std::string, int> m_mapRowOfKey;
    double m_dTotal = 0;
};

// A shown view of a new model; the caller owns both.
struct AnchorTable {
    std::unique_ptr<CAnchorStockModel> model;
    std::unique_ptr<QTableView> view;
};
AnchorTable makeAnchorTable();

} // namespace bench

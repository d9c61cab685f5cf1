// SPDX-License-Identifier: MIT
#pragma once

// The anchors of the revolve list's benchmarks: the lightest standard Qt way
// to show the same picture.
//
// CPositionAnchorModel (the position list, RevolveBench): a QTableView in the
// kit's list look (CBaseNormalTable::applyListLook: the kit delegate, 24-pixel
// rows) over a QAbstractTableModel of the nine columns, with a statistics line
// under it, sized as the module's table. It makes the same host look-ups as
// the module (account, positions of type 547, stock type 100001, instrument
// detail), orders the rows by stock key as the module does, and keeps per row
// only the place of its position in the host's list, its mark and (unless it
// is the floor) the instrument it found; every cell's text is made in data()
// from the host's records. Its refresh is given the module's cache: what each
// place of the position list held at the last read, so a tick compares and
// emits one dataChanged over the rows that changed (nothing when none did).
// The floor keeps one int per row and looks the instrument up in data().
//
// CAnchorStockModel (the import, ImportBench): rows of their own; an import
// reads, parses and fills the model synchronously.

#include <QAbstractTableModel>
#include <QSize>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CDataRecord;
class CInstrumentDetail;
class QLabel;
class QTableView;
class QWidget;

namespace bench {

class CPositionAnchorModel : public QAbstractTableModel
{
public:
    // What a row keeps besides its position's place and its mark.
    enum EKeep {
        eKeepInstrument, // the instrument found at load (the fair anchor)
        eKeepNothing,    // nothing: data() looks the instrument up (the floor)
    };
    explicit CPositionAnchorModel(EKeep keep);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The positions of the account, admitted as the module's one-time load
    // admits them (usable = canUse), in stock-key order.
    void loadPositions(const std::string& account);
    // One refresh: reads the account's positions and emits dataChanged over
    // the rows whose volume or usable quantity changed since the last read.
    void refresh(const std::string& account);
    // "全选" / "全不选": every row's mark, status and value.
    void setAllChecked(bool checked);

    double total() const { return m_dTotal; }
    // Called with the total whenever it changed (the statistics line).
    std::function<void(double)> m_onTotal;

private:
    struct Row {
        int position = 0;
        bool checked = true;
        const CInstrumentDetail* instrument = nullptr;
    };
    // What a place of the position list held at the last read.
    struct Seen {
        const CDataRecord* record = nullptr;
        qint64 volume = 0;
        qint64 usable = 0;
        int row = -1;
    };
    const CInstrumentDetail* instrumentOf(const Row& row) const;
    void showTotal();

    EKeep m_eKeep;
    std::vector<boost::shared_ptr<CDataRecord>> m_vecRecords;
    std::vector<Row> m_vecRows;
    std::vector<Seen> m_vecSeen;
    double m_dTotal = 0;
};

// A shown position anchor: the view and its statistics line in a frame of
// `tableSize` (the module's table), the model; the caller owns them.
struct PositionAnchor {
    std::unique_ptr<CPositionAnchorModel> model;
    std::unique_ptr<QWidget> frame;
    QTableView* view = nullptr;
    QLabel* statLine = nullptr;
};
PositionAnchor makePositionAnchor(CPositionAnchorModel::EKeep keep, QSize tableSize);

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

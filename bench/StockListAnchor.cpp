// SPDX-License-Identifier: MIT
#include "bench/StockListAnchor.h"

#include "hostapi/records/CAccountData.h"
#include "hostapi/records/CAccountInfo.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CPositionStatics.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/IDataCenter.h"
#include "hostapi/services/StockTypeCenter.h"
#include "hostapi/services/TraderCenter.h"
#include "hostapi/kit/tables/CBaseNormalTable.h"
#include "hostapi/support/HostHash.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace bench {

namespace {

const int kColumns = 9;

// Returns false when the account is not found or its type is neither 2 nor 3. An account without
// positions still returns true, so callers must cope with an empty list.
bool readPositions(const std::string& account, std::vector<boost::shared_ptr<CDataRecord>>& records)
{
    const auto data = TraderCenter::instance()->getDataCenter()->getAccountData(hash(account));
    if (!data)
        return false;
    const auto info = data->getAccountInfo();
    if (!info || (info->accountType() != 2 && info->accountType() != 3))
        return false;
    data->getVector(547, records);
    return true;
}

const char* const kHeaders[kColumns] = {"选择", "状态", "市场", "股票代码", "股票名称",
                                        "持仓量", "持仓可用数量", "策略可用量", "市值"};

const CPositionStatics& positionAt(const std::vector<boost::shared_ptr<CDataRecord>>& records, int place)
{
    return static_cast<const CPositionStatics&>(*records[static_cast<size_t>(place)]);
}

} // namespace

// --- The position anchor -------------------------------------------------------

CPositionAnchorModel::CPositionAnchorModel(EKeep keep) : m_eKeep(keep)
{
}

int CPositionAnchorModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_vecRows.size());
}

int CPositionAnchorModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

const CInstrumentDetail* CPositionAnchorModel::instrumentOf(const Row& row) const
{
    if (row.instrument)
        return row.instrument;
    const CPositionStatics& p = positionAt(m_vecRecords, row.position);
    return CStockManager::instance()->getInstrumentDetail(p.m_strExchangeId, p.m_strInstrumentId).get();
}

QVariant CPositionAnchorModel::data(const QModelIndex& index, int role) const
{
    const Row& row = m_vecRows[static_cast<size_t>(index.row())];
    if (role == Qt::CheckStateRole)
        return index.column() == 0 ? QVariant(row.checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    const CPositionStatics& p = positionAt(m_vecRecords, row.position);
    switch (index.column()) {
    case 1: {
        static const QString enabled = hostkit::u("启用");
        static const QString paused = hostkit::u("暂停");
        return row.checked ? enabled : paused;
    }
    case 2:
        return QString::fromStdString(instrumentOf(row)->m_strExchangeId);
    case 3:
        return QString::fromStdString(instrumentOf(row)->m_strInstrumentId);
    case 4:
        return QString::fromStdString(instrumentOf(row)->m_strInstrumentName);
    case 5:
        return QString::number(p.m_nVolume);
    case 6:
    case 7:
        return QString::number(p.m_nCanUseVolume);
    case 8:
        return formatDoubleNumber(row.checked ? static_cast<double>(p.m_nCanUseVolume) * instrumentOf(row)->m_dPrice
                                              : 0.0,
                                  2, eFormatNoFlags, false, hostkit::u("非法值"));
    default:
        return QVariant();
    }
}

QVariant CPositionAnchorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QVariant();
    return QString::fromUtf8(kHeaders[section]);
}

Qt::ItemFlags CPositionAnchorModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

void CPositionAnchorModel::showTotal()
{
    if (m_onTotal)
        m_onTotal(m_dTotal);
}

void CPositionAnchorModel::loadPositions(const std::string& account)
{
    beginResetModel();
    m_vecRows.clear();
    m_vecSeen.clear();
    m_dTotal = 0;
    if (readPositions(account, m_vecRecords)) {
        CStockManager* stocks = CStockManager::instance();
        StockTypeCenter* types = StockTypeCenter::instance();
        std::vector<std::pair<int, const CInstrumentDetail*>> found;
        found.reserve(m_vecRecords.size());
        for (size_t place = 0; place < m_vecRecords.size(); ++place) {
            const auto& record = m_vecRecords[place];
            if (!record || record->dataType() != 547)
                continue;
            const auto& p = static_cast<const CPositionStatics&>(*record);
            if (!types->isTypedStock(100001, p.m_strExchangeId, p.m_strInstrumentId))
                continue;
            const auto detail = stocks->getInstrumentDetail(p.m_strExchangeId, p.m_strInstrumentId);
            if (!detail || p.m_nCanUseVolume <= 0)
                continue;
            found.emplace_back(static_cast<int>(place), detail.get());
        }
        // Stock-key order, as the module shows; of two positions of one
        // stock the later one counts.
        const auto keyLess = [](const CInstrumentDetail* a, const CInstrumentDetail* b) {
            const int market = a->m_strExchangeId.compare(b->m_strExchangeId);
            return market != 0 ? market < 0 : a->m_strInstrumentId < b->m_strInstrumentId;
        };
        std::stable_sort(found.begin(), found.end(),
                         [&](const auto& a, const auto& b) { return keyLess(a.second, b.second); });
        m_vecRows.reserve(found.size());
        for (size_t i = 0; i < found.size(); ++i) {
            if (i + 1 < found.size() && !keyLess(found[i].second, found[i + 1].second))
                continue;
            Row row;
            row.position = found[i].first;
            row.instrument = m_eKeep == eKeepInstrument ? found[i].second : nullptr;
            m_dTotal += static_cast<double>(positionAt(m_vecRecords, row.position).m_nCanUseVolume)
                        * found[i].second->m_dPrice;
            m_vecRows.push_back(row);
        }
    }
    endResetModel();
    showTotal();
}

void CPositionAnchorModel::refresh(const std::string& account)
{
    const size_t before = m_vecRecords.size();
    if (!readPositions(account, m_vecRecords))
        return;
    if (m_vecRecords.size() != before) {
        loadPositions(account); // positions came or went: the list is made again
        return;
    }
    if (m_vecSeen.empty()) {
        // The first refresh learns which row each place shows.
        m_vecSeen.resize(m_vecRecords.size());
        for (size_t row = 0; row < m_vecRows.size(); ++row)
            m_vecSeen[static_cast<size_t>(m_vecRows[row].position)].row = static_cast<int>(row);
    }
    int first = -1;
    int last = -1;
    bool totalChanged = false;
    for (size_t place = 0; place < m_vecRecords.size(); ++place) {
        Seen& seen = m_vecSeen[place];
        const CDataRecord* record = m_vecRecords[place].get();
        if (seen.row < 0 || !record)
            continue;
        const auto& p = static_cast<const CPositionStatics&>(*record);
        if (seen.record == record && seen.volume == p.m_nVolume && seen.usable == p.m_nCanUseVolume)
            continue;
        if (seen.record && seen.record != record) {
            loadPositions(account); // another record in this place: read everything again
            return;
        }
        const Row& row = m_vecRows[static_cast<size_t>(seen.row)];
        if (seen.record && seen.usable != p.m_nCanUseVolume && row.checked) {
            m_dTotal += static_cast<double>(p.m_nCanUseVolume - seen.usable) * instrumentOf(row)->m_dPrice;
            totalChanged = true;
        }
        const bool firstRead = seen.record == nullptr;
        seen.record = record;
        seen.volume = p.m_nVolume;
        seen.usable = p.m_nCanUseVolume;
        if (firstRead)
            continue; // the row shows what was read at load
        first = first < 0 ? seen.row : std::min(first, seen.row);
        last = std::max(last, seen.row);
    }
    if (first >= 0)
        emit dataChanged(index(first, 5), index(last, 8), {Qt::DisplayRole});
    if (totalChanged)
        showTotal();
}

void CPositionAnchorModel::setAllChecked(bool checked)
{
    m_dTotal = 0;
    for (Row& row : m_vecRows) {
        row.checked = checked;
        if (checked)
            m_dTotal += static_cast<double>(positionAt(m_vecRecords, row.position).m_nCanUseVolume)
                        * instrumentOf(row)->m_dPrice;
    }
    if (!m_vecRows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1), {Qt::DisplayRole, Qt::CheckStateRole});
    showTotal();
}

PositionAnchor makePositionAnchor(CPositionAnchorModel::EKeep keep, QSize tableSize)
{
    PositionAnchor anchor;
    anchor.model.reset(new CPositionAnchorModel(keep));
    anchor.frame.reset(new QWidget);
    auto* layout = new QVBoxLayout(anchor.frame.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    anchor.view = new QTableView(anchor.frame.get());
    CBaseNormalTable::applyListLook(*anchor.view);
    anchor.view->setModel(anchor.model.get());
    for (int col : {0, 2, 3, 4})
        anchor.view->setColumnWidth(col, col == 0 ? 35 : col == 2 ? 50 : 100);
    anchor.view->setColumnWidth(7, 75);
    anchor.statLine = new QLabel(anchor.frame.get());
    anchor.statLine->setFixedHeight(24);
    anchor.statLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(anchor.view, 1);
    layout->addWidget(anchor.statLine);
    QLabel* line = anchor.statLine;
    anchor.model->m_onTotal = [line](double total) {
        line->setText(formatDoubleNumber(total, 2, eFormatNoFlags, false, hostkit::u("非法值")));
    };
    anchor.frame->resize(tableSize);
    return anchor;
}

// --- The import anchor ---------------------------------------------------------

int CAnchorStockModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent means a cell is being asked for children; a flat table has to answer 0 there,
    // and columnCount does the same.
    return parent.isValid() ? 0 : static_cast<int>(m_vecRows.size());
}

int CAnchorStockModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

// Called for each visible cell and role while painting, so it formats from the cached row without
// a host look-up. The index must lie within the current rows, as the row number is not checked.
QVariant CAnchorStockModel::data(const QModelIndex& index, int role) const
{
    const Row& row = m_vecRows[static_cast<size_t>(index.row())];
    if (role == Qt::CheckStateRole)
        return index.column() == 0 ? QVariant(row.checked ? Qt::Checked : Qt::Unchecked) : QVariant();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case 1:
        return row.checked ? QString::fromUtf8("启用") : QString::fromUtf8("暂停");
    case 2:
        return row.market;
    case 3:
        return row.code;
    case 4:
        return row.name;
    case 5:
        return QString::number(row.volume);
    case 6:
        return QString::number(row.usable);
    case 7:
        return QString::number(row.quantity);
    case 8:
        // Market value is derived here, not stored: 200 shares at 3.37 show "674.00", and an
        // unchecked row shows "0.00".
        return QString::number(row.checked ? row.quantity * row.price : 0.0, 'f', 2);
    default:
        return QVariant();
    }
}

QVariant CAnchorStockModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QVariant();
    return QString::fromUtf8(kHeaders[section]);
}

Qt::ItemFlags CAnchorStockModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

// Rebuilds the list from the host inside a model reset, so the view drops its old indexes before
// the rows go. If the account can't be read, the list ends up empty.
void CAnchorStockModel::loadPositions(const std::string& account)
{
    beginResetModel();
    m_vecRows.clear();
    m_mapRowOfKey.clear();
    m_dTotal = 0;
    std::vector<boost::shared_ptr<CDataRecord>> records;
    if (readPositions(account, records)) {
        m_vecRows.reserve(records.size());
        for (const auto& record : records) {
            // The type check is what makes the static_cast below valid; refresh relies on the same
            // check.
            if (!record || record->dataType() != 547)
                continue;
            const auto& p = static_cast<const CPositionStatics&>(*record);
            if (!StockTypeCenter::instance()->isTypedStock(100001, p.m_strExchangeId, p.m_strInstrumentId))
                continue;
            const auto detail = CStockManager::instance()->getInstrumentDetail(p.m_strExchangeId, p.m_strInstrumentId);
            if (!detail || p.m_nCanUseVolume <= 0)
                continue;
            const std::string key = detail->m_strExchangeId + detail->m_strInstrumentId;
            // The first position of a stock wins; a later one with the same market and code adds
            // neither a row nor value to the total.
            if (m_mapRowOfKey.count(key))
                continue;
            Row row;
            row.market = QString::fromStdString(detail->m_strExchangeId);
            row.code = QString::fromStdString(detail->m_strInstrumentId);
            row.name = QString::fromStdString(detail->m_strInstrumentName);
            row.volume = p.m_nVolume;
            row.usable = row.quantity = p.m_nCanUseVolume;
            row.price = detail->m_dPrice;
            m_dTotal += row.quantity * row.price;
            // The size before push_back is the index the new row is about to get, so this must
            // come before the append.
            m_mapRowOfKey.emplace(key, static_cast<int>(m_vecRows.size()));
            m_vecRows.push_back(std::move(row));
        }
    }
    endResetModel();
}

// Compares each held position with its cached row and emits at most one dataChanged per position.
// Row numbers stay valid throughout because nothing is inserted or removed; if the account can't
// be read, the old values remain.
void CAnchorStockModel::refresh(const std::string& account)
{
    std::vector<boost::shared_ptr<CDataRecord>> records;
    if (!readPositions(account, records))
        return;
    for (const auto& record : records) {
        if (!record || record->dataType() != 547)
            continue;
        const auto& p = static_cast<const CPositionStatics&>(*record);
        if (p.m_nEnableVolume <= 0)
            continue;
        // The module shows the strategy's usable volume in both columns.
        const qint64 usable = p.m_nCanUseVolume;
        // The key is market followed by code, such as "SH600000", in the same order as when the
        // rows were loaded.
        const auto found = m_mapRowOfKey.find(p.m_strExchangeId + p.m_strInstrumentId);
        if (found == m_mapRowOfKey.end())
            continue; // every position of the benchmark is listed
        Row& row = m_vecRows[static_cast<size_t>(found->second)];
        // Starts as an empty range, so last stays at -1 when no cell differs and no signal is
        // sent. A changed volume alone gives columns 5 to 5; a changed usable quantity as well
        // widens it to 5 to 8.
        int first = kColumns;
        int last = -1;
        const auto note = [&](int col) {
            first = std::min(first, col);
            last = std::max(last, col);
        };
        if (row.volume != p.m_nVolume) {
            row.volume = p.m_nVolume;
            note(5);
        }
        if (row.usable != usable) {
            row.usable = usable;
            note(6);
        }
        if (row.quantity != usable) {
            // The total covers checked rows, so only those pass on the difference: 200 to 300
            // shares at 3.00 adds 300. This needs the old quantity and must run before it is
            // overwritten.
            if (row.checked)
                m_dTotal += (usable - row.quantity) * row.price;
            row.quantity = usable;
            note(7);
            // Column 8 is computed from the quantity, so it has to be repainted with it.
            note(8);
        }
        if (last >= 0)
            emit dataChanged(index(found->second, first), index(found->second, last), {Qt::DisplayRole});
    }
}

// Replaces the list with lines of the form code.market,quantity. The file is read before the reset
// starts, so one that can't be opened returns false and leaves the current rows alone. Lines with
// too few fields or an unknown stock are skipped.
bool CAnchorStockModel::importFile(const QString& path, const std::string& account)
{
    std::vector<boost::shared_ptr<CDataRecord>> records;
    readPositions(account, records);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    beginResetModel();
    m_vecRows.clear();
    m_mapRowOfKey.clear();
    m_dTotal = 0;
    for (const QStringRef& line : text.splitRef(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QVector<QStringRef> fields = line.split(QLatin1Char(','));
        if (fields.size() < 2)
            continue;
        const QVector<QStringRef> stock = fields.at(0).split(QLatin1Char('.'));
        if (stock.size() < 2)
            continue;
        const std::string market = stock.at(1).toString().toStdString();
        // Restores leading zeros lost from a code: "1" becomes "0000001" and its last six
        // characters are "000001".
        const std::string code = (QStringLiteral("000000") + stock.at(0)).right(6).toStdString();
        const auto detail = CStockManager::instance()->getInstrumentDetail(market, code);
        if (!detail)
            continue;
        Row row;
        row.market = QString::fromStdString(detail->m_strExchangeId);
        row.code = QString::fromStdString(detail->m_strInstrumentId);
        row.name = QString::fromStdString(detail->m_strInstrumentName);
        // Fractions are cut off, so "150.9" gives 150; text that is not a number gives 0 and the
        // row is still listed.
        row.quantity = static_cast<qint64>(fields.at(1).toDouble());
        row.price = detail->m_dPrice;
        m_dTotal += row.quantity * row.price;
        m_vecRows.push_back(std::move(row));
    }
    endResetModel();
    return true;
}

// Recomputes the total from zero rather than adjusting it, so unchecking everything leaves exactly
// 0.
void CAnchorStockModel::setAllChecked(bool checked)
{
    m_dTotal = 0;
    for (Row& row : m_vecRows) {
        row.checked = checked;
        if (checked)
            m_dTotal += row.quantity * row.price;
    }
    // One signal spans the whole table, since the check box, the status text and the market value
    // all depend on the flag. An empty list is skipped because it has no last row to index.
    if (!m_vecRows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1), {Qt::DisplayRole, Qt::CheckStateRole});
}

AnchorTable makeAnchorTable()
{
    AnchorTable table;
    table.model.reset(new CAnchorStockModel);
    table.view.reset(new QTableView);
    table.view->verticalHeader()->hide();
    // Fixed heights spare the view from measuring row contents, which would grow costly with many
    // rows.
    table.view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.view->verticalHeader()->setDefaultSectionSize(24);
    table.view->horizontalHeader()->setStretchLastSection(true);
    table.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    table.view->setShowGrid(false);
    table.view->setAlternatingRowColors(true);
    // The view does not take ownership of the model, so the returned table has to keep both alive.
    table.view->setModel(table.model.get());
    table.view->resize(760, 520);
    return table;
}

} // namespace bench

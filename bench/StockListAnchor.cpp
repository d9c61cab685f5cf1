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
#include "hostapi/support/HostHash.h"

#include <QFile>
#include <QHeaderView>
#include <QTableView>

namespace bench {

namespace {

const int kColumns = 9;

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

} // namespace

int CAnchorStockModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_vecRows.size());
}

int CAnchorStockModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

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
        return QString::number(row.checked ? row.quantity * row.price : 0.0, 'f', 2);
    default:
        return QVariant();
    }
}

QVariant CAnchorStockModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const headers[kColumns] = {"选择", "状态", "市场", "股票代码", "股票名称",
                                                  "持仓量", "持仓可用数量", "策略可用量", "市值"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return QVariant();
    return QString::fromUtf8(headers[section]);
}

Qt::ItemFlags CAnchorStockModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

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
            if (!record || record->dataType() != 547)
                continue;
            const auto& p = static_cast<const CPositionStatics&>(*record);
            if (!StockTypeCenter::instance()->isTypedStock(100001, p.m_strExchangeId, p.m_strInstrumentId))
                continue;
            const auto detail = CStockManager::instance()->getInstrumentDetail(p.m_strExchangeId, p.m_strInstrumentId);
            if (!detail || p.m_nCanUseVolume <= 0)
                continue;
            const std::string key = detail->m_strExchangeId + detail->m_strInstrumentId;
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
            m_mapRowOfKey.emplace(key, static_cast<int>(m_vecRows.size()));
            m_vecRows.push_back(std::move(row));
        }
    }
    endResetModel();
}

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
        const auto found = m_mapRowOfKey.find(p.m_strExchangeId + p.m_strInstrumentId);
        if (found == m_mapRowOfKey.end())
            continue; // every position of the benchmark is listed
        Row& row = m_vecRows[static_cast<size_t>(found->second)];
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
            if (row.checked)
                m_dTotal += (usable - row.quantity) * row.price;
            row.quantity = usable;
            note(7);
            note(8);
        }
        if (last >= 0)
            emit dataChanged(index(found->second, first), index(found->second, last), {Qt::DisplayRole});
    }
}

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
        const std::string code = (QStringLiteral("000000") + stock.at(0)).right(6).toStdString();
        const auto detail = CStockManager::instance()->getInstrumentDetail(market, code);
        if (!detail)
            continue;
        Row row;
        row.market = QString::fromStdString(detail->m_strExchangeId);
        row.code = QString::fromStdString(detail->m_strInstrumentId);
        row.name = QString::fromStdString(detail->m_strInstrumentName);
        row.quantity = static_cast<qint64>(fields.at(1).toDouble());
        row.price = detail->m_dPrice;
        m_dTotal += row.quantity * row.price;
        m_vecRows.push_back(std::move(row));
    }
    endResetModel();
    return true;
}

void CAnchorStockModel::setAllChecked(bool checked)
{
    m_dTotal = 0;
    for (Row& row : m_vecRows) {
        row.checked = checked;
        if (checked)
            m_dTotal += row.quantity * row.price;
    }
    if (!m_vecRows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1), {Qt::DisplayRole, Qt::CheckStateRole});
}

AnchorTable makeAnchorTable()
{
    AnchorTable table;
    table.model.reset(new CAnchorStockModel);
    table.view.reset(new QTableView);
    table.view->verticalHeader()->hide();
    table.view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.view->verticalHeader()->setDefaultSectionSize(24);
    table.view->horizontalHeader()->setStretchLastSection(true);
    table.view->setSelectionBehavior(QAbstractItemView::SelectRows);
    table.view->setShowGrid(false);
    table.view->setAlternatingRowColors(true);
    table.view->setModel(table.model.get());
    table.view->resize(760, 520);
    return table;
}

} // namespace bench

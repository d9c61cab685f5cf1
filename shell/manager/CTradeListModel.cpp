// SPDX-License-Identifier: MIT
#include "shell/manager/CTradeListModel.h"

#include "gridparam/CGridOrderPreview.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/services/ITradeStore.h"
#include "hostapi/support/CycleName.h"
#include "hostapi/support/Utf8Text.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <limits>

namespace {

using hostkit::u;

// "SH600000 浦发银行"; the code alone when the instrument is unknown.
QString mainCodeText(const QString& code)
{
    const auto detail = CStockManager::instance()->getInstrumentDetail(code);
    if (!detail || detail->m_strInstrumentName.empty())
        return code;
    return code + QLatin1Char(' ') + QString::fromStdString(detail->m_strInstrumentName);
}

QString timeText(int hhmm)
{
    if (hhmm < 0)
        hhmm = 1445;
    return QStringLiteral("%1:%2").arg(hhmm / 100, 2, 10, QLatin1Char('0')).arg(hhmm % 100, 2, 10, QLatin1Char('0'));
}

QString switchesText(const CTradeStrategyData& r)
{
    QStringList parts;
    if (r.m_bAutoRun)
        parts << u("自动运行");
    if (r.m_bAutoBalance)
        parts << u("自动配平 %1").arg(timeText(r.m_nBalanceTime));
    if (r.m_bCancelOnStop)
        parts << u("停止时撤单");
    if (r.m_nTradeMode == 1)
        parts << u("两融买卖");
    return parts.isEmpty() ? u("手动运行") : parts.join(u("，"));
}

QString switchesText(const TradeInterfaceData& r)
{
    QStringList parts;
    if (r.m_bAutoRun)
        parts << u("自动运行");
    if (r.m_bStopOnDaySwitch)
        parts << u("换日停止");
    if (r.m_bLossStop)
        parts << u("亏损停止 %1元").arg(static_cast<qint64>(r.m_dLossLimit));
    if (r.m_bAutoBalance)
        parts << u("自动配平 %1").arg(timeText(r.m_nBalanceTime));
    if (r.m_bForbidWhiteList)
        parts << u("禁止白名单");
    return parts.isEmpty() ? u("手动运行") : parts.join(u("，"));
}

} // namespace

bool CTradeListModel::CKey::operator==(const CKey& other) const
{
    if (m_bFramework != other.m_bFramework)
        return false;
    return m_bFramework ? m_strName == other.m_strName && m_strAccountKey == other.m_strAccountKey
                        : m_nId == other.m_nId;
}

CTradeListModel::CTradeListModel(QObject* parent)
    : QAbstractTableModel(parent)
    , m_timeZone(QTimeZone::systemTimeZone())
{
}

CTradeListModel::~CTradeListModel() = default;

int CTradeListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_vecRows.size());
}

int CTradeListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : eColCount;
}

QVariant CTradeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= eColCount)
        return {};
    const CRow& row = m_vecRows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return text(row, index.column());
    case eSortRole:
        if (index.column() == eColChanged)
            return row.m_nChangedAt;
        return text(row, index.column());
    default:
        return {};
    }
}

QVariant CTradeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const titles[eColCount] = {"策略", "类型",     "账号",     "主图代码",
                                                  "周期", "运行设置", "修改时间", "备注"};
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= eColCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return u(titles[section]);
}

void CTradeListModel::reload()
{
    beginResetModel();
    m_vecRows.clear();
    CStrategyTradeManager* manager = CStrategyTradeManager::instance();
    CTradeFrameworkSource* source = CTradeFrameworkSource::instance();
    // The listed columns only: the parameter sets are read when a trade is
    // opened, saved or copied, or after the list was shown.
    std::vector<qint64> times;
    auto strategies = manager->listedStrategies(&times);
    const auto frameworks = source->interfaces();
    m_vecRows.reserve(strategies.size() + frameworks.size());
    for (size_t i = 0; i < strategies.size(); ++i)
        m_vecRows.push_back(strategyRow(std::move(strategies[i]), times[i]));
    m_nStrategyRows = static_cast<int>(m_vecRows.size());
    for (const auto& record : frameworks)
        m_vecRows.push_back(frameworkRow(record, source->changedAt(record->m_strName, record->m_strAccountKey)));
    endResetModel();
    // Rarely any: each is placed like a save's row.
    if (ITradeStore* store = manager->store()) {
        for (const CDamagedTradeRow& damaged : store->damagedRows())
            addDamagedRow(damaged);
    }
}

void CTradeListModel::syncStrategy(int id)
{
    CKey key;
    key.m_nId = id;
    // The record first: reading it may find its parameter set damaged, and
    // the row is then listed so (strategyDamaged) before it is looked for.
    boost::shared_ptr<CTradeStrategyData> record;
    const bool found = CStrategyTradeManager::instance()->getStrategy(id, record) && record;
    const int listed = rowOf(key);
    if (!found) {
        if (listed >= 0 && !m_vecRows[static_cast<size_t>(listed)].m_bDamaged)
            removeAt(listed);
        return;
    }
    CRow row = strategyRow(record, CStrategyTradeManager::instance()->changedAt(id));
    if (listed >= 0) {
        place(listed, std::move(row), true);
        return;
    }
    // The formula rows are in id order; a new id is usually the highest.
    const auto first = m_vecRows.begin();
    const auto at = std::lower_bound(first, first + m_nStrategyRows, id,
                                     [](const CRow& r, int value) { return r.m_key.m_nId < value; });
    place(static_cast<int>(at - first), std::move(row), false);
}

void CTradeListModel::syncFramework(const CKey& previous, const std::string& name, const std::string& accountKey)
{
    CKey key;
    key.m_bFramework = true;
    key.m_strName = name;
    key.m_strAccountKey = accountKey;
    CKey before = previous;
    before.m_bFramework = true;
    const int listed = rowOf(before) >= 0 ? rowOf(before) : rowOf(key);
    CTradeFrameworkSource* source = CTradeFrameworkSource::instance();
    const auto record = source->checkInterface(name, accountKey);
    if (!record) {
        if (listed >= 0)
            removeAt(listed);
        return;
    }
    CRow row = frameworkRow(record, source->changedAt(name, accountKey));
    if (listed >= 0)
        place(listed, std::move(row), true);
    else
        place(static_cast<int>(m_vecRows.size()), std::move(row), false);
}

void CTradeListModel::addDamagedRow(const CKey& key, const QString& kind, const QString& reason)
{
    CRow row;
    row.m_key = key;
    row.m_bDamaged = true;
    row.m_arrTexts[eColStrategy] = u("无法读取 (编号 %1)").arg(key.m_nId);
    row.m_arrTexts[eColKind] = kind;
    row.m_arrTexts[eColRemark] = reason;
    if (key.m_bFramework) {
        place(static_cast<int>(m_vecRows.size()), std::move(row), false);
        return;
    }
    // Among the formula rows by its id, as a readable one would be.
    const auto first = m_vecRows.begin();
    const auto at = std::lower_bound(first, first + m_nStrategyRows, key.m_nId,
                                     [](const CRow& r, int value) { return r.m_key.m_nId < value; });
    place(static_cast<int>(at - first), std::move(row), false);
}

void CTradeListModel::addDamagedRow(const CDamagedTradeRow& damaged)
{
    CKey key;
    key.m_bFramework = damaged.m_eKind != CDamagedTradeRow::eStrategyTrade;
    key.m_nId = static_cast<int>(damaged.m_nId);
    addDamagedRow(key, CDamagedTradeRow::kindText(damaged.m_eKind), damaged.m_strReason);
    const int at = key.m_bFramework ? static_cast<int>(m_vecRows.size()) - 1 : rowOf(key);
    if (at < 0)
        return;
    CRow& row = m_vecRows[static_cast<size_t>(at)];
    row.m_damaged = damaged;
    if (!damaged.m_strName.isEmpty())
        row.m_arrTexts[eColStrategy] = u("无法读取: %1 (编号 %2)").arg(damaged.m_strName).arg(damaged.m_nId);
}

void CTradeListModel::strategyDamaged(const CDamagedTradeRow& damaged)
{
    CKey key;
    key.m_nId = static_cast<int>(damaged.m_nId);
    const int listed = rowOf(key);
    if (listed >= 0 && m_vecRows[static_cast<size_t>(listed)].m_bDamaged)
        return;
    if (listed >= 0)
        removeAt(listed);
    addDamagedRow(damaged);
}

void CTradeListModel::removeDamagedRow(int row)
{
    if (row >= 0 && row < rowCount() && m_vecRows[static_cast<size_t>(row)].m_bDamaged)
        removeAt(row);
}

int CTradeListModel::rowOf(const CKey& key) const
{
    // Formula rows are in id order: a binary search finds them.
    if (!key.m_bFramework) {
        const auto first = m_vecRows.begin();
        const auto last = first + m_nStrategyRows;
        const auto at = std::lower_bound(first, last, key.m_nId,
                                         [](const CRow& r, int value) { return r.m_key.m_nId < value; });
        return at != last && at->m_key == key ? static_cast<int>(at - first) : -1;
    }
    for (int i = m_nStrategyRows; i < static_cast<int>(m_vecRows.size()); ++i) {
        if (m_vecRows[static_cast<size_t>(i)].m_key == key)
            return i;
    }
    return -1;
}

const CTradeListModel::CRow& CTradeListModel::rowAt(int row) const
{
    return m_vecRows[static_cast<size_t>(row)];
}

QString CTradeListModel::periodText(const QString& strategy, qint64 period)
{
    return periodText(CGridOrderPreview::kindOfStrategy(strategy, nullptr), period);
}

QString CTradeListModel::periodText(bool grid, qint64 period)
{
    if (grid)
        return u("—");
    const int cycle = cycleIndexOf(period);
    if (cycle >= 0)
        return getCycleName(cycle);
    return period == 1 ? u("扩展分笔") : QString::number(period);
}

CTradeListModel::CRow CTradeListModel::strategyRow(boost::shared_ptr<CTradeStrategyData> record, qint64 changedAt) const
{
    CRow row;
    row.m_key.m_nId = record->m_nId;
    row.m_nChangedAt = changedAt;
    row.m_arrTexts[eColStrategy] = record->m_strName;
    row.m_arrTexts[eColAccount] = record->m_strAccountDisplayId;
    row.m_arrTexts[eColRemark] = record->m_strRemark;
    row.m_pStrategy = std::move(record);
    row.m_bTextsMade = false;
    return row;
}

CTradeListModel::CRow CTradeListModel::frameworkRow(const boost::shared_ptr<TradeInterfaceData>& record,
                                                    qint64 changedAt) const
{
    CRow row;
    row.m_key.m_bFramework = true;
    row.m_key.m_nId = record->m_nId;
    row.m_key.m_strName = record->m_strName;
    row.m_key.m_strAccountKey = record->m_strAccountKey;
    row.m_nChangedAt = changedAt;
    row.m_arrTexts[eColStrategy] = QString::fromStdString(record->m_strName);
    row.m_arrTexts[eColAccount] = QString::fromStdString(record->m_strAccountDisplayId);
    row.m_pFramework = record;
    row.m_bTextsMade = false;
    return row;
}

const QString& CTradeListModel::text(const CRow& row, int col) const
{
    if (!row.m_bTextsMade)
        makeTexts(row);
    return row.m_arrTexts[col];
}

void CTradeListModel::makeTexts(const CRow& row) const
{
    row.m_bTextsMade = true;
    if (const auto r = std::move(row.m_pStrategy)) {
        const bool grid = CGridOrderPreview::kindOfStrategy(r->m_strName, nullptr);
        row.m_arrTexts[eColKind] = grid ? u("网格策略") : u("公式策略");
        row.m_arrTexts[eColMainCode] = mainCodeText(r->m_strMainCode);
        row.m_arrTexts[eColPeriod] = periodText(grid, r->m_nPeriod);
        row.m_arrTexts[eColSwitches] = switchesText(*r);
    } else if (const auto f = std::move(row.m_pFramework)) {
        row.m_arrTexts[eColKind] = u("交易框架");
        row.m_arrTexts[eColMainCode] = mainCodeText(QString::fromStdString(f->m_strMainCode));
        row.m_arrTexts[eColPeriod] = periodText(row.m_arrTexts[eColStrategy], f->m_nPeriod);
        row.m_arrTexts[eColSwitches] = switchesText(*f);
    } else {
        return;
    }
    row.m_arrTexts[eColChanged] = changedText(row.m_nChangedAt);
}

QString CTradeListModel::changedText(qint64 msecs) const
{
    if (msecs <= 0)
        return QString();
    // The zone's offset holds from one transition to the next; it is looked
    // up again only for a time outside the span of the last one.
    if (msecs < m_nOffsetFrom || msecs >= m_nOffsetUntil) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
        m_nOffsetSeconds = m_timeZone.offsetFromUtc(at);
        const QTimeZone::OffsetData previous = m_timeZone.previousTransition(at.addMSecs(1));
        const QTimeZone::OffsetData next = m_timeZone.nextTransition(at);
        m_nOffsetFrom = previous.atUtc.isValid() ? previous.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        m_nOffsetUntil = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
    }
    return QDateTime::fromMSecsSinceEpoch(msecs + m_nOffsetSeconds * 1000LL, Qt::UTC)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void CTradeListModel::place(int index, CRow row, bool replace)
{
    if (replace) {
        m_vecRows[static_cast<size_t>(index)] = std::move(row);
        emit dataChanged(this->index(index, 0), this->index(index, eColCount - 1));
        return;
    }
    const bool framework = row.m_key.m_bFramework;
    beginInsertRows(QModelIndex(), index, index);
    m_vecRows.insert(m_vecRows.begin() + index, std::move(row));
    if (!framework)
        ++m_nStrategyRows;
    endInsertRows();
}

void CTradeListModel::removeAt(int index)
{
    beginRemoveRows(QModelIndex(), index, index);
    if (!m_vecRows[static_cast<size_t>(index)].m_key.m_bFramework)
        --m_nStrategyRows;
    m_vecRows.erase(m_vecRows.begin() + index);
    endRemoveRows();
}

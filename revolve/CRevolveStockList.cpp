// SPDX-License-Identifier: MIT
#include "revolve/CRevolveStockList.h"

#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CPositionStatics.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/StockTypeCenter.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"
#include "revolve/CRevolvePositionFeed.h"

#include <algorithm>
#include <cstdint>

namespace {

const int kStockTypeStock = 100001;
const int kPositionDataType = 547;

// Whether the key of (market a, code a) sorts before that of (market b,
// code b): the keys' bytes compared as the joined texts, without joining.
bool keyLess(const std::string& marketA, const std::string& codeA, const std::string& marketB,
             const std::string& codeB)
{
    if (marketA == marketB)
        return codeA < codeB;
    const size_t lengthA = marketA.size() + codeA.size();
    const size_t lengthB = marketB.size() + codeB.size();
    const size_t common = std::min(lengthA, lengthB);
    for (size_t i = 0; i < common; ++i) {
        const auto a = static_cast<unsigned char>(i < marketA.size() ? marketA[i] : codeA[i - marketA.size()]);
        const auto b = static_cast<unsigned char>(i < marketB.size() ? marketB[i] : codeB[i - marketB.size()]);
        if (a != b)
            return a < b;
    }
    return lengthA < lengthB;
}

bool keyLess(const CInstrumentDetail& a, const CInstrumentDetail& b)
{
    return keyLess(a.m_strExchangeId, a.m_strInstrumentId, b.m_strExchangeId, b.m_strInstrumentId);
}

const QString& enabledText()
{
    static const QString text = hostkit::u("启用");
    return text;
}

const QString& pausedText()
{
    static const QString text = hostkit::u("暂停");
    return text;
}

} // namespace

CRevolveStockList::CRevolveStockList() = default;
CRevolveStockList::~CRevolveStockList() = default;

// ---------------------------------------------------------------------------
// The position list

void CRevolveStockList::clearPositions()
{
    clearRows();
    m_vecStocks.clear();
    m_vecStocks.shrink_to_fit();
    m_vecOrder.clear();
    m_mapIndex.clear();
    m_bIndexMade = false;
    m_vecCache.clear();
    m_vecChanged.clear();
    m_vecWrittenAt.clear();
    m_vecSavedBound.clear();
    m_vecRowOfEntry.clear();
    m_mapTyped.clear();
}

std::string CRevolveStockList::keyOf(const Entry& entry)
{
    return entry.m_pDetail->m_strExchangeId + entry.m_pDetail->m_strInstrumentId;
}

bool CRevolveStockList::load(const std::string& account)
{
    if (!CRevolvePositionFeed::readPositions(account, m_vecRecords))
        return false;
    CStockManager* stocks = CStockManager::instance();
    StockTypeCenter* types = StockTypeCenter::instance();
    std::vector<Entry> read;
    read.reserve(m_vecRecords.size());
    for (const auto& record : m_vecRecords) {
        if (!record || record->dataType() != kPositionDataType)
            continue;
        const auto& position = static_cast<const CPositionStatics&>(*record);
        if (position.m_nCanUseVolume <= 0
            || !types->isTypedStock(kStockTypeStock, position.m_strExchangeId, position.m_strInstrumentId))
            continue;
        Entry entry;
        entry.m_pDetail = stocks->getInstrumentDetail(position.m_strExchangeId, position.m_strInstrumentId);
        if (!entry.m_pDetail)
            continue;
        entry.m_nVolume = position.m_nVolume;
        entry.m_nUsable = entry.m_nStrategy = position.m_nCanUseVolume;
        read.push_back(std::move(entry));
    }
    // Key order; of two positions of one stock the later one counts. The
    // entries are put in place by their sorted places (four bytes a stock
    // aside, not a second list).
    const auto less = [&read](std::uint32_t a, std::uint32_t b) {
        return keyLess(*read[a].m_pDetail, *read[b].m_pDetail);
    };
    std::vector<std::uint32_t> order;
    bool sorted = true;
    for (size_t i = 1; sorted && i < read.size(); ++i)
        sorted = !less(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i - 1));
    if (!sorted) {
        order.resize(read.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = static_cast<std::uint32_t>(i);
        // Stable: of equal keys the later position stays last.
        std::stable_sort(order.begin(), order.end(), less);
    }
    for (size_t i = 0; i < order.size(); ++i) {
        // Follows the cycle that starts at i, marking each place done.
        if (order[i] == i)
            continue;
        Entry held = std::move(read[i]);
        size_t at = i;
        while (order[at] != i) {
            const size_t from = order[at];
            read[at] = std::move(read[from]);
            order[at] = static_cast<std::uint32_t>(at);
            at = from;
        }
        read[at] = std::move(held);
        order[at] = static_cast<std::uint32_t>(at);
    }
    std::vector<std::uint32_t>().swap(order);
    // Of a run of one stock's positions the last one stays (in place: the
    // list is not held twice).
    size_t kept = 0;
    for (size_t i = 0; i < read.size(); ++i) {
        if (i + 1 < read.size() && !keyLess(*read[i].m_pDetail, *read[i + 1].m_pDetail))
            continue; // a later position of the same stock follows
        if (kept != i)
            read[kept] = std::move(read[i]);
        ++kept;
    }
    read.resize(kept);
    m_vecStocks.swap(read);
    m_vecOrder.clear();
    m_bIndexMade = false;
    m_vecRowOfEntry.assign(m_vecStocks.size(), -1);
    return true;
}

int CRevolveStockList::findEntry(const std::string& key)
{
    if (!m_bIndexMade) {
        m_mapIndex.clear();
        m_mapIndex.reserve(m_vecStocks.size());
        for (size_t i = 0; i < m_vecStocks.size(); ++i)
            m_mapIndex[keyOf(m_vecStocks[i])] = static_cast<int>(i);
        m_bIndexMade = true;
    }
    const auto found = m_mapIndex.find(key);
    return found == m_mapIndex.end() ? -1 : found->second;
}

int CRevolveStockList::appendEntry(const boost::shared_ptr<CInstrumentDetail>& detail)
{
    const int at = static_cast<int>(m_vecStocks.size());
    Entry entry;
    entry.m_pDetail = detail;
    m_vecStocks.push_back(std::move(entry));
    m_vecRowOfEntry.push_back(-1);
    if (m_bIndexMade)
        m_mapIndex[keyOf(m_vecStocks.back())] = at;
    return at;
}

void CRevolveStockList::sortOrder()
{
    const auto less = [this](int a, int b) {
        return keyLess(*m_vecStocks[static_cast<size_t>(a)].m_pDetail, *m_vecStocks[static_cast<size_t>(b)].m_pDetail);
    };
    bool sorted = true;
    for (size_t i = 1; sorted && i < m_vecStocks.size(); ++i)
        sorted = !less(static_cast<int>(i), static_cast<int>(i - 1));
    if (sorted) {
        m_vecOrder.clear();
        return;
    }
    m_vecOrder.resize(m_vecStocks.size());
    for (size_t i = 0; i < m_vecOrder.size(); ++i)
        m_vecOrder[i] = static_cast<int>(i);
    std::sort(m_vecOrder.begin(), m_vecOrder.end(), less);
}

bool CRevolveStockList::refresh(const std::string& account, bool* changed)
{
    if (!CRevolvePositionFeed::readPositions(account, m_vecRecords))
        return false;
    m_vecCache.resize(m_vecRecords.size());
    CStockManager* stocks = CStockManager::instance();
    StockTypeCenter* types = StockTypeCenter::instance();
    bool added = false;
    struct Held {
        int m_nEntry;
        const CInstrumentDetail* m_pDetail;
        qint64 m_nVolume;
        qint64 m_nUsable;
        qint64 m_nStrategy;
    };
    std::vector<Held> before;
    ++m_nRead;
    for (size_t place = 0; place < m_vecRecords.size(); ++place) {
        const CDataRecord* record = m_vecRecords[place].get();
        CachedPosition& cached = m_vecCache[place];
        if (!record || record->dataType() != kPositionDataType) {
            cached = CachedPosition();
            continue;
        }
        const auto& position = static_cast<const CPositionStatics&>(*record);
        // Another record in the place is looked up again, and so is a place
        // without an instrument: the host may learn the instrument (or its
        // stock type) after the position.
        if (!cached.m_pDetail || cached.m_pRecord != record) {
            cached.m_pRecord = record;
            cached.m_pDetail.reset();
            cached.m_nEntry = -1;
            if (types->isTypedStock(kStockTypeStock, position.m_strExchangeId, position.m_strInstrumentId))
                cached.m_pDetail = stocks->getInstrumentDetail(position.m_strExchangeId, position.m_strInstrumentId);
        }
        if (!cached.m_pDetail || position.m_nEnableVolume <= 0)
            continue;
        if (cached.m_nEntry < 0) {
            cached.m_nEntry = findEntry(cached.m_pDetail->m_strExchangeId + cached.m_pDetail->m_strInstrumentId);
            if (cached.m_nEntry < 0) {
                cached.m_nEntry = appendEntry(cached.m_pDetail);
                added = true;
            }
        }
        Entry& entry = m_vecStocks[static_cast<size_t>(cached.m_nEntry)];
        qint64 strategy = position.m_nCanUseVolume;
        bool typedHere = false;
        if (!m_mapTyped.empty()) {
            const auto typed = m_mapTyped.find(keyOf(entry));
            if (typed != m_mapTyped.end()) {
                strategy = std::min(strategy, typed->second);
                typedHere = true;
            }
        }
        // The bound the saved rows set when they applied last (see
        // showPositions), so that a read of the same position is no change.
        if (!typedHere && static_cast<size_t>(cached.m_nEntry) < m_vecSavedBound.size()
            && m_vecSavedBound[static_cast<size_t>(cached.m_nEntry)] >= 0)
            strategy = std::min(strategy, m_vecSavedBound[static_cast<size_t>(cached.m_nEntry)]);
        if (entry.m_pDetail == cached.m_pDetail && entry.m_nVolume == position.m_nVolume
            && entry.m_nUsable == position.m_nCanUseVolume && entry.m_nStrategy == strategy)
            continue;
        // What the entry held before this read, kept once: a stock held in
        // two places is written by both, and only the last one counts.
        if (m_vecWrittenAt.size() < m_vecStocks.size())
            m_vecWrittenAt.resize(m_vecStocks.size(), 0);
        if (m_vecWrittenAt[static_cast<size_t>(cached.m_nEntry)] != m_nRead) {
            m_vecWrittenAt[static_cast<size_t>(cached.m_nEntry)] = m_nRead;
            before.push_back({cached.m_nEntry, entry.m_pDetail.get(), entry.m_nVolume, entry.m_nUsable,
                              entry.m_nStrategy});
        }
        if (entry.m_pDetail != cached.m_pDetail)
            entry.m_pDetail = cached.m_pDetail;
        entry.m_nVolume = position.m_nVolume;
        entry.m_nUsable = position.m_nCanUseVolume;
        entry.m_nStrategy = strategy;
    }
    for (const Held& held : before) {
        const Entry& now = m_vecStocks[static_cast<size_t>(held.m_nEntry)];
        if (now.m_pDetail.get() == held.m_pDetail && now.m_nVolume == held.m_nVolume
            && now.m_nUsable == held.m_nUsable && now.m_nStrategy == held.m_nStrategy)
            continue;
        // The change of the entry's value, for the total of a shown row.
        const double was = held.m_pDetail ? static_cast<double>(held.m_nStrategy) * held.m_pDetail->m_dPrice : 0.0;
        m_vecChanged.push_back({held.m_nEntry, static_cast<double>(now.m_nStrategy) * now.m_pDetail->m_dPrice - was});
    }
    if (added)
        sortOrder();
    if (changed)
        *changed = added || !m_vecChanged.empty();
    return true;
}

// ---------------------------------------------------------------------------
// Saved rows and the black list

void CRevolveStockList::setSavedRows(const std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& rows)
{
    m_vecSavedRows = rows;
    m_mapSavedRowIndex.clear();
    for (const auto& saved : m_vecSavedRows) {
        if (saved)
            m_mapSavedRowIndex.emplace(saved->m_strExchangeId + saved->m_strInstrumentId, saved);
    }
}

bool CRevolveStockList::addBlacklisted(const std::string& key)
{
    return m_setBlacklist.insert(key).second;
}

void CRevolveStockList::removeBlacklisted(const std::string& key)
{
    m_setBlacklist.erase(key);
}

// ---------------------------------------------------------------------------
// Rows

void CRevolveStockList::clearRows()
{
    m_vecRows.clear();
    m_vecListed.clear();
    m_bWhiteListRows = false;
    std::fill(m_vecRowOfEntry.begin(), m_vecRowOfEntry.end(), -1);
    m_dTotal = 0.0;
}

const CRevolveStockList::Entry& CRevolveStockList::entryOf(int row) const
{
    const Row& r = m_vecRows[static_cast<size_t>(row)];
    return (m_bWhiteListRows ? m_vecListed : m_vecStocks)[static_cast<size_t>(r.m_nEntry)];
}

CRevolveStockList::Entry& CRevolveStockList::entryOf(int row)
{
    const Row& r = m_vecRows[static_cast<size_t>(row)];
    return (m_bWhiteListRows ? m_vecListed : m_vecStocks)[static_cast<size_t>(r.m_nEntry)];
}

CRevolveStockList::CChange CRevolveStockList::showPositions(bool applySaved)
{
    CChange change;
    if (m_bWhiteListRows) {
        clearRows(); // a white list shown before gives way to the positions
        change.m_bReplaced = true;
    }
    const bool hiding = m_bHideBlacklisted && !m_setBlacklist.empty();
    if (!applySaved)
        m_vecSavedBound.clear();
    if (!applySaved && !hiding && m_vecRows.size() == m_vecStocks.size()) {
        // Every stock has its row (the refresh of a list that gained no
        // stock): the changed rows are repainted, their values move the
        // total.
        for (const Changed& changed : m_vecChanged) {
            const int row = m_vecRowOfEntry[static_cast<size_t>(changed.m_nEntry)];
            change.touch(row);
            if (m_vecRows[static_cast<size_t>(row)].m_bEnabled)
                m_dTotal += changed.m_dValueChange;
        }
        m_vecChanged.clear();
        return change;
    }
    if (applySaved)
        m_vecSavedBound.assign(m_vecStocks.size(), -1);
    m_vecRows.reserve(m_vecStocks.size());
    const size_t count = m_vecStocks.size();
    for (size_t i = 0; i < count; ++i) {
        const int index = m_vecOrder.empty() ? static_cast<int>(i) : m_vecOrder[i];
        Entry& entry = m_vecStocks[static_cast<size_t>(index)];
        std::string key;
        if (hiding || applySaved) {
            key = keyOf(entry);
            if (hiding && m_setBlacklist.count(key))
                continue;
        }
        // A stock of the saved rows takes their status (for a new row) and
        // is bounded by their quantity unless the trader typed one; any other
        // stock is paused. Without the check every stock is enabled.
        bool enabled = true;
        if (applySaved) {
            const auto found = m_mapSavedRowIndex.find(key);
            enabled = found != m_mapSavedRowIndex.end() && found->second->m_nStockStop == 1;
            if (found != m_mapSavedRowIndex.end() && !m_mapTyped.count(key)) {
                entry.m_nStrategy = std::min(entry.m_nStrategy, found->second->m_nStrategyVolume);
                m_vecSavedBound[static_cast<size_t>(index)] = found->second->m_nStrategyVolume;
            }
        }
        int& row = m_vecRowOfEntry[static_cast<size_t>(index)];
        if (row < 0) {
            row = static_cast<int>(m_vecRows.size());
            m_vecRows.push_back(Row{index, enabled});
            change.m_bAppended = true;
        }
    }
    for (const Changed& changed : m_vecChanged) {
        const int row = m_vecRowOfEntry[static_cast<size_t>(changed.m_nEntry)];
        if (row >= 0)
            change.touch(row);
    }
    m_vecChanged.clear();
    sumTotal();
    return change;
}

int CRevolveStockList::appendWhiteListRow(const CFrameWorkInstrumentWhiteList& record,
                                          const boost::shared_ptr<CInstrumentDetail>& detail)
{
    if (!m_bWhiteListRows) {
        m_vecRows.clear();
        std::fill(m_vecRowOfEntry.begin(), m_vecRowOfEntry.end(), -1);
        m_dTotal = 0.0;
        m_bWhiteListRows = true;
    }
    Entry entry;
    entry.m_pDetail = detail;
    entry.m_nStrategy = record.m_nStrategyVolume;
    m_vecListed.push_back(std::move(entry));
    const bool enabled = record.m_nStockStop == 1;
    m_vecRows.push_back(Row{static_cast<int>(m_vecListed.size()) - 1, enabled});
    const int row = rowCount() - 1;
    m_dTotal += rowValue(row);
    return row;
}

double CRevolveStockList::rowValue(int row) const
{
    if (!rowEnabled(row))
        return 0.0;
    const Entry& entry = entryOf(row);
    return static_cast<double>(entry.m_nStrategy) * entry.m_pDetail->m_dPrice;
}

void CRevolveStockList::sumTotal()
{
    m_dTotal = 0.0;
    for (int row = 0; row < rowCount(); ++row)
        m_dTotal += rowValue(row);
}

void CRevolveStockList::setRowEnabled(int row, bool enabled)
{
    Row& r = m_vecRows[static_cast<size_t>(row)];
    if (r.m_bEnabled == enabled)
        return;
    m_dTotal -= rowValue(row);
    r.m_bEnabled = enabled;
    m_dTotal += rowValue(row);
}

void CRevolveStockList::setAllEnabled(bool enabled)
{
    for (Row& row : m_vecRows)
        row.m_bEnabled = enabled;
    sumTotal();
}

void CRevolveStockList::invertAll()
{
    for (Row& row : m_vecRows)
        row.m_bEnabled = !row.m_bEnabled;
    sumTotal();
}

void CRevolveStockList::setRowQuantity(int row, qint64 quantity, bool typed)
{
    m_dTotal -= rowValue(row);
    Entry& entry = entryOf(row);
    entry.m_nStrategy = quantity;
    m_dTotal += rowValue(row);
    if (typed && !m_bWhiteListRows)
        m_mapTyped[keyOf(entry)] = quantity;
}

const std::string& CRevolveStockList::rowMarket(int row) const
{
    return entryOf(row).m_pDetail->m_strExchangeId;
}

const std::string& CRevolveStockList::rowCode(int row) const
{
    return entryOf(row).m_pDetail->m_strInstrumentId;
}

QString CRevolveStockList::cellText(int row, int col) const
{
    if (!hasRow(row))
        return QString();
    const Entry& entry = entryOf(row);
    switch (col) {
    case eColStatus:
        return rowEnabled(row) ? enabledText() : pausedText();
    case eColMarket:
        return QString::fromStdString(entry.m_pDetail->m_strExchangeId);
    case eColCode:
        return QString::fromStdString(entry.m_pDetail->m_strInstrumentId);
    case eColName:
        return QString::fromStdString(entry.m_pDetail->m_strInstrumentName);
    case eColVolume:
        // The white-list view has no position columns (hidden and empty).
        return m_bWhiteListRows ? QString() : QString::number(entry.m_nVolume);
    case eColUsable:
        return m_bWhiteListRows ? QString() : QString::number(entry.m_nUsable);
    case eColStrategyVolume:
        return QString::number(entry.m_nStrategy);
    case eColMarketValue:
        return formatDoubleNumber(rowValue(row), 2, eFormatNoFlags, false, hostkit::u("非法值"));
    default:
        return QString();
    }
}

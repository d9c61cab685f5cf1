// SPDX-License-Identifier: MIT
#include "revolve/CRevolvePositionFeed.h"

#include "hostapi/records/CAccountData.h"
#include "hostapi/records/CAccountInfo.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CPositionStatics.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/IDataCenter.h"
#include "hostapi/services/StockTypeCenter.h"
#include "hostapi/services/TraderCenter.h"
#include "hostapi/support/HostHash.h"
#include "hostapi/support/KitUtils.h"

#include <algorithm>

namespace {

const int kStockTypeStock = 100001;
const int kPositionDataType = 547;

// Writes the instrument's and the position's values, the strategy quantity
// `strategyVolume`, into the entry; whether any of them differed from what it
// held (a refresh that changes nothing then writes nothing further).
bool fillEntry(RevolveStockEntry& entry, const CInstrumentDetail& detail, const CPositionStatics& position,
               qint64 strategyVolume)
{
    // "持仓可用数量" is the volume the strategy may use in both readers: the
    // bound of the trader's edit and of every refresh alike.
    const bool changed = !(entry.m_dPrice == detail.m_dPrice) || entry.m_strMarket != detail.m_strExchangeId
                         || entry.m_strCode != detail.m_strInstrumentId
                         || entry.m_strStockName != detail.m_strInstrumentName
                         || entry.m_nVolume != position.m_nVolume
                         || entry.m_nUsableVolume != position.m_nCanUseVolume
                         || entry.m_nStrategyVolume != strategyVolume;
    if (!changed)
        return false;
    entry.m_dPrice = detail.m_dPrice;
    entry.m_strMarket = detail.m_strExchangeId;
    entry.m_strCode = detail.m_strInstrumentId;
    entry.m_strStockName = detail.m_strInstrumentName;
    entry.m_nVolume = position.m_nVolume;
    entry.m_nUsableVolume = position.m_nCanUseVolume;
    entry.m_nStrategyVolume = strategyVolume;
    return true;
}

} // namespace

CRevolvePositionFeed::CRevolvePositionFeed(StockList& stocks)
    : m_stocks(stocks)
{
}

boost::shared_ptr<CAccountInfo> CRevolvePositionFeed::lookUpAccount(const std::string& account,
                                                                    boost::shared_ptr<CAccountData>* data)
{
    const boost::shared_ptr<CAccountData> accountData =
        TraderCenter::instance()->getDataCenter()->getAccountData(hash(account));
    if (!accountData)
        return {};
    const boost::shared_ptr<CAccountInfo> info = accountData->getAccountInfo();
    if (!info || (info->accountType() != 2 && info->accountType() != 3))
        return {};
    if (data)
        *data = accountData;
    return info;
}

void CRevolvePositionFeed::clear()
{
    m_stocks.clear();
    m_hashIndex.clear();
    m_vecCache.clear();
}

bool CRevolvePositionFeed::load(const std::string& account)
{
    boost::shared_ptr<CAccountData> data;
    if (!lookUpAccount(account, &data))
        return false;
    data->getVector(kPositionDataType, m_vecRecords);
    for (const auto& record : m_vecRecords) {
        if (!record || record->dataType() != kPositionDataType)
            continue;
        const auto& position = static_cast<const CPositionStatics&>(*record);
        if (!StockTypeCenter::instance()->isTypedStock(kStockTypeStock, position.m_strExchangeId,
                                                       position.m_strInstrumentId))
            continue;
        const auto detail =
            CStockManager::instance()->getInstrumentDetail(position.m_strExchangeId, position.m_strInstrumentId);
        if (!detail || position.m_nCanUseVolume <= 0)
            continue;
        // A later position of the same stock replaces the earlier one. The
        // refresh's hashed index is not needed by a list loaded once.
        fillEntry(m_stocks[stockKey(detail->m_strExchangeId, detail->m_strInstrumentId)], *detail, position,
                  position.m_nCanUseVolume);
    }
    return true;
}

bool CRevolvePositionFeed::refresh(const std::string& account, const std::map<std::string, qint64>& edited,
                                   bool* changed)
{
    bool anyChange = false;
    boost::shared_ptr<CAccountData> data;
    if (!lookUpAccount(account, &data))
        return false;
    data->getVector(kPositionDataType, m_vecRecords);
    m_vecCache.resize(m_vecRecords.size());
    CStockManager* stocks = CStockManager::instance();
    StockTypeCenter* types = StockTypeCenter::instance();
    for (size_t index = 0; index < m_vecRecords.size(); ++index) {
        const boost::shared_ptr<CDataRecord>& record = m_vecRecords[index];
        CachedPosition& cached = m_vecCache[index];
        if (!record || record->dataType() != kPositionDataType) {
            cached = CachedPosition();
            continue;
        }
        const auto& position = static_cast<const CPositionStatics&>(*record);
        // A place without an instrument is asked about again: the host may
        // learn the instrument (or its stock type) after the position.
        if (!cached.detail || cached.record != record.get() || cached.market != position.m_strExchangeId
            || cached.code != position.m_strInstrumentId) {
            cached.record = record.get();
            cached.market = position.m_strExchangeId;
            cached.code = position.m_strInstrumentId;
            cached.detail.reset();
            cached.key.clear();
            cached.entry = nullptr;
            if (types->isTypedStock(kStockTypeStock, cached.market, cached.code))
                cached.detail = stocks->getInstrumentDetail(cached.market, cached.code);
            if (cached.detail)
                cached.key = stockKey(cached.detail->m_strExchangeId, cached.detail->m_strInstrumentId);
        }
        if (!cached.detail || position.m_nEnableVolume <= 0)
            continue;
        if (!cached.entry) {
            const size_t before = m_stocks.size();
            cached.entry = &entry(cached.key);
            anyChange = anyChange || m_stocks.size() != before;
        }
        qint64 strategyVolume = position.m_nCanUseVolume;
        if (!edited.empty()) {
            const auto typed = edited.find(cached.key);
            if (typed != edited.end())
                strategyVolume = std::min(strategyVolume, typed->second);
        }
        if (fillEntry(*cached.entry, *cached.detail, position, strategyVolume))
            anyChange = true;
    }
    if (changed)
        *changed = anyChange;
    return true;
}

RevolveStockEntry& CRevolvePositionFeed::entry(const std::string& key)
{
    const auto known = m_hashIndex.find(key);
    if (known != m_hashIndex.end())
        return known->second->second;
    const auto added = m_stocks.emplace(key, RevolveStockEntry()).first;
    m_hashIndex.emplace(key, added);
    return added->second;
}

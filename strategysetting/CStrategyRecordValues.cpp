// SPDX-License-Identifier: MIT
#include "strategysetting/CStrategyRecordValues.h"

#include "hostapi/records/CAccountData.h"
#include "hostapi/records/CAccountInfo.h"
#include "hostapi/records/CCommissionRate.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/IDataCenter.h"
#include "hostapi/services/TraderCenter.h"
#include "hostapi/support/HostHash.h"
#include "hostapi/support/KitUtils.h"

#include <utility>

const char* const CStrategyRecordValues::kNetBuyTag = "xxxxxx";
const char* const CStrategyRecordValues::kNetSellTag = "yyyyyy";

namespace {

// Trader type of credit accounts, whose records carry the credit trade type.
const int kCreditAccount = 3;

using Entries = std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>;

std::vector<CFrameWorkInstrumentWhiteList> entryValues(const Entries& entries)
{
    std::vector<CFrameWorkInstrumentWhiteList> values;
    values.reserve(entries.size());
    for (const auto& entry : entries) {
        if (entry)
            values.push_back(*entry);
    }
    return values;
}

Entries entryRecords(const std::vector<CFrameWorkInstrumentWhiteList>& values)
{
    Entries entries;
    entries.reserve(values.size());
    for (const CFrameWorkInstrumentWhiteList& value : values)
        entries.push_back(boost::shared_ptr<CFrameWorkInstrumentWhiteList>(new CFrameWorkInstrumentWhiteList(value)));
    return entries;
}

boost::shared_ptr<CFrameWorkInstrumentWhiteList> tagged(const boost::shared_ptr<CAccountInfo>& info,
                                                        const std::string& market, const std::string& code,
                                                        qint64 value)
{
    boost::shared_ptr<CFrameWorkInstrumentWhiteList> entry(new CFrameWorkInstrumentWhiteList);
    entry->m_pAccountInfo = info;
    entry->m_strExchangeId = market;
    entry->m_strInstrumentId = code;
    entry->m_nStrategyVolume = value;
    return entry;
}

boost::shared_ptr<CAccountInfo> accountInfo(uint64_t accountHash)
{
    boost::shared_ptr<CAccountData> data = TraderCenter::instance()->getDataCenter()->getAccountData(accountHash);
    return data ? data->getAccountInfo() : boost::shared_ptr<CAccountInfo>();
}

// The checks every record starts with. The dialog's rules want the strategy
// listed and name a loaded record's strategy that the list lost; the panel
// writes the strategy its list shows. The host must know the main code
// (its instrument is returned). A framework the user may see but not store
// never becomes a record, and the strategy chosen must make the record kind
// written (`framework`).
ERecordRefusal checkRecord(const CStrategyFormValues& values, bool framework,
                           boost::shared_ptr<CInstrumentDetail>& detail)
{
    if (values.m_eViews == EStrategyViewSet::SettingDialog && values.m_nStrategyKind == eKindNone)
        return values.m_strUnlistedStrategy.isEmpty() ? eNoStrategy : eStrategyNotListed;
    detail = CStockManager::instance()->getInstrumentDetail(values.m_strMainCode);
    if (!detail)
        return eUnknownCode;
    if (values.m_nStrategyKind == eKindLockedFramework)
        return eLockedFramework;
    const bool frameworkChosen = values.m_nStrategyKind == eKindFramework;
    return frameworkChosen == framework && values.isFramework() == framework ? eRecordBuilt : eWrongRecordType;
}

// Appends the dialog's tagged entries after the stock list; needs the
// account's data and info from the data centre.
ERecordRefusal appendTaggedEntries(const CStrategyFormValues& values, TradeInterfaceData& record)
{
    // Market value of the enabled stocks the host knows, at their valuation price.
    double total = 0;
    for (const boost::shared_ptr<CFrameWorkInstrumentWhiteList>& stock : record.m_vecStocks) {
        if (!stock || stock->m_nStockStop == 0)
            continue;
        if (boost::shared_ptr<CInstrumentDetail> known =
                CStockManager::instance()->getInstrumentDetail(stock->m_strExchangeId, stock->m_strInstrumentId))
            total += static_cast<double>(stock->m_nStrategyVolume) * known->m_dPrice;
    }

    const uint64_t accountHash = hash(record.m_strAccountKey);
    if (!TraderCenter::instance()->getDataCenter()->getAccountData(accountHash))
        return eNoAccountData;
    boost::shared_ptr<CAccountInfo> info = accountInfo(accountHash);
    if (!info)
        return eNoAccountInfo;
    using V = CStrategyRecordValues;
    record.m_vecStocks.push_back(tagged(info, V::kNetBuyTag, V::kNetBuyTag, values.m_nNetBuyLimit));
    info = accountInfo(accountHash);
    if (!info)
        return eNoAccountInfo;
    record.m_vecStocks.push_back(tagged(info, V::kNetSellTag, V::kNetSellTag, values.m_nNetSellLimit));
    record.m_vecStocks.push_back(tagged(info, "marketvalue", "marketvalue", static_cast<qint64>(total * 100)));

    // The commission rates of two reference stocks, in millionths; only when
    // the host answers the lookup.
    for (const auto& reference : {std::make_pair("SZ", "000001"), std::make_pair("SH", "600000")}) {
        boost::shared_ptr<CCommissionRate> rate =
            TraderCenter::instance()->queryCommission(*info, reference.first, reference.second);
        if (!rate)
            continue;
        const qint64 value = rate->m_bHasRate ? static_cast<qint64>(rate->m_dRate * 1000000) : 0;
        record.m_vecStocks.push_back(
            tagged(info, "commission", stockKey(std::string(reference.first), std::string(reference.second)), value));
    }
    return eRecordBuilt;
}

// The net limits a stored stock list carries as tagged entries; -1 when off.
void readNetLimits(const TradeInterfaceData& record, CStrategyFormValues& values)
{
    using V = CStrategyRecordValues;
    for (const boost::shared_ptr<CFrameWorkInstrumentWhiteList>& entry : record.m_vecStocks) {
        if (!entry || entry->m_nStrategyVolume == -1)
            continue;
        if (entry->m_strExchangeId == V::kNetBuyTag && entry->m_strInstrumentId == V::kNetBuyTag)
            values.m_nNetBuyLimit = entry->m_nStrategyVolume;
        else if (entry->m_strExchangeId == V::kNetSellTag && entry->m_strInstrumentId == V::kNetSellTag)
            values.m_nNetSellLimit = entry->m_nStrategyVolume;
    }
}

} // namespace

bool CStrategyRecordValues::carriesTaggedEntries(const CStrategyFormValues& values)
{
    for (const CFrameWorkInstrumentWhiteList& entry : values.m_vecStocks) {
        if ((entry.m_strExchangeId == kNetBuyTag && entry.m_strInstrumentId == kNetBuyTag)
            || (entry.m_strExchangeId == kNetSellTag && entry.m_strInstrumentId == kNetSellTag))
            return true;
    }
    return false;
}

CStrategyFormValues CStrategyRecordValues::read(const CTradeStrategyData& record, EStrategyViewSet views)
{
    CStrategyFormValues values;
    values.m_eRecordKind = CStrategyFormValues::eStrategyTrade;
    values.m_eViews = views;
    values.m_strStrategy = record.m_strName;
    values.m_nStrategyKind = record.m_nScriptType;
    values.m_strAccount = record.m_strAccountDisplayId;
    values.m_nAccountType = record.m_nAccountType;
    values.m_strMainCode = record.m_strMainCode;
    values.m_nPeriod = record.m_nPeriod;
    values.m_bAutoRun = record.m_bAutoRun;
    values.m_bAutoBalance = record.m_bAutoBalance;
    values.m_nBalanceTime = record.m_nBalanceTime;
    values.m_nTradeMode = record.m_nTradeMode;
    values.m_nFutureDirection = record.m_nFutureDirection;
    values.m_nSecurityPoolType = record.m_nSecurityPoolType;
    values.m_nLoginDelay = record.m_nLoginDelay;
    values.m_bCancelOnStop = record.m_bCancelOnStop;
    values.m_nModelType = record.m_nModelType;
    values.m_nScriptType = record.m_nScriptType;
    values.m_strRemark = record.m_strRemark;
    values.m_carried.takeFrom(record);
    if (record.m_pParams)
        values.m_params = *record.m_pParams;
    return values;
}

CStrategyFormValues CStrategyRecordValues::read(const TradeInterfaceData& record, EStrategyViewSet views)
{
    CStrategyFormValues values;
    values.m_eRecordKind = CStrategyFormValues::eFrameworkTrade;
    values.m_eViews = views;
    values.m_strStrategy = sToQs(record.m_strName);
    values.m_nStrategyKind = eKindFramework;
    values.m_strAccount = sToQs(record.m_strAccountDisplayId);
    values.m_strAccountKey = sToQs(record.m_strAccountKey);
    values.m_nAccountType = record.m_nAccountType;
    values.m_strMainCode = sToQs(record.m_strMainCode);
    values.m_nPeriod = record.m_nPeriod;
    values.m_bAutoRun = record.m_bAutoRun;
    values.m_bAutoBalance = record.m_bAutoBalance;
    values.m_nBalanceTime = record.m_nBalanceTime;
    values.m_bStopOnDaySwitch = record.m_bStopOnDaySwitch;
    values.m_bLossStop = record.m_bLossStop;
    values.m_dLossLimit = record.m_dLossLimit;
    values.m_bBalanceOnLossStop = record.m_bBalanceOnLossStop;
    values.m_bForbidWhiteList = record.m_bForbidWhiteList;
    values.m_nCreditTradeType = record.m_nCreditTradeType;
    readNetLimits(record, values);
    values.m_carried.takeFrom(record);
    values.m_vecStocks = entryValues(record.m_vecStocks);
    values.m_bUseWhiteList = record.m_bUseWhiteList;
    values.m_vecWhiteList = entryValues(record.m_vecWhiteList);
    values.m_bRevolveOption = record.m_bRevolveOption;
    return values;
}

ERecordRefusal CStrategyRecordValues::write(const CStrategyFormValues& values, CTradeStrategyData& record)
{
    boost::shared_ptr<CInstrumentDetail> detail;
    const ERecordRefusal refusal = checkRecord(values, false, detail);
    if (refusal != eRecordBuilt)
        return refusal;

    const QString& name = values.m_strStrategy;
    values.m_carried.giveTo(record);
    record.m_strName = name;
    record.m_strAccountDisplayId = values.m_strAccount;
    record.m_strMainCode = sToQs(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId));
    // The enhanced grids run on ticks whatever the period shown.
    record.m_nPeriod = CStrategyViews::forStrategyName(name, values.m_eViews).runsOnTicks ? 0 : values.m_nPeriod;
    record.m_nAccountType = values.m_nAccountType;
    record.m_bAutoRun = values.m_bAutoRun;
    record.m_bAutoBalance = values.m_bAutoBalance;
    record.m_nBalanceTime = values.m_nBalanceTime;
    record.m_nTradeMode = values.m_nTradeMode;
    record.m_nFutureDirection = values.m_nFutureDirection;
    record.m_nSecurityPoolType = values.m_nSecurityPoolType;
    record.m_nLoginDelay = values.m_nLoginDelay;
    record.m_bCancelOnStop = values.m_bCancelOnStop;
    record.m_nModelType = values.m_nModelType;
    record.m_nScriptType = values.m_nScriptType;
    record.m_strRemark = values.m_strRemark;
    record.m_pParams.reset(values.m_params ? new CFromulaExpandData(*values.m_params) : nullptr);
    return eRecordBuilt;
}

ERecordRefusal CStrategyRecordValues::write(const CStrategyFormValues& values, TradeInterfaceData& record)
{
    boost::shared_ptr<CInstrumentDetail> detail;
    const ERecordRefusal refusal = checkRecord(values, true, detail);
    if (refusal != eRecordBuilt)
        return refusal;

    values.m_carried.giveTo(record);
    record.m_strName = qsToS(values.m_strStrategy);
    record.m_strAccountDisplayId = qsToS(values.m_strAccount);
    record.m_strAccountKey = qsToS(values.m_strAccountKey);
    record.m_nAccountType = values.m_nAccountType;
    record.m_strMainCode = stockKey(detail->m_strExchangeId, detail->m_strInstrumentId);
    record.m_nPeriod = values.m_nPeriod;
    record.m_bAutoRun = values.m_bAutoRun;
    record.m_bStopOnDaySwitch = values.m_bStopOnDaySwitch;
    record.m_bLossStop = values.m_bLossStop;
    record.m_dLossLimit = values.m_dLossLimit;
    record.m_bAutoBalance = values.m_bAutoBalance;
    record.m_nBalanceTime = values.m_nBalanceTime;
    record.m_bBalanceOnLossStop = values.m_bBalanceOnLossStop;
    record.m_bForbidWhiteList = values.m_bForbidWhiteList;
    record.m_nCreditTradeType = values.m_nCreditTradeType;
    record.m_vecStocks = entryRecords(values.m_vecStocks);
    record.m_bUseWhiteList = values.m_bUseWhiteList;
    record.m_vecWhiteList = entryRecords(values.m_vecWhiteList);
    record.m_bRevolveOption = values.m_bRevolveOption;
    if (values.m_bAppendsTaggedEntries) {
        const ERecordRefusal tagRefusal = appendTaggedEntries(values, record);
        if (tagRefusal != eRecordBuilt)
            return tagRefusal;
    }
    // The dialog's credit trade type row counts on credit accounts only.
    if (values.m_bAppendsTaggedEntries && values.m_eViews == EStrategyViewSet::SettingDialog)
        record.m_nCreditTradeType = record.m_nAccountType == kCreditAccount ? values.m_nCreditTradeType : 0;
    return eRecordBuilt;
}

// SPDX-License-Identifier: MIT
#include "hostapi/services/TraderCenter.h"

#include "hostapi/services/CDataCenter.h"
#include "hostapi/services/CStockManager.h"

TraderCenter::TraderCenter() : m_pDataCenter(new CDataCenter) {}

TraderCenter::~TraderCenter()
{
    delete m_pDataCenter;
}

TraderCenter* TraderCenter::instance()
{
    static TraderCenter center;
    return &center;
}

// The same object as dataCenter(), seen through the interface, so callers need not know
// CDataCenter.
IDataCenter* TraderCenter::getDataCenter()
{
    return m_pDataCenter;
}

CDataCenter* TraderCenter::dataCenter()
{
    return m_pDataCenter;
}

bool TraderCenter::hasCommissionLookup() const
{
    return m_bCommissionLookup;
}

void TraderCenter::setCommissionLookup(bool offered)
{
    m_bCommissionLookup = offered;
}

boost::shared_ptr<CCommissionRate> TraderCenter::queryCommission(const CAccountInfo& account,
                                                                 const std::string& market,
                                                                 const std::string& code) const
{
    if (!m_bCommissionLookup)
        return {};
    // The account's key leads to its data, and the stock key built from market and code then leads
    // to the rate within it.
    const boost::shared_ptr<CAccountData> data = m_pDataCenter->findAccountData(account.getKey());
    if (!data)
        return {};
    // From here on the account is known, so the result is non-null even without a rate; only a
    // found entry sets m_bHasRate, which tells a rate of 0 from an unknown one.
    boost::shared_ptr<CCommissionRate> rate(new CCommissionRate);
    const auto it = data->m_mapCommissions.find(stockKey(market, code));
    if (it != data->m_mapCommissions.end()) {
        rate->m_bHasRate = true;
        rate->m_dRate = it->second;
    }
    return rate;
}

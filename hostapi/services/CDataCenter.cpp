// SPDX-License-Identifier: MIT
#include "hostapi/services/CDataCenter.h"

#include "hostapi/support/HostHash.h"

int CDataCenter::getAccountCount() const
{
    return static_cast<int>(m_mapAccounts.size());
}

boost::shared_ptr<CAccountData> CDataCenter::getAccountData(uint64_t accountHash)
{
    const auto it = m_mapAccounts.find(accountHash);
    // Uses find() because operator[] would add a null entry on a miss.
    return it == m_mapAccounts.end() ? boost::shared_ptr<CAccountData>() : it->second;
}

void CDataCenter::setAccountData(const std::string& accountKey, const boost::shared_ptr<CAccountData>& data)
{
    m_mapAccounts[hash(accountKey)] = data;
}

boost::shared_ptr<CAccountData> CDataCenter::findAccountData(const std::string& accountKey) const
{
    const auto it = m_mapAccounts.find(hash(accountKey));
    return it == m_mapAccounts.end() ? boost::shared_ptr<CAccountData>() : it->second;
}

void CDataCenter::clear()
{
    m_mapAccounts.clear();
}

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CAccountData.h"
#include "hostapi/services/IDataCenter.h"
#include "hostapi/support/HostApiExport.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>

// The stand-in data centre: account data held in memory by hashed key.
class HOSTAPI_EXPORT CDataCenter : public IDataCenter
{
public:
    int getAccountCount() const override;
    boost::shared_ptr<CAccountData> getAccountData(uint64_t accountHash) override;

    // Stores (or replaces) the data of the account with this key.
    void setAccountData(const std::string& accountKey, const boost::shared_ptr<CAccountData>& data);
    // The data of the account with this key, null when unknown.
    boost::shared_ptr<CAccountData> findAccountData(const std::string& accountKey) const;
    void clear();

private:
    std::map<uint64_t, boost::shared_ptr<CAccountData>> m_mapAccounts;
};

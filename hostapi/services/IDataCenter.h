// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CAccountData.h"
#include "hostapi/support/HostApiExport.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

// The trader centre's store of account data. The order of the virtual
// operations is the host's: getAccountData is the second.
class HOSTAPI_EXPORT IDataCenter
{
public:
    // Number of accounts the data centre knows.
    virtual int getAccountCount() const = 0;
    // The data of the account whose key hashes (hash()) to accountHash,
    // shared; null when the account is unknown.
    virtual boost::shared_ptr<CAccountData> getAccountData(uint64_t accountHash) = 0;

    virtual ~IDataCenter();
};

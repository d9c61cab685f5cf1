// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CAccountInfo.h"
#include "hostapi/support/HostApiExport.h"

#include <string>

// One account of the user configuration.
class HOSTAPI_EXPORT CAccount
{
public:
    CAccount() = default;
    // key and type identify the account; displayId is its own display text;
    // infoDisplayId is what accountDisplayIDQs shows for its account info.
    CAccount(std::string key, int type, std::string displayId, std::string infoDisplayId);

    // The account's info as the trader centre would give it (a copy).
    CAccountInfo toInfo() const;
    // The account key, e.g. "2_10010001".
    std::string getKey() const;
    // The trader type (see CAccountInfo).
    int getType() const;

    std::string m_strKey;
    int m_nType = 0;
    std::string m_strDisplayId;
    std::string m_strInfoDisplayId;
};

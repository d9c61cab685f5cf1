// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <string>

// The identity of a trading account as the trader centre knows it: the
// account key, the trader type (2 stock, 1 futures, 3 credit, 6 stock
// option, 7 and 11 the cross-border types) and the text shown for it.
class HOSTAPI_EXPORT CAccountInfo
{
public:
    CAccountInfo() = default;
    CAccountInfo(std::string key, int accountType, std::string displayId);

    // The account key, e.g. "2_10010001".
    std::string getKey() const;
    // The trader type.
    int accountType() const;

    std::string m_strKey;
    int m_nAccountType = 0;
    std::string m_strDisplayId;
};

// The text under which the host shows the account (UTF-8 display id).
HOSTAPI_EXPORT QString accountDisplayIDQs(const CAccountInfo& info);

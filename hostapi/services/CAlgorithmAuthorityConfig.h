// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <set>
#include <string>

// The host's algorithm rights per account.
class HOSTAPI_EXPORT CAlgorithmAuthorityConfig
{
public:
    static CAlgorithmAuthorityConfig* instance();

    // Whether the account (by key) may trade with models; false for an
    // account the host does not know.
    bool bCheckAccountModelAuthority(const std::string& accountKey) const;

    // Grants or withdraws the model-trading right of an account.
    void setModelAuthority(const std::string& accountKey, bool allowed);
    void clear();

private:
    CAlgorithmAuthorityConfig() = default;

    std::set<std::string> m_setModelAccounts;
};

// SPDX-License-Identifier: MIT
#include "hostapi/services/CAlgorithmAuthorityConfig.h"

CAlgorithmAuthorityConfig* CAlgorithmAuthorityConfig::instance()
{
    static CAlgorithmAuthorityConfig config;
    return &config;
}

bool CAlgorithmAuthorityConfig::bCheckAccountModelAuthority(const std::string& accountKey) const
{
    return m_setModelAccounts.count(accountKey) != 0;
}

void CAlgorithmAuthorityConfig::setModelAuthority(const std::string& accountKey, bool allowed)
{
    // Repeating a call is harmless: inserting a present key or erasing an absent one changes
    // nothing.
    if (allowed)
        m_setModelAccounts.insert(accountKey);
    else
        m_setModelAccounts.erase(accountKey);
}

void CAlgorithmAuthorityConfig::clear()
{
    m_setModelAccounts.clear();
}

// SPDX-License-Identifier: MIT
#include "hostapi/records/CAccount.h"

CAccount::CAccount(std::string key, int type, std::string displayId, std::string infoDisplayId)
    : m_strKey(std::move(key)),
      m_nType(type),
      m_strDisplayId(std::move(displayId)),
      m_strInfoDisplayId(std::move(infoDisplayId))
{
}

CAccountInfo CAccount::toInfo() const
{
    // The info gets m_strInfoDisplayId; the account's own m_strDisplayId is not passed on.
    return CAccountInfo(m_strKey, m_nType, m_strInfoDisplayId);
}

std::string CAccount::getKey() const
{
    return m_strKey;
}

int CAccount::getType() const
{
    return m_nType;
}

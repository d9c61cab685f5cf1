// SPDX-License-Identifier: MIT
#include "hostapi/records/CAccountInfo.h"

CAccountInfo::CAccountInfo(std::string key, int accountType, std::string displayId)
    : m_strKey(std::move(key)), m_nAccountType(accountType), m_strDisplayId(std::move(displayId))
{
}

std::string CAccountInfo::getKey() const
{
    return m_strKey;
}

int CAccountInfo::accountType() const
{
    return m_nAccountType;
}

QString accountDisplayIDQs(const CAccountInfo& info)
{
    return QString::fromStdString(info.m_strDisplayId);
}

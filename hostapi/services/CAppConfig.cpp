// SPDX-License-Identifier: MIT
#include "hostapi/services/CAppConfig.h"

CAppConfig* CAppConfig::instance()
{
    static CAppConfig config;
    return &config;
}

bool CAppConfig::isClientType(int type) const
{
    return type == m_nClientType;
}

int CAppConfig::clientType() const
{
    return m_nClientType;
}

void CAppConfig::setClientType(int type)
{
    m_nClientType = type;
}

// SPDX-License-Identifier: MIT
#include "hostapi/services/CUserDll.h"

CUserDll* CUserDll::instance()
{
    static CUserDll dll;
    return &dll;
}

QStringList CUserDll::getStrategyDll() const
{
    return m_lstNames;
}

void CUserDll::setStrategyDll(const QStringList& names)
{
    m_lstNames = names;
}

CUserDll* getUserDll()
{
    return CUserDll::instance();
}

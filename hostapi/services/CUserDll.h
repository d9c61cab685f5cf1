// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QStringList>

// The host's local strategy libraries (local trade frameworks).
class HOSTAPI_EXPORT CUserDll
{
public:
    static CUserDll* instance();

    // The names of the local frameworks, in the host's order.
    QStringList getStrategyDll() const;
    void setStrategyDll(const QStringList& names);

private:
    CUserDll() = default;

    QStringList m_lstNames;
};

// The host's accessor for CUserDll; never null.
HOSTAPI_EXPORT CUserDll* getUserDll();

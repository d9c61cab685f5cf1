// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

// The host application's configuration: which kind of client it is.
class HOSTAPI_EXPORT CAppConfig
{
public:
    static CAppConfig* instance();

    // True exactly for the host's client type.
    bool isClientType(int type) const;
    int clientType() const;
    void setClientType(int type);

private:
    CAppConfig() = default;

    int m_nClientType = 1;
};

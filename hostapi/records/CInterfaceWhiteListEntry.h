// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <string>
#include <vector>

// What the trade framework store says about one framework: the texts of the
// users that may see but not store it (UTF-8).
class HOSTAPI_EXPORT CInterfaceWhiteListEntry
{
public:
    std::vector<std::string> m_vecTexts;
};

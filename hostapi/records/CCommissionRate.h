// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

// The trader centre's answer to a commission look-up: whether the account has
// a rate for the instrument and the rate as a fraction of the traded amount.
class HOSTAPI_EXPORT CCommissionRate
{
public:
    bool m_bHasRate = false;
    double m_dRate = 0.0;
};

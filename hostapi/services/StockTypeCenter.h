// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <string>

// The host's classification of instruments into stock types. The ids used
// by the sample profile are listed in profiles/README.md.
class HOSTAPI_EXPORT StockTypeCenter
{
public:
    static StockTypeCenter* instance();

    // Whether the instrument (market, code) is of the stock type; false for
    // an unknown instrument.
    bool isTypedStock(int type, const std::string& market, const std::string& code) const;

private:
    StockTypeCenter() = default;
};

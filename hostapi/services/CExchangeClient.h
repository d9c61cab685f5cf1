// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <map>

// The host's exchange client: price ticks of codes.
class HOSTAPI_EXPORT CExchangeClient
{
public:
    static CExchangeClient* instance();

    // The price tick of a code: a known instrument's tick (any form the stock
    // manager accepts), else the tick configured for the code (as a stock key
    // or "code.market"), else 0.01.
    double getCodePriceTick(const QString& code) const;

    // Sets the tick of a code that is not an instrument.
    void setCodePriceTick(const QString& code, double tick);
    void clear();

private:
    CExchangeClient() = default;

    std::map<QString, double> m_mapTicks;
};

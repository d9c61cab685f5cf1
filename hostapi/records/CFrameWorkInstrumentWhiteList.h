// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CAccountInfo.h"
#include "hostapi/support/HostApiExport.h"

#include <QtGlobal>

#include <boost/shared_ptr.hpp>

#include <string>

// One stock of a revolve list: the account it belongs to, market and
// instrument code, the quantity the strategy may trade and the stop flag
// (1 enabled, anything else paused). The trade-strategy dialog also uses the
// record for tagged values (market and code "xxxxxx", "commission", ...).
class HOSTAPI_EXPORT CFrameWorkInstrumentWhiteList
{
public:
    boost::shared_ptr<CAccountInfo> m_pAccountInfo;
    std::string m_strExchangeId;
    std::string m_strInstrumentId;
    qint64 m_nStrategyVolume = 0;
    // A new record is enabled.
    int m_nStockStop = 1;
};

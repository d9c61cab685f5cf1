// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CAccountInfo.h"
#include "hostapi/records/CCommissionRate.h"
#include "hostapi/support/HostApiExport.h"

#include <boost/shared_ptr.hpp>

#include <string>

class CDataCenter;
class IDataCenter;

// The host's trader centre: the data centre of the accounts and the
// commission look-up.
class HOSTAPI_EXPORT TraderCenter
{
public:
    static TraderCenter* instance();

    // The data centre; owned by the trader centre, never null.
    IDataCenter* getDataCenter();
    // The same, with the operations that fill it (profile loader, tests).
    CDataCenter* dataCenter();

    // Whether the trader centre offers the commission look-up at all.
    bool hasCommissionLookup() const;
    void setCommissionLookup(bool offered);
    // The commission the account pays on (market, code): null when the
    // look-up is not offered or the account is unknown; otherwise a record
    // whose m_bHasRate says whether a rate is known (rate as a fraction).
    boost::shared_ptr<CCommissionRate> queryCommission(const CAccountInfo& account, const std::string& market,
                                                       const std::string& code) const;

private:
    TraderCenter();
    ~TraderCenter();

    CDataCenter* m_pDataCenter;
    bool m_bCommissionLookup = true;
};

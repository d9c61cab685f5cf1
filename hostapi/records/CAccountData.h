// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CAccountInfo.h"
#include "hostapi/records/CDataRecord.h"
#include "hostapi/records/CPositionStatics.h"
#include "hostapi/support/HostApiExport.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

// The trader centre's data of one account: its info, its positions and the
// commission rates the account pays, by stock key.
class HOSTAPI_EXPORT CAccountData
{
public:
    // The account's info, shared; null when the host has none.
    boost::shared_ptr<CAccountInfo> getAccountInfo() const;
    // Replaces out with the account's records of the data type: positions
    // (CPositionStatics) for 547; any other type gives an empty out.
    void getVector(int type, std::vector<boost::shared_ptr<CDataRecord>>& out) const;

    boost::shared_ptr<CAccountInfo> m_pAccountInfo;
    std::vector<boost::shared_ptr<CPositionStatics>> m_vecPositions;
    // Commission rate (fraction) by stock key ("SH600000").
    std::map<std::string, double> m_mapCommissions;
    // The cash the account may spend now, in yuan; negative when the host
    // does not know it.
    double m_dUsableCash = -1;
};

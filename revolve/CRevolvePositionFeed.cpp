// SPDX-License-Identifier: MIT
#include "revolve/CRevolvePositionFeed.h"

#include "hostapi/records/CAccountData.h"
#include "hostapi/records/CAccountInfo.h"
#include "hostapi/services/IDataCenter.h"
#include "hostapi/services/TraderCenter.h"
#include "hostapi/support/HostHash.h"

namespace {

const int kPositionDataType = 547;

} // namespace

boost::shared_ptr<CAccountInfo> CRevolvePositionFeed::lookUpAccount(const std::string& account,
                                                                    boost::shared_ptr<CAccountData>* data)
{
    const boost::shared_ptr<CAccountData> accountData =
        TraderCenter::instance()->getDataCenter()->getAccountData(hash(account));
    if (!accountData)
        return {};
    const boost::shared_ptr<CAccountInfo> info = accountData->getAccountInfo();
    if (!info || (info->accountType() != 2 && info->accountType() != 3))
        return {};
    // Written only on success, so a rejected account leaves the caller's pointer as it was.
    if (data)
        *data = accountData;
    return info;
}

bool CRevolvePositionFeed::readPositions(const std::string& account,
                                         std::vector<boost::shared_ptr<CDataRecord>>& records)
{
    boost::shared_ptr<CAccountData> data;
    if (!lookUpAccount(account, &data))
        return false;
    data->getVector(kPositionDataType, records);
    return true;
}

// SPDX-License-Identifier: MIT
#include "hostapi/records/CAccountData.h"

boost::shared_ptr<CAccountInfo> CAccountData::getAccountInfo() const
{
    return m_pAccountInfo;
}

void CAccountData::getVector(int type, std::vector<boost::shared_ptr<CDataRecord>>& out) const
{
    out.clear();
    if (type != CPositionStatics::kDataType)
        return;
    // The range form is needed because a vector of derived pointers does not convert to a vector
    // of base pointers, though each element does.
    out.assign(m_vecPositions.begin(), m_vecPositions.end());
}

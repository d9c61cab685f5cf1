// SPDX-License-Identifier: MIT
#pragma once

#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class CAccountData;
class CAccountInfo;
class CDataRecord;

// The host's account data behind the revolve list: which accounts have a
// position list (stock and credit accounts) and the reading of it. The list
// (CRevolveStockList), the widget and the white-list import ask here.
class STRATEGYTRADE_EXPORT CRevolvePositionFeed
{
public:
    // The account's data and info when it is a stock (2) or credit (3)
    // account; null otherwise.
    static boost::shared_ptr<CAccountInfo> lookUpAccount(const std::string& account,
                                                         boost::shared_ptr<CAccountData>* data = nullptr);
    // The account's position records (data type 547) into `records`, whose
    // buffer is reused; false (records as they were) when the account is no
    // stock or credit account.
    static bool readPositions(const std::string& account, std::vector<boost::shared_ptr<CDataRecord>>& records);
};

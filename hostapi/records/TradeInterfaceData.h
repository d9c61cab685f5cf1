// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/support/HostApiExport.h"

#include <QtGlobal>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

// The host's record of one trade-framework strategy trade, as the trade
// framework store keeps it. Texts are UTF-8. The stock vectors share their
// entries: copying a vector copies the pointers.
class HOSTAPI_EXPORT TradeInterfaceData
{
public:
    int m_nId = 0;
    std::string m_strName;
    std::string m_strAccountDisplayId;
    int m_nAccountType = 0;
    std::string m_strAccountKey;
    std::string m_strMainCode = "SH000300";
    qint64 m_nPeriod = 0;
    int m_nHiddenA = 0;
    qint64 m_nHiddenB = 0;
    qint64 m_nHiddenC = 0;
    bool m_bAutoBalance = false;
    // hour * 100 + minute; negative: not set.
    int m_nBalanceTime = -1;
    bool m_bAutoRun = false;
    bool m_bStopOnDaySwitch = false;
    bool m_bLossStop = false;
    bool m_bBalanceOnLossStop = false;
    double m_dLossLimit = 0.0;
    qint64 m_nHiddenD = 0;
    bool m_bForbidWhiteList = false;
    int m_nCreditTradeType = 0;
    std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>> m_vecStocks;
    bool m_bRevolveOption = false;
    // 0 the account's positions, 1 the white list.
    unsigned char m_bUseWhiteList = 0;
    std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>> m_vecWhiteList;
    std::string m_strUuid;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

// The host's record of one formula strategy trade, as the strategy-trade
// manager keeps it; m_pParams is the formula's parameter set.
class HOSTAPI_EXPORT CTradeStrategyData
{
public:
    int m_nScriptType = 0;
    int m_nId = 0;
    QString m_strName;
    QString m_strMainCode;
    qint64 m_nPeriod = 0;
    int m_nHiddenA = 0;
    qint64 m_nHiddenB = 0;
    qint64 m_nHiddenC = 0;
    int m_nHiddenD = 0;
    QString m_strAccountDisplayId;
    int m_nAccountType = 0;
    bool m_bAutoRun = false;
    bool m_bAutoBalance = false;
    // hour * 100 + minute; negative: not set.
    int m_nBalanceTime = -1;
    // 0 "担保品买卖", 1 "两融买卖".
    int m_nTradeMode = 0;
    // 0 long, 1 short.
    int m_nFutureDirection = 0;
    // 48 "普通", 49 "专项".
    int m_nSecurityPoolType = 0;
    int m_nModelType = 0;
    boost::shared_ptr<CFromulaExpandData> m_pParams;
    // Seconds after the account's login.
    int m_nLoginDelay = 0;
    bool m_bCancelOnStop = false;
    QString m_strRemark;
};

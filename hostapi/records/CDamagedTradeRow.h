// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/Utf8Text.h"

#include <QString>
#include <QtGlobal>

// A row of the trade store that could not be read into its record (a
// parameter set that does not parse, a value not of its member's type). The
// store keeps it in the file as it is and loads the others; it is listed so
// that the trader sees it, never overwritten by a save, and removed only when
// asked for by its kind and id (ITradeStore::deleteDamagedRow).
struct CDamagedTradeRow
{
    enum EKind {
        eStrategyTrade,  // a formula strategy trade; id: its m_nId
        eFrameworkTrade, // a framework trade with its stock lists; id: its row
        eBackTest,       // a formula's back-test settings; id: its row
    };

    EKind m_eKind = eStrategyTrade;
    qint64 m_nId = 0;
    // The trade's or formula's name where it could be read, else empty.
    QString m_strName;
    // Why it could not be read, naming the column.
    QString m_strReason;

    // "策略交易", "框架交易" or "回测参数".
    static QString kindText(EKind kind)
    {
        switch (kind) {
        case eStrategyTrade:
            return hostkit::u("策略交易");
        case eFrameworkTrade:
            return hostkit::u("框架交易");
        case eBackTest:
            return hostkit::u("回测参数");
        }
        return QString();
    }
};

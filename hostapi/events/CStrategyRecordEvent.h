// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

class CEventDeliverer;
class CTradeStrategyData;
class TradeInterfaceData;

// The strategy setting dialog's finished record on its way to the host, event
// 3197 (eEventStrategyRecord). On the wire: id = the dialog's mode
// (EGridStrategyMode), value = the record's kind (ERecordKind), data = the
// address of the record's boost::shared_ptr, valid only while the event is
// delivered; a framework record carries the account key it was chosen for as
// the text, a strategy record an empty text. The dialog posts with post(); a
// host listener reads a delivery with take(), which copies the shared
// pointer, so the record outlives the delivery. Nobody else casts the data.
class HOSTAPI_EXPORT CStrategyRecordEvent
{
public:
    enum ERecordKind {
        eFrameworkRecord = 0, // data: boost::shared_ptr<TradeInterfaceData>*
        eStrategyRecord = 1,  // data: boost::shared_ptr<CTradeStrategyData>*
    };

    // Delivers the record from `sender` upward (CEventDeliverer::deliverEvent);
    // returns the receiver's result.
    static bool post(CEventDeliverer& sender, int mode, boost::shared_ptr<CTradeStrategyData> record);
    static bool post(CEventDeliverer& sender, int mode, boost::shared_ptr<TradeInterfaceData> record,
                     const QString& accountKey);

    // Reads one delivery as a host listener gets it. False, and nothing read,
    // for another event type, a 3197 without data or of an unknown kind.
    bool take(int type, int id, int value, const QString& text, void* data);

    int m_nMode = 0;
    ERecordKind m_eKind = eStrategyRecord;
    QString m_strAccountKey;
    // The record of the kind read; the other one stays null.
    boost::shared_ptr<CTradeStrategyData> m_pStrategy;
    boost::shared_ptr<TradeInterfaceData> m_pFramework;
};

// SPDX-License-Identifier: MIT
#include "hostapi/events/CStrategyRecordEvent.h"

#include "hostapi/events/CEventDeliverer.h"

bool CStrategyRecordEvent::post(CEventDeliverer& sender, int mode, boost::shared_ptr<CTradeStrategyData> record)
{
    return sender.deliverEvent(eEventStrategyRecord, mode, eStrategyRecord, QString(), &record);
}

bool CStrategyRecordEvent::post(CEventDeliverer& sender, int mode, boost::shared_ptr<TradeInterfaceData> record,
                                const QString& accountKey)
{
    return sender.deliverEvent(eEventStrategyRecord, mode, eFrameworkRecord, accountKey, &record);
}

bool CStrategyRecordEvent::take(int type, int id, int value, const QString& text, void* data)
{
    // Checked before any member changes, so a refused event leaves the last record read in place.
    if (type != eEventStrategyRecord || !data || (value != eStrategyRecord && value != eFrameworkRecord))
        return false;
    m_nMode = id;
    m_eKind = static_cast<ERecordKind>(value);
    m_strAccountKey = text;
    // Both are cleared, so a reused object does not keep a record of the other kind.
    m_pStrategy.reset();
    m_pFramework.reset();
    // post() is the only sender of the event: the kind says which pointer it passed.
    if (m_eKind == eStrategyRecord)
        m_pStrategy = *static_cast<const boost::shared_ptr<CTradeStrategyData>*>(data);
    else
        m_pFramework = *static_cast<const boost::shared_ptr<TradeInterfaceData>*>(data);
    return true;
}

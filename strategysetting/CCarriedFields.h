// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <string>

class CTradeStrategyData;
class TradeInterfaceData;

// The fields of a stored strategy trade that the dialog shows nowhere but must
// hand back unchanged: the record id, the host's hidden numbers and the
// framework entry's UUID. Taken from the record setParam loads and given to the
// record getParam writes; a new trade starts from the defaults.
struct CCarriedFields {
    int m_nRecordId = -1;
    qint64 m_nHidden1 = 0;
    qint64 m_nHidden2 = 0;
    int m_nHidden3 = 0;
    qint64 m_nHidden4Interface = 0;
    int m_nHidden4Strategy = 0;
    std::string m_strUuid;

    // Each record type carries its own fourth hidden field; the other one
    // keeps its value.
    void takeFrom(const TradeInterfaceData& record);
    void takeFrom(const CTradeStrategyData& record);
    void giveTo(TradeInterfaceData& record) const;
    void giveTo(CTradeStrategyData& record) const;

    bool operator==(const CCarriedFields& other) const
    {
        return m_nRecordId == other.m_nRecordId && m_nHidden1 == other.m_nHidden1 && m_nHidden2 == other.m_nHidden2
               && m_nHidden3 == other.m_nHidden3 && m_nHidden4Interface == other.m_nHidden4Interface
               && m_nHidden4Strategy == other.m_nHidden4Strategy && m_strUuid == other.m_strUuid;
    }
};

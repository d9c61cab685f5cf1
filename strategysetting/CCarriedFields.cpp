// SPDX-License-Identifier: MIT
#include "strategysetting/CCarriedFields.h"

#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"

void CCarriedFields::takeFrom(const TradeInterfaceData& record)
{
    m_nRecordId = record.m_nId;
    // The numbering is crossed: 1, 2 and 3 carry B, C and A. All four methods must keep this
    // pairing, or a load followed by a save would swap values.
    m_nHidden1 = record.m_nHiddenB;
    m_nHidden2 = record.m_nHiddenC;
    m_nHidden3 = record.m_nHiddenA;
    m_nHidden4Interface = record.m_nHiddenD;
    m_strUuid = record.m_strUuid;
}

void CCarriedFields::takeFrom(const CTradeStrategyData& record)
{
    m_nRecordId = record.m_nId;
    m_nHidden1 = record.m_nHiddenB;
    m_nHidden2 = record.m_nHiddenC;
    m_nHidden3 = record.m_nHiddenA;
    m_nHidden4Strategy = record.m_nHiddenD;
}

void CCarriedFields::giveTo(TradeInterfaceData& record) const
{
    record.m_nId = m_nRecordId;
    record.m_nHiddenA = m_nHidden3;
    record.m_nHiddenB = m_nHidden1;
    record.m_nHiddenC = m_nHidden2;
    record.m_nHiddenD = m_nHidden4Interface;
    record.m_strUuid = m_strUuid;
}

void CCarriedFields::giveTo(CTradeStrategyData& record) const
{
    record.m_nId = m_nRecordId;
    record.m_nHiddenA = m_nHidden3;
    record.m_nHiddenB = m_nHidden1;
    record.m_nHiddenC = m_nHidden2;
    record.m_nHiddenD = m_nHidden4Strategy;
}

// SPDX-License-Identifier: MIT
#include "hostapi/services/ITradeStore.h"

#include "hostapi/support/Utf8Text.h"

using hostkit::u;

ITradeStore::~ITradeStore() = default;

std::vector<CDamagedTradeRow> ITradeStore::damagedRows() const
{
    return {};
}

bool ITradeStore::deleteDamagedRow(CDamagedTradeRow::EKind, qint64, QString& error)
{
    error = u("没有这条损坏的记录");
    return false;
}

bool ITradeStore::readWholeStrategies(const std::vector<int>&,
                                      std::vector<std::pair<boost::shared_ptr<CTradeStrategyData>, qint64>>& read,
                                      std::vector<CDamagedTradeRow>&, QString&)
{
    read.clear();
    return true;
}

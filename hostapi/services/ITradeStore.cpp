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

bool ITradeStore::readStrategyParams(const std::vector<std::pair<int, QString>>&,
                                     std::vector<std::pair<int, boost::shared_ptr<CFromulaExpandData>>>& read,
                                     std::vector<CDamagedTradeRow>&, QString&)
{
    read.clear();
    return true;
}

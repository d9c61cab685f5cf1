/*
 * Supplies the defaults for stores without damaged rows: an empty list and a refused delete.
 */
#include "hostapi/services/ITradeStore.h"

ITradeStore::~ITradeStore() = default;

std::vector<CDamagedTradeRow> ITradeStore::damagedRows() const
{
    return {};
}

bool ITradeStore::deleteDamagedRow(CDamagedTradeRow::EKind, qint64, QString& error)
{
    error = QStringLiteral("没有这条损坏的记录");
    return false;
}

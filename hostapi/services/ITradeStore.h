// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CDamagedTradeRow.h"
#include "hostapi/support/HostApiExport.h"

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include <utility>

class BackTestParam;
class CTradeStrategyData;
class TradeInterfaceData;

// Where the host's trade services keep their records beyond the session. The
// strategy-trade manager and the trade framework store write each change
// through the store they were given (setStore) before they make it in memory,
// and make it only when the write returned true; the manager window saves a
// formula's back-test settings through the manager's store. The trade
// database gives them one while it is attached (store/CTradeStoreBinding);
// without one they live in memory only, as in most tests.
//
// Every write is whole or not at all, and false, with error set to a text
// that names the file, when it did not commit. changedAt is in milliseconds
// since the epoch.
//
// A store may hold rows it could not read into records (CDamagedTradeRow):
// it keeps them, lists them (damagedRows) and removes one only when asked
// (deleteDamagedRow); a save that would replace one is refused.
class HOSTAPI_EXPORT ITradeStore
{
public:
    // Stores the formula strategy trade under its m_nId, replacing the one
    // stored with that id.
    virtual bool saveStrategy(const CTradeStrategyData& record, qint64 changedAt, QString& error) = 0;
    virtual bool deleteStrategy(int id, QString& error) = 0;
    // Stores the framework trade under (name, accountKey): a new one when
    // there is none, else that one replaced, its stock lists too. The
    // record's own name and account key may differ (a trade moved to another
    // account).
    virtual bool saveInterface(const std::string& name, const std::string& accountKey,
                               const TradeInterfaceData& record, qint64 changedAt, QString& error) = 0;
    // Removes the framework trade (name, accountKey); true when there is none.
    virtual bool deleteInterface(const std::string& name, const std::string& accountKey, QString& error) = 0;
    // Stores the back-test settings of the formula, replacing those stored.
    virtual bool saveBackTest(const QString& formula, const BackTestParam& param, QString& error) = 0;

    // The rows the store keeps but could not read, as found when the
    // services were given its records; none by default.
    virtual std::vector<CDamagedTradeRow> damagedRows() const;
    // Removes the damaged row of the kind and id; false with error (naming
    // the file) when it did not commit or there is no such damaged row.
    virtual bool deleteDamagedRow(CDamagedTradeRow::EKind kind, qint64 id, QString& error);

    // A store may give the strategy-trade manager its formula trades with
    // only what a list of them shows (CStrategyTradeManager::replaceAll with
    // the ids of those records); the manager reads the whole records here
    // when one is asked for. The trades of the ids that read come into read
    // (with their change times); those that do not become damaged rows of
    // the store (listed from then on) and come into damaged. False with
    // error when the store could not be read. By default nothing is
    // deferred: true, nothing read.
    virtual bool readWholeStrategies(const std::vector<int>& ids,
                                     std::vector<std::pair<boost::shared_ptr<CTradeStrategyData>, qint64>>& read,
                                     std::vector<CDamagedTradeRow>& damaged, QString& error);

    virtual ~ITradeStore();
};

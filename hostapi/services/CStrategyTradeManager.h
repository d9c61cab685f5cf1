// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CDamagedTradeRow.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <unordered_set>
#include <vector>

class ITradeStore;

// The host's store of formula strategy trades, by record id. It lives in
// memory; while it has a trade store (ITradeStore, the trade database's) every
// change is written there first and made in memory only when it committed, so
// what the manager shows is what a restart finds.
//
// A store may hand the records over with only what a list of the trades
// shows (replaceAll with the ids of those records): the manager reads a
// record whole through the store when it is asked for (getStrategy,
// strategies, a change of it, the store given up), so every record it gives
// out is whole. A record that does not read whole (a parameter set that does
// not parse) is a damaged row of the store from then on: it leaves the
// manager and the damage listener hears of it.
class HOSTAPI_EXPORT CStrategyTradeManager
{
public:
    static CStrategyTradeManager* instance();

    // Sets out to the stored record with the id (shared with the store) and
    // returns true; false and out untouched when there is none.
    bool getStrategy(int id, boost::shared_ptr<CTradeStrategyData>& out) const;
    // Stores a new record under a fresh id (one above the highest in use,
    // the store's damaged rows included), which is written into the record's m_nId. False for a null record or
    // when the store refuses the write (lastError(); the record's id and the
    // manager are then as they were).
    bool addStrategy(const boost::shared_ptr<CTradeStrategyData>& record);
    // Replaces the stored record with the same m_nId; false when there is none
    // or the store refuses the write.
    bool updateStrategy(const boost::shared_ptr<CTradeStrategyData>& record);
    // Removes the record with the id; false when there is none or the store
    // refuses the write.
    bool deleteStrategy(int id);
    // Stores a deleted record again with every field and its change time
    // (the manager window's undo of a delete): under its own m_nId while no
    // other record has taken it, else under a fresh id written into m_nId.
    // False for a null record or when the store refuses the write (the
    // record and the manager are then as they were).
    bool restoreStrategy(const boost::shared_ptr<CTradeStrategyData>& record, qint64 changedAt);
    // Every stored record in id order (read whole).
    std::vector<boost::shared_ptr<CTradeStrategyData>> strategies() const;
    // The same without reading the records not read whole yet (of those
    // only m_nId, the columns a list shows and no parameter set are there
    // until then): what a list of the trades shows. Not for editing, copying
    // or saving a record.
    // `changedAt`, when given, gets each record's change time beside it.
    std::vector<boost::shared_ptr<CTradeStrategyData>> listedStrategies(std::vector<qint64>* changedAt = nullptr) const;
    // Whether records remain to be read whole, and a read of at most `count`
    // of them (in id order); the number still unread after it.
    bool hasUnreadRecords() const { return !m_setUnread.empty(); }
    int readUnreadRecords(int count);
    // Told of each trade that did not read whole when it was read (the
    // store lists it as damaged from then on); one listener at a time, set by
    // `owner` (a window) and removed only by it (empty function).
    void setDamageListener(std::function<void(const CDamagedTradeRow&)> listener, const void* owner = nullptr);
    // When the record was last stored, in milliseconds since the epoch; 0
    // when unknown (a record that came with the host profile).
    qint64 changedAt(int id) const;
    // Why the last add, update or delete failed; empty after one succeeded.
    QString lastError() const;

    // Stores a record under its own m_nId, replacing one with that id (profile
    // loader, tests). Memory only.
    void insertStrategy(const boost::shared_ptr<CTradeStrategyData>& record);
    // Empties the store (memory only).
    void clear();

    // The store every change is written to, not owned; null: memory only.
    // The trade database attaches and detaches its own
    // (CTradeDatabase::attachStores). The records not read whole yet are
    // read from the store before it is given up.
    void setStore(ITradeStore* store);
    ITradeStore* store() const;
    // Replaces the records (and their change times) with what was read from
    // the store; the records of the ids `unread` hold only what the list
    // shows (read whole through the store when asked for).
    void replaceAll(const std::vector<std::pair<boost::shared_ptr<CTradeStrategyData>, qint64>>& records,
                    const std::vector<int>& unread = {});

private:
    CStrategyTradeManager() = default;

    bool fail(const QString& error);
    // Reads the records of the ids that are not read whole through the
    // store, in place (holders of a record see it whole); false when the
    // store could not be read (they stay unread).
    bool readWhole(const std::vector<int>& ids);
    bool readWhole(int id);

    std::map<int, boost::shared_ptr<CTradeStrategyData>> m_mapStrategies;
    // The ids of the records not read whole (hashed: a list of the whole
    // market is made at once), and below which id every record is whole.
    std::unordered_set<int> m_setUnread;
    int m_nUnreadFrom = 0;
    std::function<void(const CDamagedTradeRow&)> m_damageListener;
    const void* m_pDamageListenerOwner = nullptr;
    std::map<int, qint64> m_mapChangedAt;
    ITradeStore* m_pStore = nullptr;
    QString m_strLastError;
};

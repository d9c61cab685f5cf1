// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CInterfaceWhiteListEntry.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

class ITradeStore;

// The host's trade framework store: the frameworks on offer and the stored
// framework strategy trades, which are matched by name and account key. The
// trades live in memory; while it has a trade store (ITradeStore, the trade
// database's) every change is written there first and made in memory only
// when it committed.
class HOSTAPI_EXPORT CTradeFrameworkSource
{
public:
    static CTradeFrameworkSource* instance();

    // Framework name (UTF-8) to its entry, in byte order of the names; the
    // entries are shared with the store.
    std::map<std::string, boost::shared_ptr<CInterfaceWhiteListEntry>> getInterfaceWhiteList() const;
    // Whether the framework balances automatically the first time it runs.
    bool isFirstAutoBalance(const QString& name) const;

    // The stored trade with this framework name and account key, shared;
    // null when there is none.
    boost::shared_ptr<TradeInterfaceData> checkInterface(const std::string& name,
                                                         const std::string& accountKey) const;
    // Stores a new trade under a fresh id (written into m_nId). False, with
    // error set, for a null record, when a trade with the same name and
    // account key is stored already, or when the store refuses the write
    // (the record's id is then as it was). save is remembered as
    // lastSaveFlag().
    bool addInterface(const boost::shared_ptr<TradeInterfaceData>& record, QString& error, bool save);
    // Replaces the stored trade with the same name and account key. False,
    // with error set, when there is none or the store refuses the write.
    bool updateInterface(const boost::shared_ptr<TradeInterfaceData>& record, QString& error, bool save);
    // Replaces the stored trade (name, accountKey) with record, whose name or
    // account key may differ (an edit that moved the trade to another
    // account). False, with error set, when there is no such trade, when
    // another trade already has the record's name and account key, or when
    // the store refuses the write.
    bool replaceInterface(const std::string& name, const std::string& accountKey,
                          const boost::shared_ptr<TradeInterfaceData>& record, QString& error, bool save);
    // Removes the stored trade with this name and account key. False, with
    // error set, when there is none or the store refuses the write.
    bool deleteInterface(const std::string& name, const std::string& accountKey, QString& error);
    // Stores a deleted trade again with every field and its change time (the
    // manager window's undo of a delete), at the end of the order; its m_nId
    // is kept while no other trade has it, else a fresh one is written into
    // it. False, with error set, for a null record, when a trade with the
    // same name and account key is stored again, or when the store refuses
    // the write (the record is then as it was).
    bool restoreInterface(const boost::shared_ptr<TradeInterfaceData>& record, qint64 changedAt, QString& error);
    // Every stored trade in the order it was first stored.
    std::vector<boost::shared_ptr<TradeInterfaceData>> interfaces() const;
    // When the trade was last stored, in milliseconds since the epoch; 0 when
    // unknown (a trade that came with the host profile).
    qint64 changedAt(const std::string& name, const std::string& accountKey) const;
    // The flag of the last addInterface or updateInterface that stored a
    // trade (true before any).
    bool lastSaveFlag() const;

    // Filling the store (profile loader, tests).
    void addFramework(const std::string& name, const boost::shared_ptr<CInterfaceWhiteListEntry>& entry,
                      bool firstAutoBalance);
    // Stores a trade as it is (its id kept); replaces one with the same name
    // and account key.
    void insertInterface(const boost::shared_ptr<TradeInterfaceData>& record);
    // Empties the store: frameworks and trades (memory only).
    void clear();

    // The store every change of the trades is written to, not owned; null:
    // memory only. The trade database attaches and detaches its own.
    void setStore(ITradeStore* store);
    ITradeStore* store() const;
    // Replaces the stored trades (and their change times) with what was read
    // from the store; the frameworks on offer stay.
    void replaceInterfaces(const std::vector<std::pair<boost::shared_ptr<TradeInterfaceData>, qint64>>& records);

private:
    using Key = std::pair<std::string, std::string>;

    CTradeFrameworkSource() = default;

    int nextId() const;
    int indexOf(const std::string& name, const std::string& accountKey) const;

    std::map<std::string, boost::shared_ptr<CInterfaceWhiteListEntry>> m_mapFrameworks;
    std::set<QString> m_setFirstAutoBalance;
    std::vector<boost::shared_ptr<TradeInterfaceData>> m_vecInterfaces;
    std::map<Key, qint64> m_mapChangedAt;
    ITradeStore* m_pStore = nullptr;
    bool m_bLastSaveFlag = true;
};

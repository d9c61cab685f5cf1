#pragma once

#include "hostapi/CInterfaceWhiteListEntry.h"
#include "hostapi/HostApiExport.h"
#include "hostapi/TradeInterfaceData.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

// The host's trade framework store: the frameworks on offer and the stored
// framework strategy trades, which are matched by name and account key.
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
    // error set, for a null record or when a trade with the same name and
    // account key is stored already. save is remembered as lastSaveFlag().
    bool addInterface(const boost::shared_ptr<TradeInterfaceData>& record, QString& error, bool save);
    // Replaces the stored trade with the same name and account key. False,
    // with error set, when there is none.
    bool updateInterface(const boost::shared_ptr<TradeInterfaceData>& record, QString& error, bool save);
    // Every stored trade in the order it was first stored.
    std::vector<boost::shared_ptr<TradeInterfaceData>> interfaces() const;
    // The flag of the last addInterface or updateInterface that stored a
    // trade (true before any).
    bool lastSaveFlag() const;

    // Filling the store (profile loader, tests).
    void addFramework(const std::string& name, const boost::shared_ptr<CInterfaceWhiteListEntry>& entry,
                      bool firstAutoBalance);
    // Stores a trade as it is (its id kept); replaces one with the same name
    // and account key.
    void insertInterface(const boost::shared_ptr<TradeInterfaceData>& record);
    void clear();

private:
    CTradeFrameworkSource() = default;

    int nextId() const;

    std::map<std::string, boost::shared_ptr<CInterfaceWhiteListEntry>> m_mapFrameworks;
    std::set<QString> m_setFirstAutoBalance;
    std::vector<boost::shared_ptr<TradeInterfaceData>> m_vecInterfaces;
    bool m_bLastSaveFlag = true;
};

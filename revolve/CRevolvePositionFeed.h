// SPDX-License-Identifier: MIT
#pragma once

#include "revolve/RevolveStockEntry.h"
#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

#include <QtGlobal>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

class CAccountData;
class CAccountInfo;
class CDataRecord;
class CInstrumentDetail;

// The account positions behind the revolve list, read from the host into the
// stock list it is given (stock key to entry; the list is the widget's, the
// feed only fills it). Two readers, as the host's two client kinds need them:
// - load: the one-time load of the other client types, which admits a
//   position by the strategy's usable volume (m_nCanUseVolume);
// - refresh: the 500 ms refresh of client type 3, which admits by the
//   exchange's usable volume (m_nEnableVolume), keeps quantities the trader
//   typed (bounded by the usable volume), and remembers what the host
//   answered for each place of the account's position list: while a place
//   holds the same record of the same stock, the next refresh asks nothing
//   again and finds the stock's entry at once.
// Only positions of stocks (stock type 100001) with an instrument enter.
// No widget: the list shown is the widget's business.
class STRATEGYTRADE_EXPORT CRevolvePositionFeed
{
public:
    using StockList = std::map<std::string, RevolveStockEntry>;

    explicit CRevolvePositionFeed(StockList& stocks);

    // The account's data and info when it is a stock (2) or credit (3)
    // account; null otherwise.
    static boost::shared_ptr<CAccountInfo> lookUpAccount(const std::string& account,
                                                         boost::shared_ptr<CAccountData>* data = nullptr);

    // Empties the stock list and what the feed remembers (a new account or
    // record reads everything afresh).
    void clear();
    // Fills the (emptied) list from the account's positions; false when the
    // account is no stock or credit account.
    bool load(const std::string& account);
    // One refresh into the list; `edited` holds the quantities the trader
    // typed, by stock key; `changed` (when given) tells whether the list
    // gained an entry or an entry changed. False when the account is no stock
    // or credit account (the list is left as it is).
    bool refresh(const std::string& account, const std::map<std::string, qint64>& edited,
                 bool* changed = nullptr);

private:
    RevolveStockEntry& entry(const std::string& key);

    StockList& m_stocks;
    // m_stocks hashed by stock key (its entries stay where they are while
    // the map grows), and the position records of the last read (the buffer
    // is reused).
    std::unordered_map<std::string, StockList::iterator> m_hashIndex;
    std::vector<boost::shared_ptr<CDataRecord>> m_vecRecords;
    struct CachedPosition {
        const CDataRecord* record = nullptr;
        std::string market;
        std::string code;
        boost::shared_ptr<CInstrumentDetail> detail; // null: not a listed stock
        std::string key;
        RevolveStockEntry* entry = nullptr;
    };
    std::vector<CachedPosition> m_vecCache;
};

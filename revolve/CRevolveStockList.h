// SPDX-License-Identifier: MIT
#pragma once

#include "strategytrade/StrategyTradeExport.h"

#include <boost/shared_ptr.hpp>

#include <QString>
#include <QtGlobal>

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class CDataRecord;
class CFrameWorkInstrumentWhiteList;
class CInstrumentDetail;

// The revolve widget's stock list without any widget: what the table shows
// and the rules that make it.
//
// - The position list of the account (one entry per stock: its instrument,
//   volume, usable volume and the strategy's quantity), read from the host by
//   load (the one-time load) or refresh (the 500 ms refresh of client type 3),
//   kept in a vector in stock-key order (entries a refresh adds come after;
//   the key order is kept aside for them) with a hash index by key made when
//   a look-up needs it.
// - The rows shown: each a stock of the position list (showPositions) or a
//   record of a white list (appendWhiteListRow), with its status. A row's
//   value is its quantity times its instrument's valuation price while it is
//   enabled, 0 while paused; the total is the sum over the enabled rows.
// - The black list (stock keys) and whether its stocks are left out.
// - The saved rows of the record being edited (setParam's), whose statuses
//   and quantities apply to new rows while the widget checks its white list,
//   and the quantities the trader typed, which a refresh keeps (bounded by
//   the usable volume).
//
// Row numbers are row ids of the table: 0 .. rowCount() - 1, in the order
// the rows were made. Cell texts are made when asked (cellText); the list
// tells its caller which rows a change touched, so that the table repaints
// only those.
class STRATEGYTRADE_EXPORT CRevolveStockList
{
public:
    // Columns of the table.
    enum EColumn {
        eColSelect = 0,
        eColStatus = 1,
        eColMarket = 2,
        eColCode = 3,
        eColName = 4,
        eColVolume = 5,
        eColUsable = 6,
        eColStrategyVolume = 7,
        eColMarketValue = 8,
        eColumns = 9,
    };

    // The rows a change touched: first..last (inclusive; -1 when none) and
    // whether rows were added at the end.
    struct CChange {
        int m_nFirst = -1;
        int m_nLast = -1;
        bool m_bAppended = false;
        bool m_bReplaced = false; // the rows before were dropped
        void touch(int row)
        {
            if (m_nFirst < 0 || row < m_nFirst)
                m_nFirst = row;
            if (row > m_nLast)
                m_nLast = row;
        }
    };

    CRevolveStockList();
    ~CRevolveStockList();
    CRevolveStockList(const CRevolveStockList&) = delete;
    CRevolveStockList& operator=(const CRevolveStockList&) = delete;

    // --- The position list

    // Empties the position list, what the refresh remembers and the typed
    // quantities (a new account or record reads everything afresh).
    void clearPositions();
    // Fills the (emptied) position list from the account's positions: stocks
    // (stock type 100001) with an instrument and a usable volume
    // (m_nCanUseVolume) above 0; a later position of a stock replaces an
    // earlier one. False when the account is no stock or credit account.
    bool load(const std::string& account);
    // One refresh of client type 3: stocks admitted by the exchange's usable
    // volume (m_nEnableVolume), usable = m_nCanUseVolume, the quantity that
    // too unless the trader typed a smaller one. What each place of the
    // host's position list held is remembered: while a place holds the same
    // record the next refresh asks the host nothing again. `changed` tells
    // whether an entry was added or changed. False when the account is no
    // stock or credit account (the list is left as it is).
    bool refresh(const std::string& account, bool* changed = nullptr);
    int positionCount() const { return static_cast<int>(m_vecStocks.size()); }

    // --- Saved rows, typed quantities, the black list

    void setSavedRows(const std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& rows);
    const std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& savedRows() const { return m_vecSavedRows; }
    // Keys of the stocks the trader gave a quantity since the list was read.
    void clearTypedQuantities() { m_mapTyped.clear(); }

    // Adds the key; false when it was listed already.
    bool addBlacklisted(const std::string& key);
    void removeBlacklisted(const std::string& key);
    void clearBlacklist() { m_setBlacklist.clear(); }
    bool hidesBlacklisted() const { return m_bHideBlacklisted; }
    void setHideBlacklisted(bool hide) { m_bHideBlacklisted = hide; }

    // --- The rows shown

    // Empties the rows (the table); the position list stays.
    void clearRows();
    // The position list shown (updateStocks): stocks without a row get one
    // at the end, paused or enabled by the saved rows when `applySaved` (any
    // other stock is then paused and a saved quantity bounds the stock's),
    // else enabled; black-listed stocks are left out while they are hidden.
    // Existing rows keep their status and show their entry as it is now.
    // The total is summed again.
    CChange showPositions(bool applySaved);
    // Appends a row for a white-list record whose instrument is `detail`:
    // its quantity, enabled when its stop flag is 1. Returns the row.
    int appendWhiteListRow(const CFrameWorkInstrumentWhiteList& record,
                           const boost::shared_ptr<CInstrumentDetail>& detail);
    bool showsWhiteList() const { return m_bWhiteListRows; }

    int rowCount() const { return static_cast<int>(m_vecRows.size()); }
    bool hasRow(int row) const { return row >= 0 && row < rowCount(); }
    bool rowEnabled(int row) const { return m_vecRows[static_cast<size_t>(row)].m_bEnabled; }
    // Enables or pauses the row; its value joins or leaves the total.
    void setRowEnabled(int row, bool enabled);
    // Every row enabled or paused; the total summed again.
    void setAllEnabled(bool enabled);
    // Every row's status inverted.
    void invertAll();
    qint64 rowQuantity(int row) const { return entryOf(row).m_nStrategy; }
    // Sets the row's quantity as shown; `typed`: the trader's, which the
    // position list keeps through refreshes. The value follows.
    void setRowQuantity(int row, qint64 quantity, bool typed);
    qint64 rowUsable(int row) const { return entryOf(row).m_nUsable; }
    const std::string& rowMarket(int row) const;
    const std::string& rowCode(int row) const;
    double rowValue(int row) const;
    double total() const { return m_dTotal; }
    // The text of a cell (the check mark's column has none).
    QString cellText(int row, int col) const;

private:
    struct Entry {
        boost::shared_ptr<CInstrumentDetail> m_pDetail;
        qint64 m_nVolume = 0;
        qint64 m_nUsable = 0;
        qint64 m_nStrategy = 0;
    };
    struct Row {
        int m_nEntry = 0; // in m_vecStocks, or in m_vecListed for a white-list row
        bool m_bEnabled = true;
    };
    struct CachedPosition {
        const CDataRecord* m_pRecord = nullptr;
        boost::shared_ptr<CInstrumentDetail> m_pDetail; // null: not a listed stock
        int m_nEntry = -1;
    };

    const Entry& entryOf(int row) const;
    Entry& entryOf(int row);
    static std::string keyOf(const Entry& entry);
    // The entry of the key; -1 when there is none.
    int findEntry(const std::string& key);
    // Appends an entry for the instrument (a refresh's new stock).
    int appendEntry(const boost::shared_ptr<CInstrumentDetail>& detail);
    // Makes the key order of the entries again after a refresh added some.
    void sortOrder();
    void sumTotal();

    std::vector<Entry> m_vecStocks;
    // The entries in key order when a refresh appended one out of order;
    // empty while m_vecStocks is in key order itself.
    std::vector<int> m_vecOrder;
    // By key, made when a look-up needs it (false: to be made again).
    std::unordered_map<std::string, int> m_mapIndex;
    bool m_bIndexMade = false;
    // What the refresh read at each place of the host's list, and its buffer.
    std::vector<CachedPosition> m_vecCache;
    std::vector<boost::shared_ptr<CDataRecord>> m_vecRecords;
    // Entries the last refresh changed; the read each entry was last
    // written in (a count of refreshes).
    struct Changed {
        int m_nEntry;
        double m_dValueChange; // of its value, enabled
    };
    std::vector<Changed> m_vecChanged;
    std::vector<unsigned> m_vecWrittenAt;
    // The saved rows' quantity of each entry when they applied last; -1 none.
    std::vector<qint64> m_vecSavedBound;
    unsigned m_nRead = 0;

    std::vector<Entry> m_vecListed; // the white-list rows' entries
    bool m_bWhiteListRows = false;
    std::vector<Row> m_vecRows;
    // The row of each entry of m_vecStocks; -1: none.
    std::vector<int> m_vecRowOfEntry;
    double m_dTotal = 0.0;

    std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>> m_vecSavedRows;
    // The first non-null saved row of each key.
    std::unordered_map<std::string, boost::shared_ptr<CFrameWorkInstrumentWhiteList>> m_mapSavedRowIndex;
    std::map<std::string, qint64> m_mapTyped;
    std::set<std::string> m_setBlacklist;
    bool m_bHideBlacklisted = false;
};

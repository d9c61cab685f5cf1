// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class BackTestParam;
class CFrameWorkInstrumentWhiteList;
class CTradeStrategyData;
class QSqlDatabase;
class TradeInterfaceData;
template <class T>
class CSqlFieldMap;

// The tables of the trade store and the steps that bring a file of an older
// version up to this one. The version is kept in PRAGMA user_version; each
// step takes a store of version n - 1 to version n, and a store is taken
// through all the steps it lacks at once (CTradeStoreConnection runs them in
// one transaction when it opens the file).
//
//   strategy_trades    one CTradeStrategyData per row, key m_nId, the
//                      parameter set (m_pParams) as JSON text
//   framework_trades   one TradeInterfaceData per row (row_id in the order
//                      first stored), unique by (m_strName, m_strAccountKey)
//   framework_stocks   the entries of its two stock lists by (trade_row,
//                      list, position), with their account
//   formula_backtests  one BackTestParam per formula, key m_strName
//   backtest_results   the last back-test run of each formula strategy
//                      trade, key m_nTradeId (CBackTestResultTable)
//   store_seeds        the seeds done (kSeedTrades, kSeedBackTests), each
//                      marked in the transaction that wrote its rows
//
// The records' columns are their members' names, from the records' field
// lists (records/*Fields.h), typed and bound by CSqlFieldMap; std::string
// members and the stocks' account texts are BLOBs of their bytes.
class CTradeStoreSchema
{
public:
    // The version this build writes.
    static constexpr int kVersion = 6;
    // The marks in store_seeds: the host profile's trades, and the formula
    // service's back-test settings, written into the store.
    static constexpr const char* kSeedTrades = "trades";
    static constexpr const char* kSeedBackTests = "backtests";

    // The columns of a formula strategy trade besides its id (the key) and
    // its parameter set.
    static const CSqlFieldMap<CTradeStrategyData>& strategyColumns();
    // The columns of a framework trade besides its row and its stock lists.
    static const CSqlFieldMap<TradeInterfaceData>& tradeColumns();
    // The columns of one stock besides its place and its account.
    static const CSqlFieldMap<CFrameWorkInstrumentWhiteList>& stockColumns();
    // The back-test settings of a formula besides its name (the key).
    static const CSqlFieldMap<BackTestParam>& backTestColumns();

    // Runs the steps from version `from` (0: an empty file) to kVersion on
    // db and sets the file's version, inside the caller's transaction. False,
    // with failure naming the step, when a statement fails.
    static bool upgrade(QSqlDatabase& db, int from, QString& failure);
};

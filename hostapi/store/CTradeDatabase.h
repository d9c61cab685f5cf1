// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/BackTestParam.h"
#include "hostapi/records/CDamagedTradeRow.h"
#include "hostapi/store/CBackTestResultTable.h"
#include "hostapi/store/CTradeStoreConnection.h"
#include "hostapi/store/CTradeStoreTables.h"
#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <memory>
#include <vector>

class CBackTestResultRecord;
class CTradeStoreBinding;

// The host's embedded database of strategy trades: one SQLite file that holds
// both record kinds, formula strategy trades (CTradeStrategyData) and trade
// framework trades (TradeInterfaceData, with their stock lists), and the
// formulas' back-test settings (BackTestParam, by formula name), and the
// last back-test run of each formula strategy trade (CBackTestResultRecord,
// by trade id; CBackTestResultTable) with its last parameter sweep. The
// strategy-trade manager and the trade framework store write through it while
// it is attached (attachStores); without it they stay in memory, as in tests.
// The back-test settings are loaded into the formula service on attach and
// written by whoever changes them (through the manager's store(), or
// saveBackTest here).
//
// What the shell and the tests hold; it puts together the parts of the store:
// the file with its lock, set-aside and transactions (CTradeStoreConnection),
// the schema and its migrations (CTradeStoreSchema), the records as rows
// (CTradeStoreTables) and, for each open, the binding to the services
// (CTradeStoreBinding). Every change is one transaction, so a process killed
// at any moment leaves the file holding exactly the changes committed before;
// a second shell on the same file is refused; a file that is not a readable
// database is renamed aside (never deleted) before a fresh one is made, and
// a row that does not read is kept and listed while the others load.
class HOSTAPI_EXPORT CTradeDatabase
{
public:
    using EOpenResult = CTradeStoreConnection::EOpenResult;
    // What open found (CTradeStoreConnection::EOpenResult).
    static constexpr EOpenResult eOpened = CTradeStoreConnection::eOpened;
    static constexpr EOpenResult eCreated = CTradeStoreConnection::eCreated;
    static constexpr EOpenResult eRecovered = CTradeStoreConnection::eRecovered;
    static constexpr EOpenResult eLocked = CTradeStoreConnection::eLocked;
    static constexpr EOpenResult eTooNew = CTradeStoreConnection::eTooNew;
    static constexpr EOpenResult eFailed = CTradeStoreConnection::eFailed;

    using CStoredBackTest = CTradeStoreTables::CStoredBackTest;

    // The version of the schema this build writes.
    static const int kSchemaVersion;

    CTradeDatabase();
    // Detaches the stores and closes the file.
    ~CTradeDatabase();
    CTradeDatabase(const CTradeDatabase&) = delete;
    CTradeDatabase& operator=(const CTradeDatabase&) = delete;

    // The default file, "strategytrades.db" in the host's application-data
    // directory.
    static QString defaultPath();

    // Opens (creating it when missing) the database file, its directory too.
    // On eLocked, eTooNew and eFailed nothing is open and the file is as it
    // was. message() tells what happened, naming the file.
    EOpenResult open(const QString& path);
    void close();
    bool isOpen() const;
    QString path() const;
    // Where a damaged file was moved by the last open (eRecovered).
    QString asideFile() const;
    // The name of the QtSql connection (QSqlDatabase::database(name)), for
    // tools and tests that look into the open file.
    QString connectionName() const;
    // The text of the last open or attach that did not simply succeed; empty
    // after a plain open.
    QString message() const;

    // Attaches the database to the strategy-trade manager and the trade
    // framework store. A store made by this open is first seeded with the
    // trades the stores hold (the host profile's); an existing one replaces
    // them. The formulas' back-test settings likewise: a store that had none
    // yet (new, or migrated from before they were kept) takes the formula
    // service's; otherwise the stored ones replace the service's, and a
    // formula with none stored has none. Each seed commits with its mark, so
    // one that failed is written on a later attach. Rows that do not read
    // stay in the file and out of the stores (damagedRows); message() then
    // names them. False, with message() set and the stores untouched, when
    // the trades cannot be written or read.
    bool attachStores();
    // The stores go back to memory only.
    void detachStores();
    // The database whose stores are attached now (the services are the
    // host's singletons, so there is at most one); null when none is. The
    // shell's windows find the store of what the services do not keep (the
    // back-test runs) through it.
    static CTradeDatabase* attached();

    // Stores the back-test settings of the formula, replacing those stored;
    // one transaction, false (with error set, naming the file) when it did
    // not commit.
    bool saveBackTest(const QString& formula, const BackTestParam& param, QString& error);
    // Every stored formula's back-test settings that read, by formula name.
    bool readBackTests(std::vector<CStoredBackTest>& out, QString& error) const;

    // The last back-test run of a formula strategy trade
    // (CBackTestResultTable): stored replacing the one before, read by the
    // trade's id (found false when there is none), removed.
    bool saveBackTestResult(const CBackTestResultRecord& record, QString& error);
    bool readBackTestResult(int tradeId, CBackTestResultRecord& out, bool& found, QString& error) const;
    bool removeBackTestResult(int tradeId, QString& error);
    // The last parameter sweep of a formula strategy trade, kept beside its
    // last run in the same columns (the result text is the sweep's).
    bool saveBackTestSweep(const CBackTestResultRecord& record, QString& error);
    bool readBackTestSweep(int tradeId, CBackTestResultRecord& out, bool& found, QString& error) const;
    bool removeBackTestSweep(int tradeId, QString& error);

    // The rows the attached store keeps but could not read (the stores'
    // ITradeStore lists the same); none before attachStores.
    std::vector<CDamagedTradeRow> damagedRows() const;
    // Removes one of them; false with error when it did not commit.
    bool deleteDamagedRow(CDamagedTradeRow::EKind kind, qint64 id, QString& error);

private:
    CTradeStoreConnection m_connection;
    CTradeStoreTables m_tables;
    CBackTestResultTable m_backTestResults;
    CBackTestResultTable m_backTestSweeps;
    // While a file is open.
    std::unique_ptr<CTradeStoreBinding> m_pBinding;
    QString m_strMessage;
};

#pragma once

#include "hostapi/records/BackTestParam.h"
#include "hostapi/services/ITradeStore.h"
#include "hostapi/support/HostApiExport.h"

#include <QString>
#include <QtGlobal>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class CTradeStrategyData;
class QSqlDatabase;
class TradeInterfaceData;

// The host's embedded database of strategy trades: one SQLite file that holds
// both record kinds, formula strategy trades (CTradeStrategyData) and trade
// framework trades (TradeInterfaceData, with their stock lists), and the
// formulas' back-test settings (BackTestParam, by formula name). The
// strategy-trade manager and the trade framework store write through it (it is
// their ITradeStore) while it is attached (attachStores); without it they stay
// in memory, as in tests.
// The back-test settings are loaded into the formula service on attach and
// written by whoever changes them (saveBackTest).
//
// Every statement is prepared with bound values and every change is one
// transaction, so a process killed at any moment leaves the file holding
// exactly the changes committed before. The file is opened in WAL journal
// mode with an exclusive lock that lasts as long as the connection: a second
// shell on the same file is refused instead of writing beside the first. The
// schema carries its version in PRAGMA user_version and is created or
// migrated at open. A file that is not a readable database is renamed aside
// (never deleted) before a fresh one is made.
class HOSTAPI_EXPORT CTradeDatabase : public ITradeStore
{
public:
    enum EOpenResult {
        eOpened,    // an existing store, migrated when it was older
        eCreated,   // a new, empty store
        eRecovered, // the file was damaged: kept aside (asideFile()), a new store made
        eLocked,    // another running shell holds the file
        eTooNew,    // written by a newer version; left untouched
        eFailed,    // cannot be opened or read; left untouched
    };

    // The version of the schema this build writes.
    static const int kSchemaVersion;

    CTradeDatabase();
    // Detaches the stores and closes the file.
    ~CTradeDatabase() override;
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
    // The text of the last open or write that did not simply succeed; empty
    // after a plain open.
    QString message() const;

    // Attaches the database to the strategy-trade manager and the trade
    // framework store. A store made by this open is first seeded with the
    // trades the stores hold (the host profile's); an existing one replaces
    // them. The formulas' back-test settings likewise: a store that had none
    // yet (new, or migrated from before they were kept) takes the formula
    // service's; otherwise the stored ones replace the service's, and a
    // formula with none stored has none. False, with message() set and the
    // stores untouched, when the trades cannot be written or read.
    bool attachStores();
    // The stores go back to memory only.
    void detachStores();

    // Writes used by the stores; each is one transaction and false (with
    // error set, naming the file) when it did not commit. changedAt is in
    // milliseconds since the epoch.
    bool saveStrategy(const CTradeStrategyData& record, qint64 changedAt, QString& error) override;
    bool deleteStrategy(int id, QString& error) override;
    // Stores the trade under (name, accountKey): a new row when there is
    // none, else that row replaced (its stock lists too).
    bool saveInterface(const std::string& name, const std::string& accountKey, const TradeInterfaceData& record,
                       qint64 changedAt, QString& error) override;
    bool deleteInterface(const std::string& name, const std::string& accountKey, QString& error) override;
    // Stores the back-test settings of the formula, replacing those stored.
    bool saveBackTest(const QString& formula, const BackTestParam& param, QString& error) override;

    // Reads every stored trade: strategies in id order, frameworks in the
    // order they were first stored, each with its change time (0 unknown).
    struct CStoredStrategy
    {
        boost::shared_ptr<CTradeStrategyData> m_pRecord;
        qint64 m_nChangedAt = 0;
    };
    struct CStoredInterface
    {
        boost::shared_ptr<TradeInterfaceData> m_pRecord;
        qint64 m_nChangedAt = 0;
    };
    bool readStrategies(std::vector<CStoredStrategy>& out, QString& error) const;
    bool readInterfaces(std::vector<CStoredInterface>& out, QString& error) const;
    struct CStoredBackTest
    {
        QString m_strFormula;
        BackTestParam m_param;
    };
    // Every stored formula's back-test settings, by formula name.
    bool readBackTests(std::vector<CStoredBackTest>& out, QString& error) const;

private:
    EOpenResult openFile(const QString& path, bool& created, QString& failure);
    bool migrate(int from, QString& failure);
    bool setAside(const QString& path, QString& failure);
    bool seedFromStores(QString& error);
    bool seedBackTests(QString& error);
    void applyBackTests(const std::vector<CStoredBackTest>& stored);
    static bool writeBackTest(QSqlDatabase& db, const QString& formula, const BackTestParam& param, QString& failure);

    QString m_strConnection;
    QString m_strPath;
    QString m_strAsideFile;
    QString m_strMessage;
    bool m_bOpen = false;
    bool m_bCreated = false;
    bool m_bAttached = false;
    // The schema version the file had when this open found it.
    int m_nOpenedVersion = 0;
};

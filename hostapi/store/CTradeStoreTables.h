// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/BackTestParam.h"
#include "hostapi/records/CDamagedTradeRow.h"

#include <QString>
#include <QtGlobal>

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

class CTradeStoreConnection;
class CTradeStrategyData;
class TradeInterfaceData;

// The trade store's records as rows: the typed reads and writes of the
// tables that CTradeStoreSchema lays out, over an open connection. Every
// write is one transaction of prepared statements with bound values, and
// false, with error set to a text that names the file, when it did not
// commit. changedAt is in milliseconds since the epoch.
//
// A row that cannot be read into its record (CDamagedTradeRow: a parameter
// set that does not parse, a value not of its member's type, a stock of a
// framework trade that does not read) is left out of what a read returns and
// listed beside it; the file keeps it as it is. No write replaces such a
// row: a save that would is refused, and only deleteDamagedRow removes it.
//
// It knows SQL and the records only; who writes and when is the services'
// business (CTradeStoreBinding).
class CTradeStoreTables
{
public:
    struct CStoredStrategy
    {
        boost::shared_ptr<CTradeStrategyData> m_pRecord;
        qint64 m_nChangedAt = 0;
        // Only m_nId and the columns a list of trades shows are read
        // (readStrategies with listedOnly; readWholeStrategies reads the
        // whole record).
        bool m_bUnread = false;
    };
    struct CStoredInterface
    {
        boost::shared_ptr<TradeInterfaceData> m_pRecord;
        qint64 m_nChangedAt = 0;
    };
    struct CStoredBackTest
    {
        QString m_strFormula;
        BackTestParam m_param;
    };

    // The tables of the connection's file, whichever file it has open.
    explicit CTradeStoreTables(const CTradeStoreConnection& connection);

    // Stores the formula strategy trade under its m_nId, replacing the row of
    // that id (refused when that row is damaged).
    bool saveStrategy(const CTradeStrategyData& record, qint64 changedAt, QString& error);
    bool deleteStrategy(int id, QString& error);
    // Stores the framework trade under (name, accountKey): a new row when
    // there is none, else that row replaced (its stock lists too; refused
    // when that row is damaged).
    bool saveInterface(const std::string& name, const std::string& accountKey, const TradeInterfaceData& record,
                       qint64 changedAt, QString& error);
    // Removes the framework trade (name, accountKey) and its stock lists;
    // true when there is none.
    bool deleteInterface(const std::string& name, const std::string& accountKey, QString& error);
    // Stores the back-test settings of the formula, replacing those stored
    // (refused when their row is damaged).
    bool saveBackTest(const QString& formula, const BackTestParam& param, QString& error);

    // Writes the trades a new store starts with (the host profile's) and
    // marks the seed done (CTradeStoreSchema::kSeedTrades), all in one
    // transaction; a repeated strategy id fails it.
    bool seedTrades(const std::vector<boost::shared_ptr<CTradeStrategyData>>& strategies,
                    const std::vector<boost::shared_ptr<TradeInterfaceData>>& interfaces, qint64 changedAt,
                    QString& error);
    // Writes the back-test settings a store without any starts with (the
    // host profile's) and marks the seed done (kSeedBackTests), all in one
    // transaction.
    bool seedBackTests(const std::vector<CStoredBackTest>& backTests, QString& error);
    // Whether the seed (CTradeStoreSchema::kSeedTrades, kSeedBackTests) has
    // been written into the store.
    bool seedDone(const char* seed, bool& done, QString& error) const;

    // Every stored trade that reads: strategies in id order, frameworks in
    // the order they were first stored, each with its change time (0
    // unknown); the rows that do not read are appended to damaged. out is
    // replaced only when the read succeeded.
    // With listedOnly the records come with m_nId and the listed columns
    // only, marked m_bUnread: the list of the trades costs what its columns
    // cost. Rows whose other columns or stored parameter set are plainly
    // damaged are found here all the same (the others when they are read).
    bool readStrategies(std::vector<CStoredStrategy>& out, std::vector<CDamagedTradeRow>& damaged,
                        QString& error, bool listedOnly = false) const;
    // The formula trades of the ids read whole, in id order: those that read
    // into out (an id no longer stored is left out), those that do not
    // appended to damaged. out is replaced only when the read succeeded.
    bool readWholeStrategies(const std::vector<int>& ids, std::vector<CStoredStrategy>& out,
                             std::vector<CDamagedTradeRow>& damaged, QString& error) const;
    bool readInterfaces(std::vector<CStoredInterface>& out, std::vector<CDamagedTradeRow>& damaged,
                        QString& error) const;
    // Every stored formula's back-test settings that read, by formula name.
    bool readBackTests(std::vector<CStoredBackTest>& out, std::vector<CDamagedTradeRow>& damaged,
                       QString& error) const;

    // Removes the damaged row of the kind and id (a framework trade with its
    // stocks). Refused when there is no such row or it reads after all: the
    // records that read are deleted through their own operations.
    bool deleteDamagedRow(CDamagedTradeRow::EKind kind, qint64 id, QString& error);

private:
    const CTradeStoreConnection& m_connection;
};

#pragma once

#include "hostapi/records/BackTestParam.h"

#include <QString>
#include <QtGlobal>

#include <boost/shared_ptr.hpp>

#include <string>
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
// It knows SQL and the records only; who writes and when is the services'
// business (CTradeStoreBinding).
class CTradeStoreTables
{
public:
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
    struct CStoredBackTest
    {
        QString m_strFormula;
        BackTestParam m_param;
    };

    // The tables of the connection's file, whichever file it has open.
    explicit CTradeStoreTables(const CTradeStoreConnection& connection);

    // Stores the formula strategy trade under its m_nId, replacing the row of
    // that id.
    bool saveStrategy(const CTradeStrategyData& record, qint64 changedAt, QString& error);
    bool deleteStrategy(int id, QString& error);
    // Stores the framework trade under (name, accountKey): a new row when
    // there is none, else that row replaced (its stock lists too).
    bool saveInterface(const std::string& name, const std::string& accountKey, const TradeInterfaceData& record,
                       qint64 changedAt, QString& error);
    // Removes the framework trade (name, accountKey) and its stock lists;
    // true when there is none.
    bool deleteInterface(const std::string& name, const std::string& accountKey, QString& error);
    // Stores the back-test settings of the formula, replacing those stored.
    bool saveBackTest(const QString& formula, const BackTestParam& param, QString& error);

    // Writes the trades a new store starts with (the host profile's), all
    // in one transaction; a repeated strategy id fails it. Nothing is
    // written when both lists are empty.
    bool seedTrades(const std::vector<boost::shared_ptr<CTradeStrategyData>>& strategies,
                    const std::vector<boost::shared_ptr<TradeInterfaceData>>& interfaces, qint64 changedAt,
                    QString& error);
    // Writes the back-test settings a store without any starts with (the
    // host profile's), all in one transaction; nothing when there are none.
    bool seedBackTests(const std::vector<CStoredBackTest>& backTests, QString& error);

    // Every stored trade: strategies in id order, frameworks in the order
    // they were first stored, each with its change time (0 unknown). out is
    // replaced only when the read succeeded.
    bool readStrategies(std::vector<CStoredStrategy>& out, QString& error) const;
    bool readInterfaces(std::vector<CStoredInterface>& out, QString& error) const;
    // Every stored formula's back-test settings, by formula name.
    bool readBackTests(std::vector<CStoredBackTest>& out, QString& error) const;

private:
    const CTradeStoreConnection& m_connection;
};

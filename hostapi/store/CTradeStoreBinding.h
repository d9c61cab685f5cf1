#pragma once

#include "hostapi/services/ITradeStore.h"

#include <QString>

#include <vector>

class CTradeStoreTables;

// Attaches an open trade store to the host's services: the strategy-trade
// manager and the trade framework store write through it (it is their
// ITradeStore) and are given what the store holds; the formula service is
// given the stored back-test settings. It is the one part of the store that
// knows the services.
//
// Made for one open of the file, it knows from that open what to seed: a
// store the open created is first given the trades the services hold (the
// host profile's), a store without back-test settings yet (new, or migrated
// from before they were kept) the formula service's. Otherwise the stored
// records replace the services': a formula with no settings stored has
// none. Seeding happens once, on the first attach that gets that far.
class CTradeStoreBinding : public ITradeStore
{
public:
    // seedTrades: the open created the store; seedBackTests: the store had
    // no back-test settings yet.
    CTradeStoreBinding(CTradeStoreTables& tables, bool seedTrades, bool seedBackTests);
    // Detaches.
    ~CTradeStoreBinding() override;
    CTradeStoreBinding(const CTradeStoreBinding&) = delete;
    CTradeStoreBinding& operator=(const CTradeStoreBinding&) = delete;

    // The host's store file, "strategytrades.db" in its application-data
    // directory.
    static QString defaultPath();

    // Seeds the store as told, reads it into the services and becomes their
    // store. False, with error naming the file and the services untouched,
    // when the records cannot be written or read.
    bool attach(QString& error);
    // The services go back to memory only (those that still have this one
    // as their store).
    void detach();

    bool saveStrategy(const CTradeStrategyData& record, qint64 changedAt, QString& error) override;
    bool deleteStrategy(int id, QString& error) override;
    bool saveInterface(const std::string& name, const std::string& accountKey, const TradeInterfaceData& record,
                       qint64 changedAt, QString& error) override;
    bool deleteInterface(const std::string& name, const std::string& accountKey, QString& error) override;
    bool saveBackTest(const QString& formula, const BackTestParam& param, QString& error) override;

private:
    bool seedTrades(QString& error);
    bool seedBackTests(QString& error);

    CTradeStoreTables& m_tables;
    bool m_bSeedTrades;
    bool m_bSeedBackTests;
    bool m_bAttached = false;
};

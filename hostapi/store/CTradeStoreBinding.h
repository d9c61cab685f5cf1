// SPDX-License-Identifier: MIT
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
// The store tells what to seed (CTradeStoreSchema's store_seeds): a store
// not yet given the host profile's trades is first given those the services
// hold, one not yet given back-test settings (new, or migrated from before
// they were kept) the formula service's. Each seed commits with its mark, so
// a start that failed or was killed before a seed committed seeds on the
// next. Otherwise the stored records replace the services': a formula with
// no settings stored has none.
//
// Rows that do not read are left in the file and out of the services; the
// binding lists them (damagedRows) from the attach on and removes one on
// request. The formula trades reach the manager with only the columns the
// list of trades shows; it reads a whole record through the binding when
// the record is asked for (a row that does not read whole is damaged from
// then on), so the start costs what the list costs.
class CTradeStoreBinding : public ITradeStore
{
public:
    explicit CTradeStoreBinding(CTradeStoreTables& tables);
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
    std::vector<CDamagedTradeRow> damagedRows() const override;
    bool deleteDamagedRow(CDamagedTradeRow::EKind kind, qint64 id, QString& error) override;
    bool readWholeStrategies(const std::vector<int>& ids,
                             std::vector<std::pair<boost::shared_ptr<CTradeStrategyData>, qint64>>& read,
                             std::vector<CDamagedTradeRow>& damaged, QString& error) override;

private:
    bool seed(QString& error);
    bool seedTrades(QString& error);
    bool seedBackTests(QString& error);

    CTradeStoreTables& m_tables;
    std::vector<CDamagedTradeRow> m_vecDamaged;
    bool m_bAttached = false;
};

#pragma once

#include "hostapi/CTradeStrategyData.h"
#include "hostapi/HostApiExport.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <vector>

// The host's store of formula strategy trades, by record id.
class HOSTAPI_EXPORT CStrategyTradeManager
{
public:
    static CStrategyTradeManager* instance();

    // Sets out to the stored record with the id (shared with the store) and
    // returns true; false and out untouched when there is none.
    bool getStrategy(int id, boost::shared_ptr<CTradeStrategyData>& out) const;
    // Stores a new record under a fresh id (one above the highest in use),
    // which is written into the record's m_nId. False for a null record.
    bool addStrategy(const boost::shared_ptr<CTradeStrategyData>& record);
    // Replaces the stored record with the same m_nId; false when there is none.
    bool updateStrategy(const boost::shared_ptr<CTradeStrategyData>& record);
    // Every stored record in id order.
    std::vector<boost::shared_ptr<CTradeStrategyData>> strategies() const;

    // Stores a record under its own m_nId, replacing one with that id (profile
    // loader, tests).
    void insertStrategy(const boost::shared_ptr<CTradeStrategyData>& record);
    void clear();

private:
    CStrategyTradeManager() = default;

    std::map<int, boost::shared_ptr<CTradeStrategyData>> m_mapStrategies;
};

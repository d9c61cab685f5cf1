// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <string>
#include <unordered_map>
#include <vector>

// The host's instrument directory.
class HOSTAPI_EXPORT CStockManager
{
public:
    static CStockManager* instance();

    // The instrument named by a stock key ("SH600000"), by "code.market"
    // ("600000.SH"), or by a bare instrument code that only one market has
    // ("600000"); shared, null when unknown.
    boost::shared_ptr<CInstrumentDetail> getInstrumentDetail(const QString& code) const;
    // The instrument of (market, code), shared; null when unknown.
    boost::shared_ptr<CInstrumentDetail> getInstrumentDetail(const std::string& market,
                                                             const std::string& code) const;
    // Every instrument in stock-key order.
    std::vector<boost::shared_ptr<CInstrumentDetail>> instruments() const;

    // Adds (or replaces, by stock key) an instrument.
    void addInstrument(const boost::shared_ptr<CInstrumentDetail>& detail);
    void clear();

private:
    CStockManager() = default;

    // Hashed by stock key: list widgets look up every instrument of an
    // account on each refresh; instruments() sorts when asked.
    std::unordered_map<std::string, boost::shared_ptr<CInstrumentDetail>> m_mapInstruments;
};

// The host's stock key of an instrument: market code followed by instrument
// code ("SH" and "600000" give "SH600000").
HOSTAPI_EXPORT std::string stockKey(const std::string& market, const std::string& code);
HOSTAPI_EXPORT QString stockKey(const QString& market, const QString& code);
// The unit of a volume of the instrument ("股", "手", "张"); "股" when unknown.
HOSTAPI_EXPORT std::string getStockUnit(const std::string& market, const std::string& code);
// The smallest tradable volume of the instrument; 100 when unknown or when
// the host names no lot for it.
HOSTAPI_EXPORT int getTradeMinUnit(const std::string& market, const std::string& code);

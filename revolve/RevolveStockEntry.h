// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

#include <limits>
#include <string>

// One stock of the revolve widget's position list, and one failed line of a
// white-list import (then m_nVolume is the position found, -1 for none, and
// m_nStrategyVolume the imported quantity).
struct RevolveStockEntry {
    std::string m_strMarket;    // market code, "SH"
    std::string m_strCode;      // instrument code, "600000"
    std::string m_strStockName; // instrument name
    qint64 m_nVolume = 0;         // position volume
    qint64 m_nUsableVolume = 0;   // usable position volume
    qint64 m_nStrategyVolume = 0; // quantity the strategy may trade
    // The instrument's valuation price when the position was read (NaN: not
    // read from an instrument); unused in an import error line.
    double m_dPrice = std::numeric_limits<double>::quiet_NaN();
};

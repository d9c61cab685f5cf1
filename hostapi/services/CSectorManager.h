// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CSector.h"
#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <map>

// The host's sectors, by name of their top-level sector.
class HOSTAPI_EXPORT CSectorManager
{
public:
    static CSectorManager* instance();

    // The top-level sector of that name, shared; null when absent.
    boost::shared_ptr<CSector> getSector(const QString& name) const;

    // Adds (or replaces) a top-level sector.
    void addSector(const boost::shared_ptr<CSector>& sector);
    void clear();

private:
    CSectorManager() = default;

    std::map<QString, boost::shared_ptr<CSector>> m_mapSectors;
};

// SPDX-License-Identifier: MIT
#include "hostapi/services/CSectorManager.h"

CSectorManager* CSectorManager::instance()
{
    static CSectorManager manager;
    return &manager;
}

boost::shared_ptr<CSector> CSectorManager::getSector(const QString& name) const
{
    const auto it = m_mapSectors.find(name);
    return it == m_mapSectors.end() ? boost::shared_ptr<CSector>() : it->second;
}

void CSectorManager::addSector(const boost::shared_ptr<CSector>& sector)
{
    if (sector)
        m_mapSectors[sector->sectorName()] = sector;
}

void CSectorManager::clear()
{
    m_mapSectors.clear();
}

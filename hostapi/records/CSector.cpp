// SPDX-License-Identifier: MIT
#include "hostapi/records/CSector.h"

CSector::CSector(QString name, int type) : m_strName(std::move(name)), m_nType(type) {}

const std::vector<boost::shared_ptr<CSector>>& CSector::children() const
{
    return m_vecChildren;
}

QString CSector::sectorName() const
{
    return m_strName;
}

int CSector::sectorType() const
{
    return m_nType;
}

void CSector::addChild(const boost::shared_ptr<CSector>& child)
{
    // Skipping null here keeps the promise that children() has no null entries.
    if (child)
        m_vecChildren.push_back(child);
}

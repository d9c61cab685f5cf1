// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

#include <vector>

// One sector of the host's sector tree (e.g. "我的" with "自选股", "观察").
class HOSTAPI_EXPORT CSector
{
public:
    CSector(QString name, int type);

    // The sub-sectors in their order; entries are never null.
    const std::vector<boost::shared_ptr<CSector>>& children() const;
    QString sectorName() const;
    // The host's sector type (2 and 3 are stock lists the user keeps).
    int sectorType() const;

    void addChild(const boost::shared_ptr<CSector>& child);

private:
    QString m_strName;
    int m_nType;
    std::vector<boost::shared_ptr<CSector>> m_vecChildren;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/records/CAccount.h"
#include "hostapi/support/HostApiExport.h"

#include <QSet>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

// The logged-in user's configuration: the user text, the rights and the
// accounts. The host has at most one (getUserConfig()).
class HOSTAPI_EXPORT CUserConfig
{
public:
    // May the user run system strategies.
    bool hasSystemStrategyAuth() const;
    // May the user see the system strategy catalogue.
    bool hasShowSystemStrategyAuth() const;
    // May the user see the own strategy catalogue.
    bool hasShowMineStrategyAuth() const;
    // May the user see the trade frameworks of the framework store.
    bool hasShowTradeFrameworkPermission() const;
    // May the user see local frameworks.
    bool hasLocalShowTradeFrameworkPermission() const;
    // May the user use local file-signal frameworks.
    bool hasLocalFileSignalFrameWorkDbfAuth() const;
    // False for the strategies denied to the user, true for any other name.
    bool checkStrategyAuthByName(const QString& name) const;
    // The user text that framework entries are compared with (UTF-8).
    std::string userText() const;
    // The user's accounts in their configured order; entries are never null.
    const std::vector<boost::shared_ptr<CAccount>>& accounts() const;

    std::string m_strUserText;
    bool m_bSystemStrategyAuth = false;
    bool m_bShowSystemStrategyAuth = false;
    bool m_bShowMineStrategyAuth = false;
    bool m_bShowTradeFrameworkPermission = false;
    bool m_bLocalShowTradeFrameworkPermission = false;
    bool m_bLocalFileSignalFrameWorkDbfAuth = false;
    QSet<QString> m_setDeniedStrategies;
    std::vector<boost::shared_ptr<CAccount>> m_vecAccounts;
};

// The host's user configuration, shared; null when nobody is logged in.
HOSTAPI_EXPORT boost::shared_ptr<CUserConfig> getUserConfig();
// Installs (or with null removes) the user configuration; for the profile
// loader and tests.
HOSTAPI_EXPORT void setUserConfig(const boost::shared_ptr<CUserConfig>& config);

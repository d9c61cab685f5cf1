// SPDX-License-Identifier: MIT
#include "hostapi/services/CUserConfig.h"

namespace {

boost::shared_ptr<CUserConfig>& currentConfig()
{
    static boost::shared_ptr<CUserConfig> config;
    return config;
}

} // namespace

bool CUserConfig::hasSystemStrategyAuth() const
{
    return m_bSystemStrategyAuth;
}

bool CUserConfig::hasShowSystemStrategyAuth() const
{
    return m_bShowSystemStrategyAuth;
}

bool CUserConfig::hasShowMineStrategyAuth() const
{
    return m_bShowMineStrategyAuth;
}

bool CUserConfig::hasShowTradeFrameworkPermission() const
{
    return m_bShowTradeFrameworkPermission;
}

bool CUserConfig::hasLocalShowTradeFrameworkPermission() const
{
    return m_bLocalShowTradeFrameworkPermission;
}

bool CUserConfig::hasLocalFileSignalFrameWorkDbfAuth() const
{
    return m_bLocalFileSignalFrameWorkDbfAuth;
}

bool CUserConfig::checkStrategyAuthByName(const QString& name) const
{
    return !m_setDeniedStrategies.contains(name);
}

std::string CUserConfig::userText() const
{
    return m_strUserText;
}

// Returns a reference into this object, so the caller must keep the configuration alive while
// using it.
const std::vector<boost::shared_ptr<CAccount>>& CUserConfig::accounts() const
{
    return m_vecAccounts;
}

boost::shared_ptr<CUserConfig> getUserConfig()
{
    return currentConfig();
}

void setUserConfig(const boost::shared_ptr<CUserConfig>& config)
{
    // Only the shared pointer is swapped; holders of the previous configuration keep it alive.
    currentConfig() = config;
}

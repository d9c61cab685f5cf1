// SPDX-License-Identifier: MIT
#include "hostapi/services/CHostDirectories.h"

#include <QDir>
#include <QStandardPaths>

CHostDirectories* CHostDirectories::instance()
{
    static CHostDirectories directories;
    return &directories;
}

QString CHostDirectories::configDir() const
{
    if (!m_strConfigDir.isEmpty())
        return m_strConfigDir;
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString CHostDirectories::appDataDir() const
{
    if (!m_strAppDataDir.isEmpty())
        return m_strAppDataDir;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool CHostDirectories::ensureAppDataDir() const
{
    // mkpath() also creates missing parent directories and succeeds when the directory already
    // exists.
    return QDir().mkpath(appDataDir());
}

void CHostDirectories::setConfigDir(const QString& path)
{
    m_strConfigDir = path;
}

void CHostDirectories::setAppDataDir(const QString& path)
{
    m_strAppDataDir = path;
}

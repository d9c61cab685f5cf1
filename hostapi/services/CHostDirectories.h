// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

// The host's configuration and application-data directories. Unset, they are
// the platform's standard locations for the application (QStandardPaths).
class HOSTAPI_EXPORT CHostDirectories
{
public:
    static CHostDirectories* instance();

    // The configuration directory (sample files the host installs live here).
    QString configDir() const;
    // The application-data directory (saved parameter sets, reports). It may
    // not exist yet; ensureAppDataDir() creates it.
    QString appDataDir() const;
    // Creates the application-data directory when it is missing; false when
    // it cannot be created.
    bool ensureAppDataDir() const;

    // Sets a directory; an empty path goes back to the standard location.
    void setConfigDir(const QString& path);
    void setAppDataDir(const QString& path);

private:
    CHostDirectories() = default;

    QString m_strConfigDir;
    QString m_strAppDataDir;
};

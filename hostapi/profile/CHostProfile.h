// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QByteArray>
#include <QString>

// Fills the stand-in host services from a host profile, a JSON document
// (docs of the keys: profiles/README.md). Unknown keys are ignored; a
// malformed document or a wrong value on a known key fails with a message
// naming the key path ("accounts[2].positions[0].canUse: expected a number")
// and leaves every service empty.
class HOSTAPI_EXPORT CHostProfile
{
public:
    // The largest profile file that is read (the sample is some 16 KB).
    static const qint64 kMaxFileSize = 64 * 1024 * 1024;

    // Resets the services and fills them from the file; only a regular file
    // is read (CRegularFile), a FIFO or a device fails at once. Relative directories
    // in the profile are taken from the profile's folder.
    static bool load(const QString& path, QString* error = nullptr);
    // Resets the services and fills them from the document. Relative
    // directories are taken from the current directory.
    static bool loadJson(const QByteArray& json, QString* error = nullptr);
    // Every service back to empty: no user configuration, no accounts, no
    // instruments, no catalogues or stored trades, client type 1, trading
    // time "sessions" on the system clock, standard directories.
    static void reset();

private:
    static bool loadDocument(const QByteArray& json, const QString& baseDir, QString* error);
};

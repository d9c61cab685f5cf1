// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <boost/shared_ptr.hpp>

class CFromulaExpandData;

// The saved parameter sets of the formulas: one file per formula in the
// host's application-data directory (CHostDirectories), holding the set's
// JSON form (CFormulaParamSetJson). A save replaces the file only once the
// whole set is written, so a failed save (a full disk among others) keeps the
// set saved before.
// The record's own saveFile/loadFile/filePath are defined in this class's
// source and forward here, so that the record knows neither files nor the
// host's directories.
class HOSTAPI_EXPORT CFormulaParamSetFile
{
public:
    // The full path of the named formula's file. The name is hex-encoded
    // (UTF-8 bytes), so no name can leave the directory or clash with another.
    static QString filePath(const QString& name);

    // Writes the whole set to its formula's file, creating the directory when
    // needed. False when the set has no name or the file cannot be written;
    // then *error (when given) names the reason in the words a trader reads
    // (the system's own message for a failed write).
    static bool save(const CFromulaExpandData& set, QString* error = nullptr);

    // The largest parameter-set file that is read (a set is a few KB).
    static const qint64 kMaxFileSize = 16 * 1024 * 1024;

    // The saved set of the named formula, or null when none was saved, the
    // file cannot be read (only a regular file is read: CRegularFile) or holds
    // no set of that name (logged). The caller owns the new set.
    static boost::shared_ptr<CFromulaExpandData> load(const QString& name);
};

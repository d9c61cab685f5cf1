// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QHash>
#include <QString>

// The bars file of each instrument that the host profile names
// (instruments[].barsFile): where a back-test reads the instrument's history.
// Our own addition: the host's history service is not stood in, and a bars
// file the trader keeps is what our back-test reads instead.
class HOSTAPI_EXPORT CBarFileCatalog
{
public:
    static CBarFileCatalog* instance();

    // The absolute path of the instrument's bars file; empty when none is
    // named. `code` is a stock key ("SH600000") or "code.market" ("600000.SH").
    QString barsFile(const QString& code) const;
    // Names the bars file of the instrument with the stock key; an empty path
    // removes it.
    void setBarsFile(const QString& stockKey, const QString& path);
    void clear();

private:
    CBarFileCatalog() = default;

    QHash<QString, QString> m_hashFiles;
};

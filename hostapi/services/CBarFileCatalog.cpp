// SPDX-License-Identifier: MIT
#include "hostapi/services/CBarFileCatalog.h"

#include <QStringList>

CBarFileCatalog* CBarFileCatalog::instance()
{
    static CBarFileCatalog catalog;
    return &catalog;
}

QString CBarFileCatalog::barsFile(const QString& code) const
{
    const auto found = m_hashFiles.find(code);
    if (found != m_hashFiles.end())
        return found.value();
    // "600000.SH" names the instrument of the stock key "SH600000".
    const QStringList parts = code.split(QLatin1Char('.'));
    // Exactly two parts are needed, so a code with no dot or with two dots gives an empty path.
    if (parts.size() == 2)
        return m_hashFiles.value(parts[1] + parts[0]);
    return QString();
}

void CBarFileCatalog::setBarsFile(const QString& stockKey, const QString& path)
{
    if (path.isEmpty())
        m_hashFiles.remove(stockKey);
    else
        m_hashFiles.insert(stockKey, path);
}

void CBarFileCatalog::clear()
{
    m_hashFiles.clear();
}

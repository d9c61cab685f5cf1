#pragma once

#include <QSqlError>
#include <QString>

// The text of a failed statement or connection call, for the trade store's
// messages: SQLite's own text where it gave one, never empty.
inline QString sqlErrorText(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("未知错误") : text;
}

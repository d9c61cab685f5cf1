// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/Utf8Text.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>

// The text of a failed statement or connection call, for the trade store's
// messages: SQLite's own text where it gave one, never empty.
inline QString sqlErrorText(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? hostkit::u("未知错误") : text;
}

// The store's two statement steps: each returns whether it worked and, when
// not, sets failure to the statement's error text.
namespace storesql {

inline bool prepare(QSqlQuery& query, const QString& sql, QString& failure)
{
    if (query.prepare(sql))
        return true;
    failure = sqlErrorText(query.lastError());
    return false;
}

// Runs a prepared statement.
inline bool run(QSqlQuery& query, QString& failure)
{
    if (query.exec())
        return true;
    failure = sqlErrorText(query.lastError());
    return false;
}

} // namespace storesql

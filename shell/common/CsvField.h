// SPDX-License-Identifier: MIT
#pragma once

#include <QLatin1Char>
#include <QLatin1String>
#include <QString>

// One field of a line of the shell's CSV exports (RFC 4180): quoted, its
// quotes doubled, when it holds a comma, a quote or a line break. With
// `guardFormula`, a text beginning with = + - or @ gets a leading ' so that a
// spreadsheet opening the file shows it as text instead of running it (the
// trade list's texts come from traders; the fill list holds only numbers).
inline QString csvField(QString text, bool guardFormula)
{
    if (guardFormula && !text.isEmpty() && QStringLiteral("=+-@").contains(text.front()))
        text.prepend(QLatin1Char('\''));
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\""), QLatin1String("\"\""));
        return QLatin1Char('"') + text + QLatin1Char('"');
    }
    return text;
}

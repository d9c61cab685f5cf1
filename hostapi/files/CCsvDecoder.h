// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class CReadBudget;

// Turns the bytes of a text list (CSV as Excel, LibreOffice or a text editor
// save it) into rows of cells.
//
// The encoding is decided by a strict check, never guessed: UTF-8 (with or
// without a byte-order mark) when every byte sequence is valid UTF-8, else
// GB18030 when every sequence is valid GB18030 (the code page of a Chinese
// Windows), else the text is refused. Rows follow RFC 4180: cells split at
// commas, a quoted cell may hold commas, doubled quotes and line breaks; line
// ends LF, CRLF and CR all end a row. Empty rows are left out.
class HOSTAPI_EXPORT CCsvDecoder
{
public:
    // Decodes bytes into text; false with a plain cause (Chinese, for the
    // trader) when they are no text of a known encoding.
    static bool decode(const QByteArray& bytes, QString* text, QString* cause);
    // Splits decoded text into rows of cells. With a budget, stops where the
    // budget is spent (the caller then refuses the read: the rows are cut).
    static QVector<QStringList> parse(const QString& text, CReadBudget* budget = nullptr);
    // decode, then parse within the budget of one import (CReadBudget);
    // false with the budget's cause when the text holds more.
    static bool read(const QByteArray& bytes, QVector<QStringList>* rows, QString* cause);
};

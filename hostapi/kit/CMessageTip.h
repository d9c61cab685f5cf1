// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>
#include <Qt>

class QWidget;

// Where a tip stands relative to its anchor widget, as Qt::Alignment bits:
// Qt::AlignTop above it, Qt::AlignBottom (64) below it, Qt::AlignLeft and
// Qt::AlignRight beside it.
enum EAlign {
    eAlignLeft = Qt::AlignLeft,
    eAlignRight = Qt::AlignRight,
    eAlignAbove = Qt::AlignTop,
    eAlignBelow = Qt::AlignBottom,
};

// The kit's transient tip: a small framed text beside a widget that goes away
// by itself. Shows no modal box, so it never blocks the caller.
class HOSTAPI_EXPORT CMessageTip
{
public:
    // Shows `text` at `anchor`, placed by `align` (EAlign), for `seconds`
    // seconds, wrapped at `maxWidth` pixels (0: no limit).
    static void showTip(QWidget* anchor, int align, const QString& text, int seconds, int maxWidth);

    // The text of the last tip shown (tests and the shell read it).
    static QString lastText();
    static void clearLastText();
};

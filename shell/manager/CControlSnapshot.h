// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

class QWidget;

// What the input controls below a widget hold, as one list of texts: line
// edits, combo boxes, spin boxes, text edits and checkable buttons, in the
// order of the widget tree. Two snapshots of the same dialog differ when the
// trader changed a value (the manager window asks before it closes a dialog
// whose snapshot changed since it opened). Values that views show without an
// editor (tables filled from the host) are not part of it.
class CControlSnapshot
{
public:
    static QStringList take(const QWidget* root);
};

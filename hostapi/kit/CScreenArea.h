// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QRect>
#include <QSize>

class QWidget;

// The part of the screen a window may take: the available area (without
// panels and docks) of the screen a widget is on, in logical pixels, so that
// a window opens whole and its buttons stay reachable on a small or scaled
// screen. A run that lays windows out for a screen it does not have (the
// shell's screenshots of other screen sizes) sets that screen's area with
// setOverride; every placement of the kit and of the shell reads it here.
class HOSTAPI_EXPORT CScreenArea
{
public:
    // The available area for `widget` (its screen, else the primary one).
    static QRect available(const QWidget* widget);
    // Lays windows out for `area` instead of the real screens; an empty rect
    // brings the real screens back.
    static void setOverride(const QRect& area);

    // `frame` moved into `area`, and shrunk where it is larger.
    static QRect fitted(const QRect& frame, const QRect& area);
    // Room a window manager's frame takes around a top-level window (title
    // bar and borders), which is not known before the window is shown.
    static QSize frameAllowance() { return QSize(16, 40); }
    // A top-level window of `size` (its frame) centred on `over` and then
    // moved into the area; returns its frame's top left.
    static QPoint centredInside(const QSize& size, const QRect& over, const QRect& area);
};

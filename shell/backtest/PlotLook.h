// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>

class QwtPlot;

// The kit's look on the back-test window's plots and panels.
namespace plotlook {

// The theme's colour of `key` ("clr_text_normal", ...).
QColor themeColour(const char* key);

// The plot on the widget background with the theme's text colour, and a
// canvas of its own: a one-pixel box in the grid-line colour around the
// table background.
void apply(QwtPlot* plot);

} // namespace plotlook

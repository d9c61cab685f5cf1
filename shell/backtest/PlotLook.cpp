// SPDX-License-Identifier: MIT
#include "shell/backtest/PlotLook.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QPalette>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

namespace plotlook {

QColor themeColour(const char* key)
{
    return CUiResource::instance()->getColor(QString::fromLatin1(key));
}

void apply(QwtPlot* plot)
{
    const QColor text = themeColour("clr_text_normal");
    auto* canvas = new QwtPlotCanvas;
    canvas->setFrameStyle(QFrame::Box | QFrame::Plain);
    canvas->setLineWidth(1);
    QPalette canvasPalette = canvas->palette();
    canvasPalette.setColor(QPalette::Window, themeColour("clr_param_table_bg"));
    canvasPalette.setColor(QPalette::WindowText, themeColour("clr_param_table_gridline"));
    canvas->setPalette(canvasPalette);
    canvas->setAutoFillBackground(true);
    plot->setCanvas(canvas);
    plot->setAutoFillBackground(true);
    QPalette plotPalette = plot->palette();
    plotPalette.setColor(QPalette::Window, themeColour("clr_bg_widget"));
    plotPalette.setColor(QPalette::WindowText, text);
    plotPalette.setColor(QPalette::Text, text);
    plot->setPalette(plotPalette);
}

} // namespace plotlook

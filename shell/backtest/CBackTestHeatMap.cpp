// SPDX-License-Identifier: MIT
#include "shell/backtest/CBackTestHeatMap.h"

#include "hostapi/support/Utf8Text.h"
#include "shell/backtest/PlotLook.h"

#include <qwt_color_map.h>
#include <qwt_matrix_raster_data.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_spectrogram.h>
#include <qwt_plot_textlabel.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <algorithm>
#include <cmath>
#include <limits>

using hostkit::u;
using plotlook::themeColour;

namespace {

// The axes run over the cells' indices; each index is labelled with the
// parameter's value.
class CIndexScaleDraw : public QwtScaleDraw
{
public:
    explicit CIndexScaleDraw(const QVector<double>& values) : m_values(values) {}

    QwtText label(double value) const override
    {
        const double index = std::round(value);
        if (std::fabs(value - index) > 1e-6 || index < 0 || index >= m_values.size())
            return QwtText();
        return QString::number(m_values[int(index)], 'g', 8);
    }

private:
    QVector<double> m_values;
};

class CValueScaleDraw : public QwtScaleDraw
{
public:
    explicit CValueScaleDraw(bool percent) : m_bPercent(percent) {}

    QwtText label(double value) const override
    {
        if (m_bPercent)
            return QString::number(value * 100.0, 'f', 1) + QLatin1Char('%');
        return QString::number(value, 'f', 2);
    }

private:
    bool m_bPercent;
};

QwtLinearColorMap* newColourMap()
{
    // Falling (worst) to rising (best), over the theme's neutral label colour.
    auto* map = new QwtLinearColorMap(themeColour("clr_global_fall"), themeColour("clr_global_rise"));
    map->addColorStop(0.5, QColor("#d9c36a"));
    return map;
}

// Ticks at every index when there are few, else at a few of them.
double indexStep(int count)
{
    return count <= 12 ? 1.0 : std::ceil(count / 10.0);
}

} // namespace

CBackTestHeatMap::CBackTestHeatMap(QWidget* parent) : QwtPlot(parent)
{
    plotlook::apply(this);
    plotLayout()->setAlignCanvasToScales(true);

    m_pSpectrogram = new QwtPlotSpectrogram;
    m_pSpectrogram->setRenderThreadCount(1);
    m_pSpectrogram->setColorMap(newColourMap());
    m_pSpectrogram->setData(new QwtMatrixRasterData);
    m_pSpectrogram->attach(this);

    m_pEmptyLabel = new QwtPlotTextLabel;
    setMinimumSize(300, 220);
    clearCells(u("还没有参数优化结果"));
}

CBackTestHeatMap::~CBackTestHeatMap()
{
    // The note is the plot's only while attached.
    m_pEmptyLabel->detach();
    delete m_pEmptyLabel;
}

void CBackTestHeatMap::setCells(const QString& xName, const QVector<double>& xs, const QString& yName,
                                const QVector<double>& ys, const QVector<double>& cells, const QString& zName,
                                bool percent)
{
    if (xs.isEmpty() || ys.isEmpty() || cells.size() != xs.size() * ys.size()) {
        clearCells(u("没有可显示的组合"));
        return;
    }
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (double value : cells) {
        if (std::isfinite(value)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    if (!std::isfinite(low)) {
        clearCells(u("这些组合都没有完成的回测"));
        return;
    }
    if (high <= low)
        high = low + 1e-9;
    m_pEmptyLabel->detach();

    auto* data = new QwtMatrixRasterData;
    data->setValueMatrix(cells, xs.size());
    data->setInterval(Qt::XAxis, QwtInterval(-0.5, xs.size() - 0.5));
    data->setInterval(Qt::YAxis, QwtInterval(-0.5, ys.size() - 0.5));
    data->setInterval(Qt::ZAxis, QwtInterval(low, high));
    data->setResampleMode(QwtMatrixRasterData::NearestNeighbour);
    m_pSpectrogram->setData(data);
    m_pSpectrogram->setColorMap(newColourMap());

    setAxisScaleDraw(QwtPlot::xBottom, new CIndexScaleDraw(xs));
    setAxisScaleDraw(QwtPlot::yLeft, new CIndexScaleDraw(ys));
    setAxisScale(QwtPlot::xBottom, -0.5, xs.size() - 0.5, indexStep(xs.size()));
    setAxisScale(QwtPlot::yLeft, -0.5, ys.size() - 0.5, indexStep(ys.size()));
    setAxisMaxMinor(QwtPlot::xBottom, 0);
    setAxisMaxMinor(QwtPlot::yLeft, 0);
    setAxisTitle(QwtPlot::xBottom, xName);
    setAxisTitle(QwtPlot::yLeft, yName);

    QwtText title(zName);
    QFont titleFont = font();
    titleFont.setBold(true);
    title.setFont(titleFont);
    title.setColor(themeColour("clr_text_normal"));
    setTitle(title);
    QwtScaleWidget* bar = axisWidget(QwtPlot::yRight);
    bar->setColorBarEnabled(true);
    bar->setColorMap(QwtInterval(low, high), newColourMap());
    setAxisScaleDraw(QwtPlot::yRight, new CValueScaleDraw(percent));
    setAxisScale(QwtPlot::yRight, low, high);
    enableAxis(QwtPlot::yRight, true);
    enableAxis(QwtPlot::xBottom, true);
    enableAxis(QwtPlot::yLeft, true);
    replot();
}

void CBackTestHeatMap::clearCells(const QString& reason)
{
    auto* data = new QwtMatrixRasterData;
    m_pSpectrogram->setData(data);
    QwtText note(reason);
    note.setColor(themeColour("clr_param_table_label_text"));
    m_pEmptyLabel->setText(note);
    m_pEmptyLabel->attach(this);
    setTitle(QwtText());
    enableAxis(QwtPlot::yRight, false);
    enableAxis(QwtPlot::xBottom, false);
    enableAxis(QwtPlot::yLeft, false);
    replot();
}

double CBackTestHeatMap::cellAt(double x, double y) const
{
    const auto* data = dynamic_cast<const QwtMatrixRasterData*>(m_pSpectrogram->data());
    if (!data || data->numColumns() == 0)
        return std::numeric_limits<double>::quiet_NaN();
    return data->value(x, y);
}

// SPDX-License-Identifier: MIT
#include "shell/backtest/CBackTestChart.h"

#include "hostapi/support/Utf8Text.h"
#include "shell/backtest/PlotLook.h"

#include <QPen>

#include <qwt_date.h>
#include <qwt_date_scale_draw.h>
#include <qwt_date_scale_engine.h>
#include <qwt_legend.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_histogram.h>
#include <qwt_plot_textlabel.h>
#include <qwt_plot_tradingcurve.h>
#include <qwt_scale_draw.h>
#include <qwt_symbol.h>
#include <qwt_text.h>

#include <cmath>

using hostkit::u;
using plotlook::themeColour;

namespace {

// Values in yuan: "98.5万" from ten thousand up, so that an account of
// millions keeps a narrow axis; percent with its sign; prices as they are.
class CValueScaleDraw : public QwtScaleDraw
{
public:
    explicit CValueScaleDraw(CBackTestChart::EValueUnit unit) : m_eUnit(unit) {}

    QwtText label(double value) const override
    {
        switch (m_eUnit) {
        case CBackTestChart::eUnitYuan:
            if (std::fabs(value) >= 10000.0)
                return QString::number(value / 10000.0, 'g', 6) + u("万");
            return QString::number(value, 'f', 0);
        case CBackTestChart::eUnitPercent:
            return QString::number(value, 'f', std::fabs(value) < 10.0 ? 1 : 0) + QLatin1Char('%');
        case CBackTestChart::eUnitPrice:
        case CBackTestChart::eUnitCount:
            break;
        }
        return QwtScaleDraw::label(value);
    }

private:
    CBackTestChart::EValueUnit m_eUnit;
};

} // namespace

CBackTestChart::CBackTestChart(const QString& title, EValueUnit unit, QWidget* parent, EXAxis xAxis)
    : QwtPlot(parent)
{
    const QColor text = themeColour("clr_text_normal");

    QwtText titleText(title);
    QFont titleFont = font();
    titleFont.setBold(true);
    titleText.setFont(titleFont);
    titleText.setColor(text);
    setTitle(titleText);

    plotlook::apply(this);

    auto* grid = new QwtPlotGrid;
    grid->setPen(themeColour("clr_param_table_gridline"), 0.0, Qt::DotLine);
    grid->attach(this);

    if (xAxis == eAxisValue) {
        // A distribution of amounts.
        setAxisScaleDraw(QwtPlot::xBottom, new CValueScaleDraw(eUnitYuan));
    } else {
        auto* dateDraw = new QwtDateScaleDraw(Qt::UTC);
        dateDraw->setDateFormat(QwtDate::Day, QStringLiteral("yyyy-MM-dd"));
        dateDraw->setDateFormat(QwtDate::Week, QStringLiteral("yyyy-MM-dd"));
        dateDraw->setDateFormat(QwtDate::Month, QStringLiteral("yyyy-MM"));
        dateDraw->setDateFormat(QwtDate::Year, QStringLiteral("yyyy"));
        dateDraw->setDateFormat(QwtDate::Hour, QStringLiteral("MM-dd hh:mm"));
        dateDraw->setDateFormat(QwtDate::Minute, QStringLiteral("hh:mm"));
        setAxisScaleDraw(QwtPlot::xBottom, dateDraw);
        auto* dateEngine = new QwtDateScaleEngine(Qt::UTC);
        setAxisScaleEngine(QwtPlot::xBottom, dateEngine);
    }
    setAxisMaxMajor(QwtPlot::xBottom, 6);
    setAxisScaleDraw(QwtPlot::yLeft, new CValueScaleDraw(unit));
    setAxisMaxMajor(QwtPlot::yLeft, 5);

    auto* legend = new QwtLegend;
    insertLegend(legend, QwtPlot::BottomLegend);
    setMinimumSize(320, 180);

    QwtText empty(u("还没有回测结果"));
    empty.setColor(themeColour("clr_param_table_label_text"));
    m_pEmptyLabel = new QwtPlotTextLabel;
    m_pEmptyLabel->setText(empty);
    showEmpty(true);
}

void CBackTestChart::showEmpty(bool empty)
{
    // An empty chart shows its note instead of axes over nothing (the time
    // axis would count milliseconds of 1970).
    if (empty)
        m_pEmptyLabel->attach(this);
    else
        m_pEmptyLabel->detach();
    enableAxis(QwtPlot::xBottom, !empty);
    enableAxis(QwtPlot::yLeft, !empty);
}

CBackTestChart::~CBackTestChart()
{
    // Not attached while the chart shows data; the plot deletes it otherwise.
    if (!m_pEmptyLabel->plot())
        delete m_pEmptyLabel;
}

QwtPlotCurve* CBackTestChart::newCurve(const QString& name, const QColor& colour)
{
    auto* curve = new QwtPlotCurve(name);
    curve->setPen(colour, 1.5);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    curve->setPaintAttribute(QwtPlotCurve::FilterPoints, true);
    curve->attach(this);
    showEmpty(false);
    return curve;
}

void CBackTestChart::addLine(const QString& name, const QColor& colour, const QVector<QPointF>& points)
{
    newCurve(name, colour)->setSamples(points);
    replot();
}

void CBackTestChart::addArea(const QString& name, const QColor& colour, const QVector<QPointF>& points)
{
    QwtPlotCurve* curve = newCurve(name, colour);
    QColor fill = colour;
    fill.setAlpha(90);
    curve->setBrush(fill);
    curve->setBaseline(0.0);
    curve->setSamples(points);
    replot();
}

void CBackTestChart::addCandles(const QString& name, const QVector<QwtOHLCSample>& samples, const QColor& rise,
                                const QColor& fall)
{
    // Rising and falling candles apart, each outlined in its own colour: a
    // few years of days leave a candle one pixel wide, which only its pen
    // draws.
    QVector<QwtOHLCSample> rising;
    QVector<QwtOHLCSample> falling;
    for (const QwtOHLCSample& sample : samples)
        (sample.close >= sample.open ? rising : falling) << sample;
    const struct {
        const QVector<QwtOHLCSample>& samples;
        QColor colour;
        bool legend;
    } sides[] = {{rising, rise, true}, {falling, fall, false}};
    for (const auto& side : sides) {
        auto* curve = new QwtPlotTradingCurve(name);
        curve->setSymbolStyle(QwtPlotTradingCurve::CandleStick);
        curve->setSymbolPen(side.colour);
        curve->setSymbolBrush(QwtPlotTradingCurve::Increasing, side.colour);
        curve->setSymbolBrush(QwtPlotTradingCurve::Decreasing, side.colour);
        // A candle a little narrower than a day, however many days are shown.
        curve->setSymbolExtent(0.7 * 86400000.0);
        curve->setMinSymbolWidth(1.0);
        curve->setMaxSymbolWidth(12.0);
        curve->setItemAttribute(QwtPlotItem::Legend, side.legend);
        curve->setSamples(side.samples);
        curve->attach(this);
    }
    showEmpty(false);
    replot();
}

void CBackTestChart::addMarks(const QString& name, const QColor& colour, EMark mark, const QVector<QPointF>& points)
{
    auto* curve = new QwtPlotCurve(name);
    curve->setStyle(QwtPlotCurve::NoCurve);
    const bool cross = mark == eMarkCross;
    const QwtSymbol::Style style = cross ? QwtSymbol::XCross : mark == eMarkUp ? QwtSymbol::UTriangle
                                                                               : QwtSymbol::DTriangle;
    auto* symbol = new QwtSymbol(style, QBrush(colour), QPen(cross ? colour : colour.darker(140), cross ? 2 : 1),
                                 cross ? QSize(12, 12) : QSize(9, 9));
    curve->setSymbol(symbol);
    curve->setSamples(points);
    curve->attach(this);
    showEmpty(false);
    replot();
}

void CBackTestChart::addSticks(const QString& name, const QColor& colour, const QVector<QPointF>& points)
{
    QwtPlotCurve* curve = newCurve(name, colour);
    curve->setPen(colour, 1.0);
    curve->setStyle(QwtPlotCurve::Sticks);
    curve->setBaseline(0.0);
    curve->setPaintAttribute(QwtPlotCurve::FilterPoints, false);
    curve->setRenderHint(QwtPlotItem::RenderAntialiased, false);
    curve->setSamples(points);
    replot();
}

void CBackTestChart::addHistogram(const QString& name, const QColor& colour,
                                  const QVector<QwtIntervalSample>& samples)
{
    auto* histogram = new QwtPlotHistogram(name);
    histogram->setStyle(QwtPlotHistogram::Columns);
    histogram->setPen(QPen(colour.darker(150)));
    histogram->setBrush(colour);
    histogram->setSamples(samples);
    histogram->attach(this);
    showEmpty(false);
    replot();
}

void CBackTestChart::clear()
{
    detachItems(QwtPlotItem::Rtti_PlotHistogram, true);
    detachItems(QwtPlotItem::Rtti_PlotCurve, true);
    detachItems(QwtPlotItem::Rtti_PlotTradingCurve, true);
    showEmpty(true);
    replot();
}

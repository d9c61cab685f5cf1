// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QVector>

#include <qwt_plot.h>

class QwtIntervalSample;
class QwtOHLCSample;
class QwtPlotCurve;
class QwtPlotTextLabel;

// One chart of the back-test window: a Qwt plot over time (x: milliseconds
// since 1970-01-01 on the exchange's clock, shown as UTC dates, as the
// engine's bar times are) in the theme's dark colours, with a grid,
// a legend at the top and a value axis in the unit the window chooses (yuan
// with 万 for large amounts, percent, or plain prices). The window adds its
// series once per result; clear() removes them all. Series are shown as
// given: the caller thins them (the window passes one point a day). A chart
// without series says that there is no result yet. A value chart (eAxisValue)
// has a plain value axis at the bottom instead of time, for a distribution.
class CBackTestChart : public QwtPlot
{
    Q_OBJECT

public:
    enum EValueUnit { eUnitYuan, eUnitPercent, eUnitPrice, eUnitCount };
    enum EXAxis { eAxisTime, eAxisValue };
    enum EMark { eMarkUp, eMarkDown, eMarkCross };

    explicit CBackTestChart(const QString& title, EValueUnit unit, QWidget* parent = nullptr,
                            EXAxis xAxis = eAxisTime);
    ~CBackTestChart() override;

    // A line through the points.
    void addLine(const QString& name, const QColor& colour, const QVector<QPointF>& points);
    // A line with the area between it and 0 filled (the drawdown).
    void addArea(const QString& name, const QColor& colour, const QVector<QPointF>& points);
    // Open, high, low and close per period as candles, rising in `rise`,
    // falling in `fall`.
    void addCandles(const QString& name, const QVector<QwtOHLCSample>& samples, const QColor& rise,
                    const QColor& fall);
    // Points marked with a triangle up (buys) or down (sells) or a cross
    // (forced closes), not joined.
    void addMarks(const QString& name, const QColor& colour, EMark mark, const QVector<QPointF>& points);
    // A vertical stick from 0 to each point (the daily P&L).
    void addSticks(const QString& name, const QColor& colour, const QVector<QPointF>& points);
    // Bars over intervals of the bottom axis (a distribution).
    void addHistogram(const QString& name, const QColor& colour, const QVector<QwtIntervalSample>& samples);
    // Removes every series and draws the empty chart.
    void clear();

private:
    QwtPlotCurve* newCurve(const QString& name, const QColor& colour);
    void showEmpty(bool empty);

    // "还没有回测结果", shown while the chart has no series.
    QwtPlotTextLabel* m_pEmptyLabel = nullptr;
};

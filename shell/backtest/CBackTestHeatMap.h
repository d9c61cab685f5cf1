// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVector>

#include <qwt_plot.h>

class QwtPlotSpectrogram;
class QwtPlotTextLabel;

// The heat map of a parameter sweep: the target's value over two of the
// varied parameters (a Qwt spectrogram over a matrix of cells, one cell per
// pair of values, from the falling colour for the worst to the rising one
// for the best; a cell without a run stays empty), with a colour bar at the
// right. The caller picks the pairs (the other parameters at their best
// values).
class CBackTestHeatMap : public QwtPlot
{
    Q_OBJECT

public:
    explicit CBackTestHeatMap(QWidget* parent = nullptr);
    ~CBackTestHeatMap() override;

    // xs and ys: the parameters' values in rising order; cells: xs.size() x
    // ys.size() values, row by row of y (NaN: no run). zName titles the
    // map; percent shows values x 100 with "%" on the colour bar.
    void setCells(const QString& xName, const QVector<double>& xs, const QString& yName, const QVector<double>& ys,
                  const QVector<double>& cells, const QString& zName, bool percent);
    // Shows `reason` in place of a map.
    void clearCells(const QString& reason);
    // The value of the cell at column x and row y (indices); NaN when none.
    double cellAt(double x, double y) const;

private:
    QwtPlotSpectrogram* m_pSpectrogram = nullptr;
    QwtPlotTextLabel* m_pEmptyLabel = nullptr;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/CParamSweep.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// The runs of a parameter sweep as a table: the rank by the target (1 the
// best; runs not done or not complete come last, unranked), the varied
// parameters' values, then every statistic. Kept sortable by typed values
// (kSortRole) behind a QSortFilterProxyModel; the window sorts by the rank.
class CBackTestSweepModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    static const int kSortRole = Qt::UserRole;
    // The row of the sweep result a table row shows.
    static const int kRowRole = Qt::UserRole + 1;

    enum EStatColumn {
        eStatTotal,
        eStatAnnual,
        eStatSharpe,
        eStatReturnOverDrawdown,
        eStatDrawdown,
        eStatLongestDrawdown,
        eStatFills,
        eStatRoundTrips,
        eStatWinRate,
        eStatRealised,
        eStatFees,
        eStatEndEquity,
        eStatForcedCloses,
        eStatBenchmark,
        eStatProfitDays,
        eStatLossDays,
        eStatDailyMean,
        eStatDailyStd,
        eStatOpenProfit,
        eStatSlippage,
        eStatTurnover,
        eStatEndPosition,
        eStatCount,
    };

    explicit CBackTestSweepModel(QObject* parent = nullptr);

    // The result and the labels of its ranges' parameters, in order.
    void setResult(const CSweepResult& result, const QStringList& parameterLabels);
    void clear();

    // Column of the rank, of parameter i, of a statistic.
    static int rankColumn() { return 0; }
    int parameterColumn(int i) const { return 1 + i; }
    int statColumn(EStatColumn stat) const { return 1 + m_labels.size() + stat; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<CSweepRow> m_rows;
    std::vector<int> m_ranks; // 0: unranked
    QStringList m_labels;
    int m_nBest = -1;
};

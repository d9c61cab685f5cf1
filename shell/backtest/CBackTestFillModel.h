// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/CBackTestResult.h"

#include <QAbstractTableModel>

#include <vector>

class QAbstractItemModel;

// The fills of a back-test run as a table: 时间, 方向, 档位, 委托价, 成交价,
// 数量, 成交金额, 费用, 滑点, 持仓. 档位 reads "复原" for the end-of-day
// restore and "强平" for a forced close of a futures position. The display role holds the text, the sort role
// (Qt::UserRole) the value to order by, so that a QSortFilterProxyModel
// sorts times, prices and volumes as numbers. Prices show the decimals of
// the instrument's tick.
class CBackTestFillModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum EColumn {
        eColTime,
        eColSide,
        eColLevel,
        eColOrderPrice,
        eColPrice,
        eColVolume,
        eColAmount,
        eColFee,
        eColSlippage,
        eColPosition,
        eColCount
    };
    static const int kSortRole = Qt::UserRole;

    explicit CBackTestFillModel(QObject* parent = nullptr);

    // Shows these fills (the model keeps a copy), prices with `priceDecimals`;
    // `futures` names the sides as opening and closing.
    void setFills(const std::vector<CBackTestFill>& fills, int priceDecimals, bool futures);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // "买入", "卖出"; for futures "买开", "卖平", "卖开", "买平" (a fill that
    // takes the position further from 0 opens).
    static QString sideText(const CBackTestFill& fill, bool futures);

    // Writes the rows of `model` in its order (a sorted view's order) with
    // its header as CSV: UTF-8 with a byte-order mark (so that spreadsheet
    // programs take it as UTF-8), CRLF line ends, fields quoted where they
    // need it. Written through CFileWriter: the file is replaced only when
    // every write, the flush and the rename succeeded, else the previous file
    // stays and error names the file and the cause.
    static bool writeCsv(const QAbstractItemModel& model, const QString& path, QString& error);

private:
    std::vector<CBackTestFill> m_vecFills;
    int m_nPriceDecimals = 2;
    bool m_bFutures = false;
};

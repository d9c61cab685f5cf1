// SPDX-License-Identifier: MIT
#include "shell/backtest/CBackTestFillModel.h"

#include "backtest/CBar.h"
#include "hostapi/files/CFileWriter.h"
#include "hostapi/support/Utf8Text.h"
#include "shell/common/CsvField.h"

#include <cstdlib>

using hostkit::u;

namespace {

const char* const kHeaders[CBackTestFillModel::eColCount] = {"时间", "方向", "档位", "委托价", "成交价",
                                                              "数量", "成交金额", "费用", "滑点", "持仓"};

// The level by the side its queue first trades: "买3" for the third buy
// level, "买3 反向" for the sale that the fill of that level placed.
QString levelText(const CBackTestFill& fill)
{
    const bool buy = fill.side == CBackTestFill::eBuy;
    const bool queueBuys = fill.reverse ? !buy : buy;
    return QString::fromUtf8(queueBuys ? "买%1" : "卖%1").arg(fill.level)
        + (fill.reverse ? u(" 反向") : QString());
}

} // namespace

CBackTestFillModel::CBackTestFillModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void CBackTestFillModel::setFills(const std::vector<CBackTestFill>& fills, int priceDecimals, bool futures)
{
    beginResetModel();
    m_vecFills = fills;
    m_nPriceDecimals = priceDecimals;
    m_bFutures = futures;
    endResetModel();
}

int CBackTestFillModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_vecFills.size());
}

int CBackTestFillModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : eColCount;
}

QString CBackTestFillModel::sideText(const CBackTestFill& fill, bool futures)
{
    const bool buy = fill.side == CBackTestFill::eBuy;
    if (!futures)
        return QString::fromUtf8(buy ? "买入" : "卖出");
    const qint64 before = fill.position + (buy ? -fill.volume : fill.volume);
    const bool opens = std::llabs(fill.position) > std::llabs(before);
    if (opens)
        return QString::fromUtf8(buy ? "买开" : "卖开");
    return QString::fromUtf8(buy ? "买平" : "卖平");
}

QVariant CBackTestFillModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(m_vecFills.size()))
        return {};
    const CBackTestFill& fill = m_vecFills[index.row()];
    const double amount = fill.price * static_cast<double>(fill.volume);
    if (role == Qt::ToolTipRole && fill.forcedClose)
        return u("强制平仓：权益不足以覆盖持仓保证金");
    if (role == Qt::TextAlignmentRole)
        return index.column() <= eColLevel ? int(Qt::AlignCenter) : int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == kSortRole) {
        switch (index.column()) {
        case eColTime:
            return fill.time;
        case eColSide:
            return sideText(fill, m_bFutures);
        case eColLevel:
            return fill.queue * 1000000 + fill.level;
        case eColOrderPrice:
            return fill.orderPrice;
        case eColPrice:
            return fill.price;
        case eColVolume:
            return fill.volume;
        case eColAmount:
            return amount;
        case eColFee:
            return fill.fee;
        case eColSlippage:
            return fill.slippage;
        case eColPosition:
            return fill.position;
        }
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case eColTime:
        // Daily bars carry no time of day.
        return CBar::secondOfDay(fill.time) == 0 ? CBar::timeText(fill.time).left(10) : CBar::timeText(fill.time);
    case eColSide:
        return sideText(fill, m_bFutures);
    case eColLevel:
        if (fill.forcedClose)
            return u("强平");
        if (fill.level == 0)
            return u("复原");
        return levelText(fill);
    case eColOrderPrice:
        return QString::number(fill.orderPrice, 'f', m_nPriceDecimals);
    case eColPrice:
        return QString::number(fill.price, 'f', m_nPriceDecimals);
    case eColVolume:
        return QString::number(fill.volume);
    case eColAmount:
        return QString::number(amount, 'f', 2);
    case eColFee:
        return QString::number(fill.fee, 'f', 2);
    case eColSlippage:
        return QString::number(fill.slippage, 'f', 2);
    case eColPosition:
        return QString::number(fill.position);
    }
    return {};
}

QVariant CBackTestFillModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < eColCount)
        return QString::fromUtf8(kHeaders[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool CBackTestFillModel::writeCsv(const QAbstractItemModel& model, const QString& path, QString& error)
{
    QByteArray bytes("\xEF\xBB\xBF");
    const auto addLine = [&](const QStringList& fields) {
        bytes += fields.join(QLatin1Char(',')).toUtf8();
        bytes += "\r\n";
    };
    QStringList header;
    for (int col = 0; col < model.columnCount(); ++col)
        header << csvField(model.headerData(col, Qt::Horizontal).toString(), false);
    addLine(header);
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList fields;
        for (int col = 0; col < model.columnCount(); ++col)
            fields << csvField(model.data(model.index(row, col)).toString(), false);
        addLine(fields);
    }
    QString cause;
    if (!CFileWriter::writeFile(path, bytes, &cause)) {
        error = u("成交明细没有导出到 %1: %2").arg(path, cause);
        return false;
    }
    return true;
}

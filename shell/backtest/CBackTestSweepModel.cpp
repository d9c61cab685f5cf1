// SPDX-License-Identifier: MIT
#include "shell/backtest/CBackTestSweepModel.h"

#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/support/Utf8Text.h"

#include <QBrush>
#include <QFont>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

using hostkit::u;

namespace {

QString percentText(double fraction)
{
    return QString::number(fraction * 100.0, 'f', 2) + QLatin1Char('%');
}

const char* const kStatTitles[CBackTestSweepModel::eStatCount] = {
    "总收益率", "年化收益率", "夏普比率", "收益/最大回撤", "最大回撤", "最长回撤 (天)", "成交笔数", "往返次数", "胜率",
    "往返盈亏", "手续费", "期末权益", "强制平仓", "基准收益率", "盈利天数", "亏损天数", "日均盈亏", "盈亏标准差",
    "持仓浮动盈亏", "滑点成本", "成交额", "期末持仓",
};

} // namespace

CBackTestSweepModel::CBackTestSweepModel(QObject* parent) : QAbstractTableModel(parent) {}

void CBackTestSweepModel::setResult(const CSweepResult& result, const QStringList& parameterLabels)
{
    beginResetModel();
    m_rows = result.rows;
    m_labels = parameterLabels;
    m_nBest = result.best;
    m_ranks.assign(m_rows.size(), 0);
    std::vector<int> order;
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[i].done && m_rows[i].complete)
            order.push_back(i);
    }
    // Best first; equal scores keep the order of enumeration.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return m_rows[a].score > m_rows[b].score; });
    for (std::size_t rank = 0; rank < order.size(); ++rank)
        m_ranks[order[rank]] = int(rank) + 1;
    endResetModel();
}

void CBackTestSweepModel::clear()
{
    beginResetModel();
    m_rows.clear();
    m_ranks.clear();
    m_labels.clear();
    m_nBest = -1;
    endResetModel();
}

int CBackTestSweepModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CBackTestSweepModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + m_labels.size() + eStatCount;
}

QVariant CBackTestSweepModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const CSweepRow& row = m_rows[index.row()];
    const int column = index.column();
    if (role == kRowRole)
        return index.row();
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::FontRole && index.row() == m_nBest) {
        QFont font;
        font.setBold(true);
        return font;
    }
    const bool ranked = m_ranks[index.row()] > 0;
    if (column == rankColumn()) {
        if (role == kSortRole)
            return ranked ? m_ranks[index.row()] : int(m_rows.size()) + 1 + index.row();
        if (role == Qt::DisplayRole)
            return ranked ? QString::number(m_ranks[index.row()]) : (row.done ? u("未完成") : u("未运行"));
        if (role == Qt::ToolTipRole && !row.error.isEmpty())
            return row.error;
        return {};
    }
    const int parameter = column - 1;
    if (parameter < m_labels.size()) {
        const double value = parameter < int(row.values.size()) ? row.values[parameter] : 0.0;
        if (role == kSortRole)
            return value;
        if (role == Qt::DisplayRole)
            return QString::number(value, 'g', 10);
        return {};
    }
    const int stat = parameter - m_labels.size();
    if (!row.done) {
        if (role == kSortRole)
            return -std::numeric_limits<double>::max();
        if (role == Qt::DisplayRole)
            return u("-");
        return {};
    }
    const CBackTestStats& s = row.stats;
    double value = 0;
    QString text;
    switch (stat) {
    case eStatTotal:
        value = s.totalReturn;
        text = percentText(value);
        break;
    case eStatAnnual:
        value = s.annualReturn;
        text = percentText(value);
        break;
    case eStatSharpe:
        value = s.sharpe;
        text = QString::number(value, 'f', 2);
        break;
    case eStatReturnOverDrawdown:
        value = CParamSweep::score(ESweepTarget::ReturnOverDrawdown, s);
        text = QString::number(value, 'f', 2);
        break;
    case eStatDrawdown:
        value = std::fabs(s.maxDrawdown);
        text = percentText(-value);
        break;
    case eStatLongestDrawdown:
        value = s.longestDrawdownDays;
        text = QString::number(s.longestDrawdownDays);
        break;
    case eStatRealised:
        value = s.realisedProfit;
        text = QLocale(QLocale::English).toString(value, 'f', 2);
        break;
    case eStatForcedCloses:
        value = s.forcedCloses;
        text = QString::number(s.forcedCloses);
        break;
    case eStatBenchmark:
        value = s.benchmarkReturn;
        text = percentText(value);
        break;
    case eStatProfitDays:
        value = s.profitDays;
        text = QString::number(s.profitDays);
        break;
    case eStatLossDays:
        value = s.lossDays;
        text = QString::number(s.lossDays);
        break;
    case eStatDailyMean:
        value = s.dailyPnlMean;
        text = QLocale(QLocale::English).toString(value, 'f', 2);
        break;
    case eStatDailyStd:
        value = s.dailyPnlStd;
        text = QLocale(QLocale::English).toString(value, 'f', 2);
        break;
    case eStatOpenProfit:
        value = s.openProfit;
        text = QLocale(QLocale::English).toString(value, 'f', 2);
        break;
    case eStatSlippage:
        value = s.slippage;
        text = QLocale(QLocale::English).toString(value, 'f', 2);
        break;
    case eStatTurnover:
        value = s.turnover;
        text = QLocale(QLocale::English).toString(value, 'f', 2);
        break;
    case eStatEndPosition:
        value = double(s.endPosition);
        text = QString::number(s.endPosition);
        break;
    case eStatFills:
        value = s.fills;
        text = QString::number(s.fills);
        break;
    case eStatRoundTrips:
        value = s.roundTrips;
        text = QString::number(s.roundTrips);
        break;
    case eStatWinRate:
        value = s.winRate;
        text = s.roundTrips > 0 ? QString::number(value * 100.0, 'f', 1) + QLatin1Char('%') : u("-");
        break;
    case eStatFees:
        value = s.fees;
        text = QLocale(QLocale::English).toString(value, 'f', 2);
        break;
    case eStatEndEquity:
        value = s.endEquity;
        text = QLocale(QLocale::English).toString(value, 'f', 2);
        break;
    default:
        return {};
    }
    if (role == kSortRole)
        return value;
    if (role == Qt::DisplayRole)
        return text;
    if (role == Qt::ForegroundRole && (stat == eStatTotal || stat == eStatAnnual) && value != 0.0) {
        return QBrush(CUiResource::instance()->getColor(value > 0 ? QStringLiteral("clr_global_rise")
                                                                  : QStringLiteral("clr_global_fall")));
    }
    return {};
}

QVariant CBackTestSweepModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == rankColumn())
        return u("排名");
    if (section - 1 < m_labels.size())
        return m_labels[section - 1];
    const int stat = section - 1 - m_labels.size();
    return stat >= 0 && stat < eStatCount ? u(kStatTitles[stat]) : QVariant();
}

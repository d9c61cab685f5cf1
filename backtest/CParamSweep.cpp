// SPDX-License-Identifier: MIT
#include "backtest/CParamSweep.h"

#include "backtest/CGridBackTest.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/support/Utf8Text.h"

#include <QDate>
#include <QJsonArray>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <thread>

using hostkit::u;
using Preview = CGridOrderPreview;

namespace {

// A member of the parameter set by its name, with its type.
struct Member {
    const char* key;
    double CFromulaExpandData::*real;
    int CFromulaExpandData::*whole;
};

#define SWEEP_REAL(name) {#name, &CFromulaExpandData::name, nullptr}
#define SWEEP_WHOLE(name) {#name, nullptr, &CFromulaExpandData::name}

const Member kMembers[] = {
    SWEEP_REAL(m_dBuyBasePrice),      SWEEP_REAL(m_dSellBasePrice),       SWEEP_REAL(m_dGridSpacing),
    SWEEP_REAL(m_dBaseSpread),        SWEEP_WHOLE(m_nBuyOrderVolume),     SWEEP_WHOLE(m_nSellOrderVolume),
    SWEEP_WHOLE(m_nBuyOrderCount),    SWEEP_WHOLE(m_nSellOrderCount),     SWEEP_REAL(m_dBuyGridSpacing),
    SWEEP_REAL(m_dSellGridSpacing),   SWEEP_WHOLE(m_nBuyGridSpacingUnit), SWEEP_WHOLE(m_nSellGridSpacingUnit),
    SWEEP_REAL(m_dBuyBaseSpread),     SWEEP_REAL(m_dSellBaseSpread),      SWEEP_WHOLE(m_nBuySpreadUnit),
    SWEEP_WHOLE(m_nSellSpreadUnit),   SWEEP_REAL(m_dInitBuyRatio),        SWEEP_REAL(m_dInitSellRatio),
    SWEEP_WHOLE(m_nInitBuyAmount),    SWEEP_WHOLE(m_nInitSellAmount),     SWEEP_REAL(m_dBuyAmountStepRatio),
    SWEEP_REAL(m_dSellAmountStepRatio), SWEEP_REAL(m_dMaxBuyDrop),        SWEEP_REAL(m_dMaxSellRise),
    SWEEP_WHOLE(m_nBuyLevelCount),    SWEEP_WHOLE(m_nSellLevelCount),     SWEEP_REAL(m_dReverseOrderRatio),
};

#undef SWEEP_REAL
#undef SWEEP_WHOLE

const Member* memberOf(const QString& key)
{
    for (const Member& member : kMembers) {
        if (key == QLatin1String(member.key))
            return &member;
    }
    return nullptr;
}

CSweepParameter param(const char* key, const char* label, const char* unit, bool integer = false, double scale = 1.0)
{
    CSweepParameter p;
    p.key = QString::fromLatin1(key);
    p.label = u(label);
    p.unit = u(unit);
    p.integer = integer;
    p.scale = scale;
    return p;
}

// Shown values in JSON: a double that is a whole number keeps its form.
QJsonArray numbers(const std::vector<double>& values)
{
    QJsonArray array;
    for (double value : values)
        array.append(value);
    return array;
}

} // namespace

QJsonObject CSweepResult::statsJson(const CBackTestStats& s)
{
    return CBackTestResult::statsToJson(s);
}

namespace {

// A JSON number holds integers exactly up to 2^53.
const double kExactLimit = 9007199254740992.0;

} // namespace

CBackTestStats CSweepResult::statsOf(const QJsonObject& o)
{
    CBackTestStats s;
    CBackTestResult::statsFromJson(o, &s);
    return s;
}

namespace {

const int kFormat = 1;

} // namespace

std::vector<CSweepParameter> CSweepParameter::of(const QString& strategyName)
{
    Preview::EGridKind kind;
    if (!Preview::kindOfStrategy(strategyName, &kind))
        return {};
    switch (kind) {
    case Preview::eKindGrid:
    case Preview::eKindFuture: {
        const bool futures = kind == Preview::eKindFuture;
        return {
            param("m_dBuyBasePrice", futures ? "开仓基准价格" : "买入基准价格", "元"),
            param("m_dSellBasePrice", futures ? "平仓基准价格" : "卖出基准价格", "元"),
            param("m_dGridSpacing", "网格间距", "元"),
            param("m_dBaseSpread", "基准价差", "元"),
            param("m_nBuyOrderVolume", futures ? "开仓单笔大小" : "买入单笔大小", futures ? "手" : "股", true),
            param("m_nSellOrderVolume", futures ? "平仓单笔大小" : "卖出单笔大小", futures ? "手" : "股", true),
            param("m_nBuyOrderCount", futures ? "开仓单向笔数" : "买入单向笔数", "笔", true),
            param("m_nSellOrderCount", futures ? "平仓单向笔数" : "卖出单向笔数", "笔", true),
        };
    }
    case Preview::eKindEnhance:
        return {
            param("m_dBuyBasePrice", "买入基准价格", "元"),
            param("m_dSellBasePrice", "卖出基准价格", "元"),
            param("m_dBuyGridSpacing", "买入网格间距", ""),
            param("m_nBuyGridSpacingUnit", "买入网格间距单位", "0 元 / 1 %", true),
            param("m_dSellGridSpacing", "卖出网格间距", ""),
            param("m_nSellGridSpacingUnit", "卖出网格间距单位", "0 元 / 1 %", true),
            param("m_dBuyBaseSpread", "买入基准价差", ""),
            param("m_nBuySpreadUnit", "买入基准价差单位", "0 元 / 1 %", true),
            param("m_dSellBaseSpread", "卖出基准价差", ""),
            param("m_nSellSpreadUnit", "卖出基准价差单位", "0 元 / 1 %", true),
            param("m_nBuyOrderVolume", "买入单笔大小", "股", true),
            param("m_nSellOrderVolume", "卖出单笔大小", "股", true),
            param("m_nBuyOrderCount", "买入单向笔数", "笔", true),
            param("m_nSellOrderCount", "卖出单向笔数", "笔", true),
        };
    case Preview::eKindRatio:
        return {
            param("m_dInitBuyRatio", "初始买入比例", "%", false, 0.01),
            param("m_dInitSellRatio", "初始卖出比例", "%", false, 0.01),
            param("m_dBuyGridSpacing", "买入每档间距", "%", false, 0.01),
            param("m_dSellGridSpacing", "卖出每档间距", "%", false, 0.01),
            param("m_dBuyAmountStepRatio", "买入金额每档比例", "%", false, 0.01),
            param("m_dSellAmountStepRatio", "卖出金额每档比例", "%", false, 0.01),
            param("m_dMaxBuyDrop", "最大买入跌幅", "%", false, 0.01),
            param("m_dMaxSellRise", "最大卖出涨幅", "%", false, 0.01),
            param("m_nInitBuyAmount", "初始买入金额", "元", true),
            param("m_nInitSellAmount", "初始卖出金额", "元", true),
            param("m_nBuyLevelCount", "买入档位数", "笔", true),
            param("m_nSellLevelCount", "卖出档位数", "笔", true),
            param("m_dReverseOrderRatio", "反向挂单比例", "%", false, 0.01),
        };
    }
    return {};
}

bool CSweepParameter::find(const QString& strategyName, const QString& key, CSweepParameter* parameter)
{
    for (const CSweepParameter& p : of(strategyName)) {
        if (p.key == key) {
            if (parameter)
                *parameter = p;
            return true;
        }
    }
    return false;
}

double CSweepParameter::valueIn(const CFromulaExpandData& set) const
{
    const Member* member = memberOf(key);
    if (!member)
        return 0;
    const double stored = member->real ? set.*(member->real) : double(set.*(member->whole));
    // A fraction shown as percent without binary residue (0.03 shows 3).
    const double shown = stored / scale;
    return scale == 1.0 ? shown : std::round(shown * 1e8) / 1e8;
}

void CSweepParameter::writeTo(CFromulaExpandData& set, double shown) const
{
    const Member* member = memberOf(key);
    if (!member)
        return;
    if (member->whole)
        set.*(member->whole) = int(std::llround(shown));
    else
        set.*(member->real) = scale == 1.0 ? shown : shown * scale;
}

std::vector<double> CSweepRange::values(bool integer) const
{
    std::vector<double> out;
    if (!error().isEmpty())
        return out;
    if (from == to || step <= 0) {
        out.push_back(integer ? std::round(from) : from);
        return out;
    }
    // Each value from its index, not by adding steps, so that no rounding
    // piles up; a value within a millionth of a step of `to` is still in.
    const double span = (to - from) / step;
    const qint64 count = qint64(std::floor(span + 1e-6)) + 1;
    for (qint64 k = 0; k < count && k <= CParamSweep::kMaxCombinations; ++k) {
        double value = from + double(k) * step;
        value = integer ? std::round(value) : std::round(value * 1e10) / 1e10;
        if (out.empty() || value != out.back())
            out.push_back(value);
    }
    return out;
}

QString CSweepRange::error() const
{
    if (!std::isfinite(from) || !std::isfinite(to) || !std::isfinite(step))
        return u("取值范围不是数字");
    if (from > to)
        return u("起始值 %1 大于结束值 %2").arg(from).arg(to);
    if (from < to && step <= 0)
        return u("步长必须大于 0");
    return QString();
}

QJsonObject CSweepSetup::toJson() const
{
    QJsonObject json;
    QJsonArray list;
    for (const CSweepRange& range : ranges) {
        QJsonObject r;
        r[QStringLiteral("key")] = range.key;
        r[QStringLiteral("from")] = range.from;
        r[QStringLiteral("to")] = range.to;
        r[QStringLiteral("step")] = range.step;
        list.append(r);
    }
    json[QStringLiteral("ranges")] = list;
    json[QStringLiteral("target")] = int(target);
    json[QStringLiteral("split")] = splitTime ? CBar::timeText(splitTime) : QString();
    return json;
}

bool CSweepSetup::fromJson(const QJsonObject& json, CSweepSetup* setup, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (!json.value(QStringLiteral("ranges")).isArray())
        return fail(u("参数优化记录没有取值范围"));
    CSweepSetup read;
    for (const QJsonValue& value : json.value(QStringLiteral("ranges")).toArray()) {
        const QJsonObject r = value.toObject();
        CSweepRange range;
        range.key = r.value(QStringLiteral("key")).toString();
        range.from = r.value(QStringLiteral("from")).toDouble();
        range.to = r.value(QStringLiteral("to")).toDouble();
        range.step = r.value(QStringLiteral("step")).toDouble();
        if (range.key.isEmpty())
            return fail(u("参数优化记录的取值范围没有参数名"));
        read.ranges.push_back(range);
    }
    const int target = json.value(QStringLiteral("target")).toInt(-1);
    if (target < int(ESweepTarget::TotalReturn) || target > int(ESweepTarget::MaxDrawdown))
        return fail(u("参数优化记录的优化目标无效"));
    read.target = ESweepTarget(target);
    const QString split = json.value(QStringLiteral("split")).toString();
    if (!split.isEmpty() && !CBar::parseTime(split, &read.splitTime))
        return fail(u("参数优化记录的样本外起点无效: %1").arg(split));
    *setup = read;
    return true;
}

int CSweepResult::doneCount() const
{
    return int(std::count_if(rows.begin(), rows.end(), [](const CSweepRow& row) { return row.done; }));
}

void CSweepResult::chooseBest()
{
    best = -1;
    for (int i = 0; i < int(rows.size()); ++i) {
        CSweepRow& row = rows[i];
        row.score = CParamSweep::score(setup.target, row.stats);
        if (!row.done || !row.complete)
            continue;
        // The first of equal scores: the combination enumerated first.
        if (best < 0 || row.score > rows[best].score)
            best = i;
    }
}

QJsonObject CSweepResult::toJson() const
{
    QJsonObject json;
    json[QStringLiteral("format")] = kFormat;
    json[QStringLiteral("setup")] = setup.toJson();
    json[QStringLiteral("combinations")] = double(combinations);
    json[QStringLiteral("skipped")] = double(skipped);
    json[QStringLiteral("cancelled")] = cancelled;
    QJsonArray list;
    for (const CSweepRow& row : rows) {
        QJsonObject r;
        r[QStringLiteral("values")] = numbers(row.values);
        r[QStringLiteral("done")] = row.done;
        r[QStringLiteral("complete")] = row.complete;
        if (!row.error.isEmpty())
            r[QStringLiteral("error")] = row.error;
        if (row.done)
            r[QStringLiteral("stats")] = statsJson(row.stats);
        list.append(r);
    }
    json[QStringLiteral("rows")] = list;
    return json;
}

bool CSweepResult::fromJson(const QJsonObject& json, CSweepResult* result, QString* error)
{
    const auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (json.value(QStringLiteral("format")).toInt() != kFormat)
        return fail(u("不是本程序写的参数优化记录"));
    CSweepResult read;
    if (!CSweepSetup::fromJson(json.value(QStringLiteral("setup")).toObject(), &read.setup, error))
        return false;
    for (const char* key : {"combinations", "skipped"}) {
        const double v = json.value(QLatin1String(key)).toDouble();
        if (!(v >= 0 && v <= kExactLimit))
            return fail(u("参数优化记录的 %1 超出范围").arg(QLatin1String(key)));
    }
    read.combinations = qint64(json.value(QStringLiteral("combinations")).toDouble());
    read.skipped = qint64(json.value(QStringLiteral("skipped")).toDouble());
    read.cancelled = json.value(QStringLiteral("cancelled")).toBool();
    for (const QJsonValue& value : json.value(QStringLiteral("rows")).toArray()) {
        const QJsonObject r = value.toObject();
        CSweepRow row;
        for (const QJsonValue& v : r.value(QStringLiteral("values")).toArray())
            row.values.push_back(v.toDouble());
        if (row.values.size() != read.setup.ranges.size())
            return fail(u("参数优化记录的一行参数个数不符"));
        row.done = r.value(QStringLiteral("done")).toBool();
        row.complete = r.value(QStringLiteral("complete")).toBool();
        row.error = r.value(QStringLiteral("error")).toString();
        // A row not run yet keeps no statistics.
        QString outOfRange;
        if (row.done
            && !CBackTestResult::statsFromJson(r.value(QStringLiteral("stats")).toObject(), &row.stats, &outOfRange)) {
            if (!outOfRange.isEmpty())
                return fail(u("参数优化记录的 rows[%1].stats.%2 超出范围").arg(read.rows.size()).arg(outOfRange));
            return fail(u("参数优化记录的 rows[%1].stats 无效").arg(read.rows.size()));
        }
        read.rows.push_back(row);
    }
    read.chooseBest();
    *result = read;
    return true;
}

qint64 CParamSweep::combinationCount(const QString& strategyName, const std::vector<CSweepRange>& ranges)
{
    if (ranges.empty())
        return 0;
    qint64 count = 1;
    for (const CSweepRange& range : ranges) {
        CSweepParameter parameter;
        if (!CSweepParameter::find(strategyName, range.key, &parameter))
            return 0;
        count *= qint64(range.values(parameter.integer).size());
        if (count == 0)
            return 0;
        if (count > kMaxCombinations)
            return kMaxCombinations + 1;
    }
    return count;
}

CParamSweep::CParamSweep(const CBackTestInput& base, CSweepSetup setup) : m_base(base)
{
    // The runs share nothing with the caller's parameter set.
    if (base.trade.m_pParams)
        m_base.trade.m_pParams = boost::make_shared<CFromulaExpandData>(*base.trade.m_pParams);
    m_result.setup = std::move(setup);
}

bool CParamSweep::prepare(const Check& check)
{
    m_strError.clear();
    m_result.rows.clear();
    m_result.skipped = 0;
    m_result.combinations = 0;
    m_result.best = -1;
    m_vecParameters.clear();
    const QString strategy = m_base.trade.m_strName;
    if (!m_base.trade.m_pParams) {
        m_strError = u("策略交易没有参数");
        return false;
    }
    if (m_result.setup.ranges.empty()) {
        m_strError = u("请至少选择一个要优化的参数");
        return false;
    }
    std::vector<std::vector<double>> values;
    std::set<QString> keys;
    for (const CSweepRange& range : m_result.setup.ranges) {
        CSweepParameter parameter;
        if (!CSweepParameter::find(strategy, range.key, &parameter)) {
            m_strError = u("%1 没有参数 %2").arg(strategy, range.key);
            return false;
        }
        if (!keys.insert(range.key).second) {
            m_strError = u("参数 %1 选了两次").arg(parameter.label);
            return false;
        }
        const QString rangeError = range.error();
        if (!rangeError.isEmpty()) {
            m_strError = u("%1: %2").arg(parameter.label, rangeError);
            return false;
        }
        m_vecParameters.push_back(parameter);
        values.push_back(range.values(parameter.integer));
    }
    const qint64 count = combinationCount(strategy, m_result.setup.ranges);
    if (count > kMaxCombinations) {
        m_strError = u("组合超过 %1 个, 请缩小范围或加大步长").arg(kMaxCombinations);
        return false;
    }
    m_result.combinations = count;
    // Odometer over the ranges, the last range turning fastest.
    std::vector<std::size_t> at(values.size(), 0);
    CTradeStrategyData trade = m_base.trade;
    trade.m_pParams = boost::make_shared<CFromulaExpandData>(*m_base.trade.m_pParams);
    for (qint64 n = 0; n < count; ++n) {
        CSweepRow row;
        for (std::size_t i = 0; i < values.size(); ++i) {
            row.values.push_back(values[i][at[i]]);
            m_vecParameters[i].writeTo(*trade.m_pParams, values[i][at[i]]);
        }
        if (check && !check(trade).isEmpty())
            ++m_result.skipped;
        else
            m_result.rows.push_back(std::move(row));
        for (std::size_t i = values.size(); i-- > 0;) {
            if (++at[i] < values[i].size())
                break;
            at[i] = 0;
        }
    }
    return true;
}

QString CParamSweep::error() const
{
    return m_strError;
}

const CSweepResult& CParamSweep::result() const
{
    return m_result;
}

CBackTestInput CParamSweep::inputOf(const std::vector<double>& values) const
{
    CBackTestInput input = m_base;
    input.trade.m_pParams = boost::make_shared<CFromulaExpandData>(*m_base.trade.m_pParams);
    for (std::size_t i = 0; i < values.size() && i < m_result.setup.ranges.size(); ++i) {
        CSweepParameter parameter;
        if (CSweepParameter::find(m_base.trade.m_strName, m_result.setup.ranges[i].key, &parameter))
            parameter.writeTo(*input.trade.m_pParams, values[i]);
    }
    return input;
}

CBackTestInput CParamSweep::inputOf(int row) const
{
    if (row < 0 || row >= int(m_result.rows.size()))
        return m_base;
    return inputOf(m_result.rows[row].values);
}

CBackTestResult CParamSweep::runOne(const CBackTestInput& input, const CBar* bars, std::size_t count,
                                    const std::vector<CBar>& benchmark, bool keepDetail,
                                    const std::atomic<bool>* cancel)
{
    CGridBackTest engine(input);
    if (!engine.isValid())
        return engine.finish();
    if (!keepDetail)
        engine.setFillCallback({}, false);
    for (const CBar& bar : benchmark)
        engine.addBenchmarkBar(bar);
    // Daily bars of a few years are a few chunks; a million minute bars
    // look at the flag every millisecond or so.
    const std::size_t chunk = 2048;
    bool cancelled = false;
    for (std::size_t at = 0; at < count; at += chunk) {
        if (cancel && cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
            break;
        }
        if (!engine.feed(bars + at, std::min(chunk, count - at)))
            break;
    }
    CBackTestResult result = engine.finish();
    if (cancelled) {
        result.m_bCancelled = true;
        result.m_bComplete = false;
    }
    if (!keepDetail)
        result.m_vecDays.clear();
    return result;
}

void CParamSweep::run(const std::vector<CBar>& bars, const std::vector<CBar>& benchmark, int threads,
                      const Progress& progress, const std::atomic<bool>* cancel)
{
    const std::size_t inSample = splitIndex(bars, m_result.setup.splitTime);
    const int total = int(m_result.rows.size());
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::max(1, std::min(threads, total));
    std::atomic<int> next{0};
    std::atomic<int> done{int(m_result.doneCount())};
    const auto work = [&] {
        for (;;) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                return;
            const int index = next.fetch_add(1);
            if (index >= total)
                return;
            CSweepRow& row = m_result.rows[index];
            if (row.done)
                continue;
            const CBackTestResult result =
                runOne(inputOf(row.values), bars.data(), inSample, benchmark, false, cancel);
            if (result.m_bCancelled)
                return;
            row.stats = result.m_stats;
            row.complete = result.m_bComplete;
            row.error = result.m_strError;
            row.done = true;
            const int now = done.fetch_add(1) + 1;
            if (progress)
                progress(now, total);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread& thread : pool)
        thread.join();
    m_result.cancelled = cancel && cancel->load() && m_result.doneCount() < total;
    m_result.chooseBest();
}

CWalkForward CParamSweep::walkForward(const std::vector<CBar>& bars, const std::vector<CBar>& benchmark, int windows,
                                      int threads, const Progress& progress, const std::atomic<bool>* cancel) const
{
    CWalkForward walk;
    const std::size_t first = splitIndex(bars, m_result.setup.splitTime);
    if (windows < 1 || m_result.setup.splitTime == 0 || first == 0 || first >= bars.size())
        return walk;
    // Window boundaries on days: the split, then equal shares of the time
    // from the split's first bar to the last bar.
    const qint64 from = bars[first].time;
    const qint64 to = bars.back().time;
    std::vector<qint64> starts{m_result.setup.splitTime};
    for (int i = 1; i < windows; ++i) {
        const qint64 at = from + qint64(double(to - from) * i / windows);
        const qint64 day = CBar::timeOf(QDate(1970, 1, 1).addDays(CBar::dayOf(at)));
        if (day > starts.back())
            starts.push_back(day);
    }
    const int total = int(starts.size() * m_result.rows.size());
    int before = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        CWalkWindow window;
        window.splitTime = starts[i];
        window.endTime = i + 1 < starts.size() ? starts[i + 1] : 0;
        if (cancel && cancel->load()) {
            walk.cancelled = true;
            break;
        }
        CParamSweep sweep(*this);
        sweep.m_result.setup.splitTime = window.splitTime;
        for (CSweepRow& row : sweep.m_result.rows)
            row = CSweepRow{row.values};
        sweep.run(bars, benchmark, threads,
                  [&](int done, int) {
                      if (progress)
                          progress(before + done, total);
                  },
                  cancel);
        before += int(sweep.m_result.rows.size());
        if (sweep.m_result.cancelled) {
            walk.cancelled = true;
            break;
        }
        const int best = sweep.m_result.best;
        if (best >= 0) {
            const std::size_t begin = splitIndex(bars, window.splitTime);
            const std::size_t end = window.endTime ? splitIndex(bars, window.endTime) : bars.size();
            window.chosen = true;
            window.values = sweep.m_result.rows[best].values;
            window.inSample = sweep.m_result.rows[best].stats;
            window.outOfSample = runOne(inputOf(window.values), bars.data() + begin, end - begin, benchmark, false).m_stats;
        }
        walk.windows.push_back(window);
    }
    return walk;
}

double CWalkForward::outOfSampleReturn() const
{
    double growth = 1.0;
    for (const CWalkWindow& window : windows) {
        if (window.chosen)
            growth *= 1.0 + window.outOfSample.totalReturn;
    }
    return growth - 1.0;
}

QJsonObject CWalkForward::toJson() const
{
    QJsonArray list;
    for (const CWalkWindow& window : windows) {
        QJsonObject w;
        w[QStringLiteral("split")] = CBar::timeText(window.splitTime);
        w[QStringLiteral("end")] = window.endTime ? CBar::timeText(window.endTime) : QString();
        w[QStringLiteral("chosen")] = window.chosen;
        w[QStringLiteral("values")] = numbers(window.values);
        w[QStringLiteral("inSample")] = CSweepResult::statsJson(window.inSample);
        w[QStringLiteral("outOfSample")] = CSweepResult::statsJson(window.outOfSample);
        list.append(w);
    }
    QJsonObject json;
    json[QStringLiteral("windows")] = list;
    json[QStringLiteral("cancelled")] = cancelled;
    return json;
}

bool CWalkForward::fromJson(const QJsonObject& json, CWalkForward* walk, QString* error)
{
    CWalkForward read;
    read.cancelled = json.value(QStringLiteral("cancelled")).toBool();
    for (const QJsonValue& value : json.value(QStringLiteral("windows")).toArray()) {
        const QJsonObject w = value.toObject();
        CWalkWindow window;
        const QString end = w.value(QStringLiteral("end")).toString();
        if (!CBar::parseTime(w.value(QStringLiteral("split")).toString(), &window.splitTime)
            || (!end.isEmpty() && !CBar::parseTime(end, &window.endTime))) {
            if (error)
                *error = u("滚动检验记录的时间无效");
            return false;
        }
        window.chosen = w.value(QStringLiteral("chosen")).toBool();
        for (const QJsonValue& v : w.value(QStringLiteral("values")).toArray())
            window.values.push_back(v.toDouble());
        window.inSample = CSweepResult::statsOf(w.value(QStringLiteral("inSample")).toObject());
        window.outOfSample = CSweepResult::statsOf(w.value(QStringLiteral("outOfSample")).toObject());
        read.windows.push_back(window);
    }
    *walk = read;
    return true;
}

std::size_t CParamSweep::splitIndex(const std::vector<CBar>& bars, qint64 splitTime)
{
    if (splitTime == 0)
        return bars.size();
    return std::size_t(std::lower_bound(bars.begin(), bars.end(), splitTime,
                                        [](const CBar& bar, qint64 time) { return bar.time < time; })
                       - bars.begin());
}

qint64 CParamSweep::defaultSplit(const std::vector<CBar>& bars, const BackTestParam& settings)
{
    qint64 start = std::numeric_limits<qint64>::min();
    qint64 end = std::numeric_limits<qint64>::max();
    if (!settings.m_strStartTime.empty())
        CBar::parseTime(QString::fromStdString(settings.m_strStartTime), &start);
    if (!settings.m_strEndTime.empty())
        CBar::parseTime(QString::fromStdString(settings.m_strEndTime), &end);
    qint64 first = 0;
    qint64 last = 0;
    bool any = false;
    for (const CBar& bar : bars) {
        if (bar.time < start || bar.time > end)
            continue;
        if (!any)
            first = bar.time;
        last = bar.time;
        any = true;
    }
    if (!any || last <= first)
        return 0;
    const qint64 at = first + qint64(double(last - first) * 0.7);
    // The start of that day: a day falls wholly on one side.
    return CBar::timeOf(QDate(1970, 1, 1).addDays(CBar::dayOf(at)));
}

double CParamSweep::score(ESweepTarget target, const CBackTestStats& s)
{
    switch (target) {
    case ESweepTarget::TotalReturn:
        return s.totalReturn;
    case ESweepTarget::AnnualReturn:
        return s.annualReturn;
    case ESweepTarget::Sharpe:
        return s.sharpe;
    case ESweepTarget::ReturnOverDrawdown:
        // A run that never fell is divided by a drawdown of 0.01 %, so that
        // it ranks above any that fell with the same return, and stays finite.
        return s.totalReturn / std::max(std::fabs(s.maxDrawdown), 0.0001);
    case ESweepTarget::MaxDrawdown:
        return -std::fabs(s.maxDrawdown);
    }
    return 0;
}

QString CParamSweep::targetName(ESweepTarget target)
{
    switch (target) {
    case ESweepTarget::TotalReturn:
        return u("总收益率");
    case ESweepTarget::AnnualReturn:
        return u("年化收益率");
    case ESweepTarget::Sharpe:
        return u("夏普比率");
    case ESweepTarget::ReturnOverDrawdown:
        return u("收益/最大回撤");
    case ESweepTarget::MaxDrawdown:
        return u("最大回撤");
    }
    return QString();
}

CParamSweep::Check CParamSweep::previewCheck(const CGridOrderPreview::Market& market)
{
    return [market](const CTradeStrategyData& trade) {
        QStringList faults;
        Preview::EGridKind kind;
        if (!trade.m_pParams || !Preview::kindOfStrategy(trade.m_strName, &kind))
            return faults;
        for (const Preview::Warning& warning :
             Preview::preview(kind, *trade.m_pParams, trade.m_nFutureDirection, market).warnings) {
            if (Preview::blocksHandover(warning.kind))
                faults << warning.text;
        }
        return faults;
    };
}

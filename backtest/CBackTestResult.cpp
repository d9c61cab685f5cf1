// SPDX-License-Identifier: MIT
#include "backtest/CBackTestResult.h"

#include "backtest/CBar.h"
#include "hostapi/support/Utf8Text.h"

#include <QJsonArray>
#include <QJsonValue>

using hostkit::u;

namespace {

// The format of the JSON this class writes; fromJson refuses any other.
const int kFormat = 1;

// Times go out as "yyyy-MM-dd hh:mm:ss" so that a stored result reads well;
// days as "yyyy-MM-dd".
QString dayText(qint64 day)
{
    return CBar::dateTimeOf(day * 86400).date().toString(Qt::ISODate);
}

// A value that is missing or not text gives no valid date, so the call returns false and leaves
// *day alone. A valid date is converted through its midnight: "1970-01-02" is 86400 seconds, which
// is day 1.
bool readDay(const QJsonValue& value, qint64* day)
{
    const QDate date = QDate::fromString(value.toString(), Qt::ISODate);
    if (!date.isValid())
        return false;
    *day = CBar::dayOf(CBar::timeOf(date));
    return true;
}

// Accepts the form that CBar::timeText writes; a missing value or a bare date fails and leaves
// *time unchanged.
bool readTime(const QJsonValue& value, qint64* time)
{
    return CBar::parseTime(value.toString(), time);
}

// Volumes and positions as JSON numbers: exact up to 2^53, far beyond any.
const double kExactLimit = 9007199254740992.0;

// fromJson has refused a document with a number out of this range
// (outOfRange); a value out of it still never reaches the conversion.
qint64 readInteger(const QJsonValue& value)
{
    const double number = value.toDouble();
    return number >= -kExactLimit && number <= kExactLimit ? qint64(number) : 0;
}

// The fields read into integers, with the range of what they are read into:
// a stored number beyond it (written by hand, damaged, or by another
// version) would make the conversion undefined.
struct CIntegerField {
    const char* key;
    double low;
    double high;
};
const double kIntLow = -2147483648.0;
const double kIntHigh = 2147483647.0;
const CIntegerField kParamIntegers[] = {{"slippageType", kIntLow, kIntHigh}, {"feeType", kIntLow, kIntHigh}};
const CIntegerField kFillIntegers[] = {{"side", kIntLow, kIntHigh},
                                       {"queue", kIntLow, kIntHigh},
                                       {"level", kIntLow, kIntHigh},
                                       {"volume", -kExactLimit, kExactLimit},
                                       {"position", -kExactLimit, kExactLimit}};
const CIntegerField kDayIntegers[] = {{"position", -kExactLimit, kExactLimit}};
const CIntegerField kStatsIntegers[] = {{"fills", kIntLow, kIntHigh},
                                        {"roundTrips", kIntLow, kIntHigh},
                                        {"winningRoundTrips", kIntLow, kIntHigh},
                                        {"endPosition", -kExactLimit, kExactLimit},
                                        {"bars", -kExactLimit, kExactLimit},
                                        {"days", kIntLow, kIntHigh},
                                        {"forcedCloses", kIntLow, kIntHigh},
                                        {"profitDays", kIntLow, kIntHigh},
                                        {"lossDays", kIntLow, kIntHigh},
                                        {"longestDrawdownDays", kIntLow, kIntHigh}};

// The first of the fields of `json` that holds a number out of its range,
// as "fills[3].volume" (prefix and key), with the number; false when none.
template <size_t N>
bool findOutOfRange(const QJsonObject& json, const CIntegerField (&fields)[N], const QString& prefix,
                    QString* field, double* number)
{
    for (const CIntegerField& f : fields) {
        const QJsonValue value = json[QLatin1String(f.key)];
        if (!value.isDouble())
            continue;
        const double d = value.toDouble();
        if (!(d >= f.low && d <= f.high)) {
            *field = prefix + QLatin1String(f.key);
            *number = d;
            return true;
        }
    }
    return false;
}

bool outOfRange(const QJsonObject& json, QString* field, double* number)
{
    if (findOutOfRange(json["param"].toObject(), kParamIntegers, QStringLiteral("param."), field, number)
        || findOutOfRange(json["stats"].toObject(), kStatsIntegers, QStringLiteral("stats."), field, number))
        return true;
    const QJsonArray fills = json["fills"].toArray();
    for (int i = 0; i < fills.size(); ++i) {
        if (findOutOfRange(fills[i].toObject(), kFillIntegers, QStringLiteral("fills[%1].").arg(i), field, number))
            return true;
    }
    const QJsonArray days = json["days"].toArray();
    for (int i = 0; i < days.size(); ++i) {
        if (findOutOfRange(days[i].toObject(), kDayIntegers, QStringLiteral("days[%1].").arg(i), field, number))
            return true;
    }
    return false;
}

// Numbers go out as BackTestParam holds them, with no scaling, so paramOf can copy them straight
// back. A field added to BackTestParam is lost from stored results until it has a key both here
// and in paramOf.
QJsonObject paramJson(const BackTestParam& p)
{
    QJsonObject json;
    json["startTime"] = QString::fromStdString(p.m_strStartTime);
    json["endTime"] = QString::fromStdString(p.m_strEndTime);
    json["benchmark"] = QString::fromStdString(p.m_strBenchmark);
    json["initialCapital"] = p.m_dInitialCapital;
    json["marginRatio"] = p.m_dMarginRatio;
    json["slippageType"] = p.m_nSlippageType;
    json["slippageValue"] = p.m_dSlippageValue;
    json["maxDealRatio"] = p.m_dMaxDealRatio;
    json["feeType"] = p.m_nFeeType;
    json["closeTodayCommission"] = p.m_dCloseTodayCommission;
    json["minCommission"] = p.m_dMinCommission;
    json["buyStampTax"] = p.m_dBuyStampTax;
    json["sellStampTax"] = p.m_dSellStampTax;
    json["buyCommission"] = p.m_dBuyCommission;
    json["closeYesterdayCommission"] = p.m_dCloseYesterdayCommission;
    return json;
}

// Each field here is assigned whatever the lookup returns, so an absent key gives 0 or empty text
// and not BackTestParam's own default.
BackTestParam paramOf(const QJsonObject& json)
{
    BackTestParam p;
    p.m_strStartTime = json["startTime"].toString().toStdString();
    p.m_strEndTime = json["endTime"].toString().toStdString();
    p.m_strBenchmark = json["benchmark"].toString().toStdString();
    p.m_dInitialCapital = json["initialCapital"].toDouble();
    p.m_dMarginRatio = json["marginRatio"].toDouble();
    p.m_nSlippageType = json["slippageType"].toInt();
    p.m_dSlippageValue = json["slippageValue"].toDouble();
    p.m_dMaxDealRatio = json["maxDealRatio"].toDouble();
    p.m_nFeeType = json["feeType"].toInt();
    p.m_dCloseTodayCommission = json["closeTodayCommission"].toDouble();
    p.m_dMinCommission = json["minCommission"].toDouble();
    p.m_dBuyStampTax = json["buyStampTax"].toDouble();
    p.m_dSellStampTax = json["sellStampTax"].toDouble();
    p.m_dBuyCommission = json["buyCommission"].toDouble();
    p.m_dCloseYesterdayCommission = json["closeYesterdayCommission"].toDouble();
    return p;
}

QJsonObject statsJson(const CBackTestStats& s)
{
    QJsonObject json;
    json["initialCapital"] = s.initialCapital;
    json["endEquity"] = s.endEquity;
    json["totalReturn"] = s.totalReturn;
    json["annualReturn"] = s.annualReturn;
    json["benchmarkReturn"] = s.benchmarkReturn;
    json["maxDrawdown"] = s.maxDrawdown;
    json["drawdownStart"] = dayText(s.drawdownStart);
    json["drawdownEnd"] = dayText(s.drawdownEnd);
    json["sharpe"] = s.sharpe;
    json["fills"] = s.fills;
    json["roundTrips"] = s.roundTrips;
    json["winningRoundTrips"] = s.winningRoundTrips;
    json["winRate"] = s.winRate;
    json["realisedProfit"] = s.realisedProfit;
    json["openProfit"] = s.openProfit;
    json["fees"] = s.fees;
    json["stampTax"] = s.stampTax;
    json["slippage"] = s.slippage;
    json["turnover"] = s.turnover;
    json["forcedCloses"] = s.forcedCloses;
    json["firstForcedCloseDay"] = dayText(s.firstForcedCloseDay);
    json["wipedOut"] = s.wipedOut;
    json["profitDays"] = s.profitDays;
    json["lossDays"] = s.lossDays;
    json["longestDrawdownDays"] = s.longestDrawdownDays;
    json["returnDrawdownRatio"] = s.returnDrawdownRatio;
    json["dailyPnlMean"] = s.dailyPnlMean;
    json["dailyPnlStd"] = s.dailyPnlStd;
    json["endPosition"] = double(s.endPosition);
    json["endCash"] = s.endCash;
    json["bars"] = double(s.bars);
    json["days"] = s.days;
    return json;
}

bool readStats(const QJsonObject& json, CBackTestStats* s)
{
    s->initialCapital = json["initialCapital"].toDouble();
    s->endEquity = json["endEquity"].toDouble();
    s->totalReturn = json["totalReturn"].toDouble();
    s->annualReturn = json["annualReturn"].toDouble();
    s->benchmarkReturn = json["benchmarkReturn"].toDouble();
    s->maxDrawdown = json["maxDrawdown"].toDouble();
    if (!readDay(json["drawdownStart"], &s->drawdownStart) || !readDay(json["drawdownEnd"], &s->drawdownEnd))
        return false;
    s->sharpe = json["sharpe"].toDouble();
    s->fills = json["fills"].toInt();
    s->roundTrips = json["roundTrips"].toInt();
    s->winningRoundTrips = json["winningRoundTrips"].toInt();
    s->winRate = json["winRate"].toDouble();
    s->realisedProfit = json["realisedProfit"].toDouble();
    s->openProfit = json["openProfit"].toDouble();
    s->fees = json["fees"].toDouble();
    s->stampTax = json["stampTax"].toDouble();
    s->slippage = json["slippage"].toDouble();
    s->turnover = json["turnover"].toDouble();
    // Results stored before these figures existed read them as 0.
    s->forcedCloses = json["forcedCloses"].toInt();
    if (json.contains("firstForcedCloseDay") && !readDay(json["firstForcedCloseDay"], &s->firstForcedCloseDay))
        return false;
    s->wipedOut = json["wipedOut"].toBool();
    s->profitDays = json["profitDays"].toInt();
    s->lossDays = json["lossDays"].toInt();
    s->longestDrawdownDays = json["longestDrawdownDays"].toInt();
    s->returnDrawdownRatio = json["returnDrawdownRatio"].toDouble();
    s->dailyPnlMean = json["dailyPnlMean"].toDouble();
    s->dailyPnlStd = json["dailyPnlStd"].toDouble();
    s->endPosition = readInteger(json["endPosition"]);
    s->endCash = json["endCash"].toDouble();
    s->bars = readInteger(json["bars"]);
    s->days = json["days"].toInt();
    return true;
}

} // namespace

QJsonObject CBackTestResult::toJson() const
{
    QJsonObject json;
    json["format"] = kFormat;
    json["strategy"] = m_strStrategyName;
    json["instrument"] = m_strInstrument;
    json["barsFile"] = m_strBarsFile;
    json["barsChecksum"] = m_strBarsChecksum;
    json["benchmarkUsed"] = m_strBenchmark;
    json["param"] = paramJson(m_param);
    json["complete"] = m_bComplete;
    json["cancelled"] = m_bCancelled;
    json["error"] = m_strError;
    QJsonArray notes;
    for (const QString& note : m_vecNotes)
        notes.append(note);
    json["notes"] = notes;

    QJsonArray fills;
    for (const CBackTestFill& f : m_vecFills) {
        QJsonObject fill;
        fill["time"] = CBar::timeText(f.time);
        fill["side"] = f.side;
        fill["queue"] = f.queue;
        fill["level"] = f.level;
        fill["reverse"] = f.reverse;
        fill["forcedClose"] = f.forcedClose;
        fill["orderPrice"] = f.orderPrice;
        fill["price"] = f.price;
        fill["volume"] = double(f.volume);
        fill["fee"] = f.fee;
        fill["slippage"] = f.slippage;
        fill["position"] = double(f.position);
        fill["cash"] = f.cash;
        fills.append(fill);
    }
    json["fills"] = fills;

    QJsonArray days;
    for (const CBackTestDay& d : m_vecDays) {
        QJsonObject day;
        day["day"] = dayText(d.day);
        day["open"] = d.open;
        day["high"] = d.high;
        day["low"] = d.low;
        day["close"] = d.close;
        day["cash"] = d.cash;
        day["position"] = double(d.position);
        day["equity"] = d.equity;
        day["benchmarkEquity"] = d.benchmarkEquity;
        days.append(day);
    }
    json["days"] = days;
    json["stats"] = statsToJson(m_stats);
    return json;
}

bool CBackTestResult::fromJson(const QJsonObject& json, CBackTestResult* result, QString* error)
{
    auto refuse = [error](const QString& text) {
        if (error)
            *error = text;
        return false;
    };
    if (json["format"].toInt() != kFormat)
        return refuse(u("不是本程序保存的回测结果（格式 %1）").arg(json["format"].toInt()));
    QString field;
    double number = 0;
    if (outOfRange(json, &field, &number))
        return refuse(u("回测结果中的 %1 超出范围（%2）").arg(field).arg(number, 0, 'g', 17));

    CBackTestResult read;
    read.m_strStrategyName = json["strategy"].toString();
    read.m_strInstrument = json["instrument"].toString();
    read.m_strBarsFile = json["barsFile"].toString();
    read.m_strBarsChecksum = json["barsChecksum"].toString();
    read.m_strBenchmark = json["benchmarkUsed"].toString();
    read.m_param = paramOf(json["param"].toObject());
    read.m_bComplete = json["complete"].toBool();
    read.m_bCancelled = json["cancelled"].toBool();
    read.m_strError = json["error"].toString();
    for (const QJsonValue& note : json["notes"].toArray())
        read.m_vecNotes.push_back(note.toString());

    const QJsonArray fills = json["fills"].toArray();
    read.m_vecFills.reserve(size_t(fills.size()));
    for (int i = 0; i < fills.size(); ++i) {
        const QJsonObject fill = fills[i].toObject();
        CBackTestFill f;
        if (!readTime(fill["time"], &f.time))
            return refuse(u("回测结果第 %1 笔成交的时间无效").arg(i + 1));
        f.side = fill["side"].toInt() == CBackTestFill::eSell ? CBackTestFill::eSell : CBackTestFill::eBuy;
        f.queue = fill["queue"].toInt();
        f.level = fill["level"].toInt();
        f.reverse = fill["reverse"].toBool();
        f.forcedClose = fill["forcedClose"].toBool();
        f.orderPrice = fill["orderPrice"].toDouble();
        f.price = fill["price"].toDouble();
        f.volume = readInteger(fill["volume"]);
        f.fee = fill["fee"].toDouble();
        f.slippage = fill["slippage"].toDouble();
        f.position = readInteger(fill["position"]);
        f.cash = fill["cash"].toDouble();
        read.m_vecFills.push_back(f);
    }

    const QJsonArray days = json["days"].toArray();
    read.m_vecDays.reserve(size_t(days.size()));
    for (int i = 0; i < days.size(); ++i) {
        const QJsonObject day = days[i].toObject();
        CBackTestDay d;
        if (!readDay(day["day"], &d.day))
            return refuse(u("回测结果第 %1 个交易日的日期无效").arg(i + 1));
        d.open = day["open"].toDouble();
        d.high = day["high"].toDouble();
        d.low = day["low"].toDouble();
        d.close = day["close"].toDouble();
        d.cash = day["cash"].toDouble();
        d.position = readInteger(day["position"]);
        d.equity = day["equity"].toDouble();
        d.benchmarkEquity = day["benchmarkEquity"].toDouble();
        read.m_vecDays.push_back(d);
    }
    if (!readStats(json["stats"].toObject(), &read.m_stats))
        return refuse(u("回测结果的统计无效"));
    *result = std::move(read);
    return true;
}

QJsonObject CBackTestResult::statsToJson(const CBackTestStats& stats)
{
    return statsJson(stats);
}

bool CBackTestResult::statsFromJson(const QJsonObject& json, CBackTestStats* stats, QString* outOfRange)
{
    QString field;
    double number = 0;
    if (findOutOfRange(json, kStatsIntegers, QString(), &field, &number)) {
        if (outOfRange)
            *outOfRange = field;
        return false;
    }
    return readStats(json, stats);
}

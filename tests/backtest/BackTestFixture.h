// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/CBackTestInput.h"
#include "backtest/CBackTestResult.h"
#include "backtest/CBar.h"
#include "backtest/CBarFileParser.h"
#include "backtest/CGridBackTest.h"
#include "common/BackTestInputs.h"
#include "common/TestText.h"

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <stdexcept>
#include <vector>

// Small builders for the back-test tests: bars from text times, grid inputs
// with round numbers, and fills as one line of text each, so that a table of
// hand-worked cases reads like the trade list a trader would check.
namespace backtesting {

using testhost::aShare;
using testhost::GridShape;
using testhost::u;

// A bars file's lines through the text parser, as the host's file client
// hands CSV lines out; false with `error` set when a line does not read.
inline bool parseBarsFile(const QString& path, std::vector<CBar>* bars, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QStringList lines;
    while (!stream.atEnd())
        lines << stream.readLine();
    return CBarFileParser::parse(lines, QLatin1Char(','), bars, error);
}

// "2024-01-02" (a daily bar) or "2024-01-02 09:31:00".
inline qint64 timeAt(const char* text)
{
    const QString value = QString::fromLatin1(text);
    qint64 time = 0;
    if (!CBar::parseTime(value.size() == 10 ? value + QLatin1String(" 00:00:00") : value, &time))
        throw std::invalid_argument(text);
    return time;
}

inline CBar bar(const char* when, double open, double high, double low, double close, double volume = 100000,
                double lowerLimit = 0, double upperLimit = 0)
{
    CBar b;
    b.time = timeAt(when);
    b.open = open;
    b.high = high;
    b.low = low;
    b.close = close;
    b.volume = volume;
    b.lowerLimit = lowerLimit;
    b.upperLimit = upperLimit;
    return b;
}

// Capital 100000, no fees, no slippage, every bar's volume may trade.
inline BackTestParam plainParam(double capital = 100000)
{
    BackTestParam p;
    p.m_dInitialCapital = capital;
    p.m_dMarginRatio = 0.1;
    p.m_nSlippageType = 1;
    p.m_dSlippageValue = 0;
    p.m_dMaxDealRatio = 1.0;
    return p;
}

// The plain grid ("网格策略") of the shape on aShare(), restoring nothing at
// the end of the day.
inline CBackTestInput plainGrid(const GridShape& shape, int rule = CBackTestInput::eRuleStock)
{
    auto set = testhost::gridSet(shape);
    set->m_strRestoreBeforeEnd = u("否");
    set->m_strRestoreTime = QStringLiteral("14:50:00.000");
    CBackTestInput input = testhost::gridInput(set);
    input.param = plainParam();
    input.marketRule = rule;
    return input;
}

inline CBackTestResult run(const CBackTestInput& input, const std::vector<CBar>& bars)
{
    CGridBackTest engine(input);
    engine.feed(bars.data(), bars.size());
    return engine.finish();
}

// "2024-01-02 买1 10.00 x100", "... 卖1 10.20 x100 反向"; the time without
// 00:00:00 for daily bars, level 0 for the end-of-day restore.
inline QStringList fillLines(const CBackTestResult& result)
{
    QStringList lines;
    for (const CBackTestFill& fill : result.m_vecFills) {
        QString when = CBar::timeText(fill.time);
        if (when.endsWith(QLatin1String(" 00:00:00")))
            when.chop(9);
        lines << QStringLiteral("%1 %2%3 %4 x%5%6")
                     .arg(when, fill.side == CBackTestFill::eBuy ? u("买") : u("卖"))
                     .arg(fill.level)
                     .arg(fill.price, 0, 'f', 2)
                     .arg(fill.volume)
                     .arg(fill.reverse ? u(" 反向") : QString());
    }
    return lines;
}

inline QStringList lines(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list << u(text);
    return list;
}

// One line per entry, for readable failures.
inline std::string joined(const QStringList& list)
{
    return list.join(QLatin1Char('\n')).toStdString();
}

} // namespace backtesting

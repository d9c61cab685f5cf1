// SPDX-License-Identifier: MIT
#include "backtest/CBarFileParser.h"

#include "hostapi/support/Utf8Text.h"

#include <QDate>
#include <QTime>

#include <cmath>

using hostkit::u;

namespace {

// Spreadsheet dates count days from 1899-12-30 (a workbook's date cell
// reaches us as that number).
const QDate kSheetEpoch(1899, 12, 30);

bool readClock(const QString& text, QTime* time)
{
    for (const char* format : {"hh:mm:ss", "hh:mm", "h:mm:ss", "h:mm"}) {
        const QTime read = QTime::fromString(text, QLatin1String(format));
        if (read.isValid()) {
            *time = read;
            return true;
        }
    }
    return false;
}

bool readDate(const QString& text, QDate* date, QTime* time, bool* hasTime)
{
    *hasTime = false;
    const QString trimmed = text.trimmed();
    const int blank = trimmed.indexOf(QLatin1Char(' '));
    const QString datePart = blank < 0 ? trimmed : trimmed.left(blank);
    if (blank >= 0) {
        if (!readClock(trimmed.mid(blank + 1).trimmed(), time))
            return false;
        *hasTime = true;
    }
    for (const char* format : {"yyyy-MM-dd", "yyyy/MM/dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QDate read = QDate::fromString(datePart, QLatin1String(format));
        if (read.isValid()) {
            *date = read;
            return true;
        }
    }
    bool number = false;
    const double value = datePart.toDouble(&number);
    if (!number || blank >= 0 || !std::isfinite(value))
        return false;
    if (datePart.size() == 8 && value >= 19000101 && value <= 29991231) {
        *date = QDate::fromString(datePart, QLatin1String("yyyyMMdd"));
        return date->isValid();
    }
    // A spreadsheet serial: whole days, the fraction the time of day.
    if (value < 1 || value > 2958465)
        return false;
    const double days = std::floor(value);
    *date = kSheetEpoch.addDays(qint64(days));
    const int seconds = int(std::lround((value - days) * 86400));
    if (seconds > 0) {
        *time = QTime(0, 0).addSecs(seconds);
        *hasTime = true;
    }
    return date->isValid();
}

// The header names of a column, lower case.
struct ColumnName {
    int column;
    const char* names[4];
};

} // namespace

CBarFileParser::CBarFileParser(QChar separator)
    : m_chSeparator(separator)
{
    for (int& column : m_arrColumns)
        column = -1;
}

bool CBarFileParser::fail(const QString& cause)
{
    m_bFailed = true;
    m_strError = u("第 %1 行：%2").arg(m_nLine).arg(cause);
    return false;
}

bool CBarFileParser::addLine(const QString& line)
{
    if (m_bFailed)
        return false;
    ++m_nLine;
    QString text = line;
    if (m_nLine == 1 && text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.trimmed().isEmpty())
        return true;
    QStringList cells = text.split(m_chSeparator);
    for (QString& cell : cells)
        cell = cell.trimmed();
    bool allEmpty = true;
    for (const QString& cell : cells)
        allEmpty = allEmpty && cell.isEmpty();
    if (allEmpty)
        return true;
    return m_bHeader ? readRow(cells) : readHeader(cells);
}

bool CBarFileParser::readHeader(const QStringList& cells)
{
    static const ColumnName kNames[] = {
        {eDate, {"日期", "date", nullptr, nullptr}},
        {eTime, {"时间", "time", nullptr, nullptr}},
        {eOpen, {"开盘", "开盘价", "open", nullptr}},
        {eHigh, {"最高", "最高价", "high", nullptr}},
        {eLow, {"最低", "最低价", "low", nullptr}},
        {eClose, {"收盘", "收盘价", "close", nullptr}},
        {eVolume, {"成交量", "volume", nullptr, nullptr}},
        {eLowerLimit, {"跌停价", "lower limit", "lowerlimit", nullptr}},
        {eUpperLimit, {"涨停价", "upper limit", "upperlimit", nullptr}},
    };
    for (int i = 0; i < cells.size(); ++i) {
        const QString name = cells[i].toLower();
        for (const ColumnName& column : kNames) {
            for (const char* candidate : column.names) {
                if (!candidate || name != QString::fromUtf8(candidate))
                    continue;
                if (m_arrColumns[column.column] >= 0)
                    return fail(u("列“%1”出现两次").arg(cells[i]));
                m_arrColumns[column.column] = i;
            }
        }
    }
    static const struct {
        EColumn column;
        const char* label;
    } kRequired[] = {{eDate, "日期/date"}, {eOpen, "开盘/open"},  {eHigh, "最高/high"},
                     {eLow, "最低/low"},   {eClose, "收盘/close"}, {eVolume, "成交量/volume"}};
    QStringList missing;
    for (const auto& required : kRequired) {
        if (m_arrColumns[required.column] < 0)
            missing << QString::fromUtf8(required.label);
    }
    if (!missing.isEmpty())
        return fail(u("表头缺少列 %1").arg(missing.join(u("、"))));
    m_bHeader = true;
    return true;
}

bool CBarFileParser::readRow(const QStringList& cells)
{
    auto cell = [&cells](int column) { return column >= 0 && column < cells.size() ? cells[column] : QString(); };
    QDate date;
    QTime time(0, 0);
    bool hasTime = false;
    if (!readDate(cell(m_arrColumns[eDate]), &date, &time, &hasTime))
        return fail(u("日期“%1”无法识别").arg(cell(m_arrColumns[eDate])));
    if (m_arrColumns[eTime] >= 0) {
        const QString clock = cell(m_arrColumns[eTime]);
        if (!clock.isEmpty() && !readClock(clock, &time)) {
            // A workbook's time cell is a fraction of a day.
            bool number = false;
            const double fraction = clock.toDouble(&number);
            if (!number || !(fraction >= 0 && fraction < 1))
                return fail(u("时间“%1”无法识别").arg(clock));
            time = QTime(0, 0).addSecs(int(std::lround(fraction * 86400)));
        }
    }

    CBar bar;
    bar.time = CBar::timeOf(date, time);
    struct Number {
        EColumn column;
        double* value;
        const char* label;
        bool required;
    };
    const Number numbers[] = {
        {eOpen, &bar.open, "开盘", true},           {eHigh, &bar.high, "最高", true},
        {eLow, &bar.low, "最低", true},             {eClose, &bar.close, "收盘", true},
        {eVolume, &bar.volume, "成交量", true},     {eLowerLimit, &bar.lowerLimit, "跌停价", false},
        {eUpperLimit, &bar.upperLimit, "涨停价", false},
    };
    for (const Number& number : numbers) {
        const QString text = cell(m_arrColumns[number.column]);
        if (!number.required && text.isEmpty())
            continue;
        bool ok = false;
        *number.value = text.toDouble(&ok);
        if (!ok || !std::isfinite(*number.value))
            return fail(u("%1“%2”不是数").arg(QString::fromUtf8(number.label), text));
    }
    if (!(bar.low > 0) || !(bar.open > 0) || !(bar.high > 0) || !(bar.close > 0))
        return fail(u("价格须大于 0"));
    if (bar.low > bar.high || bar.open < bar.low || bar.open > bar.high || bar.close < bar.low
        || bar.close > bar.high)
        return fail(u("开盘、收盘价不在最低、最高价之间"));
    if (bar.volume < 0)
        return fail(u("成交量为负"));
    if (bar.lowerLimit < 0 || bar.upperLimit < 0 || (bar.upperLimit > 0 && bar.lowerLimit > bar.upperLimit))
        return fail(u("涨跌停价无效"));
    if (!m_vecBars.empty() && bar.time <= m_vecBars.back().time) {
        return fail(bar.time == m_vecBars.back().time
                        ? u("时间 %1 与上一行重复").arg(CBar::timeText(bar.time))
                        : u("时间 %1 早于上一行（%2）：K 线须按时间先后排列")
                              .arg(CBar::timeText(bar.time), CBar::timeText(m_vecBars.back().time)));
    }
    m_vecBars.push_back(bar);
    return true;
}

bool CBarFileParser::finish()
{
    if (m_bFailed)
        return false;
    if (!m_bHeader) {
        m_bFailed = true;
        m_strError = u("文件没有表头和 K 线");
        return false;
    }
    return true;
}

bool CBarFileParser::failed() const
{
    return m_bFailed;
}

QString CBarFileParser::errorText() const
{
    return m_strError;
}

int CBarFileParser::lineNumber() const
{
    return m_nLine;
}

const std::vector<CBar>& CBarFileParser::bars() const
{
    return m_vecBars;
}

std::vector<CBar> CBarFileParser::takeBars()
{
    return std::move(m_vecBars);
}

bool CBarFileParser::parse(const QStringList& lines, QChar separator, std::vector<CBar>* bars, QString* error)
{
    CBarFileParser parser(separator);
    for (const QString& line : lines) {
        if (!parser.addLine(line))
            break;
    }
    const bool ok = parser.finish();
    if (error)
        *error = parser.errorText();
    if (bars)
        *bars = parser.takeBars();
    return ok;
}

// SPDX-License-Identifier: MIT
#include "backtest/CBarFileParser.h"

#include "hostapi/support/Utf8Text.h"

#include <QDate>
#include <QTextCodec>
#include <QTime>

#include <cmath>
#include <cstring>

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

// Reads a written date with an optional clock after a blank, eight digits such as 20240102, or a
// spreadsheet serial. When the cell carries no time of day, *time is not written, so the midnight
// that readRow sets beforehand stands.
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
    // "20240231" lies within the range but is no real date, so it fails here and is not tried as a
    // serial.
    if (datePart.size() == 8 && value >= 19000101 && value <= 29991231) {
        *date = QDate::fromString(datePart, QLatin1String("yyyyMMdd"));
        return date->isValid();
    }
    // A spreadsheet serial: whole days, the fraction the time of day.
    if (value < 1 || value > 2958465)
        return false;
    const double days = std::floor(value);
    *date = kSheetEpoch.addDays(qint64(days));
    // For 45292.5 the day is 2024-01-01 and 0.5 x 86400 gives 43200 seconds, 12:00:00. Most clock
    // times have no exact binary fraction, so cutting off instead of rounding could lose a second.
    const int seconds = int(std::lround((value - days) * 86400));
    if (seconds > 0) {
        *time = QTime(0, 0).addSecs(seconds);
        *hasTime = true;
    }
    return date->isValid();
}

// The fast reads of an ASCII cell, [p, e) trimmed of blanks. Each accepts
// only a form the text reads accept too, with the same value; anything else
// returns false and the row is read as text.

bool digits(const char* p, int count, int* value)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        v = v * 10 + (p[i] - '0');
    }
    *value = v;
    return true;
}

// "hh:mm" or "hh:mm:ss" in seconds of the day.
bool fastClock(const char* p, const char* e, int* seconds)
{
    const long size = e - p;
    int h = 0;
    int m = 0;
    int s = 0;
    if ((size != 5 && size != 8) || p[2] != ':' || !digits(p, 2, &h) || !digits(p + 3, 2, &m))
        return false;
    if (size == 8 && (p[5] != ':' || !digits(p + 6, 2, &s)))
        return false;
    if (h > 23 || m > 59 || s > 59)
        return false;
    *seconds = h * 3600 + m * 60 + s;
    return true;
}

// Days since 1970-01-01 of a civil date (valid dates only).
qint64 daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return qint64(era) * 146097 + doe - 719468;
}

// "yyyy-MM-dd" or "yyyy/MM/dd", optionally " hh:mm[:ss]": the bar time.
bool fastDate(const char* p, const char* e, qint64* time, bool* hasTime)
{
    int y = 0;
    int m = 0;
    int d = 0;
    if (e - p < 10 || (p[4] != '-' && p[4] != '/') || p[7] != p[4] || !digits(p, 4, &y) || !digits(p + 5, 2, &m)
        || !digits(p + 8, 2, &d))
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && leap ? 1 : 0))
        return false;
    int seconds = 0;
    *hasTime = e - p > 10;
    if (*hasTime && (p[10] != ' ' || !fastClock(p + 11, e, &seconds)))
        return false;
    *time = daysFromCivil(y, m, d) * 86400 + seconds;
    return true;
}

// A plain decimal ("-12.345", "1000"): at most 15 significant digits, so
// that the integer over a power of ten is the correctly rounded double the
// text read gives.
bool fastNumber(const char* p, const char* e, double* value)
{
    static const double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    bool negative = false;
    if (p < e && (*p == '-' || *p == '+'))
        negative = *p++ == '-';
    qint64 mantissa = 0;
    int significant = 0;
    int digitCount = 0;
    int decimals = -1;
    for (; p < e; ++p) {
        if (*p == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (*p < '0' || *p > '9')
            return false;
        ++digitCount;
        mantissa = mantissa * 10 + (*p - '0');
        if (mantissa != 0 && ++significant > 15)
            return false;
        if (decimals >= 0 && ++decimals > 15)
            return false;
    }
    if (digitCount == 0)
        return false;
    const double magnitude = double(mantissa) / kPowers[decimals > 0 ? decimals : 0];
    *value = negative ? -magnitude : magnitude;
    return true;
}

void trim(const char** p, const char** e)
{
    while (*p < *e && (**p == ' ' || **p == '\t'))
        ++*p;
    while (*e > *p && ((*e)[-1] == ' ' || (*e)[-1] == '\t'))
        --*e;
}

// A CSV line split at commas outside double quotes, quotes removed and a
// doubled quote read as one.
QStringList splitQuoted(const QString& line)
{
    QStringList cells;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                cell += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells << cell;
    return cells;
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
    // -1 marks a column that the header has not named; readRow sees its cells as empty text.
    for (int& column : m_arrColumns)
        column = -1;
}

// Returns false so that callers can pass the failure on in one statement. The line number counts
// blank lines too, because addLine raises it before skipping them.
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
    return readCells(text.split(m_chSeparator));
}

bool CBarFileParser::readCells(QStringList cells)
{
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
    for (int column : m_arrColumns)
        m_nColumnCount = std::max(m_nColumnCount, column + 1);
    m_bHeader = true;
    return true;
}

bool CBarFileParser::addCsvLine(const char* data, int size, QTextCodec* codec)
{
    if (m_bFailed)
        return false;
    if (m_bHeader && size > 0 && !std::memchr(data, '"', size_t(size))) {
        bool ascii = true;
        for (int i = 0; i < size && ascii; ++i)
            ascii = static_cast<unsigned char>(data[i]) < 0x80;
        bool taken = false;
        if (ascii) {
            ++m_nLine;
            const bool ok = readAsciiRow(data, size, &taken);
            if (taken || !ok)
                return ok;
            --m_nLine;
        }
    }
    const QString text = codec ? codec->toUnicode(data, size) : QString::fromUtf8(data, size);
    if (!text.contains(QLatin1Char('"')))
        return addLine(text);
    // A quoted cell: split as CSV, then read as any other line.
    if (m_bFailed)
        return false;
    ++m_nLine;
    QString line = text;
    if (m_nLine == 1 && line.startsWith(QChar(0xFEFF)))
        line.remove(0, 1);
    if (line.trimmed().isEmpty())
        return true;
    return readCells(splitQuoted(line));
}

bool CBarFileParser::readAsciiRow(const char* data, int size, bool* taken)
{
    *taken = false;
    // The cells the header needs, as ranges of the line.
    const int kMost = 32;
    if (m_nColumnCount > kMost)
        return true;
    const char* begins[kMost];
    const char* ends[kMost];
    int count = 0;
    const char* p = data;
    const char* end = data + size;
    while (count < m_nColumnCount) {
        const char* comma = static_cast<const char*>(std::memchr(p, ',', size_t(end - p)));
        begins[count] = p;
        ends[count] = comma ? comma : end;
        trim(&begins[count], &ends[count]);
        ++count;
        if (!comma)
            break;
        p = comma + 1;
    }
    // A short row, an empty cell or an odd form: the text read says what is wrong.
    auto cell = [&](int column, const char** b, const char** e) {
        if (column < 0 || column >= count)
            return false;
        *b = begins[column];
        *e = ends[column];
        return true;
    };
    const char* b = nullptr;
    const char* e = nullptr;
    CBar bar;
    bool hasTime = false;
    if (!cell(m_arrColumns[eDate], &b, &e) || !fastDate(b, e, &bar.time, &hasTime))
        return true;
    if (m_arrColumns[eTime] >= 0) {
        int seconds = 0;
        if (!cell(m_arrColumns[eTime], &b, &e))
            return true;
        if (b != e) {
            if (!fastClock(b, e, &seconds))
                return true;
            bar.time = bar.time - CBar::secondOfDay(bar.time) + seconds;
        }
    }
    struct Number {
        EColumn column;
        double* value;
        bool required;
    };
    const Number numbers[] = {
        {eOpen, &bar.open, true},          {eHigh, &bar.high, true},
        {eLow, &bar.low, true},            {eClose, &bar.close, true},
        {eVolume, &bar.volume, true},      {eLowerLimit, &bar.lowerLimit, false},
        {eUpperLimit, &bar.upperLimit, false},
    };
    for (const Number& number : numbers) {
        if (m_arrColumns[number.column] < 0)
            continue;
        if (!cell(m_arrColumns[number.column], &b, &e))
            return true;
        if (b == e && !number.required)
            continue;
        if (b == e || !fastNumber(b, e, number.value))
            return true;
    }
    *taken = true;
    return acceptBar(bar);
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
    return acceptBar(bar);
}

bool CBarFileParser::acceptBar(const CBar& bar)
{
    if (!(bar.low > 0) || !(bar.open > 0) || !(bar.high > 0) || !(bar.close > 0))
        return fail(u("价格须大于 0"));
    if (bar.low > bar.high || bar.open < bar.low || bar.open > bar.high || bar.close < bar.low
        || bar.close > bar.high)
        return fail(u("开盘、收盘价不在最低、最高价之间"));
    if (bar.volume < 0)
        return fail(u("成交量为负"));
    if (bar.lowerLimit < 0 || bar.upperLimit < 0 || (bar.upperLimit > 0 && bar.lowerLimit > bar.upperLimit))
        return fail(u("涨跌停价无效"));
    if (m_bHasLast && bar.time <= m_nLastTime) {
        return fail(bar.time == m_nLastTime ? u("时间 %1 与上一行重复").arg(CBar::timeText(bar.time))
                                            : u("时间 %1 早于上一行（%2）：K 线须按时间先后排列")
                                                  .arg(CBar::timeText(bar.time), CBar::timeText(m_nLastTime)));
    }
    m_bHasLast = true;
    m_nLastTime = bar.time;
    m_vecBars.push_back(bar);
    return true;
}

// A header with no rows after it passes and yields no bars.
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

// Call this after the last line: the parser's own list is empty afterwards, and readRow needs its
// last bar to check the order of times.
std::vector<CBar> CBarFileParser::takeBars()
{
    return std::move(m_vecBars);
}

// Stops at the first bad line but still calls finish() and hands over the bars before it. Both
// bars and error may be null; on success *error becomes empty.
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

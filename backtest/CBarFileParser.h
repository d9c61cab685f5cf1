// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/BackTestExport.h"
#include "backtest/CBar.h"

#include <QString>
#include <QStringList>

class QTextCodec;

#include <vector>

// Turns the lines of a bars file, as the host's file client hands them out
// (cells joined by commas for CSV, by tabs for a workbook), into bars.
//
// The first non-empty line is the header. It names the columns, in any order
// and in Chinese or English (case and surrounding blanks do not matter):
// 日期/date, 时间/time, 开盘/open, 最高/high, 最低/low, 收盘/close,
// 成交量/volume, and optionally 跌停价/lower limit and 涨停价/upper limit.
// Date, open, high, low, close and volume are required; other columns are
// ignored. A date is "yyyy-MM-dd", "yyyy/MM/dd" or "yyyyMMdd", optionally
// followed by a time "hh:mm" or "hh:mm:ss"; a time column holds such a time.
//
// A row that is not a bar (a missing or unreadable cell, low above high, a
// price of 0 or less, a negative volume), or whose time is not later than the
// previous row's, ends the read: the bars before it are kept, and errorText
// names the line (counted from 1, the header included) and the cause.
// Empty lines are skipped.
class BACKTEST_EXPORT CBarFileParser
{
public:
    explicit CBarFileParser(QChar separator = QLatin1Char(','));

    // Takes the next line; false once the read has ended on an error.
    bool addLine(const QString& line);
    // Takes the next line of a CSV file as bytes, without its line end. An
    // ASCII row in the common forms (dates "yyyy-MM-dd" or "yyyy/MM/dd" with
    // an optional "hh:mm[:ss]", plain decimal numbers) is read without a
    // QString; any other line is decoded with `codec` (UTF-8 when null),
    // split at commas outside double quotes and read as addLine reads it,
    // so that both give the same bars and the same errors.
    bool addCsvLine(const char* data, int size, QTextCodec* codec = nullptr);
    // Call after the last line: false when there was no header or an error.
    bool finish();

    bool failed() const;
    QString errorText() const;
    int lineNumber() const;
    // The bars read so far; takeBars hands them over and leaves none (the
    // next bar is still checked against the last one taken).
    const std::vector<CBar>& bars() const;
    std::vector<CBar> takeBars();

    // The whole of a list of lines.
    static bool parse(const QStringList& lines, QChar separator, std::vector<CBar>* bars,
                      QString* error);

private:
    enum EColumn { eDate, eTime, eOpen, eHigh, eLow, eClose, eVolume, eLowerLimit, eUpperLimit,
                   eColumnCount };

    bool readCells(QStringList cells);
    bool readHeader(const QStringList& cells);
    bool readRow(const QStringList& cells);
    // The ASCII row's fast read; false (nothing taken) when the row is not
    // in the common forms and must be read as text.
    bool readAsciiRow(const char* data, int size, bool* taken);
    // The checks every bar passes, then the bar is kept.
    bool acceptBar(const CBar& bar);
    bool fail(const QString& cause);

    QChar m_chSeparator;
    int m_nLine = 0;
    bool m_bHeader = false;
    bool m_bFailed = false;
    QString m_strError;
    int m_arrColumns[eColumnCount];
    int m_nColumnCount = 0; // the highest column index read, plus one
    bool m_bHasLast = false;
    qint64 m_nLastTime = 0; // the last bar's, also after takeBars
    std::vector<CBar> m_vecBars;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/BackTestExport.h"
#include "backtest/CBarFileParser.h"
#include "backtest/IBarSource.h"

#include <QFile>
#include <QString>

#include <memory>
#include <vector>

class QTextCodec;

// A CSV bars file read straight from the disk, a block at a time, on the
// thread that reads the source (a back-test worker): memory holds one block
// and the bars of one read, whatever the file's size. The text is UTF-8
// (with or without a byte-order mark) or, when the header is no valid UTF-8,
// GB18030; the rows follow CBarFileParser's rules.
//
// Limits of its own (no import budget applies): a line longer than
// kMaxLineBytes ends the read, and so do a read error, a row that is no bar
// and a file without a header. read then returns 0 and errorText names the
// bars file, the line and the cause; the bars before it were read.
class BACKTEST_EXPORT CBarFileSource : public IBarSource
{
public:
    static const int kBlockBytes = 1 << 20;
    static const int kMaxLineBytes = 1 << 20;

    explicit CBarFileSource(const QString& path);
    ~CBarFileSource() override;

    // Opens the file; false with errorText when it cannot be read.
    bool open();
    std::size_t read(CBar* bars, std::size_t max) override;
    double progress() const override;

    // Empty while the read goes well and after a complete one.
    QString errorText() const;
    // Bars handed out so far, and the first and last one's time.
    qint64 barCount() const;
    qint64 firstTime() const;
    qint64 lastTime() const;

    // Whether the file is a workbook (.xls or .xlsx by its first bytes),
    // which only the host's file client reads.
    static bool isWorkbook(const QString& path);

private:
    bool readBlock();
    bool takeLine(const char* data, int size);
    void fail(const QString& cause);

    QString m_strPath;
    QFile m_file;
    qint64 m_nSize = 0;
    qint64 m_nDone = 0;
    bool m_bEnd = false;
    QString m_strError;
    QByteArray m_block;
    // The start of a line the last block cut.
    QByteArray m_tail;
    QTextCodec* m_pCodec = nullptr;
    bool m_bFirstLine = true;
    CBarFileParser m_parser;
    std::vector<CBar> m_vecPending;
    std::size_t m_nPendingAt = 0;
    qint64 m_nCount = 0;
    qint64 m_nFirst = 0;
    qint64 m_nLast = 0;
};

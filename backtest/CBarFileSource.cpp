// SPDX-License-Identifier: MIT
#include "backtest/CBarFileSource.h"

#include "hostapi/support/Utf8Text.h"

#include <QDir>
#include <QTextCodec>

#include <algorithm>
#include <cstring>

using hostkit::u;

namespace {

bool validUtf8(const char* data, int size)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(data, size, &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

} // namespace

CBarFileSource::CBarFileSource(const QString& path)
    : m_strPath(path)
    , m_file(path)
    , m_parser(QLatin1Char(','))
{
}

CBarFileSource::~CBarFileSource() = default;

bool CBarFileSource::open()
{
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_bEnd = true;
        m_strError = u("无法打开 K 线文件 %1：%2").arg(QDir::toNativeSeparators(m_strPath), m_file.errorString());
        return false;
    }
    m_nSize = m_file.size();
    return true;
}

bool CBarFileSource::isWorkbook(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(8);
    return head.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1") || head.startsWith("PK\x03\x04");
}

void CBarFileSource::fail(const QString& cause)
{
    m_bEnd = true;
    if (m_strError.isEmpty())
        m_strError = u("K 线文件 %1 %2").arg(QDir::toNativeSeparators(m_strPath), cause);
}

bool CBarFileSource::takeLine(const char* data, int size)
{
    if (size > 0 && data[size - 1] == '\r')
        --size;
    if (m_bFirstLine) {
        m_bFirstLine = false;
        // The header decides the encoding of the file.
        const bool bom = size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0;
        if (!bom && !validUtf8(data, size))
            m_pCodec = QTextCodec::codecForName("GB18030");
    }
    if (!m_parser.addCsvLine(data, size, m_pCodec)) {
        fail(m_parser.errorText());
        return false;
    }
    return true;
}

bool CBarFileSource::readBlock()
{
    if (m_bEnd)
        return false;
    m_block.resize(kBlockBytes);
    const qint64 read = m_file.read(m_block.data(), kBlockBytes);
    if (read < 0) {
        fail(u("读取失败：%1").arg(m_file.errorString()));
        return false;
    }
    m_block.resize(int(read));
    m_nDone += read;
    const char* data = m_block.constData();
    const char* end = data + read;
    const char* line = data;
    // The line the last block cut: completed by this block's first part.
    if (!m_tail.isEmpty()) {
        const char* newline = static_cast<const char*>(std::memchr(data, '\n', size_t(read)));
        const char* stop = newline ? newline : end;
        m_tail.append(data, int(stop - data));
        if (m_tail.size() > kMaxLineBytes) {
            fail(u("第 %1 行超过 %2 MB：不是 K 线文件").arg(m_parser.lineNumber() + 1).arg(kMaxLineBytes >> 20));
            return false;
        }
        if (!newline && read > 0)
            return true;
        const QByteArray whole = m_tail;
        m_tail.clear();
        if (!takeLine(whole.constData(), whole.size()))
            return false;
        line = newline ? newline + 1 : end;
    }
    while (line < end) {
        const char* newline = static_cast<const char*>(std::memchr(line, '\n', size_t(end - line)));
        if (!newline) {
            if (end - line > kMaxLineBytes) {
                fail(u("第 %1 行超过 %2 MB：不是 K 线文件").arg(m_parser.lineNumber() + 1).arg(kMaxLineBytes >> 20));
                return false;
            }
            m_tail = QByteArray(line, int(end - line));
            break;
        }
        if (!takeLine(line, int(newline - line)))
            return false;
        line = newline + 1;
    }
    if (read == 0) {
        // The end of the file: its last line may have no line end.
        m_bEnd = true;
        if (!m_tail.isEmpty()) {
            const QByteArray last = m_tail;
            m_tail.clear();
            if (!takeLine(last.constData(), last.size()))
                return false;
        }
        if (!m_parser.finish()) {
            fail(m_parser.errorText());
            return false;
        }
    }
    return true;
}

std::size_t CBarFileSource::read(CBar* bars, std::size_t max)
{
    while (m_vecPending.size() - m_nPendingAt < max && !m_bEnd) {
        if (m_nPendingAt > 0) {
            m_vecPending.erase(m_vecPending.begin(), m_vecPending.begin() + std::ptrdiff_t(m_nPendingAt));
            m_nPendingAt = 0;
        }
        const bool ok = readBlock();
        std::vector<CBar> read = m_parser.takeBars();
        m_vecPending.insert(m_vecPending.end(), read.begin(), read.end());
        if (!ok)
            break;
    }
    const std::size_t count = std::min(max, m_vecPending.size() - m_nPendingAt);
    if (count == 0)
        return 0;
    std::copy_n(m_vecPending.begin() + std::ptrdiff_t(m_nPendingAt), count, bars);
    if (m_nCount == 0)
        m_nFirst = bars[0].time;
    m_nLast = bars[count - 1].time;
    m_nCount += qint64(count);
    m_nPendingAt += count;
    return count;
}

double CBarFileSource::progress() const
{
    return m_nSize > 0 ? double(m_nDone) / double(m_nSize) : 1.0;
}

QString CBarFileSource::errorText() const
{
    return m_strError;
}

qint64 CBarFileSource::barCount() const
{
    return m_nCount;
}

qint64 CBarFileSource::firstTime() const
{
    return m_nFirst;
}

qint64 CBarFileSource::lastTime() const
{
    return m_nLast;
}

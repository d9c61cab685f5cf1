// SPDX-License-Identifier: MIT
#include "hostapi/files/CXlsAnswer.h"

#include "hostapi/files/CReadBudget.h"

#include <cstring>

namespace {

const char kMagic[4] = {'X', 'L', 'S', '1'};

// Written in the machine's own byte order; takeCount copies it back the same way, so both ends
// must share that order.
void putCount(QByteArray* out, quint32 value)
{
    out->append(reinterpret_cast<const char*>(&value), sizeof value);
}

// The length counts UTF-8 bytes, not characters, so that the decoder can skip by it.
void putText(QByteArray* out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    putCount(out, static_cast<quint32>(utf8.size()));
    out->append(utf8);
}

} // namespace

// One row with the single cell "ab" takes 4 + 1 + 4 + 4 + 4 + 2 = 19 bytes: magic, status, row
// count, cell count, length, text.
QByteArray CXlsAnswer::encode(bool ok, const QVector<QStringList>& rows, const QString& cause)
{
    QByteArray out(kMagic, sizeof kMagic);
    out.append(ok ? '\1' : '\0');
    if (!ok) {
        putText(&out, cause);
        return out;
    }
    putCount(&out, static_cast<quint32>(rows.size()));
    for (const QStringList& cells : rows) {
        putCount(&out, static_cast<quint32>(cells.size()));
        for (const QString& cell : cells)
            putText(&out, cell);
    }
    return out;
}

namespace {

class AnswerDecoder
{
public:
    explicit AnswerDecoder(const QByteArray& bytes) : m_bytes(bytes) {}

    bool decode(bool* ok, QVector<QStringList>* rows, QString* cause)
    {
        if (!m_bytes.startsWith(QByteArray::fromRawData(kMagic, sizeof kMagic)) || m_bytes.size() < 5)
            return false;
        m_nPos = 5;
        *ok = m_bytes.at(4) == '\1';
        if (!*ok && m_bytes.at(4) != '\0')
            return false;
        if (!*ok)
            return takeText(cause) && !cause->isEmpty() && m_nPos == m_bytes.size();
        quint32 rowCount = 0;
        if (!takeCount(&rowCount))
            return false;
        // The reader program keeps to the same budget; one that does not
        // (or a stream that only claims to be its answer) cannot make this
        // side hold more.
        CReadBudget budget;
        // rowCount reserves nothing, so a false huge count just fails at the first takeCount past
        // the end.
        for (quint32 r = 0; r < rowCount; ++r) {
            quint32 cellCount = 0;
            // Every cell takes at least its length: a count beyond what is
            // left is a broken stream, not a reason to reserve memory.
            if (!takeCount(&cellCount) || cellCount > static_cast<quint32>(m_bytes.size() - m_nPos) / 4)
                return false;
            QStringList cells;
            cells.reserve(static_cast<int>(cellCount));
            for (quint32 c = 0; c < cellCount; ++c) {
                QString text;
                if (!takeText(&text))
                    return false;
                // A two-character cell costs 16 + 48 + 2 * 2 = 68 bytes here, far more than its 6
                // in the stream.
                if (!budget.takeCell(text.size()))
                    return spent(budget, ok, rows, cause);
                cells << text;
            }
            if (!budget.takeRow())
                return spent(budget, ok, rows, cause);
            rows->append(cells);
        }
        return m_nPos == m_bytes.size();
    }

private:
    // A whole answer that holds more than an import may: a failed read.
    static bool spent(const CReadBudget& budget, bool* ok, QVector<QStringList>* rows, QString* cause)
    {
        *ok = false;
        rows->clear();
        *cause = budget.cause();
        // True with *ok false tells a refused read from a broken stream.
        return true;
    }

    bool takeCount(quint32* value)
    {
        if (m_bytes.size() - m_nPos < static_cast<int>(sizeof *value))
            return false;
        // Copied because a count after a text of odd length is not aligned.
        std::memcpy(value, m_bytes.constData() + m_nPos, sizeof *value);
        m_nPos += sizeof *value;
        return true;
    }

    bool takeText(QString* text)
    {
        quint32 length = 0;
        // m_nPos never passes the end, so the difference is not negative; a length too big for an
        // int is refused before the cast.
        if (!takeCount(&length) || length > static_cast<quint32>(m_bytes.size() - m_nPos))
            return false;
        *text = QString::fromUtf8(m_bytes.constData() + m_nPos, static_cast<int>(length));
        m_nPos += static_cast<int>(length);
        return true;
    }

    const QByteArray& m_bytes;
    int m_nPos = 0;
};

} // namespace

// Rows are appended, so pass an empty list; after false it may hold the rows read before the
// break.
bool CXlsAnswer::decode(const QByteArray& bytes, bool* ok, QVector<QStringList>* rows, QString* cause)
{
    return AnswerDecoder(bytes).decode(ok, rows, cause);
}

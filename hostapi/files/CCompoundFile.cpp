// SPDX-License-Identifier: MIT
#include "hostapi/files/CCompoundFile.h"

#include <QString>
#include <QVector>

#include <cstring>

namespace {

const quint32 kFreeSector = 0xFFFFFFFF;
const quint32 kEndOfChain = 0xFFFFFFFE;
const quint32 kFatSector = 0xFFFFFFFD;
// Larger values are markers, not positions, so the sector checks refuse them.
const quint32 kLastRegularSector = 0xFFFFFFFA;
const quint32 kNoStream = 0xFFFFFFFF;
const int kHeaderSize = 512;
const int kEntrySize = 128;
const quint32 kCutOff = 4096;
const QByteArray kSignature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

quint32 readU32(const char* at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    // The top byte is cast before its shift, because as an int a value of 0x80 or more would reach
    // the sign bit. Bytes D0 02 00 00 give 720.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<quint32>(b[3]) << 24);
}

quint16 readU16(const char* at)
{
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return static_cast<quint16>(b[0] | (b[1] << 8));
}

void putU32(QByteArray* out, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        (*out)[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void putU16(QByteArray* out, int at, quint16 value)
{
    (*out)[at] = static_cast<char>(value & 0xFF);
    (*out)[at + 1] = static_cast<char>(value >> 8);
}

// The container as far as the workbook stream needs it; every read checked
// against the file's bytes.
class Container
{
public:
    explicit Container(const QByteArray& bytes) : m_bytes(bytes) {}

    bool open()
    {
        if (m_bytes.size() < kHeaderSize || !m_bytes.startsWith(kSignature))
            return false;
        const char* header = m_bytes.constData();
        const quint16 sectorShift = readU16(header + 0x1E);
        // The sector size is stored as a power of two: 9 gives 512 bytes, 12 gives 4096. The mini
        // sector shift must be 6, since the mini stream is later read in fixed steps of 64.
        if ((sectorShift != 9 && sectorShift != 12) || readU16(header + 0x20) != 6)
            return false;
        m_nSectorSize = 1 << sectorShift;
        // The header fills one sector's space, so sector n starts at (n + 1) * size. A file of
        // 5120 bytes in 512-byte sectors has 9; a partial sector at the end does not count.
        m_nSectorCount = (m_bytes.size() - m_nSectorSize) / m_nSectorSize;
        if (m_nSectorCount <= 0 || readU32(header + 0x38) != kCutOff)
            return false;
        return readFat(readU32(header + 0x2C), readU32(header + 0x44), readU32(header + 0x48));
    }

    // The stream that starts at `start`, cut to `size`; false when the chain
    // is broken, loops or is too short.
    bool stream(quint32 start, quint32 size, QByteArray* out) const
    {
        out->clear();
        QVector<bool> visited(m_vecFat.size());
        // The step looks up the next sector only after take has checked the current one against
        // the FAT. A size of 1000 in 512-byte sectors takes two and cuts 1024 to 1000; links
        // beyond the last needed sector are not followed.
        for (quint32 sector = start; out->size() < static_cast<int>(size); sector = m_vecFat.at(static_cast<int>(sector))) {
            if (!take(sector, &visited, out))
                return false;
        }
        out->truncate(static_cast<int>(size));
        return true;
    }

    // A chain read whole, to its end.
    bool chain(quint32 start, QByteArray* out) const
    {
        out->clear();
        QVector<bool> visited(m_vecFat.size());
        // A start that is already the end marker succeeds with empty output, so callers must check
        // the length they got.
        for (quint32 sector = start; sector != kEndOfChain; sector = m_vecFat.at(static_cast<int>(sector))) {
            if (!take(sector, &visited, out))
                return false;
        }
        return true;
    }

private:
    // Appends the sector to out; false for a sector outside the file or one
    // the chain passed already (a loop).
    bool take(quint32 sector, QVector<bool>* visited, QByteArray* out) const
    {
        const char* data = sectorData(sector);
        // The null test comes first: it shows that the number lies inside the FAT, and visited has
        // the FAT's length.
        if (!data || visited->at(static_cast<int>(sector)))
            return false;
        (*visited)[static_cast<int>(sector)] = true;
        out->append(data, m_nSectorSize);
        return true;
    }

    const char* sectorData(quint32 sector) const
    {
        // The number must fit the FAT as well as the file, because stream and chain read the next
        // link at the same index.
        if (sector > kLastRegularSector || static_cast<qint64>(sector) >= m_nSectorCount
            || static_cast<qint64>(sector) >= m_vecFat.size())
            return nullptr;
        return m_bytes.constData() + (static_cast<qint64>(sector) + 1) * m_nSectorSize;
    }

    // The FAT from the sectors the header's DIFAT (and its chain) names.
    bool readFat(quint32 fatSectors, quint32 difatStart, quint32 difatSectors)
    {
        if (fatSectors == 0 || fatSectors > static_cast<quint32>(m_nSectorCount))
            return false;
        QVector<quint32> fatList;
        // The header has room for 109 FAT sector numbers; only a larger FAT needs the DIFAT chain
        // below.
        for (int i = 0; i < 109 && fatList.size() < static_cast<int>(fatSectors); ++i)
            fatList << readU32(m_bytes.constData() + 0x4C + 4 * i);
        quint32 difat = difatStart;
        // The last four bytes of a DIFAT sector link to the next one, so 512 bytes hold 127
        // numbers and the link.
        const int perDifat = m_nSectorSize / 4 - 1;
        for (quint32 d = 0; d < difatSectors && fatList.size() < static_cast<int>(fatSectors); ++d) {
            if (difat > kLastRegularSector || static_cast<qint64>(difat) >= m_nSectorCount)
                return false;
            const char* data = m_bytes.constData() + (static_cast<qint64>(difat) + 1) * m_nSectorSize;
            for (int i = 0; i < perDifat && fatList.size() < static_cast<int>(fatSectors); ++i)
                fatList << readU32(data + 4 * i);
            difat = readU32(data + 4 * perDifat);
        }
        if (fatList.size() != static_cast<int>(fatSectors))
            return false;
        // The order of the list matters, since entries are appended by position: with 512-byte
        // sectors the second FAT sector begins with the link of sector 128.
        for (const quint32 sector : fatList) {
            if (sector > kLastRegularSector || static_cast<qint64>(sector) >= m_nSectorCount)
                return false;
            const char* data = m_bytes.constData() + (static_cast<qint64>(sector) + 1) * m_nSectorSize;
            for (int i = 0; i < m_nSectorSize / 4; ++i)
                m_vecFat << readU32(data + 4 * i);
        }
        return true;
    }

    // Held by reference, so the caller's array must outlive the container.
    const QByteArray& m_bytes;
    int m_nSectorSize = 512;
    qint64 m_nSectorCount = 0;
    QVector<quint32> m_vecFat;
};

// The name of a directory entry.
QString entryName(const char* entry)
{
    const int length = readU16(entry + 0x40);
    // The length is in bytes: "Workbook" has 18. An odd length or one outside 2 to 64 gives an
    // empty name, which matches neither workbook name.
    if (length < 2 || length > 64 || length % 2 != 0)
        return QString();
    QString name;
    for (int i = 0; i < length / 2 - 1; ++i) // the length counts the terminating zero
        name += QChar(readU16(entry + 2 * i));
    return name;
}

// The stream padded with zeros past the cut-off, alone in a compound file of
// 512-byte sectors: sector 0 the FAT, 1 the directory, the stream after them.
QByteArray regularFile(const QString& name, const QByteArray& stream)
{
    const int sectorSize = 512;
    // Rounds up to whole sectors, with the cut-off as the minimum so that the stream counts as
    // regular. The caller passes fewer than 4096 bytes, so this gives eight sectors, and the
    // single FAT sector with its 128 entries is enough.
    const int padded = qMax<int>(kCutOff, (stream.size() + sectorSize - 1) / sectorSize * sectorSize);
    const int streamSectors = padded / sectorSize;
    QByteArray out(kHeaderSize + (2 + streamSectors) * sectorSize, '\0');
    out.replace(0, kSignature.size(), kSignature);
    putU16(&out, 0x18, 0x003E); // minor version
    putU16(&out, 0x1A, 0x0003); // major version: 512-byte sectors
    putU16(&out, 0x1C, 0xFFFE); // little-endian
    putU16(&out, 0x1E, 9);
    putU16(&out, 0x20, 6);
    putU32(&out, 0x2C, 1); // FAT sectors
    putU32(&out, 0x30, 1); // first directory sector
    putU32(&out, 0x38, kCutOff);
    putU32(&out, 0x3C, kEndOfChain); // no mini FAT
    putU32(&out, 0x44, kEndOfChain); // no DIFAT sectors
    putU32(&out, 0x4C, 0);
    for (int i = 1; i < 109; ++i)
        putU32(&out, 0x4C + 4 * i, kFreeSector);

    const int fat = kHeaderSize;
    for (int i = 0; i < sectorSize / 4; ++i)
        putU32(&out, fat + 4 * i, kFreeSector);
    putU32(&out, fat, kFatSector);
    putU32(&out, fat + 4, kEndOfChain);
    // Stream sector s is file sector 2 + s and links to 3 + s. With eight of them, sectors 2 to 8
    // point onward and 9 ends the chain.
    for (int s = 0; s < streamSectors; ++s)
        putU32(&out, fat + 4 * (2 + s), s + 1 < streamSectors ? static_cast<quint32>(3 + s) : kEndOfChain);

    const int directory = kHeaderSize + sectorSize;
    auto putEntry = [&](int index, const QString& entry, quint8 type, quint32 child, quint32 start, quint32 size) {
        const int at = directory + index * kEntrySize;
        for (int i = 0; i < entry.size(); ++i)
            putU16(&out, at + 2 * i, entry.at(i).unicode());
        putU16(&out, at + 0x40, static_cast<quint16>(entry.isEmpty() ? 0 : 2 * (entry.size() + 1)));
        out[at + 0x42] = static_cast<char>(type);
        out[at + 0x43] = static_cast<char>(type == 0 ? 0 : 1); // black
        // No left or right sibling: the root's child is the only stream.
        putU32(&out, at + 0x44, kNoStream);
        putU32(&out, at + 0x48, kNoStream);
        putU32(&out, at + 0x4C, child);
        putU32(&out, at + 0x74, start);
        putU32(&out, at + 0x78, size);
    };
    putEntry(0, QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    // The entry states the padded size, because a size below the cut-off would send a reader to
    // the mini stream, which this file does not have.
    putEntry(1, name, 2, kNoStream, 2, static_cast<quint32>(padded));
    // Two unused entries complete the directory sector, which holds four of 128 bytes.
    putEntry(2, QString(), 0, kNoStream, 0, 0);
    putEntry(3, QString(), 0, kNoStream, 0, 0);

    out.replace(kHeaderSize + 2 * sectorSize, stream.size(), stream);
    return out;
}

} // namespace

QByteArray CCompoundFile::withWorkbookInRegularSectors(const QByteArray& bytes)
{
    Container container(bytes);
    if (!container.open())
        return QByteArray();
    QByteArray directory;
    if (!container.chain(readU32(bytes.constData() + 0x30), &directory) || directory.size() < kEntrySize)
        return QByteArray();
    const char* root = directory.constData();
    // The first entry must be the root, type 5, since its start and size locate the mini stream.
    if (root[0x42] != 5)
        return QByteArray();
    // The workbook of BIFF 8 ("Workbook") before that of BIFF 5 ("Book").
    const char* workbook = nullptr;
    QString workbookName;
    for (const QString& name : {QStringLiteral("Workbook"), QStringLiteral("Book")}) {
        // Entries are scanned in stored order, not through the tree links, and the first stream
        // (type 2) with the name wins.
        for (int at = kEntrySize; !workbook && at + kEntrySize <= directory.size(); at += kEntrySize) {
            const char* entry = directory.constData() + at;
            if (entry[0x42] == 2 && entryName(entry).compare(name, Qt::CaseInsensitive) == 0) {
                workbook = entry;
                workbookName = entryName(entry);
            }
        }
    }
    if (!workbook)
        return QByteArray();
    const quint32 size = readU32(workbook + 0x78);
    // A stream of exactly 4096 bytes is already regular.
    if (size >= kCutOff || size == 0)
        return QByteArray(); // in regular sectors: FreeXL reads it

    // The mini stream is a stream of 64-byte sectors inside the root's
    // regular ones, chained by the mini FAT.
    QByteArray miniStream;
    QByteArray miniFat;
    if (!container.stream(readU32(root + 0x74), readU32(root + 0x78), &miniStream)
        || !container.chain(readU32(bytes.constData() + 0x3C), &miniFat))
        return QByteArray();
    const int miniSectors = miniFat.size() / 4;
    QByteArray stream;
    QVector<bool> visited(miniSectors);
    // Mini sector n lies at byte n * 64 of the mini stream, and its link at byte n * 4 of the mini
    // FAT. A size of 150 takes three and cuts 192 to 150.
    for (quint32 sector = readU32(workbook + 0x74); stream.size() < static_cast<int>(size);
         sector = readU32(miniFat.constData() + 4 * static_cast<qint64>(sector))) {
        // These range tests must precede the lookup in visited and the loop's next link, which
        // both use the number as an index.
        if (static_cast<qint64>(sector) >= miniSectors || (static_cast<qint64>(sector) + 1) * 64 > miniStream.size()
            || visited.at(static_cast<int>(sector)))
            return QByteArray();
        visited[static_cast<int>(sector)] = true;
        stream.append(miniStream.constData() + static_cast<qint64>(sector) * 64, 64);
    }
    stream.truncate(static_cast<int>(size));
    return regularFile(workbookName, stream);
}

// SPDX-License-Identifier: MIT
#include "shell/manager/CWindowSettings.h"

#include "hostapi/files/CFileWriter.h"
#include "hostapi/files/CRegularFile.h"
#include "hostapi/support/Utf8Text.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMargins>
#include <QScreen>
#include <QSettings>
#include <QTemporaryFile>
#include <QWidget>

#include <algorithm>

using hostkit::u;

namespace {

const QString kGroup = QStringLiteral("manager");
const QString kGeometryKey = QStringLiteral("geometry");
const QString kColumnsKey = QStringLiteral("columns");

// The largest coordinate or size a widget can take (QWIDGETSIZE_MAX).
const qint64 kMaxCoordinate = 16777215;

// Reads the big-endian numbers of a QDataStream blob with every count and
// length checked against what is left, so that a damaged blob can neither
// read past its end nor ask for a vast allocation (Qt's own readers reserve
// what a count says before reading it).
class CBlobReader
{
public:
    explicit CBlobReader(const QByteArray& blob) : m_blob(blob) {}

    bool ok() const { return m_bOk; }
    qint64 left() const { return m_blob.size() - m_nAt; }

    quint64 unsignedOf(int bytes)
    {
        if (!m_bOk || left() < bytes) {
            m_bOk = false;
            return 0;
        }
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = (value << 8) | static_cast<quint8>(m_blob[static_cast<int>(m_nAt++)]);
        return value;
    }
    qint32 int32() { return static_cast<qint32>(static_cast<quint32>(unsignedOf(4))); }
    quint32 uint32() { return static_cast<quint32>(unsignedOf(4)); }
    quint16 uint16() { return static_cast<quint16>(unsignedOf(2)); }
    quint8 uint8() { return static_cast<quint8>(unsignedOf(1)); }
    void skip(qint64 bytes)
    {
        if (!m_bOk || bytes < 0 || left() < bytes) {
            m_bOk = false;
            return;
        }
        m_nAt += bytes;
    }
    // A count of items of itemBytes each that must all be in the blob.
    quint32 count(int itemBytes)
    {
        const quint32 n = uint32();
        if (m_bOk && qint64(n) * itemBytes > left())
            m_bOk = false;
        return m_bOk ? n : 0;
    }

private:
    const QByteArray& m_blob;
    qint64 m_nAt = 0;
    bool m_bOk = true;
};

// A temporary copy of an INI text for QSettings, which reads only files.
bool copyAside(const QByteArray& bytes, QTemporaryFile* aside)
{
    aside->setFileTemplate(QDir(QDir::tempPath()).filePath(QStringLiteral("strategy-host-XXXXXX.ini")));
    if (!aside->open())
        return false;
    const bool written = aside->write(bytes) == bytes.size() && aside->flush();
    aside->close();
    return written;
}

// What applyGeometry uses of a geometry blob that checkGeometry accepted:
// the frame, the window's own area inside it (version 3 keeps both; older
// ones the frame only) and whether it was maximized or full screen.
struct CStoredGeometry {
    QRect frame;
    QMargins margins;
    bool maximized = false;
    bool fullScreen = false;
};

QRect rectOf(CBlobReader& in)
{
    const qint32 left = in.int32(), top = in.int32(), right = in.int32(), bottom = in.int32();
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

CStoredGeometry storedGeometry(const QByteArray& blob)
{
    CStoredGeometry stored;
    CBlobReader in(blob);
    in.skip(4);
    const quint16 major = in.uint16();
    in.skip(2);
    stored.frame = rectOf(in);
    rectOf(in); // the normal geometry, for a maximized window
    in.int32();
    stored.maximized = in.uint8() != 0;
    stored.fullScreen = in.uint8() != 0;
    if (major < 3)
        return stored;
    in.int32();
    const QRect inside = rectOf(in);
    const QMargins margins(inside.left() - stored.frame.left(), inside.top() - stored.frame.top(),
                           stored.frame.right() - inside.right(), stored.frame.bottom() - inside.bottom());
    const auto plausible = [](int margin) { return margin >= 0 && margin <= 200; };
    if (in.ok() && plausible(margins.left()) && plausible(margins.top()) && plausible(margins.right())
        && plausible(margins.bottom()))
        stored.margins = margins;
    return stored;
}

QScreen* screenOf(const QRect& rect)
{
    QScreen* screen = QGuiApplication::screenAt(rect.center());
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

CWindowSettings::CWindowSettings(const QString& path)
{
    const CRegularFile file(path, kMaxFileSize);
    if (file.result() == CRegularFile::eMissing) {
        m_bRead = true;
        return;
    }
    if (!file.isRead()) {
        m_strReadCause = file.cause();
        return;
    }
    QTemporaryFile aside;
    if (!copyAside(file.bytes(), &aside)) {
        m_strReadCause = aside.errorString();
        return;
    }
    QSettings settings(aside.fileName(), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        m_strReadCause = u("格式无效");
        return;
    }
    settings.beginGroup(kGroup);
    m_geometry = settings.value(kGeometryKey).toByteArray();
    m_columns = settings.value(kColumnsKey).toByteArray();
    m_bRead = true;
}

bool CWindowSettings::checkGeometry(const QByteArray& blob, QString* cause)
{
    // QWidget::saveGeometry: magic, version, frame and normal geometry, the
    // screen's number, maximized, full screen, from version 2 the screen's
    // width, from version 3 the geometry.
    CBlobReader in(blob);
    const quint32 magic = in.uint32();
    const quint16 major = in.uint16();
    in.uint16();
    if (!in.ok() || magic != 0x1D9D0CB || major < 1 || major > 3) {
        *cause = u("geometry: 不是窗口位置数据");
        return false;
    }
    const auto rectOk = [&in](const char* name, QString* why) {
        for (const char* side : {"left", "top", "right", "bottom"}) {
            const qint32 value = in.int32();
            if (in.ok() && (value < -kMaxCoordinate || value > kMaxCoordinate)) {
                *why = u("geometry: %1.%2 超出范围 (%3)").arg(QLatin1String(name), QLatin1String(side)).arg(value);
                return false;
            }
        }
        return true;
    };
    if (!rectOk("frame", cause) || !rectOk("normal", cause))
        return false;
    in.int32();
    in.uint8();
    in.uint8();
    if (major >= 2) {
        const qint32 width = in.int32();
        if (in.ok() && (width < 0 || width > kMaxCoordinate)) {
            *cause = u("geometry: 屏幕宽度超出范围 (%1)").arg(width);
            return false;
        }
    }
    if (major >= 3 && !rectOk("geometry", cause))
        return false;
    if (!in.ok()) {
        *cause = u("geometry: 数据不完整");
        return false;
    }
    return true;
}

bool CWindowSettings::checkColumns(const QByteArray& blob, int columnCount, QString* cause)
{
    // QHeaderView::saveState: marker, version 0, orientation, sort order,
    // sort section, indicator shown, visual and logical indices, hidden
    // sections (bits and sizes), length, count, five switches, stretch and
    // contents counts, default and minimum size, alignment, resize mode, the
    // sections (size, count, resize mode), then Qt's later additions.
    CBlobReader in(blob);
    const qint32 marker = in.int32();
    const qint32 version = in.int32();
    const qint32 orientation = in.int32();
    const qint32 order = in.int32();
    const qint32 section = in.int32();
    if (!in.ok() || marker != 0xff || version != 0 || orientation != Qt::Horizontal) {
        *cause = u("columns: 不是列表的列设置");
        return false;
    }
    if (order != Qt::AscendingOrder && order != Qt::DescendingOrder) {
        *cause = u("columns: 排序方向超出范围 (%1)").arg(order);
        return false;
    }
    if (section < -1 || section >= columnCount) {
        *cause = u("columns: 排序列超出范围 (%1)").arg(section);
        return false;
    }
    in.uint8();
    for (const char* indices : {"visual", "logical"}) {
        const quint32 n = in.count(4);
        for (quint32 i = 0; i < n && in.ok(); ++i) {
            const qint32 index = in.int32();
            if (in.ok() && (index < 0 || quint32(index) >= n)) {
                *cause = u("columns: %1 列序号超出范围 (%2)").arg(QLatin1String(indices)).arg(index);
                return false;
            }
        }
    }
    const quint32 bits = in.uint32();
    in.skip((qint64(bits) + 7) / 8);
    const quint32 hidden = in.count(8);
    in.skip(qint64(hidden) * 8);
    const qint32 length = in.int32();
    in.int32();
    in.skip(5);
    in.int32();
    in.int32();
    const qint32 defaultSize = in.int32();
    const qint32 minimumSize = in.int32();
    in.int32();
    in.int32();
    if (in.ok() && (length < 0 || defaultSize < 0 || minimumSize < 0 || defaultSize > kMaxCoordinate
                    || minimumSize > kMaxCoordinate)) {
        *cause = u("columns: 列宽超出范围");
        return false;
    }
    const quint32 sections = in.count(12);
    for (quint32 i = 0; i < sections && in.ok(); ++i) {
        const qint32 size = in.int32();
        const qint32 count = in.int32();
        const qint32 mode = in.int32();
        if (in.ok() && (size < 0 || size > kMaxCoordinate)) {
            *cause = u("columns: 第 %1 列的宽度超出范围 (%2)").arg(i + 1).arg(size);
            return false;
        }
        if (in.ok() && (count != 1 || mode < QHeaderView::Interactive || mode > QHeaderView::ResizeToContents)) {
            *cause = u("columns: 第 %1 列的设置无效").arg(i + 1);
            return false;
        }
    }
    if (!in.ok()) {
        *cause = u("columns: 数据不完整");
        return false;
    }
    return true;
}

QRect CWindowSettings::clampedInto(const QRect& rect, const QRect& area, const QSize& minimum)
{
    const int width = std::max(std::min(rect.width(), area.width()), minimum.width());
    const int height = std::max(std::min(rect.height(), area.height()), minimum.height());
    const int x = std::max(area.left(), std::min(rect.left(), area.left() + area.width() - width));
    const int y = std::max(area.top(), std::min(rect.top(), area.top() + area.height() - height));
    return QRect(x, y, width, height);
}

bool CWindowSettings::applyGeometry(QWidget* window, QString* cause) const
{
    if (m_geometry.isEmpty())
        return false;
    if (!checkGeometry(m_geometry, cause))
        return false;
    const CStoredGeometry stored = storedGeometry(m_geometry);
    if (stored.maximized || stored.fullScreen) {
        // The system sizes such a window to its screen.
        if (!window->restoreGeometry(m_geometry)) {
            *cause = u("geometry: 无法恢复");
            return false;
        }
        return true;
    }
    // The frame must fit the available area of the screen it was on (the
    // primary screen when that one is gone); move() places a window's frame.
    const QScreen* screen = screenOf(stored.frame);
    const QSize frame(stored.margins.left() + stored.margins.right(), stored.margins.top() + stored.margins.bottom());
    const QRect placed = screen ? clampedInto(stored.frame, screen->availableGeometry(), window->minimumSize() + frame)
                                : stored.frame;
    window->resize(placed.size() - frame);
    window->move(placed.topLeft());
    return true;
}

bool CWindowSettings::applyColumns(QHeaderView* header, int maxWidth, QString* cause) const
{
    if (m_columns.isEmpty())
        return false;
    if (!checkColumns(m_columns, header->count(), cause))
        return false;
    if (!header->restoreState(m_columns)) {
        *cause = u("columns: 无法恢复");
        return false;
    }
    for (int col = 0; col < header->count(); ++col) {
        if (header->sectionSize(col) > maxWidth)
            header->resizeSection(col, std::min(header->defaultSectionSize(), maxWidth));
    }
    return true;
}

bool CWindowSettings::write(const QString& path, const QByteArray& geometry, const QByteArray& columns,
                            QString* cause)
{
    if (!CFileWriter::mayWrite(path, cause))
        return false;
    // What the file holds besides the window's values is kept.
    const CRegularFile before(path, kMaxFileSize);
    if (!before.isRead() && before.result() != CRegularFile::eMissing) {
        *cause = before.cause();
        return false;
    }
    QTemporaryFile aside;
    if (!copyAside(before.bytes(), &aside)) {
        *cause = aside.errorString();
        return false;
    }
    {
        QSettings settings(aside.fileName(), QSettings::IniFormat);
        settings.beginGroup(kGroup);
        settings.setValue(kGeometryKey, geometry);
        settings.setValue(kColumnsKey, columns);
        settings.endGroup();
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            *cause = u("无法生成设置内容");
            return false;
        }
    }
    const CRegularFile text(aside.fileName(), kMaxFileSize);
    if (!text.isRead()) {
        *cause = text.cause();
        return false;
    }
    return CFileWriter::writeFile(path, text.bytes(), cause);
}

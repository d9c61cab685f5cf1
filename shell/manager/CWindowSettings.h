// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>

class QHeaderView;
class QWidget;

// The manager window's layout as kept in its settings file (an INI file as
// QSettings writes it: group "manager", keys "geometry" and "columns", the
// blobs of QWidget::saveGeometry and QHeaderView::saveState).
//
// The file is read only when it is a regular file (CRegularFile: a FIFO, a
// device or a folder in its place is never opened for reading, so nothing
// waits on it) and written only over a regular file or where none is, a
// link only through to a regular file (CFileWriter); keys of other groups
// are kept. The values are checked before the window applies them: a blob
// that is damaged or holds a number beyond what its field may hold is
// refused, and the window keeps its default for it.
class CWindowSettings
{
public:
    // Reads the file at path. Missing is no failure: no values then.
    explicit CWindowSettings(const QString& path);

    // Whether the file was read (or is missing); when not, why (Chinese),
    // and the window starts with its defaults and writes nothing over it.
    bool isRead() const { return m_bRead; }
    const QString& readCause() const { return m_strReadCause; }

    // The stored values (empty when none). A value refused by the checks
    // below is named by refusedValues().
    const QByteArray& geometry() const { return m_geometry; }
    const QByteArray& columns() const { return m_columns; }

    // Applies the stored geometry to window, clamped into the available
    // area of the screen it is on. False when there is none or it is
    // refused (then *cause names the field and the number).
    bool applyGeometry(QWidget* window, QString* cause) const;
    // Applies the stored column state to header, after checking its sort
    // column (within header's count), its sort order (Qt::SortOrder) and
    // its widths (no width below 0; one wider than maxWidth is narrowed to
    // the header's default). False when there is none or it is refused.
    bool applyColumns(QHeaderView* header, int maxWidth, QString* cause) const;

    // The checks alone, for a blob of either kind. True when the blob may be
    // applied; else *cause names what is wrong.
    static bool checkGeometry(const QByteArray& blob, QString* cause);
    static bool checkColumns(const QByteArray& blob, int columnCount, QString* cause);
    // Moves and shrinks rect (at least minimum) into area.
    static QRect clampedInto(const QRect& rect, const QRect& area, const QSize& minimum);

    // Writes the values into the file at path, keeping what else it holds.
    // False with *cause when the file may not be written (no regular file)
    // or the write fails; the file is then as it was.
    static bool write(const QString& path, const QByteArray& geometry, const QByteArray& columns, QString* cause);

    // The largest settings file read.
    static const qint64 kMaxFileSize = 1024 * 1024;

private:
    bool m_bRead = false;
    QString m_strReadCause;
    QByteArray m_geometry;
    QByteArray m_columns;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QByteArray>
#include <QString>

// The one way the host and the module write a file of their own (the exports,
// the back-test fill list, the window settings, the parameter sets, the
// white-list report, the sample copy): written whole beside the target and
// put in its place at the end, or not at all.
//
// - Only a regular file is replaced, or a place where nothing is. A FIFO, a
//   device, a socket or a folder at the path is left alone and the write is
//   refused. A symlink is written through to what it points to, and only
//   when that is a regular file: the link stays and the file it names gets
//   the new content (a link to a device or to nothing is refused).
// - The content goes to a new file in the target's folder, every write
//   checked (a short write is retried until the system gives its reason),
//   then flushed to the disk and closed, both checked; only then is it
//   renamed over the target. Any failure removes the new file, keeps the
//   target as it was and names the cause: "No space left on device", in the
//   system's words, for a full disk.
// - A replaced file keeps its permission bits; a new one gets those of any
//   new file (0666 less the umask).
//
// Not thread-safe; one writer per file at a time.
class HOSTAPI_EXPORT CFileWriter
{
public:
    explicit CFileWriter(const QString& path);
    ~CFileWriter(); // removes what an uncommitted write left
    CFileWriter(const CFileWriter&) = delete;
    CFileWriter& operator=(const CFileWriter&) = delete;

    // Checks the path and creates the new file beside its target.
    bool open();
    // Writes every byte, or fails (and every later call fails too).
    bool write(const char* data, qint64 size);
    bool write(const QByteArray& bytes) { return write(bytes.constData(), bytes.size()); }
    // Flushes, closes and puts the file in place. False keeps the target.
    bool commit();
    // Drops what was written; the target stays as it was.
    void cancel();

    // Why the last step failed (Chinese or the system's words), without the
    // path; empty while nothing failed.
    const QString& cause() const { return m_strCause; }
    // The file that is (or would be) replaced: the path, or what its links
    // lead to.
    const QString& targetPath() const { return m_strTarget; }

    // open, write and commit in one call; false with *cause set on failure.
    static bool writeFile(const QString& path, const QByteArray& bytes, QString* cause = nullptr);

    // Whether path may be written (a regular file, a link to one, or
    // nothing), without writing it; *cause says why not.
    static bool mayWrite(const QString& path, QString* cause = nullptr);

private:
    bool fail(const QString& cause);
    bool failSystem(int error);
    void removeAside();

    QString m_strPath;
    QString m_strTarget;
    QByteArray m_aside; // the new file's native path while it exists
    int m_nFd = -1;
    bool m_bExisting = false;
    unsigned m_nMode = 0;
    QString m_strCause;
};

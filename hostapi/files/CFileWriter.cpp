// SPDX-License-Identifier: MIT
#include "hostapi/files/CFileWriter.h"

#include "hostapi/support/Utf8Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

using hostkit::u;

// More links than this in a row are taken as a loop (the system's own limit
// is 40).
const int kMaxLinks = 40;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Follows the links at path to the file that a write replaces. True with
// *target (absolute), *existing and *mode (the permission bits of an
// existing file) when that is a regular file or nothing at all; false with
// *cause otherwise.
bool resolve(const QString& path, QString* target, bool* existing, unsigned* mode, QString* cause)
{
    if (path.isEmpty()) {
        *cause = u("没有文件名");
        return false;
    }
    QString current = QFileInfo(path).absoluteFilePath();
    for (int links = 0; links <= kMaxLinks; ++links) {
        const QByteArray native = QFile::encodeName(current);
        struct stat status;
        if (::lstat(native.constData(), &status) != 0) {
            const int error = errno;
            if (error == ENOENT && links > 0) {
                *cause = u("链接指向的文件不存在");
                return false;
            }
            if (error != ENOENT) {
                *cause = systemText(error);
                return false;
            }
            *target = current;
            *existing = false;
            *mode = 0;
            return true;
        }
        if (S_ISLNK(status.st_mode)) {
            QByteArray link(static_cast<int>(status.st_size > 0 ? status.st_size : 255) + 1, Qt::Uninitialized);
            const ssize_t length = ::readlink(native.constData(), link.data(), static_cast<size_t>(link.size()));
            if (length < 0) {
                *cause = systemText(errno);
                return false;
            }
            link.resize(static_cast<int>(length));
            const QString next = QFile::decodeName(link);
            current = QDir::cleanPath(QFileInfo(next).isAbsolute()
                                          ? next
                                          : QFileInfo(current).absoluteDir().filePath(next));
            continue;
        }
        if (S_ISDIR(status.st_mode)) {
            *cause = u("这是一个文件夹，不是文件");
            return false;
        }
        if (!S_ISREG(status.st_mode)) {
            *cause = links > 0 ? u("链接指向的不是普通文件") : u("不是普通文件");
            return false;
        }
        *target = current;
        *existing = true;
        *mode = static_cast<unsigned>(status.st_mode & 07777);
        return true;
    }
    *cause = systemText(ELOOP);
    return false;
}

} // namespace

CFileWriter::CFileWriter(const QString& path) : m_strPath(path)
{
}

CFileWriter::~CFileWriter()
{
    removeAside();
}

bool CFileWriter::fail(const QString& cause)
{
    m_strCause = cause;
    removeAside();
    return false;
}

bool CFileWriter::failSystem(int error)
{
    return fail(systemText(error));
}

void CFileWriter::removeAside()
{
    if (m_nFd >= 0) {
        ::close(m_nFd);
        m_nFd = -1;
    }
    if (!m_aside.isEmpty()) {
        ::unlink(m_aside.constData());
        m_aside.clear();
    }
}

bool CFileWriter::mayWrite(const QString& path, QString* cause)
{
    QString target, why;
    bool existing = false;
    unsigned mode = 0;
    if (resolve(path, &target, &existing, &mode, &why))
        return true;
    if (cause)
        *cause = why;
    return false;
}

bool CFileWriter::open()
{
    removeAside();
    m_strCause.clear();
    if (!resolve(m_strPath, &m_strTarget, &m_bExisting, &m_nMode, &m_strCause))
        return fail(m_strCause);
    const QFileInfo target(m_strTarget);
    // A hidden name of its own in the target's folder, so that the rename
    // stays on one file system; O_EXCL never takes another's file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral(".%1.%2")
                                 .arg(target.fileName())
                                 .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'));
        const QByteArray aside = QFile::encodeName(target.absoluteDir().filePath(name));
        const int fd = ::open(aside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0)
            return failSystem(errno);
        m_nFd = fd;
        m_aside = aside;
        if (m_bExisting && ::fchmod(fd, static_cast<mode_t>(m_nMode)) != 0)
            return failSystem(errno);
        return true;
    }
    return failSystem(EEXIST);
}

bool CFileWriter::write(const char* data, qint64 size)
{
    if (m_nFd < 0)
        return fail(m_strCause.isEmpty() ? u("文件没有打开") : m_strCause);
    // A write may take only a part (a disk that fills up on the way); the
    // rest is written again, and the system then says why it stops.
    qint64 written = 0;
    while (written < size) {
        const ssize_t put = ::write(m_nFd, data + written, static_cast<size_t>(size - written));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return failSystem(errno);
        if (put == 0)
            return failSystem(ENOSPC);
        written += put;
    }
    return true;
}

bool CFileWriter::commit()
{
    if (m_nFd < 0)
        return fail(m_strCause.isEmpty() ? u("文件没有打开") : m_strCause);
    // Some file systems report a full disk or a failed device only here.
    if (::fsync(m_nFd) != 0 && errno != EINVAL && errno != EROFS)
        return failSystem(errno);
    const int fd = m_nFd;
    m_nFd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        return failSystem(errno);
    if (::rename(m_aside.constData(), QFile::encodeName(m_strTarget).constData()) != 0)
        return failSystem(errno);
    m_aside.clear();
    return true;
}

void CFileWriter::cancel()
{
    removeAside();
}

bool CFileWriter::writeFile(const QString& path, const QByteArray& bytes, QString* cause)
{
    CFileWriter writer(path);
    if (writer.open() && writer.write(bytes) && writer.commit())
        return true;
    if (cause)
        *cause = writer.cause();
    return false;
}

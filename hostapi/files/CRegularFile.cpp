// SPDX-License-Identifier: MIT
#include "hostapi/files/CRegularFile.h"

#include "hostapi/support/Utf8Text.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

using hostkit::u;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes the descriptor on every way out.
struct Descriptor {
    // Minus one means nothing to close; 0 is a valid descriptor.
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

CRegularFile::CRegularFile(const QString& path, qint64 maxSize) : CRegularFile(QFile::encodeName(path), maxSize)
{
}

// maxSize + 1 must fit an int, because the buffer sizes are cast to int.
CRegularFile::CRegularFile(const QByteArray& path, qint64 maxSize) : m_nMaxSize(maxSize)
{
    Descriptor file;
    // O_NONBLOCK: the open of a FIFO without a writer returns at once instead
    // of waiting for one; a regular file reads the same either way.
    if (!path.isEmpty())
        file.fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0) {
        // An empty path never reaches open, so errno would be stale; it counts as missing.
        const int error = path.isEmpty() ? ENOENT : errno;
        if (error == ENOENT || error == ENOTDIR)
            m_eResult = eMissing;
        else if (error == EACCES || error == EPERM)
            m_eResult = eNoPermission;
        else if (error == EISDIR)
            m_eResult = eFolder;
        else {
            m_eResult = eOpenFailed;
            m_strSystemError = systemText(error);
        }
        return;
    }
    struct stat status;
    if (::fstat(file.fd, &status) != 0) {
        m_eResult = eOpenFailed;
        m_strSystemError = systemText(errno);
        return;
    }
    // Opening a folder read-only normally succeeds, so folders are usually recognised here and not
    // by EISDIR.
    if (S_ISDIR(status.st_mode)) {
        m_eResult = eFolder;
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        m_eResult = eNotRegular;
        return;
    }
    if (status.st_size > maxSize) {
        m_eResult = eTooLarge;
        m_nSize = status.st_size;
        return;
    }
    // One byte more than the limit tells a file that grew meanwhile.
    QByteArray bytes(static_cast<int>(status.st_size) + 1, Qt::Uninitialized);
    qint64 got = 0;
    // Only a read of 0 bytes proves the end. A 100-byte file gets a 101-byte buffer: one read can
    // return 100, the next asks for the spare byte and gets 0.
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxSize)
                break;
            // If that file grew and filled all 101 bytes, the buffer becomes 101 * 2 + 4096 =
            // 4298, but never more than maxSize + 1.
            bytes.resize(static_cast<int>(qMin<qint64>(maxSize + 1, got * 2 + 4096)));
        }
        const ssize_t put = ::read(file.fd, bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0) {
            m_eResult = eReadFailed;
            m_strSystemError = systemText(errno);
            return;
        }
        if (put == 0)
            break;
        got += put;
    }
    if (got > maxSize) {
        m_eResult = eTooLarge;
        // Reading stops at maxSize + 1, so this is a lower bound of the grown file's size.
        m_nSize = got;
        return;
    }
    bytes.resize(static_cast<int>(got));
    m_bytes = bytes;
    m_eResult = eRead;
}

QString CRegularFile::cause() const
{
    switch (m_eResult) {
    case eRead:
        return QString();
    case eMissing:
        return u("文件不存在 (可能已被移动或删除)");
    case eFolder:
        return u("这是一个文件夹，不是文件");
    case eNotRegular:
        return u("不是普通文件");
    case eTooLarge:
        // The size is rounded up, so a file one byte over a 32 MB limit shows as 33 MB and not as
        // 32.
        return u("文件过大 (%1 MB，最大 %2 MB)").arg((m_nSize + (1 << 20) - 1) >> 20).arg(m_nMaxSize >> 20);
    case eNoPermission:
        return u("没有读取该文件的权限");
    case eOpenFailed:
        return u("无法打开文件 (%1)").arg(m_strSystemError);
    case eReadFailed:
        return u("读取文件时出错 (%1)").arg(m_strSystemError);
    }
    return QString();
}

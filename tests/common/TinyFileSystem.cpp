// SPDX-License-Identifier: MIT
#include "TinyFileSystem.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testhost {

bool mountTinyFileSystem(const QString& dir, int kib)
{
    static const bool ownNamespace =
        unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    if (!ownNamespace)
        return false;
    const QByteArray options = QByteArray("size=") + QByteArray::number(kib) + "k";
    return mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options.constData()) == 0;
}

void fillFileSystem(const QString& dir)
{
    const QByteArray path = QFile::encodeName(QDir(dir).filePath(QStringLiteral(".filler")));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
    }
    // The last bytes of a block that did not fit whole.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
}

void unmountTinyFileSystem(const QString& dir)
{
    umount2(QFile::encodeName(dir).constData(), MNT_DETACH);
}

} // namespace testhost

// SPDX-License-Identifier: MIT
#include "TestFiles.h"

#include "TestHost.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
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

QString shapeOf(const QString& path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("link to ") + QFile::symLinkTarget(path);
    if (S_ISFIFO(status.st_mode))
        return QStringLiteral("fifo");
    if (S_ISDIR(status.st_mode))
        return QStringLiteral("folder");
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return QStringLiteral("device");
    if (S_ISSOCK(status.st_mode))
        return QStringLiteral("socket");
    QFile file(path);
    return QStringLiteral("file ") + (file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString());
}

QString writeScript(const QString& name, const QByteArray& body)
{
    const QString program = QDir(tempDir()).filePath(name);
    QFile script(program);
    if (!script.open(QIODevice::WriteOnly) || script.write(body) != body.size())
        return QString();
    script.close();
    if (!script.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner))
        return QString();
    return program;
}

} // namespace testhost

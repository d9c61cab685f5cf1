// SPDX-License-Identifier: MIT
#include "hostapi/files/CXlsReader.h"

#include "hostapi/files/CXlsAnswer.h"
#include "hostapi/files/CXlsSheetReader.h"
#include "hostapi/support/Utf8Text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

extern char** environ;

namespace {

using hostkit::u;

std::atomic<int> childTimeoutMs{CXlsReader::kDefaultChildTimeoutMs};

std::mutex programMutex;
QString programOverride;

QString brokenWorkbook()
{
    return u("Excel 工作簿已损坏或格式不受支持");
}

QString startFailure(int error)
{
    return u("无法启动 Excel 工作簿的读取 (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
}

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() { reset(); }
    // Closes the descriptor held and takes `other` in its place.
    void reset(int other = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = other;
    }
};

// Starts the reader program on nativePath with its standard output on
// writeEnd, its standard input and error on /dev/null, no other descriptor
// of the host and every signal at its default. 0 or an errno value.
int spawnReader(const QByteArray& program, const QByteArray& nativePath, int writeEnd, pid_t* child)
{
    posix_spawn_file_actions_t actions;
    if (const int error = ::posix_spawn_file_actions_init(&actions))
        return error;
    posix_spawnattr_t attributes;
    if (const int error = ::posix_spawnattr_init(&attributes)) {
        ::posix_spawn_file_actions_destroy(&actions);
        return error;
    }
    // A host that blocks or ignores signals (SIGPIPE, SIGCHLD) must not pass
    // that on: the reader dies of what kills a plain program.
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    int error = ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!error)
        error = ::posix_spawn_file_actions_adddup2(&actions, writeEnd, STDOUT_FILENO);
    // What FreeXL's faults make the C library or a sanitizer print ("free():
    // invalid pointer") is no message for the host's log: the read reports
    // the failure itself.
    if (!error)
        error = ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The host's descriptors that are not close-on-exec stay with the host
    // (another read's pipe among them, whose end of file would otherwise wait
    // for this reader).
    if (!error)
        error = ::posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    if (!error)
        error = ::posix_spawnattr_setsigdefault(&attributes, &all);
    if (!error)
        error = ::posix_spawnattr_setsigmask(&attributes, &none);
    if (!error)
        error = ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    if (!error) {
        char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(nativePath.constData()), nullptr};
        error = ::posix_spawn(child, program.constData(), &actions, &attributes, argv, environ);
    }
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return error;
}

// Waits up to milliseconds for the child to end: the child's pid once it is
// reaped, 0 when it still runs at the limit, -1 when it cannot be waited for
// (a host that ignores SIGCHLD has it reaped by the system).
pid_t waitUntil(pid_t child, int* status, qint64 milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const pid_t reaped = ::waitpid(child, status, WNOHANG);
        if (reaped != 0 && !(reaped < 0 && errno == EINTR))
            return reaped;
        const qint64 left = milliseconds - clock.elapsed();
        if (left <= 0)
            return 0;
        // A reader that has sent its answer ends within a moment: look again
        // soon, without spinning.
        ::usleep(static_cast<useconds_t>(qMin<qint64>(left, 5) * 1000));
    }
}

} // namespace

QString CXlsReader::readerProgram()
{
    {
        std::lock_guard<std::mutex> lock(programMutex);
        if (!programOverride.isEmpty())
            return programOverride;
    }
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&CXlsReader::read), &info) || !info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir().filePath(QStringLiteral("strategytrade/xls-reader"));
}

void CXlsReader::setReaderProgram(const QString& path)
{
    std::lock_guard<std::mutex> lock(programMutex);
    programOverride = path;
}

void CXlsReader::setChildTimeout(int milliseconds)
{
    childTimeoutMs = milliseconds > 0 ? milliseconds : kDefaultChildTimeoutMs;
}

bool CXlsReader::startReader(const QString& path, int* readFd, pid_t* child, QString* cause)
{
    const QString program = readerProgram();
    const QFileInfo programInfo(program);
    if (program.isEmpty() || !programInfo.isFile() || !programInfo.isExecutable()) {
        *cause = u("找不到 Excel 工作簿的读取程序 (%1)，请重新安装").arg(QDir::toNativeSeparators(program));
        return false;
    }
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        *cause = startFailure(errno);
        return false;
    }
    Fd readEnd{ends[0]};
    Fd writeEnd{ends[1]};
    // A host started with a standard stream closed may have got the pipe as
    // one of them: move the write end out of the way of the redirections.
    if (writeEnd.fd <= STDERR_FILENO) {
        const int moved = ::fcntl(writeEnd.fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        if (moved < 0) {
            *cause = startFailure(errno);
            return false;
        }
        writeEnd.reset(moved);
    }
    if (const int error = spawnReader(QFile::encodeName(program), QFile::encodeName(path), writeEnd.fd, child)) {
        *cause = startFailure(error);
        return false;
    }
    *readFd = readEnd.fd;
    readEnd.fd = -1;
    return true;
}

bool CXlsReader::finishRead(const CChildEnd& end, QVector<QStringList>* rows, QString* cause)
{
    rows->clear();
    switch (end.state) {
    case EChildState::TimedOut:
        *cause = u("读取 Excel 工作簿超时 (超过 %1 秒)，文件可能已损坏").arg((end.limitMs + 999) / 1000);
        return false;
    case EChildState::TooLarge:
        *cause = u("Excel 工作簿内容过多，无法导入");
        return false;
    case EChildState::ReadError:
        *cause = u("读取 Excel 工作簿时出错 (%1)").arg(QString::fromLocal8Bit(std::strerror(end.readError)));
        return false;
    case EChildState::Ended:
        break;
    }
    // A host that ignores SIGCHLD has its children reaped for it (waitpid
    // then fails with ECHILD): the complete answer alone decides then.
    if (end.reaped && (!WIFEXITED(end.status) || WEXITSTATUS(end.status) != 0)) {
        // A signal or an error exit: FreeXL broke on the file.
        *cause = brokenWorkbook();
        return false;
    }
    bool ok = false;
    QString readerCause;
    if (!CXlsAnswer::decode(end.stream, &ok, rows, &readerCause)) {
        rows->clear();
        *cause = brokenWorkbook();
        return false;
    }
    if (!ok) {
        rows->clear();
        *cause = readerCause;
        return false;
    }
    return true;
}

int CXlsReader::childTimeout()
{
    return childTimeoutMs;
}

bool CXlsReader::read(const QString& path, QVector<QStringList>* rows, QString* cause)
{
    rows->clear();
    int fd = -1;
    pid_t child = -1;
    if (!startReader(path, &fd, &child, cause))
        return false;
    Fd readEnd{fd};

    QElapsedTimer clock;
    clock.start();
    CChildEnd end;
    end.limitMs = childTimeoutMs;
    const int limit = end.limitMs;
    bool reading = true;
    char buffer[65536];
    while (reading) {
        const qint64 left = limit - clock.elapsed();
        if (left <= 0) {
            end.state = EChildState::TimedOut;
            break;
        }
        pollfd watched{readEnd.fd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            end.state = EChildState::ReadError;
            end.readError = errno;
            break;
        }
        if (ready == 0)
            continue; // the clock decides at the top
        const ssize_t got = ::read(readEnd.fd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0) {
            end.state = EChildState::ReadError;
            end.readError = errno;
            reading = false;
        } else if (got == 0) {
            end.state = EChildState::Ended;
            reading = false;
        } else if (end.stream.size() + got > kMaxAnswer) {
            end.state = EChildState::TooLarge;
            reading = false;
        } else {
            end.stream.append(buffer, static_cast<int>(got));
        }
    }
    readEnd.reset();
    // The end of the output is not the end of the program: one that closes
    // its output and runs on is waited for until the same time limit, then
    // killed like one that sends nothing. The wait after the kill is short.
    pid_t reaped = end.state == EChildState::Ended ? waitUntil(child, &end.status, limit - clock.elapsed()) : 0;
    if (reaped == 0) {
        if (end.state == EChildState::Ended)
            end.state = EChildState::TimedOut;
        ::kill(child, SIGKILL);
        do {
            reaped = ::waitpid(child, &end.status, 0);
        } while (reaped < 0 && errno == EINTR);
    }
    end.reaped = reaped == child;
    return finishRead(end, rows, cause);
}

bool CXlsReader::readInProcess(const QString& path, QVector<QStringList>* rows, QString* cause)
{
    return CXlsSheetReader::readFirstSheet(QFile::encodeName(path), rows, cause);
}

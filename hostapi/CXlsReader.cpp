#include "hostapi/CXlsReader.h"

#include "hostapi/CellText.h"

#include <QElapsedTimer>
#include <QFile>

#include <freexl.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

QString openFailure(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return u("文件不存在或无法打开");
    case FREEXL_INSUFFICIENT_MEMORY:
        return u("内存不足，无法读取工作簿");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
        return u("Excel 工作簿已损坏或不完整 (可能只复制了一部分)");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return u("文件中没有 Excel 工作簿 (可能是加密的工作簿或其他 Office 文档)");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return u("Excel 工作簿中的文字编码无法识别 (工作簿可能已损坏)");
    case FREEXL_CRAFTED_FILE:
        return u("Excel 工作簿严重损坏，已拒绝读取");
    default:
        return u("不是可读取的 Excel 97-2003 工作簿 (错误 %1)").arg(code);
    }
}

// Closes the handle on every way out.
struct Handle {
    const void* xls = nullptr;
    ~Handle()
    {
        if (xls)
            freexl_close(xls);
    }
};

// The child's answer, written to the pipe in one piece:
//   "XLS1", one byte 1 (rows follow) or 0 (a cause follows), then
//   rows:  u32 row count, per row u32 cell count, per cell u32 length + UTF-8
//   cause: u32 length + UTF-8
// Integers are in the machine's own order (both ends are the same program).
const char kMagic[4] = {'X', 'L', 'S', '1'};

// A stream larger than this is refused: a workbook within the import size
// limit that expands to this much text is no white list.
const qint64 kMaxStream = 256LL * 1024 * 1024;

std::atomic<int> childTimeoutMs{CXlsReader::kDefaultChildTimeoutMs};

void putCount(QByteArray* out, quint32 value)
{
    out->append(reinterpret_cast<const char*>(&value), sizeof value);
}

void putText(QByteArray* out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    putCount(out, static_cast<quint32>(utf8.size()));
    out->append(utf8);
}

QByteArray encodeAnswer(bool ok, const QVector<QStringList>& rows, const QString& cause)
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

// Reads the stream back; false for anything that is not exactly one answer.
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
                cells << text;
            }
            rows->append(cells);
        }
        return m_nPos == m_bytes.size();
    }

private:
    bool takeCount(quint32* value)
    {
        if (m_bytes.size() - m_nPos < static_cast<int>(sizeof *value))
            return false;
        std::memcpy(value, m_bytes.constData() + m_nPos, sizeof *value);
        m_nPos += sizeof *value;
        return true;
    }

    bool takeText(QString* text)
    {
        quint32 length = 0;
        if (!takeCount(&length) || length > static_cast<quint32>(m_bytes.size() - m_nPos))
            return false;
        *text = QString::fromUtf8(m_bytes.constData() + m_nPos, static_cast<int>(length));
        m_nPos += static_cast<int>(length);
        return true;
    }

    const QByteArray& m_bytes;
    int m_nPos = 0;
};

// The reading itself, from the path as the file system spells it (the child
// gets it encoded by the parent, so that it needs no codec of its own).
bool readNative(const QByteArray& nativePath, QVector<QStringList>* rows, QString* cause);

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

// The child: no Qt beyond strings and containers, no logging, no return to
// the caller's code; _exit skips the parent's atexit handlers and static
// destructors, which are not the child's to run.
[[noreturn]] void runChild(int writeEnd, const QByteArray& nativePath)
{
    // Only the pipe and the standard streams stay open, so that the child
    // holds no other thread's pipe (another read forked at the same time
    // would otherwise see its end of file only when this child exits).
    // A host started with a standard stream closed may have got the pipe as
    // one of them: move it out of the way of the redirection below.
    if (writeEnd <= STDERR_FILENO)
        writeEnd = ::fcntl(writeEnd, F_DUPFD, STDERR_FILENO + 1);
    if (writeEnd < 0)
        ::_exit(4);
    if (writeEnd > 3)
        ::syscall(SYS_close_range, 3u, static_cast<unsigned>(writeEnd - 1), 0u);
    ::syscall(SYS_close_range, static_cast<unsigned>(writeEnd + 1), ~0u, 0u);
    // What FreeXL's faults make the C library or a sanitizer print ("free():
    // invalid pointer") is no message for the host's log: the parent reports
    // the failed read itself.
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        ::dup2(quiet, STDERR_FILENO);
        ::close(quiet);
    }
    int status = 1;
    try {
        QVector<QStringList> rows;
        QString cause;
        const bool ok = readNative(nativePath, &rows, &cause);
        const QByteArray answer = encodeAnswer(ok, rows, cause);
        status = writeAll(writeEnd, answer.constData(), static_cast<size_t>(answer.size())) ? 0 : 2;
    } catch (...) {
        status = 3;
    }
    ::_exit(status);
}

QString brokenWorkbook()
{
    return u("Excel 工作簿已损坏或格式不受支持");
}

} // namespace

void CXlsReader::setChildTimeout(int milliseconds)
{
    childTimeoutMs = milliseconds > 0 ? milliseconds : kDefaultChildTimeoutMs;
}

bool CXlsReader::read(const QString& path, QVector<QStringList>* rows, QString* cause)
{
    rows->clear();
    const QByteArray nativePath = QFile::encodeName(path);
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        *cause = u("无法启动 Excel 工作簿的读取 (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        const int error = errno;
        ::close(ends[0]);
        ::close(ends[1]);
        *cause = u("无法启动 Excel 工作簿的读取 (%1)").arg(QString::fromLocal8Bit(std::strerror(error)));
        return false;
    }
    if (child == 0) {
        ::close(ends[0]);
        runChild(ends[1], nativePath);
    }
    ::close(ends[1]);
    const int readEnd = ends[0];

    QElapsedTimer clock;
    clock.start();
    const int limit = childTimeoutMs;
    QByteArray stream;
    enum { eReading, eEnded, eTimedOut, eTooLarge, eReadError } state = eReading;
    int readError = 0;
    char buffer[65536];
    while (state == eReading) {
        const qint64 left = limit - clock.elapsed();
        if (left <= 0) {
            state = eTimedOut;
            break;
        }
        pollfd watched{readEnd, POLLIN, 0};
        const int ready = ::poll(&watched, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            state = eReadError;
            readError = errno;
            break;
        }
        if (ready == 0)
            continue; // the clock decides at the top
        const ssize_t got = ::read(readEnd, buffer, sizeof buffer);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0) {
            state = eReadError;
            readError = errno;
        } else if (got == 0)
            state = eEnded;
        else if (stream.size() + got > kMaxStream)
            state = eTooLarge;
        else
            stream.append(buffer, static_cast<int>(got));
    }
    ::close(readEnd);
    if (state != eEnded)
        ::kill(child, SIGKILL);
    int status = 0;
    pid_t reaped = -1;
    do {
        reaped = ::waitpid(child, &status, 0);
    } while (reaped < 0 && errno == EINTR);

    switch (state) {
    case eTimedOut:
        *cause = u("读取 Excel 工作簿超时 (超过 %1 秒)，文件可能已损坏").arg((limit + 999) / 1000);
        return false;
    case eTooLarge:
        *cause = u("Excel 工作簿内容过多，无法导入");
        return false;
    case eReadError:
        *cause = u("读取 Excel 工作簿时出错 (%1)").arg(QString::fromLocal8Bit(std::strerror(readError)));
        return false;
    default:
        break;
    }
    // A host that ignores SIGCHLD has its children reaped for it (waitpid
    // then fails with ECHILD): the complete answer alone decides then.
    if (reaped == child && (!WIFEXITED(status) || WEXITSTATUS(status) != 0)) {
        // A signal or an error exit: FreeXL broke on the file.
        *cause = brokenWorkbook();
        return false;
    }
    bool ok = false;
    QString childCause;
    if (!AnswerDecoder(stream).decode(&ok, rows, &childCause)) {
        rows->clear();
        *cause = brokenWorkbook();
        return false;
    }
    if (!ok) {
        rows->clear();
        *cause = childCause;
        return false;
    }
    return true;
}

namespace {

bool readNative(const QByteArray& nativePath, QVector<QStringList>* rows, QString* cause)
{
    rows->clear();
    Handle handle;
    const int opened = freexl_open(nativePath.constData(), &handle.xls);
    if (opened != FREEXL_OK) {
        *cause = openFailure(opened);
        return false;
    }
    unsigned int info = 0;
    if (freexl_get_info(handle.xls, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED) {
        *cause = u("Excel 工作簿设有密码保护，请先取消密码再导入");
        return false;
    }
    unsigned int version = 0;
    if (freexl_get_info(handle.xls, FREEXL_BIFF_VERSION, &version) == FREEXL_OK && version != FREEXL_BIFF_VER_5
        && version != FREEXL_BIFF_VER_8) {
        *cause = u("不支持的旧版 Excel 格式 (BIFF %1)，请另存为 Excel 97-2003 或更新的格式").arg(version);
        return false;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(handle.xls, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
        *cause = u("Excel 工作簿中没有工作表");
        return false;
    }
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(handle.xls, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle.xls, &rowCount, &columnCount) != FREEXL_OK) {
        *cause = u("无法读取 Excel 工作簿的第一个工作表");
        return false;
    }

    rows->clear();
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList cells;
        int lastFilled = -1;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            const int got = freexl_get_cell_value(handle.xls, r, c, &cell);
            if (got != FREEXL_OK) {
                *cause = u("Excel 工作簿已损坏: 第 %1 行第 %2 列无法读取").arg(r + 1).arg(c + 1);
                return false;
            }
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = cellNumberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                if (cell.value.text_value)
                    text = QString::fromUtf8(cell.value.text_value);
                break;
            default: // FREEXL_CELL_NULL
                break;
            }
            if (!text.isEmpty())
                lastFilled = c;
            cells << text;
        }
        if (lastFilled < 0)
            continue;
        cells.erase(cells.begin() + lastFilled + 1, cells.end());
        rows->append(cells);
    }
    return true;
}

} // namespace

bool CXlsReader::readInProcess(const QString& path, QVector<QStringList>* rows, QString* cause)
{
    return readNative(QFile::encodeName(path), rows, cause);
}

// SPDX-License-Identifier: MIT
#include "hostapi/store/CTradeStoreConnection.h"

#include "hostapi/store/CTradeStoreSchema.h"
#include "hostapi/store/SqlErrorText.h"
#include "hostapi/support/HostLogger.h"
#include "hostapi/support/Utf8Text.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <log4cxx/logger.h>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

using hostkit::u;

namespace {

// SQLite's primary result code of a failed statement.
int sqliteCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xff) : -1;
}

bool isBusy(const QSqlError& error)
{
    const int code = sqliteCode(error);
    return code == 5 || code == 6; // SQLITE_BUSY, SQLITE_LOCKED
}

bool isDamaged(const QSqlError& error)
{
    const int code = sqliteCode(error);
    return code == 11 || code == 26; // SQLITE_CORRUPT, SQLITE_NOTADB
}

bool isReadOnly(const QSqlError& error)
{
    return sqliteCode(error) == SQLITE_READONLY;
}

// The system's text for errno.
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Free bytes below which a file system counts as full (a few of SQLite's
// pages).
constexpr unsigned long long kNearlyFull = 64 * 1024;

// What the system said about SQLite's last failed call on the connection,
// when that failure came from the file (a full disk, a failed write, a file
// that cannot be opened or written); empty otherwise. Asked before anything
// else runs on the connection, which would replace it.
QString systemErrorText(const QSqlDatabase& db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return QString();
    sqlite3* connection = *static_cast<sqlite3* const*>(handle.constData());
    if (!connection)
        return QString();
    const int code = sqlite3_errcode(connection) & 0xff;
    if (code != SQLITE_IOERR && code != SQLITE_FULL && code != SQLITE_CANTOPEN && code != SQLITE_READONLY)
        return QString();
    const int error = sqlite3_system_errno(connection);
    if (error != 0)
        return systemText(error);
    // A write the system cut short is SQLITE_FULL without an errno: the
    // file system says whether it is full.
    struct statvfs fileSystem = {};
    const QByteArray directory = QFile::encodeName(QFileInfo(db.databaseName()).absolutePath());
    if (code == SQLITE_FULL && ::statvfs(directory.constData(), &fileSystem) == 0
        && static_cast<unsigned long long>(fileSystem.f_bavail) * fileSystem.f_frsize < kNearlyFull)
        return systemText(ENOSPC);
    return QString();
}

// failure, with the system's word on it where it has one.
void addSystemError(const QSqlDatabase& db, QString& failure)
{
    const QString system = systemErrorText(db);
    if (!system.isEmpty() && !failure.contains(system))
        failure += u(" (系统: %1)").arg(system);
}

std::atomic<int> g_nConnections{0};

} // namespace

CTradeStoreConnection::CTradeStoreConnection()
    : m_strConnection(QStringLiteral("strategytrades-%1").arg(++g_nConnections))
{
}

CTradeStoreConnection::~CTradeStoreConnection()
{
    close();
}

CTradeStoreConnection::EOpenResult CTradeStoreConnection::open(const QString& path)
{
    close();
    m_strAsideFile.clear();
    m_strMessage.clear();
    const QString file = QFileInfo(path).absoluteFilePath();
    bool created = false;
    QString failure;
    EOpenResult result = lock(file, failure);
    if (result == eOpened)
        result = openFile(file, created, failure);
    if (result == eRecovered) {
        // The damaged file (and its journal) goes aside, then a fresh store.
        if (!setAside(file, failure)) {
            m_strMessage = u("策略交易数据库 %1 已损坏, 且无法改名保留: %2").arg(file, failure);
            close();
            return eFailed;
        }
        const QString damage = failure;
        QString again;
        const EOpenResult fresh = openFile(file, created, again);
        if (fresh != eOpened || !created) {
            m_strMessage = u("策略交易数据库 %1 已损坏, 原文件已改名保留为 %2; 无法新建数据库: %3")
                               .arg(file, m_strAsideFile, again);
            close();
            return eFailed;
        }
        m_strMessage = u("策略交易数据库 %1 已损坏 (%3), 原文件已改名保留为 %2, 已新建空的数据库。")
                           .arg(file, m_strAsideFile, damage);
    } else {
        switch (result) {
        case eLocked:
            m_strMessage = u("策略交易数据库 %1 正被另一个运行中的程序使用, 请先关闭它。").arg(file);
            break;
        case eTooNew:
            m_strMessage = u("策略交易数据库 %1 由较新的版本写入(%2), 本程序不能使用它, 文件未作改动。")
                               .arg(file, failure);
            break;
        case eFailed:
            m_strMessage = u("无法打开策略交易数据库 %1: %2").arg(file, failure);
            break;
        default:
            break;
        }
        if (result == eLocked || result == eTooNew || result == eFailed) {
            close();
            LOG4CXX_INFO(hostLogger(), m_strMessage.toStdString());
            return result;
        }
    }
    m_strPath = file;
    m_bOpen = true;
    m_bCreated = created;
    if (!m_strMessage.isEmpty())
        LOG4CXX_INFO(hostLogger(), m_strMessage.toStdString());
    return result == eRecovered ? eRecovered : (created ? eCreated : eOpened);
}

CTradeStoreConnection::EOpenResult CTradeStoreConnection::lock(const QString& path, QString& failure)
{
    const QString directory = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(directory)) {
        failure = u("无法创建目录 %1").arg(directory);
        return eFailed;
    }
    // WAL needs its journal beside the file, and the lock file lives there.
    if (::access(QFile::encodeName(directory).constData(), W_OK) != 0) {
        failure = u("目录 %1 是只读的 (%2), 无法写入数据库").arg(directory, systemText(errno));
        return eFailed;
    }
    // SQLite's own exclusive lock is taken in several steps (a shared lock
    // first), so two shells starting together could each see the other's
    // and both give up. One lock taken in a single step decides first: the
    // loser is refused at once; the kernel drops it with the process.
    const QByteArray lockFile = QFile::encodeName(path + QStringLiteral(".lock"));
    const int fd = ::open(lockFile.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        failure = u("无法打开锁文件 %1: %2").arg(QFile::decodeName(lockFile), systemText(errno));
        return eFailed;
    }
    int locked = 0;
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return eLocked;
        failure = u("无法锁定 %1: %2").arg(QFile::decodeName(lockFile), systemText(error));
        return eFailed;
    }
    m_nLockFd = fd;
    return eOpened;
}

CTradeStoreConnection::EOpenResult CTradeStoreConnection::openFile(const QString& path, bool& created, QString& failure)
{
    const QFileInfo info(path);
    if (info.exists()) {
        // An empty file is no store that SQLite would refuse, but neither is
        // it the one that was there: it goes aside like a damaged one.
        if (info.size() == 0) {
            failure = u("文件长度为 0");
            return eRecovered;
        }
        if (::access(QFile::encodeName(path).constData(), W_OK) != 0) {
            failure = u("文件是只读的 (%1), 本程序需要写入它").arg(systemText(errno));
            return eFailed;
        }
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_strConnection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=200"));
        if (!db.open()) {
            failure = sqlErrorText(db.lastError());
            return eFailed;
        }
    }
    QSqlDatabase db = QSqlDatabase::database(m_strConnection, false);
    // Classifies a failed statement; closes the connection first.
    auto failed = [&](const QSqlError& error) {
        failure = sqlErrorText(error);
        addSystemError(db, failure);
        if (isReadOnly(error))
            failure = u("文件是只读的 (%1), 本程序需要写入它").arg(failure);
        db.close();
        if (isBusy(error))
            return eLocked;
        if (isDamaged(error))
            return eRecovered;
        return eFailed;
    };
    QSqlQuery query(db);
    // The exclusive lock is taken by the first transaction and kept until the
    // connection closes. Nothing is written before the file is known to be a
    // store of ours that this build can read.
    if (!query.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")))
        return failed(query.lastError());
    if (!query.exec(QStringLiteral("BEGIN EXCLUSIVE")) || !query.exec(QStringLiteral("COMMIT")))
        return failed(query.lastError());
    if (!query.exec(QStringLiteral("PRAGMA quick_check")))
        return failed(query.lastError());
    QStringList problems;
    while (query.next())
        problems << query.value(0).toString();
    if (problems != QStringList{QStringLiteral("ok")}) {
        failure = problems.join(QStringLiteral("; "));
        db.close();
        return eRecovered;
    }
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return failed(query.lastError());
    const int version = query.value(0).toInt();
    if (version > CTradeStoreSchema::kVersion) {
        failure = u("结构版本 %1, 本程序支持到 %2").arg(version).arg(CTradeStoreSchema::kVersion);
        db.close();
        return eTooNew;
    }
    if (version == 0) {
        // Version 0 is an empty file; one that holds tables is not ours.
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return failed(query.lastError());
        if (query.value(0).toInt() != 0) {
            failure = u("不是策略交易数据库");
            db.close();
            return eRecovered;
        }
    }
    // Only a file that is ours is switched to WAL (which rewrites its header).
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.next())
        return failed(query.lastError());
    if (query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        failure = u("无法使用 WAL 日志模式");
        db.close();
        return eFailed;
    }
    if (!query.exec(QStringLiteral("PRAGMA synchronous = FULL")))
        return failed(query.lastError());
    query.finish();
    created = version == 0;
    // All steps in one transaction: an older store is either fully migrated
    // or left as it was.
    const auto upgrade = [version](QSqlDatabase& tx, QString& stepFailure) {
        return CTradeStoreSchema::upgrade(tx, version, stepFailure);
    };
    if (version < CTradeStoreSchema::kVersion && !transaction(upgrade, failure)) {
        db.close();
        return eFailed;
    }
    return eOpened;
}

bool CTradeStoreConnection::setAside(const QString& path, QString& failure)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = QStringLiteral("%1.corrupt-%2").arg(path, stamp);
    for (int n = 2; QFile::exists(aside) || QFile::exists(aside + QStringLiteral("-wal")); ++n)
        aside = QStringLiteral("%1.corrupt-%2-%3").arg(path, stamp).arg(n);
    QSqlDatabase::removeDatabase(m_strConnection);
    if (!QFile::rename(path, aside)) {
        failure = u("无法改名为 %1").arg(aside);
        return false;
    }
    // The journal belongs with the file it was written for.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(path + suffix) && !QFile::rename(path + suffix, aside + suffix)) {
            failure = u("无法改名 %1").arg(path + suffix);
            return false;
        }
    }
    m_strAsideFile = aside;
    return true;
}

void CTradeStoreConnection::close()
{
    if (QSqlDatabase::contains(m_strConnection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_strConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_strConnection);
    }
    // After SQLite has let go of the file.
    if (m_nLockFd >= 0) {
        ::close(m_nLockFd);
        m_nLockFd = -1;
    }
    m_bOpen = false;
    m_bCreated = false;
    m_strPath.clear();
}

bool CTradeStoreConnection::isOpen() const
{
    return m_bOpen;
}

QString CTradeStoreConnection::path() const
{
    return m_strPath;
}

QString CTradeStoreConnection::asideFile() const
{
    return m_strAsideFile;
}

QString CTradeStoreConnection::connectionName() const
{
    return m_strConnection;
}

QString CTradeStoreConnection::message() const
{
    return m_strMessage;
}

bool CTradeStoreConnection::created() const
{
    return m_bCreated;
}

QSqlDatabase CTradeStoreConnection::database() const
{
    return QSqlDatabase::database(m_strConnection, false);
}

bool CTradeStoreConnection::transaction(const std::function<bool(QSqlDatabase& db, QString& failure)>& body,
                                        QString& failure) const
{
    QSqlDatabase db = database();
    if (!db.isOpen()) {
        failure = u("数据库未打开");
        return false;
    }
    if (!db.transaction()) {
        failure = sqlErrorText(db.lastError());
        addSystemError(db, failure);
        return false;
    }
    if (!body(db, failure)) {
        addSystemError(db, failure);
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        failure = sqlErrorText(db.lastError());
        addSystemError(db, failure);
        db.rollback();
        return false;
    }
    return true;
}

// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>

class QSqlDatabase;

// The trade store's SQLite file and its one connection. The file is opened
// with an exclusive lock that lasts as long as the connection, so that a
// second shell on the same file is refused instead of writing beside the
// first: a lock on "<file>.lock" taken in one step (flock), so that of two
// shells started together exactly one opens, then SQLite's own. It is then
// checked, brought up to this build's schema
// (CTradeStoreSchema, all steps in one transaction) and switched to WAL
// journal mode, synchronous FULL. A file that is not a readable store of
// ours, or an empty file, is renamed aside with its journal (never deleted)
// and a fresh one made. A read-only file or directory is refused with a
// message that says so; a failed write names the system's error where
// SQLite had one (a full disk). Every change goes through transaction(), so a process killed at any
// moment leaves the file holding exactly the changes committed before.
//
// It knows files and SQL only: what the tables hold is CTradeStoreTables'.
class CTradeStoreConnection
{
public:
    enum EOpenResult {
        eOpened,    // an existing store, migrated when it was older
        eCreated,   // a new, empty store
        eRecovered, // the file was damaged: kept aside (asideFile()), a new store made
        eLocked,    // another running shell holds the file
        eTooNew,    // written by a newer version; left untouched
        eFailed,    // cannot be opened or read; left untouched
    };

    CTradeStoreConnection();
    // Closes the file.
    ~CTradeStoreConnection();
    CTradeStoreConnection(const CTradeStoreConnection&) = delete;
    CTradeStoreConnection& operator=(const CTradeStoreConnection&) = delete;

    // Opens (creating it when missing) the file, its directory too; closes
    // the file open before. On eLocked, eTooNew and eFailed nothing is open
    // and the file is as it was. message() tells what happened, naming the
    // file.
    EOpenResult open(const QString& path);
    void close();
    bool isOpen() const;
    // The open file's absolute path; empty when none is open.
    QString path() const;
    // Where a damaged file was moved by the last open (eRecovered).
    QString asideFile() const;
    // The name of the QtSql connection (QSqlDatabase::database(name)).
    QString connectionName() const;
    // The text of the last open that did not simply succeed; empty after a
    // plain open.
    QString message() const;
    // Whether this open made the store (the file was missing, or held no
    // table yet).
    bool created() const;

    // The open connection, for reads; not open when the file is not.
    QSqlDatabase database() const;
    // Runs body on the open connection in one transaction: committed when
    // body and the commit succeed, rolled back otherwise. False, with
    // failure set (by body, or here), when it did not commit.
    bool transaction(const std::function<bool(QSqlDatabase& db, QString& failure)>& body, QString& failure) const;

private:
    // Takes the lock file of path (eOpened), or tells why not.
    EOpenResult lock(const QString& path, QString& failure);
    EOpenResult openFile(const QString& path, bool& created, QString& failure);
    bool setAside(const QString& path, QString& failure);

    QString m_strConnection;
    QString m_strPath;
    QString m_strAsideFile;
    QString m_strMessage;
    bool m_bOpen = false;
    bool m_bCreated = false;
    // The lock file, held while open; -1 when not.
    int m_nLockFd = -1;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/files/EFileType.h"
#include "hostapi/support/HostApiExport.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVector>

#include <boost/function.hpp>

#include <functional>
#include <memory>

// The host's file client: reads a list file off the GUI thread and hands it
// to a callback line by line on the GUI thread, then emits sigReadFinished
// with the read's id.
//
// A binary workbook is read by a reader program (CXlsReader) that the
// client waits for on the GUI thread without blocking it (CXlsChildRead):
// workbooks whose reader never answers hold none of the two workers, so the
// reads queued behind them go on at once.
//
// The reader is chosen by the file's content (CImportFileReader): CSV text in
// UTF-8 or GB18030, a binary Excel workbook (.xls) or an Office Open XML one
// (.xlsx), of which the first sheet is read. The type decides only how the
// cells of a line are joined: by commas (eFileTypeCsv) or by tabs
// (eFileTypeExcel), whatever the file holds.
//
// A file that cannot be read (missing, a folder, no regular file, empty, too
// large, damaged, encrypted, of a foreign kind, of an unknown encoding, more
// content than an import may hold: CReadBudget) delivers no line and ends
// with ok false and a message that names the file and the cause.
class HOSTAPI_EXPORT CFileClient : public QObject
{
    Q_OBJECT

public:
    static CFileClient* instance();

    // Starts reading path: requestId receives the read's id at once; the
    // lines reach callback afterwards, in batches from the event loop (or
    // all before this returns when synchronous), then sigReadFinished(
    // requestId, ok, message) follows. The callback's result is not used.
    // Returns false when the file does not exist (the read still ends with
    // its signal).
    bool readFileByLine(int& requestId, EFileType type, const QString& path,
                        boost::function<int(const QString&)> callback);

    // Reads inside readFileByLine instead of on a worker thread (tests).
    void setSynchronous(bool synchronous);
    // The longest stretch of lines handed out in one event-loop turn.
    static const int kSliceMilliseconds = 8;

signals:
    // A read ended; message says why when ok is false.
    void sigReadFinished(int requestId, bool ok, QString message);

private:
    // A read's rows are joined into lines one at a time as they are handed
    // out, each row dropped once its line is made: an import never holds its
    // rows and all their lines at once.
    struct Read {
        boost::function<int(const QString&)> callback;
        QVector<QStringList> rows;
        QChar separator;
        int next = 0;
        bool ok = false;
        QString message;
    };

    CFileClient() = default;

    // Reads the rows (any thread). Whatever fails in the read, even memory,
    // ends in ok false with a message: nothing is thrown out of a worker.
    // With leaveXls a binary workbook is not read: true then, and the
    // caller reads it with readWorkbook.
    static bool readLines(EFileType type, const QString& path, Read* read, bool leaveXls = false);
    // Runs a binary workbook's reader program and waits for it on the GUI
    // thread (CXlsChildRead), so that a program that never answers holds no
    // worker; its answer is decoded on a worker, then the read is delivered.
    void readWorkbook(int requestId, const QString& path, const std::shared_ptr<Read>& read);
    static void failRead(const QString& path, const QString& cause, Read* read);
    // Runs a step of a read, turning whatever it throws into a failed read.
    static void guarded(const QString& path, Read* read, const std::function<void()>& step);
    // Hands out the next slice of a read's lines, then ends it (GUI thread).
    void deliver(int requestId);

    int m_nLastRequestId = 0;
    bool m_bSynchronous = false;
    QHash<int, std::shared_ptr<Read>> m_hashReads;
    QThreadPool m_pool;
};

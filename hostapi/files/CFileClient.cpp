// SPDX-License-Identifier: MIT
#include "hostapi/files/CFileClient.h"

#include "hostapi/files/CImportFileReader.h"
#include "hostapi/files/CXlsChildRead.h"
#include "hostapi/files/CXlsReader.h"
#include "hostapi/support/Utf8Text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>

#include <exception>
#include <new>

using hostkit::u;

CFileClient* CFileClient::instance()
{
    // Never destroyed: widgets may still be connected to it at shutdown, and
    // a worker may still post its lines to it.
    static CFileClient* client = [] {
        auto* created = new CFileClient;
        // At most two files are read at once and the rest queue, so reads can end in another order
        // than they began; the id tells them apart.
        created->m_pool.setMaxThreadCount(2);
        return created;
    }();
    return client;
}

bool CFileClient::readFileByLine(int& requestId, EFileType type, const QString& path,
                                 boost::function<int(const QString&)> callback)
{
    requestId = ++m_nLastRequestId;
    const int id = requestId;
    const bool exists = QFileInfo::exists(path);
    auto read = std::make_shared<Read>();
    read->callback = std::move(callback);
    if (m_bSynchronous) {
        readLines(type, path, read.get());
        m_hashReads.insert(id, read);
        deliver(id);
        return exists;
    }
    m_pool.start([this, id, type, path, read]() {
        const bool xlsLeft = readLines(type, path, read.get(), true);
        // The lines go to the GUI thread, where the client lives; a binary
        // workbook's reader program is waited for there, without a thread.
        QMetaObject::invokeMethod(
            this,
            [this, id, path, read, xlsLeft]() {
                if (xlsLeft) {
                    readWorkbook(id, path, read);
                    return;
                }
                m_hashReads.insert(id, read);
                deliver(id);
            },
            Qt::QueuedConnection);
    });
    return exists;
}

void CFileClient::readWorkbook(int requestId, const QString& path, const std::shared_ptr<Read>& read)
{
    auto* child = new CXlsChildRead(path, this);
    connect(child, &CXlsChildRead::sigFinished, this,
            [this, child, requestId, path, read](bool started, const CXlsReader::CChildEnd& end, const QString& cause) {
                child->deleteLater();
                if (!started) {
                    failRead(path, cause, read.get());
                    m_hashReads.insert(requestId, read);
                    deliver(requestId);
                    return;
                }
                // Decoding the answer is the pool's again: a large sheet
                // takes a while.
                m_pool.start([this, requestId, path, read, end]() {
                    guarded(path, read.get(), [&] {
                        QString why;
                        read->ok = CXlsReader::finishRead(end, &read->rows, &why);
                        if (!read->ok)
                            failRead(path, why, read.get());
                    });
                    QMetaObject::invokeMethod(
                        this,
                        [this, requestId, read]() {
                            m_hashReads.insert(requestId, read);
                            deliver(requestId);
                        },
                        Qt::QueuedConnection);
                });
            });
    child->start();
}

void CFileClient::setSynchronous(bool synchronous)
{
    m_bSynchronous = synchronous;
}

void CFileClient::failRead(const QString& path, const QString& cause, Read* read)
{
    read->rows.clear();
    read->ok = false;
    read->message = u("无法读取文件 %1: %2").arg(QDir::toNativeSeparators(path), cause);
}

void CFileClient::guarded(const QString& path, Read* read, const std::function<void()>& step)
{
    try {
        step();
    } catch (const std::bad_alloc&) {
        failRead(path, u("内存不足"), read);
    } catch (const std::exception& error) {
        failRead(path, QString::fromLocal8Bit(error.what()), read);
    } catch (...) {
        failRead(path, u("读取时出现未知错误"), read);
    }
}

bool CFileClient::readLines(EFileType type, const QString& path, Read* read, bool leaveXls)
{
    read->separator = type == eFileTypeCsv ? QLatin1Char(',') : QLatin1Char('\t');
    bool xlsLeft = false;
    guarded(path, read, [&] {
        QString cause;
        read->ok = CImportFileReader::read(path, &read->rows, &cause,
                                           leaveXls ? CImportFileReader::EXlsReading::Caller
                                                    : CImportFileReader::EXlsReading::ChildProcess,
                                           &xlsLeft);
        if (!read->ok && !xlsLeft)
            failRead(path, cause, read);
    });
    return xlsLeft;
}

void CFileClient::deliver(int requestId)
{
    const auto found = m_hashReads.find(requestId);
    if (found == m_hashReads.end())
        return;
    // Holds the Read itself, because a callback that starts another read can insert into the hash
    // and invalidate the iterator.
    const std::shared_ptr<Read> read = found.value();
    QElapsedTimer clock;
    clock.start();
    const int count = read->rows.size();
    while (read->next < count) {
        // The callback may start another read or end the program's interest
        // in this one; the line is made before it runs.
        QStringList& cells = read->rows[read->next++];
        const QString line = cells.join(read->separator);
        cells = QStringList();
        if (read->callback)
            read->callback(line);
        // The clock is checked after every 32nd line: 100 rows check it at 32, 64 and 96.
        // Read::next keeps the place for the next turn.
        if (!m_bSynchronous && (read->next & 31) == 0 && clock.elapsed() >= kSliceMilliseconds) {
            QTimer::singleShot(0, this, [this, requestId]() { deliver(requestId); });
            return;
        }
    }
    m_hashReads.remove(requestId);
    emit sigReadFinished(requestId, read->ok, read->message);
}

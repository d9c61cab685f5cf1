#pragma once

#include "hostapi/EFileType.h"
#include "hostapi/HostApiExport.h"

#include <QObject>
#include <QString>

#include <boost/function.hpp>

// The host's file client: reads a file and hands it to a callback line by
// line, on the GUI thread, then emits sigReadFinished with the read's id.
//
// Text files are read as UTF-8 (a byte-order mark is dropped), or as GB18030
// when they are not valid UTF-8. An Excel read takes a text export of the
// sheet: tab-separated lines, or comma-separated ones whose commas become
// tabs; a binary workbook cannot be read and ends with ok false.
class HOSTAPI_EXPORT CFileClient : public QObject
{
    Q_OBJECT

public:
    static CFileClient* instance();

    // Starts reading path: requestId receives the read's id at once; the
    // lines reach callback afterwards (from the event loop, or before this
    // returns when synchronous), then sigReadFinished(requestId, ok, message)
    // follows. A missing file ends with ok false and no lines. Returns false
    // when the file does not exist.
    bool readFileByLine(int& requestId, EFileType type, const QString& path,
                        boost::function<int(const QString&)> callback);

    // Reads inside readFileByLine instead of from the event loop (tests).
    void setSynchronous(bool synchronous);

signals:
    // A read ended; message says why when ok is false.
    void sigReadFinished(int requestId, bool ok, QString message);

private:
    CFileClient() = default;

    void runRead(int requestId, EFileType type, const QString& path,
                 const boost::function<int(const QString&)>& callback);

    int m_nLastRequestId = 0;
    bool m_bSynchronous = false;
};

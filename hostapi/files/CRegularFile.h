// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QByteArray>
#include <QString>

// The one check before the host reads a file that a trader or another
// program put in place (an import list, the host profile, a saved parameter
// set): only a regular file of at most a given size is read, and it is read
// whole. The file is opened without waiting and checked on the opened
// descriptor, so a FIFO (whose open or read waits for a writer), a device
// (/dev/zero never ends) or a file swapped in between a check and the read is
// refused, never waited on; a file that grows past the limit while it is read
// is refused too.
class HOSTAPI_EXPORT CRegularFile
{
public:
    enum EResult {
        eRead, // bytes holds the whole file
        eMissing,
        eFolder,
        eNotRegular, // a FIFO, a socket, a device
        eTooLarge,
        eNoPermission,
        eOpenFailed, // systemError says why
        eReadFailed, // systemError says why
    };

    // Reads the file at path when it is a regular file of at most maxSize
    // bytes. *bytes is empty unless the result is eRead.
    CRegularFile(const QString& path, qint64 maxSize);
    // The same for a path as the file system spells it.
    CRegularFile(const QByteArray& nativePath, qint64 maxSize);

    EResult result() const { return m_eResult; }
    bool isRead() const { return m_eResult == eRead; }
    const QByteArray& bytes() const { return m_bytes; }
    // The file's size when it was found too large (else 0).
    qint64 size() const { return m_nSize; }
    // The system's message for eOpenFailed and eReadFailed (else empty).
    const QString& systemError() const { return m_strSystemError; }

    // Why the file was not read, in the words a trader reads (Chinese).
    QString cause() const;

private:
    EResult m_eResult = eReadFailed;
    QByteArray m_bytes;
    qint64 m_nMaxSize = 0;
    qint64 m_nSize = 0;
    QString m_strSystemError;
};

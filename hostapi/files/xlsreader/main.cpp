// SPDX-License-Identifier: MIT
// xls-reader: reads the first sheet of one binary Excel workbook with FreeXL
// and writes the rows, or the cause of the failure, to its standard output as
// one CXlsAnswer. CXlsReader::read starts it for every .xls a trader imports,
// so that a workbook that breaks FreeXL breaks only this process.
//
//   xls-reader PATH
//
// PATH is taken as the file system spells it. Exits 0 when the answer was
// written (a read that failed included), non-zero when it could not be.

#include "hostapi/files/CXlsAnswer.h"
#include "hostapi/files/CXlsSheetReader.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <new>

namespace {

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

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: xls-reader PATH\n");
        return 64;
    }
    try {
        QVector<QStringList> rows;
        QString cause;
        const bool ok = CXlsSheetReader::readFirstSheet(QByteArray(argv[1]), &rows, &cause);
        const QByteArray answer = CXlsAnswer::encode(ok, rows, cause);
        return writeAll(STDOUT_FILENO, answer.constData(), static_cast<size_t>(answer.size())) ? 0 : 2;
    } catch (const std::bad_alloc&) {
        return 3;
    }
}

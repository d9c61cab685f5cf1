// SPDX-License-Identifier: MIT
// Fuzz target of the list-file readers as the file client runs them: the
// bytes are sniffed and read as an XLS (FreeXL, from a file), an XLSX
// (libzip and the XML reader) or CSV text. Nothing may crash, and a file
// that cannot be read must say why. The XLS is read in this process, not in
// the child the file client reads it in: libFuzzer sees no coverage of a
// child, and a crash of FreeXL is what the fuzzer is here to find (the ones
// known are in fuzz/known/).

#include "hostapi/files/CImportFileReader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 20)
        return 0;
    // FreeXL reads files: the input goes to an in-memory one.
    const int fd = memfd_create("workbook", 0);
    if (fd < 0)
        return 0;
    size_t written = 0;
    while (written < size) {
        const ssize_t got = write(fd, data + written, size - written);
        if (got <= 0) {
            close(fd);
            return 0;
        }
        written += static_cast<size_t>(got);
    }
    const QString path = QStringLiteral("/proc/self/fd/%1").arg(fd);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QVector<QStringList> rows;
    QString cause;
    const bool ok = CImportFileReader::readContent(bytes, path, &rows, &cause,
                                                        CImportFileReader::EXlsReading::InProcess);
    close(fd);
    if (!ok && cause.isEmpty())
        std::abort();
    if (!ok && !rows.isEmpty())
        std::abort(); // a failed read hands out nothing
    return 0;
}

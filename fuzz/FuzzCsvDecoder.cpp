// SPDX-License-Identifier: MIT
// Fuzz target of the CSV decoder: any bytes are decoded (UTF-8, GB18030 or
// refused) and split into rows; every decoded row must come out whole.

#include "hostapi/files/CCsvDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QVector<QStringList> rows;
    QString cause;
    if (!CCsvDecoder::read(bytes, &rows, &cause)) {
        if (cause.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    for (const QStringList& row : rows) {
        if (row.isEmpty())
            std::abort(); // an empty row is left out, never delivered
    }
    return 0;
}

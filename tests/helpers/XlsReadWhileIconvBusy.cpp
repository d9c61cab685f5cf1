// SPDX-License-Identifier: MIT
// Reads a workbook with CXlsReader::read while another thread of the process
// is inside iconv_open and holds the C library's conversion lock (the gate
// module in GCONV_GATE_DIR keeps it there), as a host thread that converts
// text at that moment would.
//
//   xls-read-while-iconv-busy FILE
//
// Prints "rows N" or "failed CAUSE", then lets the other thread finish.
// Exits 0 when the read gave rows, 1 when it failed, 3 when the other thread
// never reached the lock.

#include "hostapi/files/CXlsReader.h"

#include <QCoreApplication>

#include <iconv.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: xls-read-while-iconv-busy FILE\n");
        return 2;
    }
    // Before anything in the process opens a conversion: the C library reads
    // its module list once.
    ::setenv("GCONV_PATH", GCONV_GATE_DIR, 1);
    int entered[2], go[2];
    if (::pipe(entered) != 0 || ::pipe(go) != 0)
        return 2;
    ::setenv("GCONV_GATE_ENTERED_FD", std::to_string(entered[1]).c_str(), 1);
    ::setenv("GCONV_GATE_GO_FD", std::to_string(go[0]).c_str(), 1);
    QCoreApplication app(argc, argv);

    std::thread converter([]() {
        const iconv_t conversion = ::iconv_open("STRATEGYTRADE-GATE//", "UTF-8");
        if (conversion != reinterpret_cast<iconv_t>(-1))
            ::iconv_close(conversion);
    });
    pollfd watched{entered[0], POLLIN, 0};
    const bool holding = ::poll(&watched, 1, 10000) == 1;
    int status = 3;
    if (holding) {
        CXlsReader::setChildTimeout(5000);
        QVector<QStringList> rows;
        QString cause;
        if (CXlsReader::read(QString::fromLocal8Bit(argv[1]), &rows, &cause)) {
            std::printf("rows %d\n", rows.size());
            status = 0;
        } else {
            std::printf("failed %s\n", cause.toUtf8().constData());
            status = 1;
        }
    } else {
        std::printf("the converting thread never reached the lock\n");
    }
    std::fflush(stdout);
    const char byte = '1';
    (void)::write(go[1], &byte, 1);
    converter.join();
    return status;
}

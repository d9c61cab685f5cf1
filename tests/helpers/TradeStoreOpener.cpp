// SPDX-License-Identifier: MIT
// Opens a trade database when told to and holds it until told to go. The
// database tests start two of these together to see that of two shells
// starting at the same moment exactly one gets the file.
//
//   trade-store-opener DB
//
// Reads one line from stdin, opens DB (CTradeDatabase::open), writes
// "opened" or "refused <message>" on one line, then waits for the end of
// stdin before it closes the database and exits.

#include "hostapi/store/CTradeDatabase.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: trade-store-opener DB\n");
        return 2;
    }
    char line[64];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;
    CTradeDatabase database;
    const CTradeDatabase::EOpenResult opened = database.open(QString::fromLocal8Bit(argv[1]));
    if (opened == CTradeDatabase::eOpened || opened == CTradeDatabase::eCreated)
        std::printf("opened\n");
    else
        std::printf("refused %s\n", database.message().toUtf8().constData());
    std::fflush(stdout);
    while (std::fgets(line, sizeof line, stdin)) {
    }
    return 0;
}

// SPDX-License-Identifier: MIT
// Runs every file of the given corpus directories (or the given files) once
// through the target's LLVMFuzzerTestOneInput, in name order, so that an input
// that once broke an invariant keeps being tried in every build. A target that
// breaks its invariant aborts; a directory without any input fails, so that a
// misnamed corpus cannot pass unnoticed.

#include "fuzz/FuzzCheck.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool runFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::fprintf(stderr, "replaying %s (%d bytes)\n", qPrintable(path), static_cast<int>(bytes.size()));
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR_OR_FILE...\n", argv[0]);
        return 2;
    }
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QStringList files;
        if (QFileInfo(arg).isDir()) {
            const QDir dir(arg);
            for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
                files << dir.filePath(name);
            if (files.isEmpty()) {
                std::fprintf(stderr, "%s holds no input\n", qPrintable(arg));
                return 1;
            }
        } else {
            files << arg;
        }
        for (const QString& path : files) {
            if (!runFile(path))
                return 1;
            ++replayed;
        }
    }
    fuzzhost::shutdown();
    std::printf("replayed %d inputs\n", replayed);
    return 0;
}

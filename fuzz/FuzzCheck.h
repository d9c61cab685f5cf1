#pragma once

// What every fuzz target shares: the check of its invariant, and the one
// application object that widgets and the services' signals need.

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <memory>

// Stops the run with the input kept when an invariant does not hold: libFuzzer
// saves the input as a crash, the replay test fails.
#define FUZZ_CHECK(condition, message)                                                    \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "%s:%d: invariant broken: %s (%s)\n", __FILE__, __LINE__, \
                         #condition, QString(message).toUtf8().constData());              \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

namespace fuzzhost {

// The application of the run, made on first use (offscreen unless a platform
// is set). It is destroyed when the process exits, after every object that a
// target made later on first use (function-local statics), so that Qt frees
// what it holds (fonts, screens) and leak checks see only real leaks.
inline QApplication* application()
{
    static int argc = 1;
    static char name[] = "strategytrade-fuzz";
    static char* argv[] = {name, nullptr};
    static const std::unique_ptr<QApplication> app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto created = std::make_unique<QApplication>(argc, argv);
        QApplication::setApplicationName(QStringLiteral("strategytrade-fuzz"));
        return created;
    }();
    return app.get();
}

} // namespace fuzzhost

// SPDX-License-Identifier: MIT
#pragma once

// What every fuzz target shares: the check of its invariant, and the one
// application object that widgets and the services' signals need, with the
// objects that must go before it.

#include <QApplication>
#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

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
// is set). The replay driver ends the run with shutdown(); libFuzzer ends it
// with exit(), which leaves the application and the targets' objects alone
// (destroying the application while the targets' widgets live would crash).
inline QApplication*& applicationSlot()
{
    static QApplication* app = nullptr;
    return app;
}

inline std::vector<std::function<void()>>& cleanups()
{
    static std::vector<std::function<void()>> list;
    return list;
}

inline QApplication* application()
{
    static int argc = 1;
    static char name[] = "strategytrade-fuzz";
    static char* argv[] = {name, nullptr};
    QApplication*& app = applicationSlot();
    if (!app) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = new QApplication(argc, argv);
        QApplication::setApplicationName(QStringLiteral("strategytrade-fuzz"));
    }
    return app;
}

// Registers what shutdown() destroys before the application: the widgets and
// other objects a target made on first use.
inline void atShutdown(std::function<void()> cleanup)
{
    cleanups().push_back(std::move(cleanup));
}

// Destroys the registered objects (last registered first), then the
// application, while main still runs: Qt frees its font caches only when the
// application goes before the process's exit, so leak checks then see only
// real leaks.
inline void shutdown()
{
    while (!cleanups().empty()) {
        const std::function<void()> cleanup = std::move(cleanups().back());
        cleanups().pop_back();
        cleanup();
    }
    delete applicationSlot();
    applicationSlot() = nullptr;
}

} // namespace fuzzhost

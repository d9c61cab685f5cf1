#include "shell/CShellWindow.h"
#include "shell/ShellPage.h"

#include "hostapi/CHostDirectories.h"
#include "hostapi/CHostProfile.h"
#include "hostapi/CUiResource.h"
#include "hostapi/HostLogger.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <log4cxx/consoleappender.h>
#include <log4cxx/fileappender.h>
#include <log4cxx/patternlayout.h>

#include <cstring>

namespace {

// The host's standard logger writes to the console and to a file in the
// application-data directory.
void configureLogging()
{
    log4cxx::LayoutPtr layout(new log4cxx::PatternLayout(LOG4CXX_STR("%d{yyyy-MM-dd HH:mm:ss} %-5p %c - %m%n")));
    log4cxx::LoggerPtr root = log4cxx::Logger::getRootLogger();
    root->removeAllAppenders();
    root->addAppender(log4cxx::AppenderPtr(new log4cxx::ConsoleAppender(layout)));
    if (CHostDirectories::instance()->ensureAppDataDir()) {
        const QString file = QDir(CHostDirectories::instance()->appDataDir()).filePath("strategy-host.log");
        root->addAppender(
            log4cxx::AppenderPtr(new log4cxx::FileAppender(layout, file.toStdString(), true)));
    }
    root->setLevel(log4cxx::Level::getInfo());
}

// Renders the main window and every page offscreen into DIR/<name>.png.
// Returns the exit code.
int writeScreenshots(const QString& directory, const QString& profilePath)
{
    if (!QDir().mkpath(directory)) {
        QTextStream(stderr) << "strategy-host: cannot create " << directory << '\n';
        return 1;
    }
    int failures = 0;
    {
        CShellWindow window(profilePath);
        window.show();
        QApplication::processEvents();
        const QString file = QDir(directory).filePath("strategy-host.png");
        if (!window.grab().save(file))
            ++failures;
    }
    for (const ShellPage& page : allShellPages()) {
        QWidget* widget = page.create(nullptr);
        if (!widget)
            continue;
        widget->setAutoFillBackground(true);
        widget->show();
        QApplication::processEvents();
        const QString file = QDir(directory).filePath(page.screenshotName + ".png");
        if (!widget->grab().save(file)) {
            QTextStream(stderr) << "strategy-host: cannot write " << file << '\n';
            ++failures;
        } else {
            QTextStream(stdout) << file << '\n';
        }
        widget->close();
        delete widget;
    }
    return failures == 0 ? 0 : 1;
}

bool hasArgument(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0 || std::strncmp(argv[i], name, std::strlen(name)) == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Screenshots need no display; choose the offscreen platform before Qt starts.
    if (hasArgument(argc, argv, "--screenshot") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName("strategy-host");
    QApplication::setOrganizationName("strategytrade");

    QCommandLineParser parser;
    parser.setApplicationDescription("Host shell of the strategy-trading module.");
    parser.addHelpOption();
    QCommandLineOption profileOption("profile", "Host profile to load (JSON).", "PATH",
                                     QString::fromUtf8(STRATEGY_HOST_DEFAULT_PROFILE));
    QCommandLineOption screenshotOption("screenshot", "Write a PNG of every exported widget and dialog to DIR, then exit.",
                                        "DIR");
    QCommandLineOption importOption("import",
                                    "White-list file to import in the revolve pages, or a folder of them "
                                    "(one page per file).",
                                    "PATH");
    parser.addOption(profileOption);
    parser.addOption(screenshotOption);
    parser.addOption(importOption);
    parser.process(app);

    QStringList importFiles;
    for (const QString& path : parser.values(importOption)) {
        const QFileInfo info(path);
        if (info.isDir()) {
            // A folder of examples: the list files in it, in name order (the
            // reader goes by content; the names only keep scripts out).
            const QStringList lists{"*.csv", "*.xls", "*.xlsx", "*.ods", "*.txt"};
            for (const QFileInfo& file : QDir(path).entryInfoList(lists, QDir::Files, QDir::Name))
                importFiles << file.absoluteFilePath();
        } else {
            importFiles << info.absoluteFilePath();
        }
    }
    setImportFiles(importFiles);
    setAnswerModalQuestions(parser.isSet(screenshotOption));

    const QString profilePath = parser.value(profileOption);
    QString error;
    if (!CHostProfile::load(profilePath, &error)) {
        QTextStream(stderr) << "strategy-host: " << profilePath << ": " << error << '\n';
        return 2;
    }
    configureLogging();
    CUiResource::instance()->applyTheme(&app);

    if (parser.isSet(screenshotOption))
        return writeScreenshots(parser.value(screenshotOption), QFileInfo(profilePath).absoluteFilePath());

    CShellWindow window(QFileInfo(profilePath).absoluteFilePath());
    window.show();
    return app.exec();
}

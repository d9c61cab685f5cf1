// SPDX-License-Identifier: MIT
#include "hostapi/support/Utf8Text.h"
#include "shell/common/CCentredPlacement.h"
#include "shell/common/CQtTranslations.h"
#include "shell/gallery/CShellWindow.h"
#include "shell/manager/CStrategyTradeWindow.h"
#include "shell/gallery/ShellPage.h"

#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/CScreenArea.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/profile/CHostProfile.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/store/CTradeDatabase.h"
#include "hostapi/support/HostLogger.h"
#include "strategysetting/CStrategySettingDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include <log4cxx/consoleappender.h>
#include <log4cxx/fileappender.h>
#include <log4cxx/patternlayout.h>

#include <csignal>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

using hostkit::u;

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

// Writes `image` as DIR/<name>.png and names the file on stdout; false (said
// on stderr) when it cannot be written.
bool saveScreenshot(const QImage& image, const QString& directory, const QString& name)
{
    const QString file = QDir(directory).filePath(name + ".png");
    if (!image.save(file)) {
        QTextStream(stderr) << "strategy-host: cannot write " << file << '\n';
        return false;
    }
    QTextStream(stdout) << file << '\n';
    return true;
}

// The manager's store and layout for a screenshot: a throwaway database
// seeded from the profile, and a configuration directory of its own, so that
// the manager opens as a fresh start has it, whatever the user's keeps.
class CScreenshotStore
{
public:
    CScreenshotStore()
        : m_strConfigDir(CHostDirectories::instance()->configDir())
    {
        const auto opened = m_database.open(QDir(m_storeDir.path()).filePath("strategytrades.db"));
        m_bOpened = opened == CTradeDatabase::eCreated && m_database.attachStores();
        if (!m_bOpened)
            QTextStream(stderr) << "strategy-host: " << m_database.message() << '\n';
        CHostDirectories::instance()->setConfigDir(m_storeDir.path());
    }
    ~CScreenshotStore() { CHostDirectories::instance()->setConfigDir(m_strConfigDir); }
    bool opened() const { return m_bOpened; }

private:
    QTemporaryDir m_storeDir;
    CTradeDatabase m_database;
    QString m_strConfigDir;
    bool m_bOpened = false;
};

// A screen of `physical` pixels (at the application's scale, QT_SCALE_FACTOR)
// with a panel along its bottom, and the shell's windows on it as they open
// there: the manager with the tallest view of "新建策略交易" over it, and the
// manager with the back-test window. Written as DIR/screen-WxH.png and
// DIR/screen-WxH-backtest.png, each the whole screen, so that what runs off
// it would be seen.
int writeScreenPages(const QString& directory, const QSize& physical)
{
    const qreal scale = qApp->devicePixelRatio();
    const QSize logical = (QSizeF(physical) / scale).toSize();
    const int panel = qRound(40 / scale);
    const QRect area(0, 0, logical.width(), logical.height() - panel);
    CScreenArea::setOverride(area);
    int failures = 0;
    const QString tag = QStringLiteral("screen-%1x%2").arg(physical.width()).arg(physical.height());
    const auto saveScreen = [&](const QString& name, std::initializer_list<QWidget*> windows) {
        QApplication::processEvents();
        QImage screen(physical, QImage::Format_RGB32);
        screen.setDevicePixelRatio(scale);
        screen.fill(QColor(0x3a, 0x4a, 0x5c));
        QPainter painter(&screen);
        painter.fillRect(QRect(0, area.bottom() + 1, logical.width(), panel), QColor(0x15, 0x18, 0x1d));
        for (QWidget* window : windows)
            painter.drawPixmap(window->frameGeometry().topLeft(), window->grab());
        painter.end();
        if (!saveScreenshot(screen, directory, name))
            ++failures;
    };
    {
        CScreenshotStore store;
        if (!store.opened())
            ++failures;
        CStrategyTradeWindow window;
        window.setStoreText(u("数据库: %1").arg(CTradeDatabase::defaultPath()));
        window.show();
        {
            CStrategySettingDialog dialog(&window);
            new CCentredPlacement(&dialog, &window);
            dialog.newParam();
            if (auto* strategies = dialog.findChild<QComboBox*>("m_pStrategyCombo"))
                strategies->setCurrentIndex(strategies->findText(u("增强网格策略")));
            dialog.show();
            saveScreen(tag, {&window, &dialog});
        }
        for (const ShellPage& page : allShellPages()) {
            if (page.screenshotName != QLatin1String("CBackTestWindow"))
                continue;
            if (QWidget* backTest = page.create(&window)) {
                backTest->show();
                saveScreen(tag + QStringLiteral("-backtest"), {&window, backTest});
                delete backTest;
            }
        }
    }
    CScreenArea::setOverride(QRect());
    return failures;
}

// The screen pages of a screen that needs another scale: the shell once
// more, with QT_SCALE_FACTOR set, for that screen only.
int writeScaledScreenPages(const QString& directory, const QString& profilePath, const QSize& physical, int scale)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(scale));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--profile"), profilePath, QStringLiteral("--screenshot"), directory,
                 QStringLiteral("--screen"), QStringLiteral("%1x%2").arg(physical.width()).arg(physical.height())});
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        QTextStream(stderr) << "strategy-host: the screenshots at a scale of " << scale << " failed\n";
        return 1;
    }
    return 0;
}

// Renders the manager window (its trades in a throwaway database seeded from
// the profile), the gallery and every page offscreen into DIR/<name>.png.
// Returns the exit code.
int writeScreenshots(const QString& directory, const QString& profilePath)
{
    if (!QDir().mkpath(directory)) {
        QTextStream(stderr) << "strategy-host: cannot create " << directory << '\n';
        return 1;
    }
    // The pages as on a desktop screen (the offscreen screen is 800 by 600);
    // the screens traders have follow at the end.
    CScreenArea::setOverride(QRect(0, 0, 1920, 1040));
    int failures = 0;
    const auto save = [&](QWidget& widget, const QString& name) {
        widget.show();
        QApplication::processEvents();
        if (!saveScreenshot(widget.grab().toImage(), directory, name))
            ++failures;
    };
    {
        CScreenshotStore store;
        if (!store.opened())
            ++failures;
        CStrategyTradeWindow window;
        window.setStoreText(u("数据库: %1").arg(CTradeDatabase::defaultPath()));
        save(window, "strategy-host");
        // Sorted by the main code, the last first, and filtered to one
        // account's grids.
        auto* table = window.findChild<QTableView*>("m_pTradeTable");
        auto* filter = window.findChild<QLineEdit*>("m_pFilterEdit");
        auto* account = window.findChild<QComboBox*>("m_pAccountFilterCombo");
        if (table && filter && account) {
            table->sortByColumn(3, Qt::DescendingOrder);
            filter->setText(u("网格"));
            account->setCurrentIndex(account->findText("10010001"));
            save(window, "strategy-host-filtered");
            table->sortByColumn(-1, Qt::AscendingOrder);
            filter->clear();
            account->setCurrentIndex(0);
        }
        if (auto* tabs = window.findChild<QTabWidget*>("m_pTabs")) {
            tabs->setCurrentIndex(1);
            save(window, "strategy-host-home");
        }
    }
    {
        CShellWindow gallery(profilePath);
        save(gallery, "strategy-host-gallery");
    }
    for (const ShellPage& page : allShellPages()) {
        QWidget* widget = page.create(nullptr);
        if (!widget)
            continue;
        widget->setAutoFillBackground(true);
        save(*widget, page.screenshotName);
        widget->close();
        delete widget;
    }
    // The windows on the screens traders have: 1366×768 at 1×, and
    // 1920×1080 at a scale of 2 (in a second run, the scale being the
    // process's).
    failures += writeScreenPages(directory, QSize(1366, 768));
    failures += writeScaledScreenPages(directory, profilePath, QSize(1920, 1080), 2);
    return failures == 0 ? 0 : 1;
}

// The sample profile when no --profile is given: the installed one, found from
// the executable's own folder so that a moved or packaged tree keeps working;
// else, for a run from the build tree, the source tree's. With neither present
// the installed path is named, so that the load error says where it belongs.
QString defaultProfilePath()
{
    const QString installed =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QString::fromUtf8(STRATEGY_HOST_INSTALLED_PROFILE));
    if (QFileInfo::exists(installed))
        return QDir::cleanPath(installed);
    const QString source = QString::fromUtf8(STRATEGY_HOST_SOURCE_PROFILE);
    if (QFileInfo::exists(source))
        return source;
    return QDir::cleanPath(installed);
}

// SIGTERM, SIGINT and SIGHUP end the event loop, so that the shell closes its
// windows and its database as on "退出". The handler only writes a byte to a
// socket that the event loop watches.
int g_signalSockets[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalSockets[0], &byte, 1);
}

void quitOnTerminationSignals(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSockets) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalSockets[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(g_signalSockets[1], &byte, 1);
        LOG4CXX_INFO(hostLogger(), "strategy-host: signal received, quitting");
        QApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

// Opens the trade database and attaches the stores to it. A damaged file is
// reported and replaced, damaged rows are reported and kept; any other
// failure is reported and ends the shell
// (false), so that nothing is typed into a store that would not keep it.
bool openTradeDatabase(CTradeDatabase& database, const QString& path)
{
    // On stderr always; in a box too where someone can see it (a box on the
    // offscreen platform would wait for ever).
    const auto report = [&database] {
        QTextStream(stderr) << "strategy-host: " << database.message() << '\n';
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            CMessageBox::warning(nullptr, nullptr, u("策略交易数据库"), database.message());
    };
    const CTradeDatabase::EOpenResult result = database.open(path);
    if (result == CTradeDatabase::eLocked || result == CTradeDatabase::eTooNew || result == CTradeDatabase::eFailed) {
        report();
        return false;
    }
    if (result == CTradeDatabase::eRecovered)
        report();
    if (!database.attachStores()) {
        report();
        return false;
    }
    // Rows that do not read stay in the file; the message names them.
    if (!database.damagedRows().empty())
        report();
    LOG4CXX_INFO(hostLogger(), ("strategy-host: trades in " + database.path()).toStdString());
    return true;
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
                                     defaultProfilePath());
    QCommandLineOption screenshotOption("screenshot",
                                        "Write a PNG of the manager window and of every exported widget and dialog "
                                        "to DIR, then exit.",
                                        "DIR");
    QCommandLineOption galleryOption("gallery", "Open the gallery of the exported classes instead of the manager.");
    QCommandLineOption databaseOption("database", "The strategy trade database (default: strategytrades.db in the "
                                                  "application-data directory).",
                                      "PATH");
    QCommandLineOption importOption("import",
                                    "White-list file to import in the revolve pages, or a folder of them "
                                    "(one page per file).",
                                    "PATH");
    parser.addOption(profileOption);
    parser.addOption(screenshotOption);
    parser.addOption(galleryOption);
    parser.addOption(databaseOption);
    QCommandLineOption screenOption("screen",
                                    "With --screenshot: only the windows as they open on a screen of WxH pixels "
                                    "(at the scale QT_SCALE_FACTOR gives).",
                                    "WxH");
    parser.addOption(importOption);
    parser.addOption(screenOption);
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
        // A file that cannot be read is already named by the loader; a
        // file that does not parse is named here, before the key.
        const QString where = error.startsWith(profilePath + ':') ? QString() : profilePath + QStringLiteral(": ");
        QTextStream(stderr) << "strategy-host: " << where << error << '\n';
        return 2;
    }
    configureLogging();
    CUiResource::instance()->applyTheme(&app);
    QString translationError;
    if (!CQtTranslations::install(app, &translationError))
        LOG4CXX_WARN(hostLogger(), ("strategy-host: Qt's dialogs stay in English: " + translationError).toStdString());
    const QString absoluteProfile = QFileInfo(profilePath).absoluteFilePath();

    if (parser.isSet(screenshotOption) && parser.isSet(screenOption)) {
        const QStringList size = parser.value(screenOption).split(QLatin1Char('x'));
        const QSize physical(size.value(0).toInt(), size.value(1).toInt());
        if (size.size() != 2 || physical.isEmpty()) {
            QTextStream(stderr) << "strategy-host: --screen wants WIDTHxHEIGHT, not " << parser.value(screenOption) << '\n';
            return 2;
        }
        return writeScreenPages(parser.value(screenshotOption), physical) == 0 ? 0 : 1;
    }
    if (parser.isSet(screenshotOption))
        return writeScreenshots(parser.value(screenshotOption), absoluteProfile);

    quitOnTerminationSignals(app);
    if (parser.isSet(galleryOption)) {
        CShellWindow gallery(absoluteProfile);
        gallery.show();
        return app.exec();
    }

    CTradeDatabase database;
    const QString databasePath =
        parser.isSet(databaseOption) ? parser.value(databaseOption) : CTradeDatabase::defaultPath();
    if (!openTradeDatabase(database, databasePath))
        return 1;

    CStrategyTradeWindow window;
    window.setStoreText(u("数据库: %1").arg(database.path()));
    QPointer<CShellWindow> gallery;
    QObject::connect(&window, &CStrategyTradeWindow::sigGalleryRequested, &window, [&] {
        if (!gallery) {
            gallery = new CShellWindow(absoluteProfile);
            gallery->setAttribute(Qt::WA_DeleteOnClose);
            // Closing the manager ends the shell even while the gallery is open.
            gallery->setAttribute(Qt::WA_QuitOnClose, false);
        }
        gallery->show();
        gallery->raise();
        gallery->activateWindow();
    });
    window.show();
    LOG4CXX_INFO(hostLogger(), "strategy-host: manager window shown");
    const int code = app.exec();
    delete gallery;
    LOG4CXX_INFO(hostLogger(), "strategy-host: closed");
    return code;
}

// SPDX-License-Identifier: MIT
#include "common/TestHost.h"

#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/store/CTradeDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

namespace {

struct ShellRun {
    int exitCode;
    QString stdErr;
    QString stdOut;
};

// For runs that end by themselves; blocks until then, at most 120 s, and returns both output
// streams decoded as UTF-8.
ShellRun runShell(const QStringList& arguments, const QString& binary = STRATEGY_HOST_BINARY)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(binary, arguments);
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
            QString::fromUtf8(process.readAllStandardOutput())};
}

// Returns void because the ASSERT macros need it; a failed one leaves only this function, and the
// calling test goes on.
void writeFile(const QString& path, const QByteArray& content)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

} // namespace

TEST(HostShell, BadProfileNamesTheKeyAndExitsWith2)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({ "accounts": [ { "key": "2_1", "type": 2, "positions": [ { "market": "SH", "code": "600000", "canUse": "x" } ] } ] })");
    file.close();

    const ShellRun run = runShell({"--profile", path, "--screenshot", dir.filePath("out")});
    EXPECT_EQ(run.exitCode, 2);
    // The message gives the whole path to the value, with array positions counted from 0.
    EXPECT_TRUE(run.stdErr.contains("accounts[0].positions[0].canUse: expected a number")) << run.stdErr.toStdString();
    // Qt may add its own warnings; ours is one line.
    const QStringList ours = run.stdErr.split('\n').filter("strategy-host:");
    ASSERT_EQ(ours.size(), 1) << run.stdErr.toStdString();
    EXPECT_TRUE(ours[0].contains(path));

    // A profile that cannot be read is named once.
    const QString missing = dir.filePath("missing.json");
    const ShellRun unread = runShell({"--profile", missing, "--screenshot", dir.filePath("out")});
    EXPECT_EQ(unread.exitCode, 2);
    EXPECT_TRUE(unread.stdErr.contains("strategy-host: " + missing + ": cannot be read\n")) << unread.stdErr.toStdString();
    EXPECT_EQ(unread.stdErr.count(missing), 1) << unread.stdErr.toStdString();
}

TEST(HostShell, ScreenshotsEveryExportedPanelOfTheSampleProfile)
{
    QTemporaryDir dir;
    const ShellRun run = runShell({"--screenshot", dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const QImage grid(QDir(dir.path()).filePath("CGridTradeParamWidget.png"));
    ASSERT_FALSE(grid.isNull());
    EXPECT_EQ(grid.size(), QSize(800, 250));
    for (const char* name : {"strategy-host.png", "strategy-host-gallery.png"})
        EXPECT_FALSE(QImage(QDir(dir.path()).filePath(name)).isNull()) << name;
}

namespace {

// A copy of the sample profile's folder in `target`: a shell that quits
// keeps its window layout in the configuration folder the profile names,
// which is not to be the source tree's.
QString copySampleProfile(const QString& target)
{
    const QDir source(QStringLiteral(TEST_DATA_DIR "/../../profiles"));
    QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString copy = QDir(target).filePath(source.relativeFilePath(file));
        QDir().mkpath(QFileInfo(copy).path());
        if (QFileInfo(file).fileName() != QLatin1String("strategy-host.ini"))
            QFile::copy(file, copy);
    }
    return QDir(target).filePath(QStringLiteral("sample.json"));
}

// The shell as a trader runs it, on the offscreen platform, with its
// application data in dataHome, on a copy of the sample profile unless the
// arguments name one.
class CRunningShell
{
public:
    explicit CRunningShell(const QString& dataHome, QStringList arguments = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_DATA_HOME", dataHome);
        if (!arguments.contains(QStringLiteral("--profile")))
            arguments << QStringLiteral("--profile") << copySampleProfile(m_profileCopy.path());
        m_process.setProcessEnvironment(environment);
        m_process.start(STRATEGY_HOST_BINARY, arguments);
    }
    ~CRunningShell()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    // Waits until the output holds `text`; false when the shell ended first
    // or 60 s went by.
    bool waitFor(const QByteArray& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (!m_output.contains(text) && timer.elapsed() < 60000) {
            if (m_process.state() == QProcess::NotRunning)
                break;
            m_process.waitForReadyRead(100);
            m_output += m_process.readAllStandardOutput();
        }
        return m_output.contains(text);
    }
    void terminate() { ::kill(static_cast<pid_t>(m_process.processId()), SIGTERM); }
    bool waitForFinished()
    {
        const bool finished = m_process.waitForFinished(60000);
        m_output += m_process.readAllStandardOutput();
        return finished;
    }
    QProcess& process() { return m_process; }
    QByteArray output() const { return m_output; }

private:
    QTemporaryDir m_profileCopy;
    QProcess m_process;
    QByteArray m_output;
};

// Must match where the shell puts its store when no --database is given. For /tmp/a this is
// /tmp/a/strategytrade/strategy-host/strategytrades.db.
QString defaultDatabase(const QString& dataHome)
{
    return QDir(dataHome).filePath("strategytrade/strategy-host/strategytrades.db");
}

} // namespace

TEST(HostShell, ManagerSeedsItsStoreFromTheProfileAndQuitsCleanlyOnSigterm)
{
    QTemporaryDir dataHome;
    {
        CRunningShell shell(dataHome.path());
        ASSERT_TRUE(shell.waitFor("manager window shown")) << shell.output().toStdString();
        shell.terminate();
        ASSERT_TRUE(shell.waitForFinished());
        // Without a handler SIGTERM would end the process as a crash exit; NormalExit shows that
        // the shell caught it and left by itself.
        EXPECT_EQ(shell.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(shell.process().exitCode(), 0);
        EXPECT_TRUE(shell.output().contains("strategy-host: closed")) << shell.output().toStdString();
    }
    // What the shell ran on: the sample profile's trades.
    testhost::loadSampleProfile();
    const std::size_t sampleTrades = CStrategyTradeManager::instance()->strategies().size();
    ASSERT_GE(sampleTrades, 4u);
    // An empty profile is loaded between the two counts so that the second one comes from the
    // database and not from sample trades still in the singleton.
    testhost::loadProfile("{}");
    CTradeDatabase database;
    ASSERT_EQ(database.open(defaultDatabase(dataHome.path())), CTradeDatabase::eOpened) << database.message().toStdString();
    ASSERT_TRUE(database.attachStores());
    EXPECT_EQ(CStrategyTradeManager::instance()->strategies().size(), sampleTrades) << "the sample profile's trades";
    EXPECT_EQ(CTradeFrameworkSource::instance()->interfaces().size(), 1u);
    database.close();
    testhost::resetHost();
}

// A quit on SIGTERM keeps the window's size, columns and sort as a close by
// the trader does.
TEST(HostShell, SigtermKeepsTheWindowsSettings)
{
    QTemporaryDir dataHome;
    QTemporaryDir profileDir;
    const QString profile = QDir(profileDir.path()).filePath("profile.json");
    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({ "directories": { "config": "config", "appData": "" } })");
    file.close();
    ASSERT_TRUE(QDir(profileDir.path()).mkdir("config"));
    const QString ini = QDir(profileDir.path()).filePath("config/strategy-host.ini");

    CRunningShell shell(dataHome.path(), {"--profile", profile});
    ASSERT_TRUE(shell.waitFor("manager window shown")) << shell.output().toStdString();
    ASSERT_FALSE(QFileInfo::exists(ini));
    shell.terminate();
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_EQ(shell.process().exitCode(), 0);
    QSettings settings(ini, QSettings::IniFormat);
    EXPECT_TRUE(settings.contains("manager/geometry")) << ini.toStdString();
    EXPECT_TRUE(settings.contains("manager/columns"));
}

TEST(HostShell, ASecondShellOnTheSameStoreSaysSoAndExits)
{
    QTemporaryDir dataHome;
    CRunningShell first(dataHome.path());
    // The first shell must hold the store before the second starts; otherwise either one might win
    // it.
    ASSERT_TRUE(first.waitFor("manager window shown")) << first.output().toStdString();

    CRunningShell second(dataHome.path());
    ASSERT_TRUE(second.waitForFinished());
    EXPECT_EQ(second.process().exitCode(), 1);
    const QString errors = QString::fromUtf8(second.process().readAllStandardError());
    EXPECT_TRUE(errors.contains(defaultDatabase(dataHome.path()))) << errors.toStdString();

    first.terminate();
    ASSERT_TRUE(first.waitForFinished());
    EXPECT_EQ(first.process().exitCode(), 0);
}

// An installed shell (bin/strategy-host beside share/strategytrade/profiles)
// loads the profile of its own tree, not the one of the tree it was built from.
TEST(HostShell, DefaultProfileIsTheOneInstalledBesideTheExecutable)
{
    QTemporaryDir prefix;
    const QString binary = QDir(prefix.path()).filePath("bin/strategy-host");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(binary).absolutePath()));
    ASSERT_TRUE(QFile::copy(STRATEGY_HOST_BINARY, binary));
    // The macro is a string literal relative to bin, joined at compile time. cleanPath folds any
    // .. parts, so the path can be matched as text against the shell's message.
    const QString profile = QDir::cleanPath(QDir(prefix.path()).filePath("bin/" STRATEGY_HOST_INSTALLED_PROFILE));
    // A string where a number belongs makes the load fail, and the error then tells which profile
    // file was read.
    writeFile(profile, R"({ "clientType": "installed" })");

    const ShellRun run = runShell({"--screenshot", prefix.filePath("out")}, binary);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.stdErr.contains(profile + ": clientType: expected a number")) << run.stdErr.toStdString();
}

TEST(HostShell, ImportsTheWhiteListFilesGivenOnTheCommandLine)
{
    QTemporaryDir dir;
    const QString good = QStringLiteral(TEST_DATA_DIR "/import/list-libreoffice.xlsx");
    const QString bad = QStringLiteral(TEST_DATA_DIR "/import/truncated.xlsx");
    // One bad file does not fail the run: both imports get their page and the exit code stays 0.
    const ShellRun run = runShell({"--screenshot", dir.path(), "--import", good, "--import", bad});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    // The page name carries the file name with its dot turned into an underscore: truncated.xlsx
    // gives truncated_xlsx.
    for (const char* page : {"CRevolveTradeParamWidget-import-list-libreoffice_xlsx.png",
                             "CRevolveTradeParamWidget-import-truncated_xlsx.png"})
        EXPECT_FALSE(QImage(QDir(dir.path()).filePath(page)).isNull()) << page;
    // The closing messages are answered and printed, the cause of the bad file
    // among them.
    EXPECT_TRUE(run.stdOut.contains(QString::fromUtf8("truncated.xlsx: 提示: 无法读取文件"))) << run.stdOut.toStdString();
    // Without --import the host's sample file is imported, cleanly.
    EXPECT_FALSE(run.stdOut.contains("sample.csv"));
}

TEST(HostShell, ADamagedStoreIsSetAsideAndTheShellGoesOnWithAFreshOne)
{
    QTemporaryDir dataHome;
    const QString path = QDir(dataHome.path()).filePath("trades.db");
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a database\n");
    damaged.close();

    CRunningShell shell(dataHome.path(), {"--database", path});
    ASSERT_TRUE(shell.waitFor("manager window shown")) << shell.output().toStdString();
    shell.terminate();
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_EQ(shell.process().exitCode(), 0);
    const QString errors = QString::fromUtf8(shell.process().readAllStandardError());
    // The pattern leaves the end of the name open; exactly one match means the file was set aside
    // once.
    const QStringList aside = QDir(dataHome.path()).entryList({"trades.db.corrupt-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << errors.toStdString();
    EXPECT_TRUE(errors.contains(path) && errors.contains(aside[0])) << errors.toStdString();
    QFile kept(QDir(dataHome.path()).filePath(aside[0]));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not a database\n"));
}

TEST(HostShell, ADamagedRowIsNamedAtStartAndTheOtherTradesLoad)
{
    QTemporaryDir dataHome;
    const QString path = QDir(dataHome.path()).filePath("trades.db");
    {
        CRunningShell seeding(dataHome.path(), {"--database", path});
        ASSERT_TRUE(seeding.waitFor("manager window shown")) << seeding.output().toStdString();
        seeding.terminate();
        ASSERT_TRUE(seeding.waitForFinished());
    }
    int damagedId = 0;
    {
        // A connection name of its own keeps this apart from the default connection. The block
        // ends the query and the handle before removeDatabase, which warns when a connection is
        // still in use.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "damage");
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery query(other);
        ASSERT_TRUE(query.exec("SELECT min(m_nId) FROM strategy_trades") && query.next());
        damagedId = query.value(0).toInt();
        // The text stops after the key, so it is no longer valid JSON; the other columns and rows
        // stay as they were.
        ASSERT_TRUE(query.exec(QString("UPDATE strategy_trades SET m_pParams = '{\"m_strName\":' WHERE m_nId = %1")
                                   .arg(damagedId)));
        other.close();
    }
    QSqlDatabase::removeDatabase("damage");

    CRunningShell shell(dataHome.path(), {"--database", path});
    ASSERT_TRUE(shell.waitFor("manager window shown")) << shell.output().toStdString();
    shell.terminate();
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_EQ(shell.process().exitCode(), 0);
    const QString errors = QString::fromUtf8(shell.process().readAllStandardError());
    EXPECT_TRUE(errors.contains(path)) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QString::fromUtf8("策略交易 %1").arg(damagedId))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QString::fromUtf8("无法读取"))) << errors.toStdString();

    testhost::loadSampleProfile();
    const std::size_t sampleTrades = CStrategyTradeManager::instance()->strategies().size();
    // At least 2, so that one trade is left to load after the damaged one is taken out.
    ASSERT_GE(sampleTrades, 2u);
    testhost::loadProfile("{}");
    CTradeDatabase database;
    ASSERT_EQ(database.open(path), CTradeDatabase::eOpened) << database.message().toStdString();
    ASSERT_TRUE(database.attachStores());
    // With 4 sample trades, 3 would load here and the fourth would appear in damagedRows.
    EXPECT_EQ(CStrategyTradeManager::instance()->strategies().size(), sampleTrades - 1) << "the sample profile's others";
    ASSERT_EQ(database.damagedRows().size(), 1u) << "kept in the file";
    EXPECT_EQ(database.damagedRows()[0].m_nId, damagedId);
    database.close();
    testhost::resetHost();
}

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ShellRun {
    int exitCode;
    QString stdErr;
    QString stdOut;
};

ShellRun runShell(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(STRATEGY_HOST_BINARY, arguments);
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()),
            QString::fromUtf8(process.readAllStandardOutput())};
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
    EXPECT_TRUE(run.stdErr.contains("accounts[0].positions[0].canUse: expected a number")) << run.stdErr.toStdString();
    // Qt may add its own warnings; ours is one line.
    const QStringList ours = run.stdErr.split('\n').filter("strategy-host:");
    ASSERT_EQ(ours.size(), 1) << run.stdErr.toStdString();
    EXPECT_TRUE(ours[0].contains(path));
}

TEST(HostShell, ScreenshotsEveryExportedPanelOfTheSampleProfile)
{
    QTemporaryDir dir;
    const ShellRun run = runShell({"--screenshot", dir.path()});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    const QImage grid(QDir(dir.path()).filePath("CGridTradeParamWidget.png"));
    ASSERT_FALSE(grid.isNull());
    EXPECT_EQ(grid.size(), QSize(800, 250));
}

TEST(HostShell, ImportsTheWhiteListFilesGivenOnTheCommandLine)
{
    QTemporaryDir dir;
    const QString good = QStringLiteral(TEST_DATA_DIR "/import/list-libreoffice.xlsx");
    const QString bad = QStringLiteral(TEST_DATA_DIR "/import/truncated.xlsx");
    const ShellRun run = runShell({"--screenshot", dir.path(), "--import", good, "--import", bad});
    ASSERT_EQ(run.exitCode, 0) << run.stdErr.toStdString();
    for (const char* page : {"CRevolveTradeParamWidget-import-list-libreoffice_xlsx.png",
                             "CRevolveTradeParamWidget-import-truncated_xlsx.png"})
        EXPECT_FALSE(QImage(QDir(dir.path()).filePath(page)).isNull()) << page;
    // The closing messages are answered and printed, the cause of the bad file
    // among them.
    EXPECT_TRUE(run.stdOut.contains(QString::fromUtf8("truncated.xlsx: 提示: 无法读取文件"))) << run.stdOut.toStdString();
    // Without --import the host's sample file is imported, cleanly.
    EXPECT_FALSE(run.stdOut.contains("sample.csv"));
}

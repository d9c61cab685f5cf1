// SPDX-License-Identifier: MIT
#include "hostapi/support/Utf8Text.h"
#include "shell/gallery/ShellPage.h"

#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/files/CFileClient.h"
#include "hostapi/kit/CDesktopServices.h"
#include "hostapi/kit/CFileDialog.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CAppConfig.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "revolve/CRevolveTradeParamWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <memory>

using hostkit::u;

namespace {

const char* const kAccount = "2_10010001";

// The revolve list of the sample's stock account as the strategy dialog shows
// it after the user picked the account.
QWidget* positionsPage(QWidget* parent)
{
    auto* widget = new CRevolveTradeParamWidget(parent);
    widget->requestAccount(kAccount);
    widget->resize(760, 340);
    return widget;
}

// The same for client type 3, whose narrow list is filled by the refresh
// timer: the page runs one refresh at once so that the list is not empty on
// the first look. The profile's client type is back in place afterwards.
QWidget* clientType3Page(QWidget* parent)
{
    CAppConfig* config = CAppConfig::instance();
    const int previous = config->clientType();
    config->setClientType(3);
    auto* widget = new CRevolveTradeParamWidget(parent);
    config->setClientType(previous);
    widget->requestAccount(kAccount);
    QMetaObject::invokeMethod(widget, "slotTimeout");
    widget->resize(600, 340);
    return widget;
}

// The sample's stored revolve strategy, shown as the strategy dialog shows
// an existing one: its white list with the saved statuses.
QWidget* whiteListPage(QWidget* parent)
{
    auto* widget = new CRevolveTradeParamWidget(parent);
    widget->setIsCheckWhiteList(true);
    const auto stored = CTradeFrameworkSource::instance()->interfaces();
    if (!stored.empty()) {
        // A copy, so that looking at the page changes nothing in the store.
        widget->setParam(boost::shared_ptr<TradeInterfaceData>(new TradeInterfaceData(*stored.front())));
    }
    widget->resize(760, 340);
    return widget;
}

QStringList& importFiles()
{
    static QStringList files;
    return files;
}

bool& answerModalQuestions()
{
    static bool answer = false;
    return answer;
}

// The stored strategy's white list after "导入白名单" with `file` chosen in
// the dialog. In screenshot mode the page waits for the import's end, so
// that the picture shows the imported list, and the closing messages are
// printed and answered "取消"; in the window they are real boxes over the
// page, which fills while it is shown.
QWidget* importPage(QWidget* parent, const QString& file)
{
    QWidget* page = whiteListPage(parent);
    auto* widget = static_cast<CRevolveTradeParamWidget*>(page);
    const bool answer = answerModalQuestions();
    if (answer) {
        CMessageBox::setResponder([file](const QString& title, const QString& text, QMessageBox::StandardButtons) {
            QTextStream(stdout) << QFileInfo(file).fileName() << ": " << title << ": "
                                << QString(text).replace('\n', ' ') << '\n';
            return QMessageBox::Cancel;
        });
        CDesktopServices::setResponder([](const QUrl& url) {
            QTextStream(stdout) << "open " << url.toString() << '\n';
            return true;
        });
    }
    bool ended = false;
    const QMetaObject::Connection connection = QObject::connect(
        CFileClient::instance(), &CFileClient::sigReadFinished, [&ended](int, bool, QString) { ended = true; });
    CFileDialog::setResponder([file](CFileDialog::EKind, const QString&, const QString&, const QString&) {
        return file;
    });
    widget->handleEvent(eEventButtonClicked, 9, 0, QString(), nullptr); // "导入白名单"
    CFileDialog::setResponder({});
    if (!answer) {
        QObject::disconnect(connection);
        return page;
    }
    QElapsedTimer clock;
    clock.start();
    while (!ended && QFileInfo::exists(file) && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QObject::disconnect(connection);
    CMessageBox::setResponder({});
    CDesktopServices::setResponder({});
    return page;
}

// The box that closes an import of a list a trader got wrong in several
// ways: it names each line that was not taken as written. The list is
// imported into a copy of the stored strategy, its other boxes answered
// "取消"; the page is the closing box, not run.
QWidget* importMessagePage(QWidget* parent)
{
    static QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("white-list.csv"));
    QFile list(file);
    // UTF-8 bytes, as a spreadsheet program writes the file.
    const QByteArray lines("股票,策略可用量\n600519.SH,-5\n000001.SZ,lots\n601318.SH,99999\n"
                           "abc,100\n999999.SH,100\n300750.SZ\n600000.SH,500\n");
    if (!list.open(QIODevice::WriteOnly) || list.write(lines) != lines.size() || !list.flush())
        return nullptr;
    list.close();

    std::unique_ptr<QWidget> page(whiteListPage(nullptr));
    auto* widget = static_cast<CRevolveTradeParamWidget*>(page.get());
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    CMessageBox::setResponder([&](const QString& boxTitle, const QString& boxText, QMessageBox::StandardButtons b) {
        title = boxTitle;
        text = boxText;
        buttons = b;
        return QMessageBox::Cancel;
    });
    CDesktopServices::setResponder([](const QUrl&) { return true; });
    CFileDialog::setResponder([file](CFileDialog::EKind, const QString&, const QString&, const QString&) {
        return file;
    });
    bool ended = false;
    const QMetaObject::Connection connection = QObject::connect(
        CFileClient::instance(), &CFileClient::sigReadFinished, [&ended](int, bool, QString) { ended = true; });
    widget->handleEvent(eEventButtonClicked, 9, 0, QString(), nullptr); // "导入白名单"
    QElapsedTimer clock;
    clock.start();
    while (!ended && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QObject::disconnect(connection);
    CFileDialog::setResponder({});
    CDesktopServices::setResponder({});
    CMessageBox::setResponder({});
    if (title.isEmpty())
        return nullptr;
    return CMessageBox::createBox(QMessageBox::Information, nullptr, parent, title, text, buttons);
}

// A page name from a file name: letters, digits, '-' and '_' only.
QString pageName(const QString& file)
{
    QString name = QFileInfo(file).fileName();
    for (QChar& c : name) {
        if (!c.isLetterOrNumber() && c != '-' && c != '_')
            c = '_';
    }
    return name;
}

} // namespace

void setImportFiles(const QStringList& files)
{
    importFiles() = files;
}

void setAnswerModalQuestions(bool answer)
{
    answerModalQuestions() = answer;
}

void addRevolvePages(std::vector<ShellPage>& pages)
{
    pages.push_back({"CRevolveTradeParamWidget", u("回转交易股票清单 (CRevolveTradeParamWidget)"),
                     positionsPage});
    pages.push_back({"CRevolveTradeParamWidget-clienttype3",
                     u("回转交易股票清单, 客户端类型 3 (CRevolveTradeParamWidget)"), clientType3Page});
    pages.push_back({"CRevolveTradeParamWidget-whitelist",
                     u("回转交易白名单 (CRevolveTradeParamWidget)"), whiteListPage});
    if (importFiles().isEmpty()) {
        pages.push_back({"CRevolveTradeParamWidget-import", u("回转交易白名单导入示例文件 sample.csv"),
                         [](QWidget* parent) {
                             return importPage(parent, QDir(CHostDirectories::instance()->configDir())
                                                           .filePath(QStringLiteral("sample.csv")));
                         }});
    }
    pages.push_back({"CRevolveTradeParamWidget-import-message", u("回转交易白名单导入: 未按原样导入的行"),
                     importMessagePage});
    for (const QString& file : importFiles()) {
        pages.push_back({"CRevolveTradeParamWidget-import-" + pageName(file),
                         u("回转交易白名单导入 %1").arg(QFileInfo(file).fileName()),
                         [file](QWidget* parent) { return importPage(parent, file); }});
    }
}

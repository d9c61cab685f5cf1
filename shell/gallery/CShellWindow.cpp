// SPDX-License-Identifier: MIT
#include "shell/gallery/CShellWindow.h"

#include "gridparam/CGridOrderPreviewDialog.h"
#include "gridparam/CGridParamEditorBase.h"
#include "hostapi/events/CHostEventBus.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/support/Utf8Text.h"

#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using hostkit::u;

CShellWindow::CShellWindow(const QString& profilePath, QWidget* parent)
    : QMainWindow(parent)
    , m_vecPages(allShellPages())
    , m_pPageList(new QListWidget)
    , m_pEventLog(new QPlainTextEdit)
{
    for (const ShellPage& page : m_vecPages)
        m_pPageList->addItem(page.title);
    m_pPageList->setCurrentRow(0);
    m_pEventLog->setReadOnly(true);
    m_pEventLog->setMaximumBlockCount(500);
    auto* openButton = new QPushButton(u("打开"));
    openButton->setProperty("kitStyle", QString::fromLatin1("normal"));
    openButton->setFixedSize(90, 26);
    auto* catalogueButton = new QPushButton(u("通知公式目录变更"));
    catalogueButton->setToolTip(u("发出 sigFormulaChanged, 如同保存了一个公式"));
    catalogueButton->setFixedHeight(26);

    connect(openButton, &QPushButton::clicked, this, [this] { openPage(m_pPageList->currentRow()); });
    connect(m_pPageList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openPage(m_pPageList->row(item)); });
    connect(catalogueButton, &QPushButton::clicked, this, [] {
        CFormulaOperateManager::instance()->notifyFormulaChanged(0, QString(), QString(), 0);
    });
    m_nListener = CHostEventBus::instance()->addListener(
        [this](int type, int id, int value, const QString& text, void*) {
            logEvent(type, id, value, text);
            return true;
        });

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(8);
    auto* profileLabel = new QLabel(u("配置: %1").arg(profilePath));
    layout->addWidget(profileLabel);
    layout->addWidget(m_pPageList, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(openButton);
    buttons->addWidget(catalogueButton);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(new QLabel(u("主机收到的事件")));
    layout->addWidget(m_pEventLog, 2);
    setCentralWidget(central);
    setWindowTitle(u("策略交易模块 - 组件展示"));
    resize(640, 560);
}

CShellWindow::~CShellWindow()
{
    CHostEventBus::instance()->removeListener(m_nListener);
}

void CShellWindow::openPage(int index)
{
    if (index < 0 || index >= static_cast<int>(m_vecPages.size()))
        return;
    QWidget* widget = m_vecPages[index].create(nullptr);
    if (!widget)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(widget)) {
        dialog->exec();
        delete dialog;
        return;
    }
    const ShellPage& page = m_vecPages[index];
    if (auto* editor = qobject_cast<CGridParamEditorBase*>(widget)) {
        if (!page.previewStrategy.isEmpty())
            widget = withOrderPreview(editor, page);
    }
    // Panels open in a window of their own, as the host would embed them.
    widget->setAttribute(Qt::WA_DeleteOnClose);
    widget->setWindowTitle(m_vecPages[index].title);
    widget->setAutoFillBackground(true);
    widget->show();
}

QWidget* CShellWindow::withOrderPreview(CGridParamEditorBase* editor, const ShellPage& page)
{
    // The editor with a "预览委托" button under it, as a host page would place
    // one; the preview window follows the editor while both are open.
    auto* window = new QWidget;
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(editor);
    auto* button = new QPushButton(u("预览委托"));
    button->setObjectName("order_preview_button");
    button->setFixedSize(90, 26);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 0, 0);
    row->addWidget(button);
    row->addStretch(1);
    layout->addLayout(row);
    const CGridOrderPreviewDialog::Source source{editor, page.previewStrategy, page.previewCode, page.previewAccount};
    connect(button, &QPushButton::clicked, window, [window, editor, source] {
        auto* preview = window->findChild<CGridOrderPreviewDialog*>();
        if (!preview) {
            preview = new CGridOrderPreviewDialog(window);
            preview->follow(editor);
            preview->setSource([source] { return source; });
        }
        preview->show();
        preview->raise();
    });
    return window;
}

void CShellWindow::logEvent(int type, int id, int value, const QString& text)
{
    m_pEventLog->appendPlainText(QString("%1  type %2  id %3  value %4  text \"%5\"")
                                     .arg(QDateTime::currentDateTime().toString("hh:mm:ss"))
                                     .arg(type)
                                     .arg(id)
                                     .arg(value)
                                     .arg(text));
}

// SPDX-License-Identifier: MIT
#include "shell/manager/CStrategyTradeWindow.h"

#include "hostapi/events/CHostEventBus.h"
#include "hostapi/events/CStrategyRecordEvent.h"
#include "hostapi/kit/CFileDialog.h"
#include "hostapi/kit/CScreenArea.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/CStandardTabControl.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/tables/CBaseNormalTable.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/services/ITradeStore.h"
#include "hostapi/support/HostLogger.h"
#include "hostapi/support/Utf8Text.h"
#include "shell/backtest/CBackTestWindow.h"
#include "shell/common/CCentredPlacement.h"
#include "shell/manager/CControlSnapshot.h"
#include "shell/manager/CTradeFilterModel.h"
#include "shell/manager/CTradeListExport.h"
#include "shell/manager/CWindowSettings.h"
#include "strategyparam/CStrategyBackParamSettingDialog.h"
#include "strategyparam/CStrategyParamSettingWidget.h"
#include "strategysetting/CStrategySettingDialog.h"
#include "strategysetting/CTradeSaveService.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <log4cxx/logger.h>

#include <algorithm>
#include <set>

namespace {

using hostkit::u;
using CKey = CTradeListModel::CKey;

// The frame a trade's setting dialog takes at most (the enhanced and ratio
// grids' views) and the window's default size, which holds it with the
// window's own frame around it.
const int kDefaultWidth = 1080;
const int kDefaultHeight = 780;
// The margin around the list page's contents, left and right, and what the
// tab control's frame takes beside them.
const int kListMargin = 8;
const int kTabFrameAllowance = 12;

// "编辑 (F2)": the action's text with its shortcuts, for its button's tooltip.
QString withShortcuts(const QAction* action)
{
    QStringList keys;
    for (const QKeySequence& key : action->shortcuts())
        keys << key.toString(QKeySequence::NativeText);
    return keys.isEmpty() ? action->text() : action->text() + QStringLiteral(" (") + keys.join(QStringLiteral(", ")) + ')';
}

CKey strategyKey(int id)
{
    CKey key;
    key.m_nId = id;
    return key;
}

CKey frameworkKey(const std::string& name, const std::string& accountKey)
{
    CKey key;
    key.m_bFramework = true;
    key.m_strName = name;
    key.m_strAccountKey = accountKey;
    return key;
}

// Shows a message on the window's status line once the window is shown:
// QStatusBar hides its other widgets for a message only while they are
// visible, so a message set before the first show would be drawn over them.
class CMessageOnShow : public QObject
{
public:
    CMessageOnShow(QMainWindow* window, const QString& text) : QObject(window), m_pWindow(window), m_strText(text)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_pWindow && event->type() == QEvent::Show) {
            m_pWindow->removeEventFilter(this);
            m_pWindow->statusBar()->showMessage(m_strText);
            deleteLater();
        }
        return false;
    }

private:
    QMainWindow* m_pWindow;
    QString m_strText;
};

void showOnStatusLine(QMainWindow* window, const QString& text)
{
    if (window->isVisible())
        window->statusBar()->showMessage(text);
    else
        new CMessageOnShow(window, text);
}

} // namespace

CStrategyTradeWindow::CStrategyTradeWindow(QWidget* parent) : QMainWindow(parent)
{
    createActions();
    createUi();
    setWindowTitle(u("策略交易"));
    placeByDefault();
    CStrategyTradeManager::instance()->setDamageListener(
        [this](const CDamagedTradeRow& damaged) {
            m_pTradeList->strategyDamaged(damaged);
            updateCountText();
            updateActions();
        },
        this);
    refresh();
    restoreSettings();
    m_pTradeTable->viewport()->installEventFilter(this);
    // A quit that closes no window (SIGTERM ends the event loop) keeps the
    // window's layout as a close by the trader does.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &CStrategyTradeWindow::saveSettings);
}

CStrategyTradeWindow::~CStrategyTradeWindow()
{
    CStrategyTradeManager::instance()->setDamageListener({}, this);
}

void CStrategyTradeWindow::createHomePage()
{
    if (m_pHomePage)
        return;
    m_pHomePage = new CStrategyParamSettingWidget(false);
    m_pHomePage->setObjectName("m_pHomePage");
    m_pHomePage->setHomePageType(true);
    m_pHomePage->setMode(eGridStrategyModeNew);
    m_pHomePage->newParam();
    // The panel closes itself on "确定" (it is shown again); the host saves.
    if (auto* ok = m_pHomePage->findChild<QPushButton*>("m_pOkButton"))
        connect(ok, &QPushButton::clicked, this, &CStrategyTradeWindow::saveHomePageTrade, Qt::QueuedConnection);
    if (auto* cancel = m_pHomePage->findChild<QPushButton*>("cancel_button")) {
        connect(cancel, &QPushButton::clicked, this, [this] {
            m_pHomePage->newParam();
            m_pHomePage->show();
        }, Qt::QueuedConnection);
    }
    m_pHomeLayout->addWidget(m_pHomePage, 0, Qt::AlignLeft | Qt::AlignTop);
    m_pHomePage->show(); // at once, not with the next turn, while its tab shows
}

bool CStrategyTradeWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_bParamsReadStarted && event->type() == QEvent::Paint && watched == m_pTradeTable->viewport()) {
        m_bParamsReadStarted = true;
        QTimer::singleShot(0, this, &CStrategyTradeWindow::readParamsInTurns);
    }
    return QMainWindow::eventFilter(watched, event);
}

void CStrategyTradeWindow::readParamsInTurns()
{
    // About 8 ms a turn, so that the window keeps answering.
    CStrategyTradeManager* manager = CStrategyTradeManager::instance();
    QElapsedTimer clock;
    clock.start();
    int left = manager->hasUnreadRecords() ? 1 : 0;
    while (left > 0 && clock.elapsed() < 8)
        left = manager->readUnreadRecords(100);
    if (left > 0)
        QTimer::singleShot(0, this, &CStrategyTradeWindow::readParamsInTurns);
}

QString CStrategyTradeWindow::settingsPath()
{
    return QDir(CHostDirectories::instance()->configDir()).filePath(QStringLiteral("strategy-host.ini"));
}

void CStrategyTradeWindow::createActions()
{
    const auto makeAction = [this](const char* name, const char* text, const QList<QKeySequence>& shortcuts) {
        auto* action = new QAction(u(text), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcuts(shortcuts);
        return action;
    };
    m_pNewAction = makeAction("m_pNewAction", "新建", {QKeySequence::New});
    m_pEditAction = makeAction("m_pEditAction", "编辑", {QKeySequence(Qt::Key_F2)});
    m_pViewAction = makeAction("m_pViewAction", "查看", {});
    m_pCopyAction = makeAction("m_pCopyAction", "复制", {});
    m_pCopyAction->setToolTip(u("以所选策略交易的设置新建一个, 账号由您重新选择"));
    m_pDeleteAction = makeAction("m_pDeleteAction", "删除", {QKeySequence::Delete});
    m_pUndoDeleteAction = makeAction("m_pUndoDeleteAction", "撤销删除", {QKeySequence::Undo});
    m_pExportAction = makeAction("m_pExportAction", "导出", {});
    m_pExportAction->setToolTip(u("把列表中显示的策略交易导出为 CSV 或 Excel 文件"));
    m_pBackTestAction = makeAction("m_pBackTestAction", "回测参数", {});
    m_pFindAction = makeAction("m_pFindAction", "筛选", {QKeySequence::Find});
    // Return opens the selected row; only in the list, so that Return in the
    // filter box stays the box's.
    m_pOpenAction = makeAction("m_pOpenAction", "打开", {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_pOpenAction->setShortcutContext(Qt::WidgetShortcut);
    m_pGalleryAction = makeAction("m_pGalleryAction", "组件展示...", {});
    m_pGalleryAction->setToolTip(u("模块导出的各个窗口和对话框, 以预设状态打开"));
    addAction(m_pFindAction);

    connect(m_pNewAction, &QAction::triggered, this, &CStrategyTradeWindow::newTrade);
    connect(m_pEditAction, &QAction::triggered, this, &CStrategyTradeWindow::editTrade);
    connect(m_pViewAction, &QAction::triggered, this, &CStrategyTradeWindow::viewTrade);
    connect(m_pOpenAction, &QAction::triggered, this, &CStrategyTradeWindow::openTrade);
    connect(m_pCopyAction, &QAction::triggered, this, &CStrategyTradeWindow::copyTrade);
    connect(m_pDeleteAction, &QAction::triggered, this, &CStrategyTradeWindow::deleteTrade);
    connect(m_pUndoDeleteAction, &QAction::triggered, this, &CStrategyTradeWindow::undoDelete);
    connect(m_pExportAction, &QAction::triggered, this, &CStrategyTradeWindow::exportTrades);
    connect(m_pBackTestAction, &QAction::triggered, this, &CStrategyTradeWindow::backTestParams);
    connect(m_pFindAction, &QAction::triggered, this, [this] {
        m_pTabs->setCurrentIndex(0);
        m_pFilterEdit->setFocus(Qt::ShortcutFocusReason);
        m_pFilterEdit->selectAll();
    });
    connect(m_pGalleryAction, &QAction::triggered, this, &CStrategyTradeWindow::sigGalleryRequested);
}

void CStrategyTradeWindow::createUi()
{
    QMenu* tradeMenu = menuBar()->addMenu(u("策略交易(&S)"));
    tradeMenu->addActions({m_pNewAction, m_pEditAction, m_pViewAction, m_pCopyAction, m_pDeleteAction,
                           m_pUndoDeleteAction, m_pBackTestAction});
    tradeMenu->addSeparator();
    tradeMenu->addActions({m_pFindAction, m_pExportAction});
    tradeMenu->addSeparator();
    QAction* quit = tradeMenu->addAction(u("退出"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QMenu* toolMenu = menuBar()->addMenu(u("工具(&T)"));
    toolMenu->addAction(m_pGalleryAction);

    // The action buttons above the list, in the kit's faces; they run the
    // same actions as the menu, follow their enabled state and name their
    // shortcuts in their tooltips.
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 2, 0, 4);
    buttonRow->setSpacing(8);
    for (QAction* action : {m_pNewAction, m_pEditAction, m_pViewAction, m_pCopyAction, m_pDeleteAction,
                            m_pUndoDeleteAction, m_pBackTestAction, m_pExportAction}) {
        auto* button = new QPushButton(action->text());
        button->setObjectName(action->objectName().replace("Action", "Button"));
        button->setFixedSize(76, 26);
        button->setFocusPolicy(Qt::NoFocus);
        // An action with a tooltip of its own (复制, 导出) keeps it.
        const bool ownTip = action->toolTip() != action->text();
        button->setToolTip(ownTip ? action->toolTip()
                                  : action == m_pEditAction ? withShortcuts(action) + u(", 或在列表中按 Return")
                                                            : withShortcuts(action));
        if (action == m_pNewAction)
            button->setProperty("kitStyle", QStringLiteral("normal"));
        if (action == m_pDeleteAction || action == m_pBackTestAction)
            buttonRow->addSpacing(16);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
        buttonRow->addWidget(button);
    }
    // 回测 runs a grid trade over history; like 回测参数 it needs a formula
    // trade, and the slot turns away the formulas that are no grid.
    auto* backTestButton = new QPushButton(u("回测"));
    backTestButton->setObjectName("m_pRunBackTestButton");
    backTestButton->setFixedSize(76, 26);
    backTestButton->setFocusPolicy(Qt::NoFocus);
    connect(backTestButton, &QPushButton::clicked, this, &CStrategyTradeWindow::slotBackTest);
    connect(m_pBackTestAction, &QAction::changed, backTestButton,
            [this, backTestButton] { backTestButton->setEnabled(m_pBackTestAction->isEnabled()); });
    buttonRow->addWidget(backTestButton);
    buttonRow->addStretch(1);

    // The filter: a text over strategy, account, code and remark, and an account.
    m_pFilterEdit = new CLineEdit(2);
    m_pFilterEdit->setObjectName("m_pFilterEdit");
    m_pFilterEdit->setPlaceholderText(u("筛选: 策略、账号、代码、备注"));
    m_pFilterEdit->setToolTip(withShortcuts(m_pFindAction));
    m_pFilterEdit->setFixedSize(190, 26);
    m_pAccountFilterCombo = new CComboBox(3);
    m_pAccountFilterCombo->setObjectName("m_pAccountFilterCombo");
    m_pAccountFilterCombo->setFixedSize(110, 26);
    buttonRow->addWidget(m_pFilterEdit);
    buttonRow->addWidget(m_pAccountFilterCombo);

    m_pTradeList = new CTradeListModel(this);
    m_pShownTrades = new CTradeFilterModel(this);
    m_pShownTrades->setSourceModel(m_pTradeList);
    connect(m_pFilterEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_pShownTrades->setFilterText(text);
        updateCountText();
        updateActions();
    });
    connect(m_pAccountFilterCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        m_pShownTrades->setAccount(index > 0 ? m_pAccountFilterCombo->itemText(index) : QString());
        updateCountText();
        updateActions();
    });

    // The list in the kit's list look over the model.
    m_pTradeTable = new QTableView;
    m_pTradeTable->setObjectName("m_pTradeTable");
    m_pTradeTable->setModel(m_pShownTrades);
    CBaseNormalTable::applyListLook(*m_pTradeTable);
    m_pTradeTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_pTradeTable->addActions({m_pEditAction, m_pViewAction, m_pCopyAction, m_pDeleteAction, m_pUndoDeleteAction});
    m_pTradeTable->addAction(m_pOpenAction);
    QHeaderView* header = m_pTradeTable->horizontalHeader();
    const int widths[CTradeListModel::eColCount] = {150, 74, 90, 150, 64, 250, 140, 140};
    for (int col = 0; col < CTradeListModel::eColCount; ++col)
        header->resizeSection(col, widths[col]);
    // Unsorted until the trader clicks a column title: the stores' order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    m_pTradeTable->setSortingEnabled(true);
    // The column titles sort from the keyboard too: the shortcut sorts by the
    // column of the current cell (Left and Right move it), again the other
    // way; the titles' context menu offers both orders.
    auto* sortAction = new QAction(u("按当前列排序"), this);
    sortAction->setObjectName("m_pSortAction");
    sortAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    sortAction->setShortcutContext(Qt::WidgetShortcut);
    m_pTradeTable->addAction(sortAction);
    connect(sortAction, &QAction::triggered, this, [this] {
        QHeaderView* titles = m_pTradeTable->horizontalHeader();
        const int column = std::max(0, m_pTradeTable->currentIndex().column());
        const bool again = titles->sortIndicatorSection() == column && titles->sortIndicatorOrder() == Qt::AscendingOrder;
        m_pTradeTable->sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    header->setToolTip(u("单击列标题排序, 再次单击反向排序; 键盘: 在列表中用 ←/→ 选择列, 按 %1 排序")
                           .arg(sortAction->shortcut().toString(QKeySequence::NativeText)));
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint& at) {
        const int column = header->logicalIndexAt(at);
        if (column < 0)
            return;
        QMenu menu(header);
        QAction* ascending = menu.addAction(u("升序"));
        QAction* descending = menu.addAction(u("降序"));
        QAction* chosen = menu.exec(header->viewport()->mapToGlobal(at));
        if (chosen)
            m_pTradeTable->sortByColumn(column, chosen == ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    connect(m_pTradeTable, &QAbstractItemView::doubleClicked, this, [this] { openTrade(); });
    connect(m_pTradeTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CStrategyTradeWindow::updateActions);
    connect(m_pShownTrades, &QAbstractItemModel::rowsRemoved, this, &CStrategyTradeWindow::updateActions);
    connect(m_pShownTrades, &QAbstractItemModel::modelReset, this, &CStrategyTradeWindow::updateActions);

    // The buttons and the filter scroll sideways in a narrow window, so that
    // the window can be as narrow as a small or scaled screen needs.
    auto* buttons = new QWidget;
    buttons->setObjectName("button_row");
    buttons->setLayout(buttonRow);
    auto* buttonScroll = new QScrollArea;
    buttonScroll->setObjectName("m_pButtonScroll");
    buttonScroll->setFrameShape(QFrame::NoFrame);
    buttonScroll->setWidget(buttons);
    buttonScroll->setWidgetResizable(true);
    buttonScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    buttonScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    buttonScroll->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    buttonScroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    buttonScroll->setMinimumWidth(200);

    auto* listPage = new QWidget;
    auto* layout = new QVBoxLayout(listPage);
    layout->setContentsMargins(kListMargin, 6, kListMargin, 6);
    layout->setSpacing(4);
    layout->addWidget(buttonScroll);
    layout->addWidget(m_pTradeTable);

    // The home page's panel is made when its tab is first shown: the list
    // is what the window starts with.
    auto* homePage = new QWidget;
    m_pHomeLayout = new QVBoxLayout(homePage);
    m_pHomeLayout->setContentsMargins(8, 6, 8, 6);
    // The panel keeps its size; a smaller window scrolls it.
    auto* homeScroll = new QScrollArea;
    homeScroll->setObjectName("m_pHomeScroll");
    homeScroll->setFrameShape(QFrame::NoFrame);
    homeScroll->setWidgetResizable(true);
    homeScroll->setWidget(homePage);

    m_pTabs = new CStandardTabControl;
    m_pTabs->setObjectName("m_pTabs");
    m_pTabs->addTabWidget(u("策略交易"), listPage, nullptr);
    const int homeTab = m_pTabs->addTabWidget(u("首页"), homeScroll, nullptr);
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this, homeTab](int index) {
        if (index == homeTab)
            createHomePage();
    });
    setCentralWidget(m_pTabs);

    m_pCountLabel = new QLabel;
    m_pCountLabel->setObjectName("m_pCountLabel");
    m_pStoreLabel = new QLabel;
    m_pStoreLabel->setObjectName("m_pStoreLabel");
    m_pCountLabel->setContentsMargins(8, 2, 8, 2);
    m_pStoreLabel->setContentsMargins(8, 2, 8, 2);
    // A long database path gives way in a narrow window (its tooltip keeps it).
    for (QLabel* label : {m_pCountLabel, m_pStoreLabel})
        label->setMinimumWidth(40);
    statusBar()->addWidget(m_pCountLabel, 1);
    statusBar()->addPermanentWidget(m_pStoreLabel);
    statusBar()->setSizeGripEnabled(false);
}

void CStrategyTradeWindow::placeByDefault()
{
    // The default size where the screen has it, else the available area;
    // centred in it, so that the status line is on the screen too.
    const QRect area = CScreenArea::available(this);
    const QSize frame = CScreenArea::frameAllowance();
    // Wide enough for the buttons and the filter side by side where the
    // screen has room (a narrower window scrolls them).
    int width = kDefaultWidth;
    if (auto* buttons = findChild<QWidget*>(QStringLiteral("button_row")))
        width = std::max(width, buttons->sizeHint().width() + 2 * kListMargin + kTabFrameAllowance);
    const QSize size = QSize(width, kDefaultHeight).boundedTo(area.size() - frame);
    resize(size);
    move(CScreenArea::centredInside(size + frame, area, area));
}

void CStrategyTradeWindow::restoreSettings()
{
    // Only a regular file is read and each value is checked before it is
    // applied (CWindowSettings); what is refused keeps the default and the
    // status line says so.
    const CWindowSettings settings(settingsPath());
    if (!settings.isRead()) {
        showOnStatusLine(this, u("窗口设置没有读取 (%1: %2)，使用默认布局")
                                   .arg(QDir::toNativeSeparators(settingsPath()), settings.readCause()));
        return;
    }
    QStringList refused;
    QString cause;
    if (!settings.applyGeometry(this, &cause) && !cause.isEmpty())
        refused << cause;
    cause.clear();
    QHeaderView* header = m_pTradeTable->horizontalHeader();
    const QScreen* screen = QGuiApplication::screenAt(geometry().center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const int maxWidth = screen ? screen->availableGeometry().width() : kDefaultWidth;
    if (settings.applyColumns(header, maxWidth, &cause))
        m_pTradeTable->sortByColumn(header->sortIndicatorSection(), header->sortIndicatorOrder());
    else if (!cause.isEmpty())
        refused << cause;
    if (!refused.isEmpty())
        showOnStatusLine(this, u("窗口设置中有无效的值，已使用默认值: %1").arg(refused.join(u("；"))));
}

void CStrategyTradeWindow::saveSettings()
{
    QString cause;
    // Only the window's layout is lost; say where, and close all the same.
    if (!CWindowSettings::write(settingsPath(), saveGeometry(), m_pTradeTable->horizontalHeader()->saveState(),
                                &cause))
        LOG4CXX_WARN(hostLogger(), ("strategy-host: window settings not written to " + settingsPath() + ": " + cause)
                                       .toStdString());
}

void CStrategyTradeWindow::closeEvent(QCloseEvent* event)
{
    if (m_pOpenDialog) {
        if (openDialogHasEdits()) {
            const auto answer = CMessageBox::information(
                nullptr, this, u("策略交易"),
                u("“%1”中的修改还没有保存, 关闭窗口将放弃这些修改。确定关闭吗？").arg(m_pOpenDialog->title()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes) {
                event->ignore();
                return;
            }
        }
        // Asked already: the dialog's own question on its edits is not asked again.
        m_pOpenDialog->done(QDialog::Rejected);
    }
    saveSettings();
    QMainWindow::closeEvent(event);
}

bool CStrategyTradeWindow::openDialogHasEdits() const
{
    return m_pOpenDialog && CControlSnapshot::take(m_pOpenDialog) != m_vecOpenDialogState;
}

void CStrategyTradeWindow::refresh()
{
    const CTradeListModel::CRow* selected = selectedTrade();
    const CKey keep = selected ? selected->m_key : CKey{};
    const bool hadSelection = selected != nullptr;
    m_pTradeList->reload();
    fillAccountChoice();
    updateCountText();
    if (hadSelection)
        selectTrade(keep);
    updateActions();
}

void CStrategyTradeWindow::fillAccountChoice()
{
    const QString chosen = m_pAccountFilterCombo->currentIndex() > 0 ? m_pAccountFilterCombo->currentText() : QString();
    std::set<QString> accounts;
    const QString* last = nullptr;
    for (int row = 0; row < m_pTradeList->rowCount(); ++row) {
        const QString& account = m_pTradeList->rowAt(row).m_arrTexts[CTradeListModel::eColAccount];
        // Rows of one account often follow each other.
        if (account.isEmpty() || (last && *last == account))
            continue;
        last = &account;
        accounts.insert(account);
    }
    QStringList items{u("全部账号")};
    for (const QString& account : accounts)
        items << account;
    QStringList current;
    for (int i = 0; i < m_pAccountFilterCombo->count(); ++i)
        current << m_pAccountFilterCombo->itemText(i);
    if (current == items)
        return;
    // The chosen account stays chosen while it is listed.
    const QSignalBlocker blocker(m_pAccountFilterCombo);
    m_pAccountFilterCombo->clear();
    m_pAccountFilterCombo->addItems(items);
    const int index = chosen.isEmpty() ? 0 : std::max(0, m_pAccountFilterCombo->findText(chosen));
    m_pAccountFilterCombo->setCurrentIndex(index);
    m_pShownTrades->setAccount(index > 0 ? chosen : QString());
}

QString CStrategyTradeWindow::listedAccount(const CKey& key) const
{
    const int row = m_pTradeList->rowOf(key);
    return row < 0 ? QString() : m_pTradeList->rowAt(row).m_arrTexts[CTradeListModel::eColAccount];
}

void CStrategyTradeWindow::addAccountChoice(const QString& account)
{
    if (account.isEmpty() || m_pAccountFilterCombo->findText(account) >= 0)
        return;
    // In order after "全部账号"; the chosen entry stays chosen.
    int at = 1;
    while (at < m_pAccountFilterCombo->count() && m_pAccountFilterCombo->itemText(at) < account)
        ++at;
    const QSignalBlocker blocker(m_pAccountFilterCombo);
    m_pAccountFilterCombo->insertItem(at, account);
}

void CStrategyTradeWindow::updateCountText()
{
    const int formulas = m_pTradeList->strategyCount();
    const int frameworks = m_pTradeList->frameworkCount();
    QString text = u("共 %1 条策略交易: 公式和网格策略 %2 条, 交易框架 %3 条").arg(formulas + frameworks).arg(formulas).arg(frameworks);
    if (m_pShownTrades->rowCount() != m_pTradeList->rowCount())
        text += u("; 筛选后显示 %1 条").arg(m_pShownTrades->rowCount());
    m_pCountLabel->setText(text);
}

void CStrategyTradeWindow::setStoreText(const QString& text)
{
    m_pStoreLabel->setText(text);
    m_pStoreLabel->setToolTip(text);
}

int CStrategyTradeWindow::tradeCount() const
{
    return m_pTradeList->rowCount();
}

void CStrategyTradeWindow::updateActions()
{
    const CTradeListModel::CRow* trade = selectedTrade();
    const bool selected = trade != nullptr && !trade->m_bDamaged;
    m_pEditAction->setEnabled(selected && !isViewOnly(*trade));
    m_pViewAction->setEnabled(selected);
    m_pOpenAction->setEnabled(selected);
    m_pCopyAction->setEnabled(selected);
    // A damaged row can only be deleted.
    m_pDeleteAction->setEnabled(trade != nullptr);
    m_pUndoDeleteAction->setEnabled(!m_vecDeleted.empty());
    m_pBackTestAction->setEnabled(selected && !trade->m_key.m_bFramework);
    m_pExportAction->setEnabled(m_pShownTrades->rowCount() > 0);
}

const CTradeListModel::CRow* CStrategyTradeWindow::selectedTrade() const
{
    const QModelIndexList rows = m_pTradeTable->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    const QModelIndex listed = m_pShownTrades->mapToSource(rows.front());
    return listed.isValid() ? &m_pTradeList->rowAt(listed.row()) : nullptr;
}

void CStrategyTradeWindow::selectTrade(const CKey& key)
{
    const int row = m_pTradeList->rowOf(key);
    const QModelIndex shown = row < 0 ? QModelIndex() : m_pShownTrades->mapFromSource(m_pTradeList->index(row, 0));
    if (!shown.isValid()) {
        m_pTradeTable->clearSelection();
        return;
    }
    m_pTradeTable->selectRow(shown.row());
    m_pTradeTable->scrollTo(shown);
}

bool CStrategyTradeWindow::isViewOnly(const CTradeListModel::CRow& row)
{
    if (!row.m_key.m_bFramework)
        return false;
    return CTradeFrameworkSource::instance()->getInterfaceWhiteList().count(row.m_key.m_strName) == 0;
}

void CStrategyTradeWindow::newTrade()
{
    runDialog(eGridStrategyModeNew, {}, {});
}

void CStrategyTradeWindow::editTrade()
{
    const CTradeListModel::CRow* trade = selectedTrade();
    if (trade && !isViewOnly(*trade))
        openSelectedTrade(eGridStrategyModeEdit);
}

void CStrategyTradeWindow::viewTrade()
{
    openSelectedTrade(eGridStrategyModeReadOnly);
}

void CStrategyTradeWindow::openTrade()
{
    const CTradeListModel::CRow* trade = selectedTrade();
    if (trade)
        openSelectedTrade(isViewOnly(*trade) ? eGridStrategyModeReadOnly : eGridStrategyModeEdit);
}

void CStrategyTradeWindow::openSelectedTrade(EGridStrategyMode mode)
{
    const CTradeListModel::CRow* trade = selectedTrade();
    if (!trade || trade->m_bDamaged)
        return;
    const CKey key = trade->m_key;
    if (key.m_bFramework) {
        runDialog(mode, {}, CTradeFrameworkSource::instance()->checkInterface(key.m_strName, key.m_strAccountKey));
    } else {
        boost::shared_ptr<CTradeStrategyData> record;
        if (CStrategyTradeManager::instance()->getStrategy(key.m_nId, record))
            runDialog(mode, record, {});
    }
}

void CStrategyTradeWindow::copyTrade()
{
    const CTradeListModel::CRow* trade = selectedTrade();
    if (!trade || trade->m_bDamaged)
        return;
    const CKey key = trade->m_key;
    // A new trade with the values of the selected one; its account is left
    // for the trader to choose (a second trade of a framework on the same
    // account is refused anyway), its ids are the store's to give.
    if (key.m_bFramework) {
        const auto stored = CTradeFrameworkSource::instance()->checkInterface(key.m_strName, key.m_strAccountKey);
        if (!stored)
            return;
        boost::shared_ptr<TradeInterfaceData> copy(new TradeInterfaceData(*stored));
        copy->m_nId = 0;
        copy->m_strUuid.clear();
        copy->m_strAccountDisplayId.clear();
        copy->m_strAccountKey.clear();
        runDialog(eGridStrategyModeNew, {}, copy);
    } else {
        boost::shared_ptr<CTradeStrategyData> stored;
        if (!CStrategyTradeManager::instance()->getStrategy(key.m_nId, stored) || !stored)
            return;
        boost::shared_ptr<CTradeStrategyData> copy(new CTradeStrategyData(*stored));
        if (stored->m_pParams)
            copy->m_pParams.reset(new CFromulaExpandData(*stored->m_pParams));
        copy->m_nId = 0;
        copy->m_strAccountDisplayId.clear();
        runDialog(eGridStrategyModeNew, copy, {});
    }
}

QString CStrategyTradeWindow::tradeDescription(const CTradeListModel::CRow& row) const
{
    // Several trades may share strategy and account ("期货网格" on one
    // futures account); the main code and the remark, or the number where
    // there is no remark, tell them apart.
    const QString remark = m_pTradeList->text(row, CTradeListModel::eColRemark).trimmed();
    int number = row.m_key.m_nId;
    if (row.m_key.m_bFramework) {
        const auto entry = CTradeFrameworkSource::instance()->checkInterface(row.m_key.m_strName,
                                                                            row.m_key.m_strAccountKey);
        number = entry ? entry->m_nId : 0;
    }
    return u("策略: %1\n主图代码: %2\n账号: %3\n%4")
        .arg(m_pTradeList->text(row, CTradeListModel::eColStrategy),
             m_pTradeList->text(row, CTradeListModel::eColMainCode),
             m_pTradeList->text(row, CTradeListModel::eColAccount),
             remark.isEmpty() ? u("编号: %1").arg(number) : u("备注: %1").arg(remark));
}

void CStrategyTradeWindow::deleteTrade()
{
    const CTradeListModel::CRow* selected = selectedTrade();
    if (!selected)
        return;
    if (selected->m_bDamaged) {
        deleteDamagedRow(*selected);
        return;
    }
    const CKey key = selected->m_key;
    const QString name = selected->m_arrTexts[CTradeListModel::eColStrategy];
    const auto answer = CMessageBox::information(
        nullptr, this, u("删除策略交易"),
        u("确定删除这个策略交易吗？\n%1\n在关闭本窗口之前, 可以用“撤销删除”(%2)恢复。")
            .arg(tradeDescription(*selected), m_pUndoDeleteAction->shortcut().toString(QKeySequence::NativeText)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    CDeletedTrade deleted;
    QString error;
    bool done = false;
    if (key.m_bFramework) {
        CTradeFrameworkSource* source = CTradeFrameworkSource::instance();
        deleted.m_pFramework = source->checkInterface(key.m_strName, key.m_strAccountKey);
        deleted.m_nChangedAt = source->changedAt(key.m_strName, key.m_strAccountKey);
        done = source->deleteInterface(key.m_strName, key.m_strAccountKey, error);
        m_pTradeList->syncFramework(key, key.m_strName, key.m_strAccountKey);
    } else {
        CStrategyTradeManager* manager = CStrategyTradeManager::instance();
        manager->getStrategy(key.m_nId, deleted.m_pStrategy);
        deleted.m_nChangedAt = manager->changedAt(key.m_nId);
        done = manager->deleteStrategy(key.m_nId);
        if (!done)
            error = manager->lastError();
        m_pTradeList->syncStrategy(key.m_nId);
    }
    if (done && (deleted.m_pStrategy || deleted.m_pFramework)) {
        m_vecDeleted.push_back(deleted);
        // The view would select the next row; a second Delete must not take it.
        m_pTradeTable->selectionModel()->clear();
    } else if (!done) {
        CMessageBox::warning(nullptr, this, u("删除失败"), u("策略交易“%1”没有删除: %2").arg(name, error));
    }
    updateCountText();
    updateActions();
}

void CStrategyTradeWindow::deleteDamagedRow(const CTradeListModel::CRow& row)
{
    // What the store could not read cannot be brought back by 撤销删除 either:
    // the question says so.
    const CDamagedTradeRow damaged = row.m_damaged;
    const auto answer = CMessageBox::information(
        nullptr, this, u("删除策略交易"),
        u("确定删除无法读取的%1记录 (编号 %2) 吗？它的内容无法读取, 删除后不能恢复。\n原因: %3")
            .arg(CDamagedTradeRow::kindText(damaged.m_eKind))
            .arg(damaged.m_nId)
            .arg(damaged.m_strReason),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    ITradeStore* store = CStrategyTradeManager::instance()->store();
    QString error = u("没有打开策略交易数据库");
    if (!store || !store->deleteDamagedRow(damaged.m_eKind, damaged.m_nId, error)) {
        CMessageBox::warning(nullptr, this, u("删除失败"), u("无法读取的记录 (编号 %1) 没有删除: %2").arg(damaged.m_nId).arg(error));
        return;
    }
    const QModelIndexList rows = m_pTradeTable->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        m_pTradeList->removeDamagedRow(m_pShownTrades->mapToSource(rows.front()).row());
    m_pTradeTable->selectionModel()->clear();
    updateCountText();
    updateActions();
}

void CStrategyTradeWindow::undoDelete()
{
    if (m_vecDeleted.empty())
        return;
    const CDeletedTrade deleted = m_vecDeleted.back();
    QString error;
    bool done = false;
    CKey key;
    if (deleted.m_pFramework) {
        done = CTradeSaveService::restoreFramework(deleted.m_pFramework, deleted.m_nChangedAt, error);
        key = frameworkKey(deleted.m_pFramework->m_strName, deleted.m_pFramework->m_strAccountKey);
        if (done)
            m_pTradeList->syncFramework(key, key.m_strName, key.m_strAccountKey);
    } else {
        done = CTradeSaveService::restoreStrategy(deleted.m_pStrategy, deleted.m_nChangedAt, error);
        key = strategyKey(deleted.m_pStrategy->m_nId);
        if (done)
            m_pTradeList->syncStrategy(key.m_nId);
    }
    if (!done) {
        // Kept for another try: nothing of it is lost.
        const QString name = deleted.m_pFramework ? QString::fromStdString(deleted.m_pFramework->m_strName)
                                                  : deleted.m_pStrategy->m_strName;
        CMessageBox::warning(nullptr, this, u("撤销删除失败"), u("策略交易“%1”没有恢复: %2").arg(name, error));
        return;
    }
    m_vecDeleted.pop_back();
    addAccountChoice(listedAccount(key));
    updateCountText();
    selectTrade(key);
    updateActions();
}

void CStrategyTradeWindow::exportTrades()
{
    const QString path = CFileDialog::getSaveFileName(this, u("导出策略交易"),
                                                      QDir(CHostDirectories::instance()->appDataDir())
                                                          .filePath(u("策略交易.xlsx")),
                                                      u("Excel 工作簿 (*.xlsx);;CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return;
    // The columns as shown: in the header's order, hidden ones left out.
    const QHeaderView* header = m_pTradeTable->horizontalHeader();
    std::vector<int> columns;
    QStringList titles;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int col = header->logicalIndex(visual);
        if (!header->isSectionHidden(col)) {
            columns.push_back(col);
            titles << m_pTradeList->headerData(col, Qt::Horizontal).toString();
        }
    }
    QString error;
    if (!CTradeListExport(*m_pShownTrades, columns, titles).write(path, error)) {
        CMessageBox::warning(nullptr, this, u("导出失败"),
                             u("策略交易没有导出到 %1: %2").arg(QDir::toNativeSeparators(path), error));
        return;
    }
    statusBar()->showMessage(u("已导出 %1 条策略交易到 %2").arg(m_pShownTrades->rowCount()).arg(QDir::toNativeSeparators(path)),
                             10000);
}

boost::shared_ptr<CTradeStrategyData> CStrategyTradeWindow::selectedStrategy(int& id) const
{
    const CTradeListModel::CRow* trade = selectedTrade();
    if (!trade || trade->m_bDamaged || trade->m_key.m_bFramework)
        return {};
    id = trade->m_key.m_nId;
    boost::shared_ptr<CTradeStrategyData> stored;
    if (!CStrategyTradeManager::instance()->getStrategy(id, stored))
        return {};
    return stored;
}

void CStrategyTradeWindow::backTestParams()
{
    int id = 0;
    const boost::shared_ptr<CTradeStrategyData> stored = selectedStrategy(id);
    if (!stored)
        return;
    const auto formula = CFormulaOperateManager::instance()->getFormula(stored->m_strName);
    if (!formula) {
        CMessageBox::warning(nullptr, this, u("回测参数"), u("公式目录中没有“%1”, 不能设置回测参数。").arg(stored->m_strName));
        return;
    }
    CStrategyBackParamSettingDialog dialog(this);
    dialog.setFormulaDetail(formula);
    // The panel shows the stored trade, so that saving updates it (the dialog
    // alone would show a new trade of the formula, which an edit cannot store).
    dialog.paramWidget()->setParam(boost::shared_ptr<CTradeStrategyData>(new CTradeStrategyData(*stored)));
    dialog.paramWidget()->setMode(eGridStrategyModeEdit);
    CBackTestWindow::addRunButton(dialog, stored);
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return;
        const bool saved = dialog.fillFormulaDetail(formula);
        m_pTradeList->syncStrategy(id);
        selectTrade(strategyKey(id));
        updateActions();
        if (!saved) {
            const QString error = CStrategyTradeManager::instance()->lastError();
            CMessageBox::warning(nullptr, this, u("保存失败"),
                                 u("回测参数只写入了公式 (本次运行有效), 策略交易没有保存%1")
                                     .arg(error.isEmpty() ? u("。") : u(": ") + error));
            return;
        }
        // The settings outlive the session in the store the trades are in;
        // without one (tests) they stay in the formula service.
        ITradeStore* store = CStrategyTradeManager::instance()->store();
        if (!store || !formula->m_pBackTestParam)
            return;
        QString error;
        if (store->saveBackTest(formula->m_strName, *formula->m_pBackTestParam, error))
            return;
        // The dialog still holds what was typed; it comes back for another try.
        CMessageBox::warning(nullptr, this, u("保存失败"),
                             u("策略交易已保存, 回测参数没有保存: %1\n对话框将重新打开, 已填写的内容都在。").arg(error));
    }
}

void CStrategyTradeWindow::slotBackTest()
{
    int id = 0;
    const boost::shared_ptr<CTradeStrategyData> stored = selectedStrategy(id);
    if (!stored)
        return;
    if (!CGridOrderPreview::kindOfStrategy(stored->m_strName, nullptr)) {
        CMessageBox::warning(nullptr, this, u("回测"), u("回测只支持网格策略, “%1”不是网格策略。").arg(stored->m_strName));
        return;
    }
    CBackTestWindow* window = CBackTestWindow::openFor(id, this);
    if (!window)
        return;
    // 应用到交易 of its sweep: the edit dialog on the trade with the chosen
    // values; what 确定 hands over is stored as any edit, and the window then
    // follows the stored trade.
    const QPointer<CBackTestWindow> guard(window);
    window->setApplyHandler([this, guard, id](const boost::shared_ptr<CTradeStrategyData>& chosen) {
        runDialog(eGridStrategyModeEdit, chosen, nullptr);
        boost::shared_ptr<CTradeStrategyData> stored;
        if (guard && CStrategyTradeManager::instance()->getStrategy(id, stored) && stored)
            guard->setTrade(stored);
    });
}

void CStrategyTradeWindow::saveHomePageTrade()
{
    const bool saved = m_pHomePage->saveStrategyParam();
    m_pHomePage->show();
    if (!saved) {
        // A refusal the panel showed in its own box needs no second one.
        const QString& error = m_pHomePage->lastSaveError();
        if (!error.isEmpty())
            CMessageBox::warning(nullptr, this, u("保存失败"), u("策略交易没有保存: %1\n已填写的内容都在。").arg(error));
        return;
    }
    refresh();
    m_pHomePage->newParam();
}

void CStrategyTradeWindow::runDialog(EGridStrategyMode mode, boost::shared_ptr<CTradeStrategyData> strategy,
                                     boost::shared_ptr<TradeInterfaceData> framework)
{
    // An edited framework trade is found by the name and account it had.
    const boost::shared_ptr<TradeInterfaceData> original = mode == eGridStrategyModeEdit ? framework : nullptr;
    for (;;) {
        boost::shared_ptr<CTradeStrategyData> handedStrategy;
        boost::shared_ptr<TradeInterfaceData> handedFramework;
        {
            CStrategySettingDialog dialog(this);
            // The record handed over is valid while the event is handled;
            // the shared pointer is kept and stored once the dialog closed.
            const int listener = CHostEventBus::instance()->addListener(
                [&](int type, int id, int value, const QString& text, void* data) {
                    CStrategyRecordEvent handed;
                    if (!handed.take(type, id, value, text, data))
                        return false;
                    if (handed.m_nMode == eGridStrategyModeNew || handed.m_nMode == eGridStrategyModeEdit) {
                        if (handed.m_eKind == CStrategyRecordEvent::eStrategyRecord)
                            handedStrategy = handed.m_pStrategy;
                        else
                            handedFramework = handed.m_pFramework;
                    }
                    return true;
                });
            dialog.setMode(mode);
            dialog.setIsCheckWhiteList(mode);
            if (strategy)
                dialog.setParam(strategy);
            else if (framework)
                dialog.setParam(framework);
            else
                dialog.newParam();
            // Once more now that the record is shown: which controls an edit
            // may change depends on the record's strategy and account.
            dialog.setMode(mode);
            // The module titles its dialog for a new trade; an edit and a
            // view say what they are.
            if (mode == eGridStrategyModeEdit)
                dialog.setTitle(u("编辑策略交易"));
            else if (mode == eGridStrategyModeReadOnly)
                dialog.setTitle(u("查看策略交易"));
            new CCentredPlacement(&dialog, this);
            m_pOpenDialog = &dialog;
            m_vecOpenDialogState.clear();
            // What the controls hold once the dialog has settled on screen.
            QTimer::singleShot(0, &dialog, [this, &dialog] { m_vecOpenDialogState = CControlSnapshot::take(&dialog); });
            dialog.exec();
            m_pOpenDialog = nullptr;
            CHostEventBus::instance()->removeListener(listener);
        }
        if (!handedStrategy && !handedFramework)
            return;
        QString error;
        if (storeHandedOver(mode, handedStrategy, handedFramework, original, error))
            return;
        CMessageBox::warning(nullptr, this, u("保存失败"),
                             u("策略交易没有保存: %1\n对话框将重新打开, 已填写的内容都在。").arg(error));
        // What the trader typed comes back; a new trade stays new.
        strategy = handedStrategy;
        framework = handedFramework;
    }
}

bool CStrategyTradeWindow::storeHandedOver(EGridStrategyMode mode, const boost::shared_ptr<CTradeStrategyData>& strategy,
                                           const boost::shared_ptr<TradeInterfaceData>& framework,
                                           const boost::shared_ptr<TradeInterfaceData>& original, QString& error)
{
    CKey key;
    if (strategy) {
        if (!CTradeSaveService::storeStrategy(mode, strategy, error))
            return false;
        m_pTradeList->syncStrategy(strategy->m_nId);
        key = strategyKey(strategy->m_nId);
    } else if (framework) {
        if (!CTradeSaveService::storeFramework(mode, framework, original, error))
            return false;
        const bool edit = mode == eGridStrategyModeEdit && original;
        key = frameworkKey(framework->m_strName, framework->m_strAccountKey);
        m_pTradeList->syncFramework(edit ? frameworkKey(original->m_strName, original->m_strAccountKey) : key,
                                    key.m_strName, key.m_strAccountKey);
    } else {
        return false;
    }
    addAccountChoice(listedAccount(key));
    updateCountText();
    selectTrade(key);
    updateActions();
    return true;
}

#include "shell/CStrategyTradeWindow.h"

#include "gridparam/CGridOrderPreview.h"
#include "hostapi/events/CHostEventBus.h"
#include "hostapi/events/CStrategyRecordEvent.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/CStandardTabControl.h"
#include "hostapi/kit/tables/CStandardTable.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/services/CUserConfig.h"
#include "hostapi/services/ITradeStore.h"
#include "hostapi/support/CycleName.h"
#include "hostapi/support/Utf8Text.h"
#include "shell/CBackTestWindow.h"
#include "strategyparam/CStrategyBackParamSettingDialog.h"
#include "strategyparam/CStrategyParamSettingWidget.h"
#include "strategysetting/CStrategySettingDialog.h"

#include <QAction>
#include <QDateTime>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <iterator>

namespace {

using hostkit::u;

enum EColumn {
    eColStrategy,
    eColKind,
    eColAccount,
    eColMainCode,
    eColPeriod,
    eColSwitches,
    eColChanged,
    eColRemark,
    eColCount,
};

// The name of a run period as the period list of the strategy dialog shows it.
QString periodText(qint64 period)
{
    static const qint64 periods[] = {60,      180,     300,      600,      900, 1800, 3600, 86400, 604800,
                                     2592000, 7776000, 15552000, 31536000, 10,  11,   13,   0};
    for (int i = 0; i < static_cast<int>(std::size(periods)); ++i) {
        if (periods[i] == period)
            return getCycleName(i);
    }
    return period == 1 ? u("扩展分笔") : QString::number(period);
}

// "SH600000 浦发银行"; the code alone when the instrument is unknown.
QString mainCodeText(const QString& code)
{
    const auto detail = CStockManager::instance()->getInstrumentDetail(code);
    if (!detail || detail->m_strInstrumentName.empty())
        return code;
    return code + QLatin1Char(' ') + QString::fromStdString(detail->m_strInstrumentName);
}

QString timeText(int hhmm)
{
    if (hhmm < 0)
        hhmm = 1445;
    return QStringLiteral("%1:%2").arg(hhmm / 100, 2, 10, QLatin1Char('0')).arg(hhmm % 100, 2, 10, QLatin1Char('0'));
}

QString changedText(qint64 msecs)
{
    return msecs > 0 ? QDateTime::fromMSecsSinceEpoch(msecs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                     : QString();
}

QString switchesText(const CTradeStrategyData& r)
{
    QStringList parts;
    if (r.m_bAutoRun)
        parts << u("自动运行");
    if (r.m_bAutoBalance)
        parts << u("自动配平 %1").arg(timeText(r.m_nBalanceTime));
    if (r.m_bCancelOnStop)
        parts << u("停止时撤单");
    if (r.m_nTradeMode == 1)
        parts << u("两融买卖");
    return parts.isEmpty() ? u("手动运行") : parts.join(u("，"));
}

QString switchesText(const TradeInterfaceData& r)
{
    QStringList parts;
    if (r.m_bAutoRun)
        parts << u("自动运行");
    if (r.m_bStopOnDaySwitch)
        parts << u("换日停止");
    if (r.m_bLossStop)
        parts << u("亏损停止 %1元").arg(static_cast<qint64>(r.m_dLossLimit));
    if (r.m_bAutoBalance)
        parts << u("自动配平 %1").arg(timeText(r.m_nBalanceTime));
    if (r.m_bForbidWhiteList)
        parts << u("禁止白名单");
    return parts.isEmpty() ? u("手动运行") : parts.join(u("，"));
}

// The flag the host passes to the framework store: true unless the user may
// use local file signals.
bool frameworkSaveFlag()
{
    // A missing configuration counts as not permitted, so the flag stays true.
    const auto config = getUserConfig();
    return !(config && config->hasLocalFileSignalFrameWorkDbfAuth());
}

std::string newUuid()
{
    // Kept between calls so that it is set up only once. One generator must not be used by two
    // threads at the same time, so calls belong on the GUI thread.
    static boost::uuids::random_generator generator;
    return boost::uuids::to_string(generator());
}

} // namespace

CStrategyTradeWindow::CStrategyTradeWindow(QWidget* parent) : QMainWindow(parent)
{
    createActions();
    createUi();
    setWindowTitle(u("策略交易"));
    resize(1080, 560);
    refresh();
}

CStrategyTradeWindow::~CStrategyTradeWindow() = default;

void CStrategyTradeWindow::createActions()
{
    const auto makeAction = [this](const char* name, const char* text, const QKeySequence& shortcut) {
        auto* action = new QAction(u(text), this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        return action;
    };
    m_pNewAction = makeAction("m_pNewAction", "新建", QKeySequence::New);
    m_pEditAction = makeAction("m_pEditAction", "编辑", QKeySequence(Qt::Key_F2));
    m_pViewAction = makeAction("m_pViewAction", "查看", QKeySequence(Qt::Key_Return));
    m_pDeleteAction = makeAction("m_pDeleteAction", "删除", QKeySequence::Delete);
    m_pBackTestAction = makeAction("m_pBackTestAction", "回测参数", QKeySequence());
    m_pGalleryAction = makeAction("m_pGalleryAction", "组件展示...", QKeySequence());
    m_pGalleryAction->setToolTip(u("模块导出的各个窗口和对话框, 以预设状态打开"));

    connect(m_pNewAction, &QAction::triggered, this, &CStrategyTradeWindow::newTrade);
    connect(m_pEditAction, &QAction::triggered, this, &CStrategyTradeWindow::editTrade);
    connect(m_pViewAction, &QAction::triggered, this, &CStrategyTradeWindow::viewTrade);
    connect(m_pDeleteAction, &QAction::triggered, this, &CStrategyTradeWindow::deleteTrade);
    connect(m_pBackTestAction, &QAction::triggered, this, &CStrategyTradeWindow::backTestParams);
    connect(m_pGalleryAction, &QAction::triggered, this, &CStrategyTradeWindow::sigGalleryRequested);
}

void CStrategyTradeWindow::createUi()
{
    QMenu* tradeMenu = menuBar()->addMenu(u("策略交易(&S)"));
    tradeMenu->addActions({m_pNewAction, m_pEditAction, m_pViewAction, m_pDeleteAction, m_pBackTestAction});
    tradeMenu->addSeparator();
    QAction* quit = tradeMenu->addAction(u("退出"));
    quit->setShortcut(QKeySequence::Quit);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    QMenu* toolMenu = menuBar()->addMenu(u("工具(&T)"));
    toolMenu->addAction(m_pGalleryAction);

    // The action buttons above the list, in the kit's faces; they run the
    // same actions as the menu and follow their enabled state.
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 2, 0, 4);
    buttonRow->setSpacing(8);
    for (QAction* action : {m_pNewAction, m_pEditAction, m_pViewAction, m_pDeleteAction, m_pBackTestAction}) {
        auto* button = new QPushButton(action->text());
        button->setObjectName(action->objectName().replace("Action", "Button"));
        button->setFixedSize(76, 26);
        button->setFocusPolicy(Qt::NoFocus);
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

    m_pTradeTable = new CStandardTable(1, nullptr, CBaseNormalTable::eMenuCopyCell | CBaseNormalTable::eMenuCopyRow
                                                       | CBaseNormalTable::eMenuCopyAll
                                                       | CBaseNormalTable::eMenuAutoFitColumns);
    m_pTradeTable->setObjectName("m_pTradeTable");
    m_pTradeTable->setColumnCount(eColCount);
    const struct {
        const char* title;
        int width;
    } columns[eColCount] = {{"策略", 150}, {"类型", 74}, {"账号", 90}, {"主图代码", 150},
                            {"周期", 64},  {"运行设置", 250}, {"修改时间", 140}, {"备注", 140}};
    for (int col = 0; col < eColCount; ++col) {
        m_pTradeTable->setColumnHeader(col, u(columns[col].title));
        m_pTradeTable->setColumnWidth(col, columns[col].width);
    }
    m_pTradeTable->horizontalHeader()->setStretchLastSection(true);
    m_pTradeTable->verticalHeader()->hide();
    m_pTradeTable->setAlternatingRowColors(true);
    m_pTradeTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_pTradeTable, &QAbstractItemView::doubleClicked, this, [this] { editTrade(); });

    auto* listPage = new QWidget;
    auto* layout = new QVBoxLayout(listPage);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(4);
    layout->addLayout(buttonRow);
    layout->addWidget(m_pTradeTable);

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
    auto* homePage = new QWidget;
    auto* homeLayout = new QVBoxLayout(homePage);
    homeLayout->setContentsMargins(8, 6, 8, 6);
    homeLayout->addWidget(m_pHomePage, 0, Qt::AlignLeft | Qt::AlignTop);

    m_pTabs = new CStandardTabControl;
    m_pTabs->setObjectName("m_pTabs");
    m_pTabs->addTabWidget(u("策略交易"), listPage, nullptr);
    m_pTabs->addTabWidget(u("首页"), homePage, nullptr);
    setCentralWidget(m_pTabs);

    m_pCountLabel = new QLabel;
    m_pCountLabel->setObjectName("m_pCountLabel");
    m_pStoreLabel = new QLabel;
    m_pStoreLabel->setObjectName("m_pStoreLabel");
    m_pCountLabel->setContentsMargins(8, 2, 8, 2);
    m_pStoreLabel->setContentsMargins(8, 2, 8, 2);
    statusBar()->addWidget(m_pCountLabel, 1);
    statusBar()->addPermanentWidget(m_pStoreLabel);
    statusBar()->setSizeGripEnabled(false);
}

void CStrategyTradeWindow::refresh()
{
    const CListedTrade* selected = selectedTrade();
    const CListedTrade keep = selected ? *selected : CListedTrade{};
    const bool hadSelection = selected != nullptr;

    m_pTradeTable->clear();
    m_vecTrades.clear();
    const auto addRow = [this](const CListedTrade& trade, const QStringList& cells) {
        const int row = m_pTradeTable->appendRow();
        for (int col = 0; col < cells.size(); ++col)
            m_pTradeTable->setItemText(row, col, cells[col], false);
        m_vecTrades.push_back(trade);
    };
    int formulas = 0;
    for (const auto& r : CStrategyTradeManager::instance()->strategies()) {
        ++formulas;
        const bool grid = CGridOrderPreview::kindOfStrategy(r->m_strName, nullptr);
        addRow({false, r->m_nId, {}, {}},
               {r->m_strName, grid ? u("网格策略") : u("公式策略"), r->m_strAccountDisplayId,
                mainCodeText(r->m_strMainCode), periodText(r->m_nPeriod), switchesText(*r),
                changedText(CStrategyTradeManager::instance()->changedAt(r->m_nId)), r->m_strRemark});
    }
    int frameworkCount = 0;
    for (const auto& r : CTradeFrameworkSource::instance()->interfaces()) {
        ++frameworkCount;
        addRow({true, r->m_nId, r->m_strName, r->m_strAccountKey},
               {QString::fromStdString(r->m_strName), u("交易框架"), QString::fromStdString(r->m_strAccountDisplayId),
                mainCodeText(QString::fromStdString(r->m_strMainCode)), periodText(r->m_nPeriod), switchesText(*r),
                changedText(CTradeFrameworkSource::instance()->changedAt(r->m_strName, r->m_strAccountKey)),
                QString()});
    }
    m_pTradeTable->flushPending();
    m_pCountLabel->setText(u("共 %1 条策略交易: 公式和网格策略 %2 条, 交易框架 %3 条")
                               .arg(formulas + frameworkCount)
                               .arg(formulas)
                               .arg(frameworkCount));
    if (hadSelection)
        selectTrade(keep.m_bFramework, keep.m_nId, keep.m_strName, keep.m_strAccountKey);
    if (QItemSelectionModel* selection = m_pTradeTable->selectionModel()) {
        // The model may be new after clear(); connect once per model.
        connect(selection, &QItemSelectionModel::selectionChanged, this, &CStrategyTradeWindow::updateActions,
                Qt::UniqueConnection);
    }
    updateActions();
}

void CStrategyTradeWindow::setStoreText(const QString& text)
{
    m_pStoreLabel->setText(text);
}

int CStrategyTradeWindow::tradeCount() const
{
    return static_cast<int>(m_vecTrades.size());
}

void CStrategyTradeWindow::updateActions()
{
    const CListedTrade* trade = selectedTrade();
    const bool selected = trade != nullptr;
    m_pEditAction->setEnabled(selected);
    m_pViewAction->setEnabled(selected);
    m_pDeleteAction->setEnabled(selected);
    m_pBackTestAction->setEnabled(selected && !trade->m_bFramework);
}

const CStrategyTradeWindow::CListedTrade* CStrategyTradeWindow::selectedTrade() const
{
    const int row = m_pTradeTable->selectedRow();
    if (row < 0)
        return nullptr;
    const int index = m_pTradeTable->rowIndex(row);
    return index >= 0 && index < static_cast<int>(m_vecTrades.size()) ? &m_vecTrades[index] : nullptr;
}

void CStrategyTradeWindow::selectTrade(bool framework, int id, const std::string& name, const std::string& accountKey)
{
    for (int i = 0; i < static_cast<int>(m_vecTrades.size()); ++i) {
        const CListedTrade& trade = m_vecTrades[i];
        const bool same = trade.m_bFramework == framework
            && (framework ? trade.m_strName == name && trade.m_strAccountKey == accountKey : trade.m_nId == id);
        if (same) {
            m_pTradeTable->setSelectedRow(m_pTradeTable->rowID(i));
            return;
        }
    }
}

void CStrategyTradeWindow::newTrade()
{
    // With both records empty, runDialog() lets the dialog start a new trade by newParam().
    runDialog(eGridStrategyModeNew, {}, {});
}

void CStrategyTradeWindow::editTrade()
{
    openSelectedTrade(eGridStrategyModeEdit);
}

void CStrategyTradeWindow::viewTrade()
{
    openSelectedTrade(eGridStrategyModeReadOnly);
}

void CStrategyTradeWindow::openSelectedTrade(EGridStrategyMode mode)
{
    const CListedTrade* trade = selectedTrade();
    if (!trade)
        return;
    if (trade->m_bFramework) {
        runDialog(mode, {}, CTradeFrameworkSource::instance()->checkInterface(trade->m_strName, trade->m_strAccountKey));
    } else {
        boost::shared_ptr<CTradeStrategyData> record;
        if (CStrategyTradeManager::instance()->getStrategy(trade->m_nId, record))
            runDialog(mode, record, {});
    }
}

void CStrategyTradeWindow::deleteTrade()
{
    const CListedTrade* selected = selectedTrade();
    if (!selected)
        return;
    const CListedTrade trade = *selected;
    const QString account = m_pTradeTable->itemText(m_pTradeTable->selectedRow(), eColAccount);
    const QString name = m_pTradeTable->itemText(m_pTradeTable->selectedRow(), eColStrategy);
    const auto answer = CMessageBox::information(
        nullptr, this, u("删除策略交易"), u("确定删除账号 %1 的策略交易“%2”吗？删除后不能恢复。").arg(account, name),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    QString error;
    const bool deleted = trade.m_bFramework
        ? CTradeFrameworkSource::instance()->deleteInterface(trade.m_strName, trade.m_strAccountKey, error)
        : CStrategyTradeManager::instance()->deleteStrategy(trade.m_nId);
    if (!deleted) {
        if (!trade.m_bFramework)
            error = CStrategyTradeManager::instance()->lastError();
        CMessageBox::warning(nullptr, this, u("删除失败"), u("策略交易“%1”没有删除: %2").arg(name, error));
    }
    refresh();
}

void CStrategyTradeWindow::backTestParams()
{
    const CListedTrade* trade = selectedTrade();
    if (!trade || trade->m_bFramework)
        return;
    const int id = trade->m_nId;
    boost::shared_ptr<CTradeStrategyData> stored;
    if (!CStrategyTradeManager::instance()->getStrategy(id, stored) || !stored)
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
        refresh();
        selectTrade(false, id, {}, {});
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
    const CListedTrade* trade = selectedTrade();
    if (!trade || trade->m_bFramework)
        return;
    boost::shared_ptr<CTradeStrategyData> stored;
    if (!CStrategyTradeManager::instance()->getStrategy(trade->m_nId, stored) || !stored)
        return;
    if (!CGridOrderPreview::kindOfStrategy(stored->m_strName, nullptr)) {
        CMessageBox::warning(nullptr, this, u("回测"), u("回测只支持网格策略, “%1”不是网格策略。").arg(stored->m_strName));
        return;
    }
    CBackTestWindow::openFor(trade->m_nId, this);
}

void CStrategyTradeWindow::saveHomePageTrade()
{
    const bool saved = m_pHomePage->saveStrategyParam();
    // Comes before the check of the result, so that the panel is visible again after a failed save
    // too.
    m_pHomePage->show();
    if (!saved) {
        // The framework store gives the panel no reason; the manager's last
        // error is this save's only for a formula trade.
        const QString error =
            m_pHomePage->strategyKind() == 2 ? QString() : CStrategyTradeManager::instance()->lastError();
        CMessageBox::warning(nullptr, this, u("保存失败"),
                             u("策略交易没有保存%1\n已填写的内容都在。")
                                 .arg(error.isEmpty() ? u(": 请检查主图代码、策略和账号 (交易框架在同一账号只能有一个)。")
                                                      : u(": ") + error));
        return;
    }
    // The panel stores the trade itself and hands over no key, so the whole list is read again
    // instead of one row.
    refresh();
    // The form is emptied only after a successful save; the return above leaves it as the trader
    // filled it in.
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
            dialog.exec();
            CHostEventBus::instance()->removeListener(listener);
        }
        if (!handedStrategy && !handedFramework)
            return;
        QString error;
        const bool stored = handedStrategy ? storeStrategy(mode, handedStrategy, error)
                                           : storeFramework(mode, handedFramework, original, error);
        refresh();
        if (stored) {
            if (handedStrategy)
                selectTrade(false, handedStrategy->m_nId, {}, {});
            else
                selectTrade(true, handedFramework->m_nId, handedFramework->m_strName, handedFramework->m_strAccountKey);
            updateActions();
            return;
        }
        CMessageBox::warning(nullptr, this, u("保存失败"),
                             u("策略交易没有保存: %1\n对话框将重新打开, 已填写的内容都在。").arg(error));
        // What the trader typed comes back; a new trade stays new.
        strategy = handedStrategy;
        framework = handedFramework;
    }
}

bool CStrategyTradeWindow::storeStrategy(EGridStrategyMode mode, const boost::shared_ptr<CTradeStrategyData>& record,
                                         QString& error)
{
    CStrategyTradeManager* manager = CStrategyTradeManager::instance();
    const bool stored = mode == eGridStrategyModeEdit ? manager->updateStrategy(record) : manager->addStrategy(record);
    if (!stored)
        error = manager->lastError();
    return stored;
}

bool CStrategyTradeWindow::storeFramework(EGridStrategyMode mode, const boost::shared_ptr<TradeInterfaceData>& record,
                                          const boost::shared_ptr<TradeInterfaceData>& original, QString& error)
{
    CTradeFrameworkSource* source = CTradeFrameworkSource::instance();
    // An edit keeps the trade's unique id; a new trade gets a fresh one.
    if (record->m_strUuid.empty())
        record->m_strUuid = original && !original->m_strUuid.empty() ? original->m_strUuid : newUuid();
    const bool stored = mode == eGridStrategyModeEdit && original
        ? source->replaceInterface(original->m_strName, original->m_strAccountKey, record, error, frameworkSaveFlag())
        : source->addInterface(record, error, frameworkSaveFlag());
    return stored;
}

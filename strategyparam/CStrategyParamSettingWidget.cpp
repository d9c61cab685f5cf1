// SPDX-License-Identifier: MIT
#include "strategyparam/CStrategyParamSettingWidget.h"

#include "gridparam/CGridTradeParamWidget.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CIntValidator.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/controls/CSmallNoNormalButton.h"
#include "hostapi/kit/controls/CSmallNormalButton.h"
#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/records/CFormulaCatalogDetail.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CUserConfig.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "strategyparam/CStrategyPanelForm.h"
#include "strategysetting/CFormulaParamSet.h"
#include "strategysetting/CNewTradeDefaults.h"
#include "strategysetting/CSpliterLineWidget.h"
#include "strategysetting/CStrategyLists.h"
#include "strategysetting/CStrategyRecordValues.h"
#include "strategysetting/CTradeSaveService.h"
#include "strategysetting/SettingControlIds.h"
#include "strategysetting/SettingRows.h"

#include <QPainter>
#include <QTimeEdit>

#include <initializer_list>

namespace {

using hostkit::u;

// Control ids of the panel; the same ids build the controls and route their events.
enum EControlId {
    eIdStrategy = 0,
    eIdAccount = 1,
    eIdPeriod = 2,
    eIdAutoRun = 3,
    eIdStopOnSwitch = 4,
    eIdLossCheck = 5,
    eIdLossLimit = 6,
    eIdBalanceCheck = 7,
};

const int kPanelWidth = 750;
// The smallest height allowed, and the starting height of a user without system strategies;
// updateUi later sets the height of the view.
const int kMinimumHeight = 200;
// The height of the views, which a user with system strategies starts at.
const int kFullHeight = 600;

// Trader type of stock accounts, the only accounts the panel offers.
const int kStockAccount = 2;

// The largest signed 32-bit value, 2^31 - 1, so a limit within the validator's range fits an int.
const int kLossLimitMax = 2147483647;

const char* const kGridStrategy = "网格策略";

// The panel's rows are built from the strategy setting dialog's blocks.
using settingrows::makeCheck;
using settingrows::makeCombo;
using settingrows::makeLabel;
using settingrows::makeRow;
using settingrows::setAllEnabled;

} // namespace

CStrategyParamSettingWidget::CStrategyParamSettingWidget(bool hideButtons, QWidget* parent)
    : CBaseWidget("strategy_setting_widget", false, parent)
{
    // The controls have to exist before initParams fills their lists.
    createUi(hideButtons);

    boost::shared_ptr<CUserConfig> config = getUserConfig();
    setMinimumSize(kPanelWidth, kMinimumHeight);
    // A missing user configuration counts as having no right to system strategies and gives the
    // small height.
    resize(kPanelWidth, config && config->hasSystemStrategyAuth() ? kFullHeight : kMinimumHeight);

    // Comes after the first resize: a strategy choice reported while the lists fill sets the
    // height of its view through updateUi, and the starting height must not replace it.
    initParams();
}

CStrategyParamSettingWidget::~CStrategyParamSettingWidget()
{
    // Drops the connections from this panel's signals before the base classes are destroyed, so
    // their receivers hear nothing more from it, the destroyed signal included.
    disconnect();
}

void CStrategyParamSettingWidget::createUi(bool hideButtons)
{
    m_pMainList = new CWidgetList(Qt::Vertical, this);
    m_pMainList->setObjectName("m_pMainList");
    m_pMainList->setMargin(0, 0, 0, 0);
    m_pMainList->setSpacing(0);

    // Row 1: strategy and account.
    CWidgetList* strategyRow = makeRow(m_pMainList, "strategy_row");
    m_pStrategyCombo = makeCombo(eIdStrategy, strategyRow, "m_pStrategyCombo");
    m_pAccountCombo = makeCombo(eIdAccount, strategyRow, "m_pAccountCombo");
    strategyRow->addFixedSpace(20);
    strategyRow->addFixedWidget(makeLabel("策略类型", strategyRow), eAnchorCenter);
    strategyRow->addFixedWidget(m_pStrategyCombo, eAnchorCenter);
    strategyRow->addStretchSpace(1);
    strategyRow->addFixedWidget(makeLabel("资金账号", strategyRow), eAnchorCenter);
    strategyRow->addFixedWidget(m_pAccountCombo, eAnchorCenter);
    strategyRow->addFixedSpace(20);

    // Row 2: main chart code and period.
    CWidgetList* codeRow = makeRow(m_pMainList, "code_row");
    m_pCodeWidget = new COpSelectCodeWidget(settingids::eIdCodeWidget, codeRow);
    m_pCodeWidget->setObjectName("m_pCodeWidget");
    m_pCodeWidget->setFixedSize(170, 20);
    m_pCodeWidget->setStockCodeLineEditFlag(settingids::kCodeFilterFlag);
    m_pCodeWidget->setTradeType(CStrategyViews::kAllTradeTypes);
    m_pPeriodCombo = makeCombo(eIdPeriod, codeRow, "m_pPeriodCombo");
    codeRow->addFixedSpace(20);
    codeRow->addFixedWidget(makeLabel("主图代码", codeRow), eAnchorCenter);
    codeRow->addFixedWidget(m_pCodeWidget, eAnchorCenter);
    codeRow->addStretchSpace(1);
    codeRow->addFixedWidget(makeLabel("运行周期", codeRow, 2), eAnchorCenter);
    codeRow->addFixedWidget(m_pPeriodCombo, eAnchorCenter);
    codeRow->addFixedSpace(20);

    // Row 3: the framework's run switches.
    m_pRunOptionRow = makeRow(m_pMainList, "m_pRunOptionRow");
    m_pAutoRunCheck = makeCheck(eIdAutoRun, "终端启动后自动运行", m_pRunOptionRow, "m_pAutoRunCheck", 170);
    m_pStopOnSwitchCheck = makeCheck(eIdStopOnSwitch, "交易日切换后停止策略运行", m_pRunOptionRow,
                                     "m_pStopOnSwitchCheck", 170);
    m_pRunOptionRow->addFixedSpace(20);
    m_pRunOptionRow->addFixedWidget(m_pAutoRunCheck, eAnchorCenter);
    m_pRunOptionRow->addFixedSpace(20);
    m_pRunOptionRow->addFixedWidget(m_pStopOnSwitchCheck, eAnchorCenter);
    m_pRunOptionRow->addFixedSpace(20);
    m_pRunOptionRow->addStretchSpace(1);

    // The editors between two separators; one at a time is shown.
    m_pTopLine = new CSpliterLineWidget(m_pMainList);
    m_pTopLine->setObjectName("m_pTopLine");
    m_pTopLine->setFixedHeight(3);
    m_pFormulaParamWidget = new CFormulaParamVisualizeWidget(m_pMainList);
    m_pFormulaParamWidget->setObjectName("m_pFormulaParamWidget");
    m_pFormulaParamWidget->setFormulaDetail(CFormulaOperateManager::instance()->getFormulaExpandData(u(kGridStrategy)));
    m_pGridWidget = new CGridTradeParamWidget(m_pMainList);
    m_pGridWidget->hide();
    m_pRevolveWidget = new CRevolveTradeParamWidget(m_pMainList);
    m_pRevolveWidget->hide();
    m_pBottomLine = new CSpliterLineWidget(m_pMainList);
    m_pBottomLine->setObjectName("m_pBottomLine");
    m_pBottomLine->setFixedHeight(3);

    m_pMainList->addFixedSpace(10);
    m_pMainList->addFixedWidget(strategyRow, eAnchorFill);
    m_pMainList->addFixedSpace(10);
    m_pMainList->addFixedWidget(codeRow, eAnchorFill);
    m_pMainList->addFixedSpace(10);
    m_pMainList->addFixedWidget(m_pRunOptionRow, eAnchorFill);
    m_pMainList->addFixedSpace(10);
    m_pMainList->addFixedWidget(m_pTopLine, eAnchorFill);
    m_pMainList->addStretchWidget(m_pFormulaParamWidget, 1, eAnchorFill);
    m_pMainList->addStretchWidget(m_pGridWidget, 1, eAnchorFill);
    m_pMainList->addStretchWidget(m_pRevolveWidget, 1, eAnchorFill);
    m_pMainList->addFixedWidget(m_pBottomLine, eAnchorFill);
    m_pMainList->addFixedSpace(10);
    createBottomBar(hideButtons);
    m_pMainList->addFixedSpace(10);

    setContentWidget(m_pMainList, 0, 0, true);
}

void CStrategyParamSettingWidget::createBottomBar(bool hideButtons)
{
    CWidgetList* bottomBar = makeRow(m_pMainList, "bottom_bar");
    bottomBar->setFixedHeight(60);
    auto* column = new CWidgetList(Qt::Vertical, bottomBar);
    column->setObjectName("bottom_column");
    column->setMargin(0, 0, 0, 0);
    column->setSpacing(0);
    column->setFixedWidth(300);

    m_pLossRow = makeRow(column, "m_pLossRow");
    m_pLossCheck = makeCheck(eIdLossCheck, "启用策略亏损停止", m_pLossRow, "m_pLossCheck");
    m_pLossLabel = new CSimpleTextWidget(false, 0, u(" 策略亏损限额 "), m_pLossRow);
    m_pLossLabel->setObjectName("m_pLossLabel");
    m_pLossLabel->setFixedWidth(m_pLossLabel->sizeHint().width());
    m_pLossLimitEdit = new CLineEdit(eIdLossLimit, m_pLossRow, false);
    m_pLossLimitEdit->setObjectName("m_pLossLimitEdit");
    m_pLossLimitEdit->setFixedSize(60, 22);
    m_pLossLimitEdit->setValidator(new CIntValidator(0, kLossLimitMax, m_pLossLimitEdit));
    m_pLossRow->addFixedWidget(m_pLossCheck, eAnchorFill);
    m_pLossRow->addFixedSpace(5);
    m_pLossRow->addFixedWidget(m_pLossLabel, eAnchorFill);
    m_pLossRow->addFixedSpace(5);
    m_pLossRow->addFixedWidget(m_pLossLimitEdit, eAnchorCenter);

    m_pBalanceRow = makeRow(column, "m_pBalanceRow");
    m_pBalanceCheck = makeCheck(eIdBalanceCheck, "启用策略自动配平", m_pBalanceRow, "m_pBalanceCheck");
    m_pBalanceLabel = new CSimpleTextWidget(false, 0, u(" 自动配平时间 "), m_pBalanceRow);
    m_pBalanceLabel->setObjectName("m_pBalanceLabel");
    m_pBalanceLabel->setFixedWidth(m_pBalanceLabel->sizeHint().width());
    m_pBalanceTimeEdit = settingrows::makeTimeEdit(m_pBalanceRow, "m_pBalanceTimeEdit");
    m_pBalanceRow->addFixedWidget(m_pBalanceCheck, eAnchorFill);
    m_pBalanceRow->addFixedSpace(5);
    m_pBalanceRow->addFixedWidget(m_pBalanceLabel, eAnchorFill);
    m_pBalanceRow->addFixedSpace(5);
    m_pBalanceRow->addFixedWidget(m_pBalanceTimeEdit, eAnchorCenter);

    m_pParamButtonRow = makeRow(column, "m_pParamButtonRow");
    auto* loadButton = new CSmallNoNormalButton(settingids::eIdLoadParamsButton, false, m_pParamButtonRow, false);
    loadButton->setObjectName("load_param_button");
    loadButton->setText(u("加载参数"));
    loadButton->setFixedSize(60, 24);
    auto* saveButton = new CSmallNoNormalButton(settingids::eIdSaveParamsButton, false, m_pParamButtonRow, false);
    saveButton->setObjectName("save_param_button");
    saveButton->setText(u("保存参数"));
    saveButton->setFixedSize(60, 24);
    m_pParamButtonRow->addFixedWidget(loadButton, eAnchorFill);
    m_pParamButtonRow->addFixedSpace(10);
    m_pParamButtonRow->addFixedWidget(saveButton, eAnchorFill);
    m_pParamButtonRow->addStretchSpace(1);

    column->addFixedWidget(m_pLossRow, eAnchorFill);
    column->addFixedWidget(m_pBalanceRow, eAnchorFill);
    column->addFixedWidget(m_pParamButtonRow, eAnchorFill);

    bottomBar->addFixedSpace(10);
    bottomBar->addFixedWidget(column, eAnchorCenter);
    bottomBar->addStretchSpace(1);
    if (!hideButtons) {
        m_pOkButton = new CSmallNormalButton(settingids::eIdOkButton, false, 1, bottomBar);
        m_pOkButton->setObjectName("m_pOkButton");
        m_pOkButton->setText(u("确定"));
        m_pOkButton->setFixedSize(78, 26);
        auto* cancelButton = new CSmallNormalButton(settingids::eIdCancelButton, false, 1, bottomBar);
        cancelButton->setObjectName("cancel_button");
        cancelButton->setText(u("取消"));
        cancelButton->setFixedSize(78, 26);
        bottomBar->addFixedWidget(m_pOkButton, eAnchorCenter);
        bottomBar->addFixedSpace(10);
        bottomBar->addFixedWidget(cancelButton, eAnchorCenter);
        bottomBar->addFixedSpace(10);
    }
    m_pMainList->addFixedWidget(bottomBar, eAnchorFill);
}

// ---------------------------------------------------------------------------
// Lists

void CStrategyParamSettingWidget::initParams()
{
    // Stock accounts only, without the dialog's "请选择账号" prompt.
    m_pAccountCombo->clear();
    CStrategyLists::addAccounts(m_pAccountCombo, kStockAccount);

    // Comes after the accounts: when a framework is chosen, requestChosenAccount reads the account
    // combo, so its entries have to be there already.
    refreshStrategys();

    m_pPeriodCombo->clear();
    CStrategyLists::addPeriods(m_pPeriodCombo);
}

void CStrategyParamSettingWidget::refreshStrategys()
{
    // Clearing first lets the list be built again without doubling its entries. The order of the
    // blocks below is the order in the combo: frameworks, then the system catalogue, then
    // catalogue 4.
    m_pStrategyCombo->clear();
    boost::shared_ptr<CUserConfig> config = getUserConfig();
    // The rights cannot be read without a configuration, so the list stays empty, and updateUi
    // returns early on the empty name.
    if (!config)
        return;
    CFormulaOperateManager* formulas = CFormulaOperateManager::instance();
    if (config->hasShowTradeFrameworkPermission())
        loadTradeFramework(m_pStrategyCombo);
    if (config->hasSystemStrategyAuth()) {
        // The catalogue lookup may give null, in which case the block adds nothing and the rest of
        // the list is still filled.
        if (boost::shared_ptr<CFormulaCatalogDetail> system = formulas->getCatalog(formulas->getCatalogName(5)))
            loadStrategy(system.get(), m_pStrategyCombo);
    }
    // Needs a configuration but no particular right, unlike the two blocks above.
    if (boost::shared_ptr<CFormulaCatalogDetail> mine = formulas->getCatalog(formulas->getCatalogName(4)))
        loadStrategy(mine.get(), m_pStrategyCombo);
}

// Unlike the dialog's walk, a missing user configuration passes each child
// over rather than stopping the folder.
void CStrategyParamSettingWidget::loadStrategy(CFormulaCatalogDetail* catalog, CComboBox* combo)
{
    CStrategyLists::addCatalogue(catalog, combo, CStrategyLists::EMissingConfig::eSkip);
}

// Every framework of the store as a plain framework (the panel marks none
// locked), then, with the local-file right, every local framework, listed or
// not.
void CStrategyParamSettingWidget::loadTradeFramework(CComboBox* combo)
{
    // A null combo is passed over before either list is added.
    if (!combo)
        return;
    CStrategyLists::addTradeFrameworks(combo, false);
    boost::shared_ptr<CUserConfig> config = getUserConfig();
    if (config && config->hasLocalFileSignalFrameWorkDbfAuth())
        CStrategyLists::addLocalFrameworks(combo, false);
}

// ---------------------------------------------------------------------------
// Views

void CStrategyParamSettingWidget::setMode(EGridStrategyMode mode)
{
    // Stored even when the switch below does not know the value; the controls then keep the state
    // they had.
    m_eMode = mode;
    // These controls are always switched together. The account and strategy combos are left out
    // because their state also depends on the home-page flag, and the revolve editor because only
    // its rows are locked, not the whole widget.
    std::initializer_list<QWidget*> others = {m_pCodeWidget,    m_pPeriodCombo,        m_pAutoRunCheck,
                                              m_pStopOnSwitchCheck, m_pFormulaParamWidget, m_pGridWidget,
                                              m_pLossCheck,     m_pLossLimitEdit,      m_pBalanceCheck,
                                              m_pBalanceTimeEdit};
    switch (mode) {
    case eGridStrategyModeNew:
        // Off the home page the host has fixed both the strategy and the account, so a new trade
        // leaves these two combos locked.
        m_pAccountCombo->setEnabled(m_bHomePage);
        m_pStrategyCombo->setEnabled(m_bHomePage);
        setAllEnabled(others, true);
        m_pRevolveWidget->setRowsEditable(true);
        break;
    case eGridStrategyModeEdit:
        // The account of a stored trade can change only on the home page and only for a formula
        // strategy. For a framework on the home page the test is true && false, so the combo is
        // locked.
        m_pAccountCombo->setEnabled(m_bHomePage && m_nStrategyKind != eKindFramework);
        // A stored trade keeps its strategy on the home page too.
        m_pStrategyCombo->setEnabled(false);
        setAllEnabled(others, true);
        m_pRevolveWidget->setRowsEditable(true);
        break;
    case eGridStrategyModeReadOnly:
        m_pAccountCombo->setEnabled(false);
        m_pStrategyCombo->setEnabled(false);
        setAllEnabled(others, false);
        m_pRevolveWidget->setRowsEditable(false);
        break;
    default:
        break;
    }
}

void CStrategyParamSettingWidget::setHomePageType(bool homePage)
{
    m_bHomePage = homePage;
}

// Switches the panel to the view of the strategy now in the combo. Relies on m_nStrategyKind
// matching that entry, which onStrategyChosen ensures by storing the kind before it calls this.
void CStrategyParamSettingWidget::updateUi()
{
    const QString name = m_pStrategyCombo->currentText();
    // Nothing is chosen, for example because the list is empty; the panel stays as it is.
    if (name.isEmpty())
        return;

    // Everything that depends on the view is hidden first, so no row or editor of the previous
    // strategy remains beside the new one.
    hideSharedViewRows();
    const CStrategyView& view = CStrategyViews::find(m_nStrategyKind, name, views());
    int height = view.height;
    // The order of the test matters: showFormulaParams also loads the formula editor, and the &&
    // keeps it from running for the grid and revolve views. When it returns false, the shared rows
    // stay hidden and the smaller height is used.
    if (view.editor == EStrategyEditor::Formula && !showFormulaParams(name)) {
        // A formula without parameters shows no editor.
        m_pTopLine->hide();
        height = view.heightWithoutParams;
    } else {
        showSharedViewRows(view);
    }
    // Only the height belongs to the view; the width the host gave the panel is kept.
    resize(width(), height);
    // Has to follow the showing and hiding above, so that the list lays out the rows that are
    // visible now.
    m_pMainList->updateWidgetLength();
}

// Picks the parameter set by two conditions. The flag limits the record's own set to the time
// setParam is loading, and the name limits it to the record's strategy: if another formula is
// shown during the load, that one still gets its saved set.
bool CStrategyParamSettingWidget::showFormulaParams(const QString& formula)
{
    // A trade being loaded shows its own parameter set, not the formula's
    // saved one: editing it must not show and save someone else's values.
    const boost::shared_ptr<CFromulaExpandData> params = m_bLoadingRecordParams && formula == m_strRecordStrategy
                                                             ? m_pRecordParams
                                                             : CFormulaParamSet::read(formula);
    // Returns before the widget is touched, so it still holds the set of an earlier formula; the
    // caller must not show it after false.
    if (!CFormulaParamSet::hasParams(params))
        return false;
    m_pFormulaParamWidget->setFormulaDetail(params);
    return true;
}

void CStrategyParamSettingWidget::paintEvent(QPaintEvent* event)
{
    // The fill covers the whole panel and so has to come after the base class has painted. Child
    // widgets are painted after their parent and stay visible on top.
    CBaseWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), CUiResource::instance()->getColor("tc_clr_grid_strategy_background"));
}

// ---------------------------------------------------------------------------
// Records

void CStrategyParamSettingWidget::setParam(boost::shared_ptr<TradeInterfaceData> record)
{
    if (!record)
        return;
    CStrategyPanelForm(*this).setSettings(CStrategyRecordValues::read(*record, EStrategyViewSet::ParamPanel));
    // The form shows the record's list last. A record without an account
    // (the home page's new trade, a framework formula of the back-test
    // dialog) is a new list there, with no account, after the panel chose
    // its account: the editor is given that account again, so that it lists
    // its positions and imports for it.
    if (record->m_strAccountDisplayId.empty())
        requestChosenAccount();
}

void CStrategyParamSettingWidget::setParam(boost::shared_ptr<CTradeStrategyData> record)
{
    if (!record)
        return;
    m_bLoadingRecordParams = true;
    m_strRecordStrategy = record->m_strName;
    m_pRecordParams = record->m_pParams;
    CStrategyPanelForm(*this).setSettings(CStrategyRecordValues::read(*record, EStrategyViewSet::ParamPanel));
    m_bLoadingRecordParams = false;
    m_pRecordParams.reset();
}

void CStrategyParamSettingWidget::newParam()
{
    CStrategyPanelForm(*this).setNewTrade(CNewTradeDefaults::values(), [this](bool reported) {
        // When the first strategy was shown already its combo reports nothing;
        // it is chosen again as if reported, so that no parameters of the trade
        // shown before stay in the editor and a framework reads its account.
        if (!reported)
            onStrategyChosen();
    });
}

bool CStrategyParamSettingWidget::getParam(boost::shared_ptr<TradeInterfaceData> record)
{
    if (!record)
        return false;
    const CStrategyFormValues values =
        CStrategyPanelForm(*this).settingsFromUi(CStrategyRecordValues::read(*record, EStrategyViewSet::ParamPanel));
    return CStrategyRecordValues::write(values, *record) == eRecordBuilt;
}

bool CStrategyParamSettingWidget::getParam(boost::shared_ptr<CTradeStrategyData> record)
{
    if (!record)
        return false;
    const CStrategyFormValues values =
        CStrategyPanelForm(*this).settingsFromUi(CStrategyRecordValues::read(*record, EStrategyViewSet::ParamPanel));
    return CStrategyRecordValues::write(values, *record) == eRecordBuilt;
}

bool CStrategyParamSettingWidget::saveStrategyParam()
{
    m_strLastSaveError.clear();
    // The values shown name the trade an edit updates; that trade's values
    // are the base for what the panel does not show.
    const CStrategyPanelForm form(*this);
    const bool framework = m_nStrategyKind == eKindFramework;
    const CStrategyFormValues empty =
        framework ? CStrategyRecordValues::read(TradeInterfaceData(), EStrategyViewSet::ParamPanel)
                  : CStrategyRecordValues::read(CTradeStrategyData(), EStrategyViewSet::ParamPanel);
    CStrategyFormValues base;
    if (!CTradeSaveService::storedValues(m_eMode, form.settingsFromUi(empty), base)) {
        m_strLastSaveError = u("策略交易已不在列表中,不能保存");
        return false;
    }
    const CStrategyFormValues values = form.settingsFromUi(base);
    // The checks of the dialog's "确定", with the same boxes; a refusal the
    // trader has read needs no second message.
    if (!CTradeSaveService::confirmTradable(values, this))
        return false;
    return CTradeSaveService::storeValues(m_eMode, values, m_strLastSaveError);
}

// ---------------------------------------------------------------------------
// Events

void CStrategyParamSettingWidget::requestChosenAccount()
{
    // Only the revolve editor is asked for an account, and it is the editor of frameworks; for
    // other kinds the choice simply stays in the combo.
    if (m_nStrategyKind != eKindFramework)
        return;
    const QVariant key = m_pAccountCombo->currentData();
    // An account combo without a current entry gives a null key, and the editor then keeps the
    // account it had.
    if (!key.isNull())
        m_pRevolveWidget->requestAccount(qsToS(key.toString()));
}

void CStrategyParamSettingWidget::onStrategyChosen()
{
    // Must be first, because updateUi and requestChosenAccount both act on the stored kind. With
    // no current entry the data is an invalid QVariant and toInt gives 0.
    m_nStrategyKind = m_pStrategyCombo->currentData().toInt();
    updateUi();
    requestChosenAccount();
}

bool CStrategyParamSettingWidget::handleEvent(int type, int id, int value, QString text, void* data)
{
    switch (type) {
    case eEventButtonClicked:
        switch (id) {
        case settingids::eIdCancelButton:
            hide();
            return true;
        case settingids::eIdOkButton:
            close();
            return true;
        case settingids::eIdLoadParamsButton:
            CFormulaParamSet(*this, this).load();
            return true;
        case settingids::eIdSaveParamsButton:
            // The panel asks nothing about unsaved edits, so the cells stay
            // as the trader left them.
            CFormulaParamSet(*this, this).save(CFormulaParamSet::EAfterSave::eKeepCells);
            return true;
        default:
            break;
        }
        break;
    case eEventCheckToggled:
        if (id == eIdBalanceCheck)
            setBalanceDetailsVisible(value == 1);
        else if (id == eIdLossCheck)
            setLossDetailsVisible(value == 1);
        return true;
    case eEventComboChanged:
        if (id == eIdStrategy)
            onStrategyChosen();
        else if (id == eIdAccount)
            requestChosenAccount();
        return true;
    case eEventCodeChosen:
        m_pGridWidget->setPriceType(text);
        return true;
    default:
        break;
    }
    return CBaseWidget::handleEvent(type, id, value, text, data);
}

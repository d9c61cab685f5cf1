#include "strategyparam/CStrategyParamSettingWidget.h"

#include "gridparam/CGridTradeParamWidget.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/records/CFormulaCatalogDetail.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/kit/panels/CFormulaParamVisualizeWidget.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/kit/controls/CIntValidator.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/controls/CSmallNoNormalButton.h"
#include "hostapi/kit/controls/CSmallNormalButton.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/services/CUserConfig.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/support/Utf8Text.h"
#include "revolve/CRevolveTradeParamWidget.h"
#include "strategysetting/CFormulaParamSet.h"
#include "strategysetting/CSpliterLineWidget.h"
#include "strategysetting/CStrategyLists.h"
#include "strategysetting/SettingFieldValues.h"
#include "strategysetting/SettingRows.h"

#include <QPainter>
#include <QTime>
#include <QTimeEdit>

#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid_io.hpp>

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
    eIdOk = 1002,
    eIdCancel = 1003,
    eIdLoadParams = 1004,
    eIdSaveParams = 1005,
};

const int kCodeWidgetId = 5;
const int kCodeFilterFlag = 0x10000;
const int kAllTradeTypes = 0xF3FFFF;

const int kPanelWidth = 750;
const int kMinimumHeight = 200;
const int kFullHeight = 600;
const int kNoParamsHeight = 240;

// Strategy kinds (item data of the strategy combo).
const int kKindFramework = 2;
const int kKindScripted = 1;
// Trader type of stock accounts, the only accounts the panel offers.
const int kStockAccount = 2;

const int kLossLimitMax = 2147483647;

const char* const kGridStrategy = "网格策略";

// The panel's rows are built from the strategy setting dialog's blocks.
using settingrows::makeCheck;
using settingrows::makeCombo;
using settingrows::makeLabel;
using settingrows::makeRow;
using settingrows::setAllEnabled;
using settingrows::setAllVisible;
using settingfield::balanceTime;
using settingfield::clampToEdit;
using settingfield::selectData;
using settingfield::timeValue;

bool hasParams(const boost::shared_ptr<CFromulaExpandData>& params)
{
    return params && !params->m_vecParams.empty();
}

std::string newUuid()
{
    static boost::uuids::random_generator generator;
    return boost::uuids::to_string(generator());
}

} // namespace

CStrategyParamSettingWidget::CStrategyParamSettingWidget(bool hideButtons, QWidget* parent)
    : CBaseWidget("strategy_setting_widget", false, parent)
{
    createUi(hideButtons);

    boost::shared_ptr<CUserConfig> config = getUserConfig();
    setMinimumSize(kPanelWidth, kMinimumHeight);
    resize(kPanelWidth, config && config->hasSystemStrategyAuth() ? kFullHeight : kMinimumHeight);

    initParams();
}

CStrategyParamSettingWidget::~CStrategyParamSettingWidget()
{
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
    m_pCodeWidget = new COpSelectCodeWidget(kCodeWidgetId, codeRow);
    m_pCodeWidget->setObjectName("m_pCodeWidget");
    m_pCodeWidget->setFixedSize(170, 20);
    m_pCodeWidget->setStockCodeLineEditFlag(kCodeFilterFlag);
    m_pCodeWidget->setTradeType(kAllTradeTypes);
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
    auto* loadButton = new CSmallNoNormalButton(eIdLoadParams, false, m_pParamButtonRow, false);
    loadButton->setObjectName("load_param_button");
    loadButton->setText(u("加载参数"));
    loadButton->setFixedSize(60, 24);
    auto* saveButton = new CSmallNoNormalButton(eIdSaveParams, false, m_pParamButtonRow, false);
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
        m_pOkButton = new CSmallNormalButton(eIdOk, false, 1, bottomBar);
        m_pOkButton->setObjectName("m_pOkButton");
        m_pOkButton->setText(u("确定"));
        m_pOkButton->setFixedSize(78, 26);
        auto* cancelButton = new CSmallNormalButton(eIdCancel, false, 1, bottomBar);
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

    refreshStrategys();

    m_pPeriodCombo->clear();
    CStrategyLists::addPeriods(m_pPeriodCombo);
}

void CStrategyParamSettingWidget::refreshStrategys()
{
    m_pStrategyCombo->clear();
    boost::shared_ptr<CUserConfig> config = getUserConfig();
    if (!config)
        return;
    CFormulaOperateManager* formulas = CFormulaOperateManager::instance();
    if (config->hasShowTradeFrameworkPermission())
        loadTradeFramework(m_pStrategyCombo);
    if (config->hasSystemStrategyAuth()) {
        if (boost::shared_ptr<CFormulaCatalogDetail> system = formulas->getCatalog(formulas->getCatalogName(5)))
            loadStrategy(system.get(), m_pStrategyCombo);
    }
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
    m_eMode = mode;
    std::initializer_list<QWidget*> others = {m_pCodeWidget,    m_pPeriodCombo,        m_pAutoRunCheck,
                                              m_pStopOnSwitchCheck, m_pFormulaParamWidget, m_pGridWidget,
                                              m_pLossCheck,     m_pLossLimitEdit,      m_pBalanceCheck,
                                              m_pBalanceTimeEdit};
    switch (mode) {
    case eGridStrategyModeNew:
        m_pAccountCombo->setEnabled(m_bHomePage);
        m_pStrategyCombo->setEnabled(m_bHomePage);
        setAllEnabled(others, true);
        m_pRevolveWidget->setRowsEditable(true);
        break;
    case eGridStrategyModeEdit:
        m_pAccountCombo->setEnabled(m_bHomePage && m_nStrategyKind != kKindFramework);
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

void CStrategyParamSettingWidget::setLossDetailsVisible(bool visible)
{
    setAllVisible({m_pLossLabel, m_pLossLimitEdit}, visible);
}

void CStrategyParamSettingWidget::setBalanceDetailsVisible(bool visible)
{
    setAllVisible({m_pBalanceLabel, m_pBalanceTimeEdit}, visible);
}

void CStrategyParamSettingWidget::updateUi()
{
    const QString name = m_pStrategyCombo->currentText();
    if (name.isEmpty())
        return;

    setAllVisible({m_pRunOptionRow, m_pRevolveWidget, m_pGridWidget, m_pFormulaParamWidget, m_pParamButtonRow,
                   m_pBalanceRow, m_pLossRow},
                  false);
    int height = kFullHeight;
    if (m_nStrategyKind == kKindFramework) {
        setAllVisible({m_pRunOptionRow, m_pTopLine, m_pRevolveWidget, m_pBalanceRow, m_pLossRow}, true);
        setBalanceDetailsVisible(m_pBalanceCheck->isChecked());
        setLossDetailsVisible(m_pLossCheck->isChecked());
    } else if (m_nStrategyKind == kKindScripted && name == u(kGridStrategy)) {
        setAllVisible({m_pTopLine, m_pGridWidget}, true);
    } else {
        // A trade being loaded shows its own parameter set, not the formula's
        // saved one: editing it must not show and save someone else's values.
        boost::shared_ptr<CFromulaExpandData> params;
        if (m_bLoadingRecordParams && name == m_strRecordStrategy) {
            params = m_pRecordParams;
        } else {
            params = CFormulaParamSet::read(name);
        }
        if (hasParams(params)) {
            m_pFormulaParamWidget->setFormulaDetail(params);
            setAllVisible({m_pTopLine, m_pFormulaParamWidget, m_pParamButtonRow}, true);
        } else {
            m_pTopLine->hide();
            height = kNoParamsHeight;
        }
    }
    resize(width(), height);
    m_pMainList->updateWidgetLength();
}

void CStrategyParamSettingWidget::paintEvent(QPaintEvent* event)
{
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
    m_carried.takeFrom(*record);
    m_nStrategyKind = -1;

    m_pCodeWidget->setStockCode(sToQs(record->m_strMainCode));

    const int accountIndex =
        m_pAccountCombo->findText(sToQs(record->m_strAccountDisplayId), Qt::MatchExactly | Qt::MatchCaseSensitive);
    const QString name = sToQs(record->m_strName);
    int strategyIndex = -1;
    for (int i = 0; i < m_pStrategyCombo->count(); ++i) {
        if (m_pStrategyCombo->itemText(i) == name && m_pStrategyCombo->itemData(i).toInt() == kKindFramework) {
            strategyIndex = i;
            m_nStrategyKind = kKindFramework;
            break;
        }
    }
    selectData(m_pPeriodCombo, record->m_nPeriod);

    m_pAutoRunCheck->setChecked(record->m_bAutoRun);
    m_pStopOnSwitchCheck->setChecked(record->m_bStopOnDaySwitch);
    m_pRevolveWidget->setParam(record);

    m_pLossCheck->setChecked(record->m_bLossStop);
    setLossDetailsVisible(record->m_bLossStop);
    m_pLossLimitEdit->setInt(clampToEdit(record->m_dLossLimit));

    m_pBalanceCheck->setChecked(record->m_bAutoBalance);
    setBalanceDetailsVisible(record->m_bAutoBalance);
    m_pBalanceTimeEdit->setTime(balanceTime(record->m_nBalanceTime));

    if (accountIndex >= 0)
        m_pAccountCombo->setCurrentIndex(accountIndex);
    if (strategyIndex >= 0)
        m_pStrategyCombo->setCurrentIndex(strategyIndex);
    // Choosing the account or the framework reads the account's positions
    // into the revolve list; the trade's own list (and its choice of the
    // white list) is shown again over them.
    m_pRevolveWidget->setParam(record);
}

void CStrategyParamSettingWidget::setParam(boost::shared_ptr<CTradeStrategyData> record)
{
    if (!record)
        return;
    m_carried.takeFrom(*record);
    m_nStrategyKind = -1;

    m_pCodeWidget->setStockCode(record->m_strMainCode);

    const int accountIndex =
        m_pAccountCombo->findText(record->m_strAccountDisplayId, Qt::MatchExactly | Qt::MatchCaseSensitive);
    int strategyIndex = -1;
    for (int i = 0; i < m_pStrategyCombo->count(); ++i) {
        const int kind = m_pStrategyCombo->itemData(i).toInt();
        if (m_pStrategyCombo->itemText(i) == record->m_strName && kind != kKindFramework) {
            strategyIndex = i;
            m_nStrategyKind = kind;
            break;
        }
    }
    selectData(m_pPeriodCombo, record->m_nPeriod);

    if (record->m_strName != u(kGridStrategy)) {
        m_pFormulaParamWidget->setFormulaDetail(record->m_pParams);
    } else {
        m_pGridWidget->setPriceType(record->m_strMainCode);
        m_pGridWidget->setParam(record->m_pParams);
    }

    m_bLoadingRecordParams = true;
    m_strRecordStrategy = record->m_strName;
    m_pRecordParams = record->m_pParams;
    if (accountIndex >= 0)
        m_pAccountCombo->setCurrentIndex(accountIndex);
    if (strategyIndex >= 0)
        m_pStrategyCombo->setCurrentIndex(strategyIndex);
    m_bLoadingRecordParams = false;
    m_pRecordParams.reset();
}

void CStrategyParamSettingWidget::newParam()
{
    m_carried = CCarriedFields();

    m_pCodeWidget->setStockCode("SH000300");
    m_pPeriodCombo->setCurrentIndex(0);
    m_pAutoRunCheck->setChecked(false);
    m_pStopOnSwitchCheck->setChecked(false);
    m_pRevolveWidget->setParam(boost::shared_ptr<TradeInterfaceData>());
    m_pLossCheck->setChecked(false);
    m_pLossLimitEdit->setInt(0);
    m_pBalanceCheck->setChecked(false);
    m_pBalanceTimeEdit->setTime(QTime(14, 45));
    // The switches were cleared silently; what they govern goes with them.
    setLossDetailsVisible(false);
    setBalanceDetailsVisible(false);

    const bool moved = m_pStrategyCombo->currentIndex() != 0;
    m_pStrategyCombo->setCurrentIndex(0);
    m_nStrategyKind = m_pStrategyCombo->count() > 0 ? m_pStrategyCombo->itemData(0).toInt() : -1;
    // When the first strategy was shown already its combo reports nothing;
    // it is chosen again as if reported, so that no parameters of the trade
    // shown before stay in the editor and a framework reads its account.
    if (!moved && m_pStrategyCombo->count() > 0)
        onStrategyChosen();
    m_pAccountCombo->setCurrentIndex(0);
}

bool CStrategyParamSettingWidget::getParam(boost::shared_ptr<TradeInterfaceData> record)
{
    if (!record)
        return false;
    boost::shared_ptr<CInstrumentDetail> detail =
        CStockManager::instance()->getInstrumentDetail(m_pCodeWidget->getStockCode());
    if (!detail || m_nStrategyKind != kKindFramework)
        return false;

    // The UUID is not the panel's to write here: saveStrategyParam gives the
    // stored entry's or a fresh one.
    const std::string uuid = record->m_strUuid;
    m_carried.giveTo(*record);
    record->m_strUuid = uuid;
    record->m_strName = qsToS(m_pStrategyCombo->currentText());
    record->m_strAccountDisplayId = qsToS(m_pAccountCombo->currentText());
    record->m_strAccountKey = qsToS(m_pAccountCombo->currentData().toString());
    record->m_strMainCode = stockKey(detail->m_strExchangeId, detail->m_strInstrumentId);
    record->m_nPeriod = m_pPeriodCombo->currentData().toLongLong();
    record->m_bAutoRun = m_pAutoRunCheck->isChecked();
    record->m_bStopOnDaySwitch = m_pStopOnSwitchCheck->isChecked();
    record->m_bLossStop = m_pLossCheck->isChecked();
    record->m_dLossLimit = m_pLossLimitEdit->toInt();
    record->m_bAutoBalance = m_pBalanceCheck->isChecked();
    record->m_nBalanceTime = timeValue(m_pBalanceTimeEdit->time());
    m_pRevolveWidget->getParam(record);
    return true;
}

bool CStrategyParamSettingWidget::getParam(boost::shared_ptr<CTradeStrategyData> record)
{
    if (!record)
        return false;
    boost::shared_ptr<CInstrumentDetail> detail =
        CStockManager::instance()->getInstrumentDetail(m_pCodeWidget->getStockCode());
    if (!detail || m_nStrategyKind == kKindFramework)
        return false;

    const QString name = m_pStrategyCombo->currentText();
    m_carried.giveTo(*record);
    record->m_strName = name;
    record->m_strAccountDisplayId = m_pAccountCombo->currentText();
    record->m_strMainCode = sToQs(stockKey(detail->m_strExchangeId, detail->m_strInstrumentId));
    record->m_nPeriod = m_pPeriodCombo->currentData().toLongLong();

    record->m_pParams.reset(new CFromulaExpandData(name));
    record->m_pParams->m_strAccount = record->m_strAccountDisplayId;
    if (m_nStrategyKind == kKindScripted && name == u(kGridStrategy))
        m_pGridWidget->getParam(record->m_pParams);
    else
        m_pFormulaParamWidget->getFormulaDetail(record->m_pParams);
    return true;
}

bool CStrategyParamSettingWidget::saveStrategyParam()
{
    return m_nStrategyKind == kKindFramework ? saveFramework() : saveStrategy();
}

bool CStrategyParamSettingWidget::saveFramework()
{
    CTradeFrameworkSource* store = CTradeFrameworkSource::instance();
    boost::shared_ptr<CUserConfig> config = getUserConfig();
    const bool saveFlag = !(config && config->hasLocalFileSignalFrameWorkDbfAuth());
    // Stored trades are matched by what getParam writes as name and account key.
    const boost::shared_ptr<TradeInterfaceData> stored =
        store->checkInterface(qsToS(m_pStrategyCombo->currentText()), qsToS(m_pAccountCombo->currentData().toString()));
    QString error;
    if (m_eMode == eGridStrategyModeEdit) {
        if (!stored)
            return false;
        // The update starts from the stored trade, so that what the panel
        // does not show (credit trade type, white-list switch, ...) stays as
        // stored; the panel's fields are written over it. The entry keeps the
        // identity it is stored with: its id and its UUID.
        boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData(*stored));
        if (!getParam(record))
            return false;
        record->m_nId = stored->m_nId;
        record->m_strUuid = stored->m_strUuid.empty() ? newUuid() : stored->m_strUuid;
        return store->updateInterface(record, error, saveFlag);
    }
    boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData);
    if (!getParam(record) || stored)
        return false;
    record->m_strUuid = newUuid();
    return store->addInterface(record, error, saveFlag);
}

bool CStrategyParamSettingWidget::saveStrategy()
{
    CStrategyTradeManager* manager = CStrategyTradeManager::instance();
    if (m_eMode == eGridStrategyModeEdit) {
        boost::shared_ptr<CTradeStrategyData> stored;
        if (!manager->getStrategy(m_carried.m_nRecordId, stored) || !stored)
            return false;
        // As for frameworks: what the panel does not show stays as stored.
        boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData(*stored));
        return getParam(record) && manager->updateStrategy(record);
    }
    boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData);
    return getParam(record) && manager->addStrategy(record);
}

// ---------------------------------------------------------------------------
// Events

void CStrategyParamSettingWidget::requestChosenAccount()
{
    if (m_nStrategyKind != kKindFramework)
        return;
    const QVariant key = m_pAccountCombo->currentData();
    if (!key.isNull())
        m_pRevolveWidget->requestAccount(qsToS(key.toString()));
}

void CStrategyParamSettingWidget::onStrategyChosen()
{
    m_nStrategyKind = m_pStrategyCombo->currentData().toInt();
    updateUi();
    requestChosenAccount();
}

void CStrategyParamSettingWidget::loadFormulaParams()
{
    const QString name = m_pStrategyCombo->currentText();
    if (m_pFormulaParamWidget->isHidden() || name.isEmpty())
        return;
    boost::shared_ptr<CFromulaExpandData> params = CFormulaParamSet::read(name);
    if (!hasParams(params))
        return;
    m_pTopLine->show();
    m_pFormulaParamWidget->setFormulaDetail(params);
    m_pFormulaParamWidget->show();
}

void CStrategyParamSettingWidget::saveFormulaParams()
{
    const QString name = m_pStrategyCombo->currentText();
    if (m_pFormulaParamWidget->isHidden() || name.isEmpty())
        return;
    boost::shared_ptr<CFromulaExpandData> params = CFormulaParamSet::read(name);
    if (!params)
        return;
    // The cells go into a copy: a failed save leaves the service's set as it
    // was saved, and the trader's edits stay in the widget.
    boost::shared_ptr<CFromulaExpandData> edited(new CFromulaExpandData(*params));
    m_pFormulaParamWidget->getFormulaDetail(edited);
    QString error;
    if (!edited->saveFile(&error)) {
        CMessageBox::warning(nullptr, this, u("提示"), u("保存失败:%1").arg(error), QMessageBox::Ok);
        return;
    }
    *params = *edited;
}

bool CStrategyParamSettingWidget::handleEvent(int type, int id, int value, QString text, void* data)
{
    switch (type) {
    case eEventButtonClicked:
        switch (id) {
        case eIdCancel:
            hide();
            return true;
        case eIdOk:
            close();
            return true;
        case eIdLoadParams:
            loadFormulaParams();
            return true;
        case eIdSaveParams:
            saveFormulaParams();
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

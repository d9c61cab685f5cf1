// SPDX-License-Identifier: MIT
#include "shell/backtest/CBackTestWindow.h"

#include "backtest/CBackTestInput.h"
#include "backtest/CBarFileLoader.h"
#include "backtest/CBarFileSource.h"
#include "gridparam/CGridOrderPreview.h"
#include "hostapi/kit/CFileDialog.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/CScreenArea.h"
#include "hostapi/records/CBackTestResultRecord.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/store/CTradeDatabase.h"
#include "hostapi/support/Utf8Text.h"
#include "shell/backtest/CBackTestChart.h"
#include "shell/backtest/CBackTestFillModel.h"
#include "shell/backtest/CBackTestReportJson.h"
#include "shell/backtest/CBackTestSweepPanel.h"
#include "shell/backtest/CBackTestValuePanel.h"
#include "shell/backtest/PlotLook.h"
#include "strategyparam/CBackTestParamWidget.h"
#include "strategyparam/CStrategyBackParamSettingDialog.h"

#include <QBoxLayout>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonDocument>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>

#include <qwt_plot_tradingcurve.h>
#include <qwt_samples.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using hostkit::u;
using plotlook::themeColour;

const char* const kTradeProperty = "backTestTradeId";

// A day of the engine (days since 1970-01-01) as a date.
QString dayText(qint64 day)
{
    return QDate(1970, 1, 1).addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
}

// A day of the engine on the charts' time axis (milliseconds, no zone).
double dayAxis(qint64 day)
{
    return static_cast<double>(day) * 86400000.0;
}

QString percentText(double fraction, int decimals = 2)
{
    return QString::number(fraction * 100.0, 'f', decimals) + QLatin1Char('%');
}

// Amounts with thousands separators and the currency where it is known:
// "1,052,310.25 元", "1,052,310.25".
QString moneyText(double value, const QString& currency)
{
    const QString number = QLocale(QLocale::English).toString(value, 'f', 2);
    return currency.isEmpty() ? number : number + QLatin1Char(' ') + currency;
}

// The exchanges whose prices are in yuan: the A-share markets and the
// futures exchanges.
bool tradesInYuan(const std::string& exchange)
{
    static const char* const kYuan[] = {"SH", "SZ", "BJ", "SHFE", "DCE", "CZCE", "CFFEX", "GFEX", "INE"};
    return std::any_of(std::begin(kYuan), std::end(kYuan), [&](const char* code) { return exchange == code; });
}

// The benchmark the curve followed, as the window names it.
QString benchmarkText(const CBackTestResult& result)
{
    return result.m_strBenchmark.isEmpty() ? u("本品种买入持有") : result.m_strBenchmark;
}

QString rangeText(const BackTestParam& s)
{
    const auto part = [](const std::string& text, const char* none) {
        return text.empty() ? u(none) : QString::fromStdString(text).left(10);
    };
    return part(s.m_strStartTime, "行情起始") + u(" 至 ") + part(s.m_strEndTime, "行情结束");
}

QString slippageText(const BackTestParam& s)
{
    switch (s.m_nSlippageType) {
    case 0:
        return QString::number(s.m_dSlippageValue, 'g', 6) + u(" 跳");
    case 1:
        return QString::number(s.m_dSlippageValue, 'g', 6) + u(" 元");
    default:
        return u("成交额的 ") + percentText(s.m_dSlippageValue, 3);
    }
}

QString commissionText(const BackTestParam& s, double value)
{
    return s.m_nFeeType == 1 ? QString::number(value, 'g', 6) + u(" 元") : percentText(value, 3);
}

QString paramsJson(const CTradeStrategyData& trade)
{
    return trade.m_pParams
        ? QString::fromUtf8(QJsonDocument(trade.m_pParams->toJson()).toJson(QJsonDocument::Compact))
        : QString();
}

// The settings a run takes when the formula has none: the back-test panel's
// defaults, over the whole of the bars.
BackTestParam defaultSettings()
{
    BackTestParam s;
    s.m_strBenchmark = "000300.SH";
    s.m_dInitialCapital = 1000000.0;
    s.m_dMarginRatio = 0.05;
    s.m_nSlippageType = 2;
    s.m_dMaxDealRatio = 1.0;
    return s;
}

// A gain in the market's rising colour, a loss in its falling one.
QColor signColour(double value)
{
    if (value > 0.0)
        return themeColour("clr_global_rise");
    if (value < 0.0)
        return themeColour("clr_global_fall");
    return QColor();
}

// The engine's remarks on a run (the ladder's warnings...), one line.
QString notesText(const CBackTestResult& result)
{
    QStringList notes;
    for (const QString& note : result.m_vecNotes)
        notes << note;
    return notes.join(QLatin1Char(' '));
}

QPushButton* makeButton(const char* text, const char* name, int width)
{
    auto* button = new QPushButton(u(text));
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(width, 26);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

enum ESettingRow {
    eSetRange,
    eSetBenchmark,
    eSetCapital,
    eSetMargin,
    eSetSlippage,
    eSetBuyCommission,
    eSetCloseCommission,
    eSetMinCommission,
    eSetStampTax,
    eSetDealRatio,
    eSetBars,
    eSetBarsRange,
    eSetChecksum,
    eSetRunAt,
};

enum EStatisticRow {
    eStatFinal,
    eStatTotal,
    eStatAnnual,
    eStatBenchmark,
    eStatDrawdown,
    eStatDrawdownRange,
    eStatDrawdownDays,
    eStatReturnDrawdown,
    eStatSharpe,
    eStatDays,
    eStatDailyMean,
    eStatDailyStd,
    eStatFills,
    eStatRoundTrips,
    eStatWinRate,
    eStatRealised,
    eStatOpenProfit,
    eStatFees,
    eStatSlippage,
    eStatTurnover,
    eStatPosition,
    eStatForcedCloses,
};

// How each statistic is computed, for its tooltip (in the order above).
const char* const kStatisticTips[] = {
    "期末权益 = 期末现金 + 期末持仓 × 最后收盘价（期货再乘合约乘数）",
    "总收益率 = 期末权益 ÷ 初始资金 − 1",
    "年化收益率 = (1 + 总收益率)^(250 ÷ 交易日数) − 1",
    "基准收益率：初始资金在回测第一个交易日的开盘价买入基准（无基准行情时为本品种）并持有到最后一天的收益率",
    "最大回撤：日终权益相对此前最高权益（含初始资金）的最大跌幅",
    "最大回撤区间：最大回撤前的权益高点日至回撤最深日",
    "最长回撤：日终权益低于此前最高权益、直到重新回到该高点（或回测结束）的最长连续交易日数",
    "收益回撤比 = 总收益率 ÷ 最大回撤；没有回撤时不计算",
    "夏普比率 = 日收益率均值 ÷ 日收益率标准差 × √250（无风险利率按 0 计）",
    "盈利天数 / 亏损天数：日终权益高于 / 低于前一日（第一天与初始资金比较）的交易日数",
    "日均盈亏 = 各交易日权益变化之和 ÷ 交易日数",
    "盈亏标准差：各交易日权益变化的样本标准差",
    "成交笔数：所有成交，含反向委托、仓位复原和强制平仓",
    "往返次数：网格委托成交后，其反向委托又成交的次数（部分成交各计一次）",
    "胜率 = 扣除双边费用和滑点后盈利的往返 ÷ 往返次数；只统计已完成的往返，未平仓位的盈亏见“持仓浮动盈亏”",
    "往返盈亏：已完成往返的价差收益，扣除双边费用和滑点",
    "持仓浮动盈亏 = 期末权益 − 初始资金 − 往返盈亏：未平仓位按最后收盘价计的盈亏（含其开仓费用），以及仓位复原、强制平仓等不成往返的成交",
    "手续费：佣金与印花税之和",
    "滑点成本：每笔成交按回测设置的滑点计的成本之和（从现金中扣除，不改变成交价）",
    "成交额：买卖成交金额之和",
    "期末持仓：回测结束时的持仓数量（期货空头为负）",
    "强制平仓：权益不足以覆盖期货持仓保证金时在价格到达处平仓的次数",
};

} // namespace

CBackTestWindow::CBackTestWindow(QWidget* parent) : QWidget(parent, Qt::Window), m_settings(defaultSettings())
{
    m_pWorker = new CBackTestWorker(this);
    m_pLoader = new CBarFileLoader(this);
    createUi();
    connect(m_pWorker, &CBackTestWorker::sigProgress, m_pProgress, &QProgressBar::setValue);
    connect(m_pWorker, &CBackTestWorker::sigFinished, this, &CBackTestWindow::slotFinished);
    connect(m_pWorker, &CBackTestWorker::sigFailed, this, &CBackTestWindow::slotFailed);
    connect(m_pWorker, &CBackTestWorker::sigCanceled, this, &CBackTestWindow::slotCanceled);
    connect(m_pLoader, &CBarFileLoader::sigFinished, this, &CBackTestWindow::slotBarsRead);
    connect(m_pRunButton, &QPushButton::clicked, this, [this] { runBackTest(); });
    connect(m_pCancelButton, &QPushButton::clicked, this, &CBackTestWindow::cancelBackTest);
    connect(m_pExportButton, &QPushButton::clicked, this, [this] { exportFills(); });
    connect(m_pBarsButton, &QPushButton::clicked, this, &CBackTestWindow::slotChooseBarsFile);
    connect(m_pSweepButton, &QPushButton::clicked, this, [this] { m_pTabs->setCurrentIndex(m_pTabs->count() - 1); });
    connect(m_pSweepPanel, &CBackTestSweepPanel::sigShowRun, this,
            [this](const CBackTestReport& report, const QString& note) {
                showReport(report, false);
                showTab(0);
                showStatus(note, false);
            });
    setWindowTitle(u("回测"));
    // The default size where the screen has it; the window opens centred on
    // the window it belongs to (showEvent). Esc closes it, as a dialog.
    const QSize room = CScreenArea::available(this).size() - CScreenArea::frameAllowance();
    resize(QSize(1180, 780).boundedTo(room));
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    updateButtons();
}

void CBackTestWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_bPlaced || event->spontaneous())
        return;
    m_bPlaced = true;
    // Over the manager (or the dialog it was run from), inside the screen.
    const QRect area = CScreenArea::available(this);
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QSize frame = size() + CScreenArea::frameAllowance();
    move(CScreenArea::centredInside(frame, over ? over->frameGeometry() : area, area));
}

CBackTestWindow::~CBackTestWindow() = default;

void CBackTestWindow::createUi()
{
    setAutoFillBackground(true);
    m_pTradeLabel = new QLabel(u("未选择策略交易"));
    m_pTradeLabel->setObjectName("m_pTradeLabel");
    QFont titleFont = m_pTradeLabel->font();
    titleFont.setBold(true);
    if (titleFont.pixelSize() > 0)
        titleFont.setPixelSize(titleFont.pixelSize() + 1);
    else
        titleFont.setPointSizeF(titleFont.pointSizeF() + 1.0);
    m_pTradeLabel->setFont(titleFont);
    m_pBarsLabel = new QLabel;
    m_pBarsLabel->setObjectName("m_pBarsLabel");
    m_pBarsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pBarsButton = makeButton("行情文件...", "m_pBarsButton", 90);
    m_pRunButton = makeButton("运行回测", "m_pRunButton", 90);
    m_pRunButton->setProperty("kitStyle", QStringLiteral("normal"));
    m_pCancelButton = makeButton("取消", "m_pCancelButton", 64);
    m_pSweepButton = makeButton("参数优化", "m_pSweepButton", 90);
    m_pSweepButton->setToolTip(u("在参数的取值范围内逐一回测, 按目标找出较好的参数, 并在样本外检验"));
    m_pProgress = new QProgressBar;
    m_pProgress->setObjectName("m_pProgress");
    m_pProgress->setRange(0, 100);
    m_pProgress->setFixedSize(200, 18);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(m_pTradeLabel);
    names->addWidget(m_pBarsLabel);
    header->addLayout(names, 1);
    header->addWidget(m_pProgress);
    header->addSpacing(8);
    header->addWidget(m_pBarsButton);
    header->addWidget(m_pRunButton);
    header->addWidget(m_pCancelButton);
    header->addSpacing(8);
    header->addWidget(m_pSweepButton);

    m_pSettingsPanel = new CBackTestValuePanel(
        u("回测设置"), QStringLiteral("setting_"),
        {"回测区间", "基准", "初始资金", "保证金比例", "滑点", "买入佣金", "平仓佣金 (昨/今)", "最低佣金",
         "印花税 (买/卖)", "最大成交比例", "行情", "行情区间", "行情校验", "回测时间"});
    m_pSettingsPanel->setObjectName("m_pSettingsPanel");
    m_pStatisticsPanel = new CBackTestValuePanel(
        u("统计"), QStringLiteral("statistic_"),
        {"期末权益", "总收益率", "年化收益率", "基准收益率", "最大回撤", "回撤区间", "最长回撤", "收益回撤比",
         "夏普比率", "盈利 / 亏损天数", "日均盈亏", "盈亏标准差", "成交笔数", "往返次数", "胜率", "往返盈亏",
         "持仓浮动盈亏", "手续费", "滑点成本", "成交额", "期末持仓", "强制平仓"});
    m_pStatisticsPanel->setObjectName("m_pStatisticsPanel");
    for (int row = 0; row <= eStatForcedCloses; ++row)
        m_pStatisticsPanel->setToolTip(row, u(kStatisticTips[row]));
    // The statistics first: the settings a run used are one click away. Each
    // scrolls in a low window, so that the window fits a small or scaled
    // screen with its charts and status line.
    auto scrolled = [](QWidget* panel, const char* name) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QString::fromLatin1(name));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(panel);
        return scroll;
    };
    m_pSideTabs = new QTabWidget;
    m_pSideTabs->setObjectName("m_pSideTabs");
    QScrollArea* statisticsScroll = scrolled(m_pStatisticsPanel, "m_pStatisticsScroll");
    m_pSideTabs->addTab(statisticsScroll, u("统计"));
    m_pSideTabs->addTab(scrolled(m_pSettingsPanel, "m_pSettingsScroll"), u("回测设置"));
    // The tabs name them.
    m_pStatisticsPanel->setTitle(QString());
    m_pSettingsPanel->setTitle(QString());
    auto* sideWidget = m_pSideTabs;
    m_pSideWidget = sideWidget;
    sideWidget->setFixedWidth(360 + statisticsScroll->verticalScrollBar()->sizeHint().width());

    m_pEquityChart = new CBackTestChart(u("资金曲线"), CBackTestChart::eUnitYuan);
    m_pEquityChart->setObjectName("m_pEquityChart");
    m_pDrawdownChart = new CBackTestChart(u("回撤"), CBackTestChart::eUnitPercent);
    m_pDrawdownChart->setObjectName("m_pDrawdownChart");
    m_pDailyChart = new CBackTestChart(u("每日盈亏"), CBackTestChart::eUnitYuan);
    m_pDailyChart->setObjectName("m_pDailyChart");
    m_pDistributionChart
        = new CBackTestChart(u("每日盈亏分布"), CBackTestChart::eUnitCount, nullptr, CBackTestChart::eAxisValue);
    m_pDistributionChart->setObjectName("m_pDistributionChart");
    // The charts shrink with a low or narrow window; their own hints ask for
    // more. The daily charts share a row, so each may take half the width.
    for (CBackTestChart* chart : {m_pEquityChart, m_pDrawdownChart})
        chart->setMinimumHeight(90);
    for (CBackTestChart* chart : {m_pDailyChart, m_pDistributionChart})
        chart->setMinimumSize(160, 90);
    auto* curves = new QWidget;
    auto* curveLayout = new QVBoxLayout(curves);
    curveLayout->setContentsMargins(4, 4, 4, 4);
    curveLayout->addWidget(m_pEquityChart, 3);
    curveLayout->addWidget(m_pDrawdownChart, 2);
    auto* daily = new QHBoxLayout;
    daily->addWidget(m_pDailyChart, 3);
    daily->addWidget(m_pDistributionChart, 2);
    curveLayout->addLayout(daily, 2);

    m_pPriceChart = new CBackTestChart(u("价格与成交"), CBackTestChart::eUnitPrice);
    m_pPriceChart->setObjectName("m_pPriceChart");
    m_pPriceChart->setMinimumHeight(180);
    auto* price = new QWidget;
    auto* priceLayout = new QVBoxLayout(price);
    priceLayout->setContentsMargins(4, 4, 4, 4);
    priceLayout->addWidget(m_pPriceChart);

    m_pFillModel = new CBackTestFillModel(this);
    m_pFillProxy = new QSortFilterProxyModel(this);
    m_pFillProxy->setSourceModel(m_pFillModel);
    m_pFillProxy->setSortRole(CBackTestFillModel::kSortRole);
    m_pFillView = new QTableView;
    m_pFillView->setObjectName("m_pFillView");
    m_pFillView->setModel(m_pFillProxy);
    m_pFillView->setSortingEnabled(true);
    m_pFillView->sortByColumn(CBackTestFillModel::eColTime, Qt::AscendingOrder);
    m_pFillView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pFillView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pFillView->setAlternatingRowColors(true);
    m_pFillView->verticalHeader()->hide();
    m_pFillView->verticalHeader()->setDefaultSectionSize(24);
    m_pFillView->horizontalHeader()->setStretchLastSection(true);
    const int widths[CBackTestFillModel::eColCount] = {136, 50, 72, 74, 74, 64, 96, 64, 64, 64};
    for (int col = 0; col < CBackTestFillModel::eColCount; ++col)
        m_pFillView->setColumnWidth(col, widths[col]);
    m_pExportButton = makeButton("导出 CSV...", "m_pExportButton", 96);
    auto* fills = new QWidget;
    auto* fillLayout = new QVBoxLayout(fills);
    fillLayout->setContentsMargins(4, 4, 4, 4);
    auto* fillBar = new QHBoxLayout;
    fillBar->addStretch(1);
    fillBar->addWidget(m_pExportButton);
    fillLayout->addLayout(fillBar);
    fillLayout->addWidget(m_pFillView, 1);

    m_pTabs = new QTabWidget;
    m_pTabs->setObjectName("m_pTabs");
    m_pTabs->addTab(curves, u("资金与回撤"));
    m_pTabs->addTab(price, u("价格与成交"));
    m_pTabs->addTab(fills, u("成交明细"));
    m_pSweepPanel = new CBackTestSweepPanel;
    m_pSweepPanel->setObjectName("m_pSweepPanel");
    // The sweep's tables and charts scroll in a small or scaled window
    // rather than setting the window's least size.
    auto* sweepScroll = new QScrollArea;
    sweepScroll->setObjectName("m_pSweepScroll");
    sweepScroll->setFrameShape(QFrame::NoFrame);
    sweepScroll->setWidgetResizable(true);
    sweepScroll->setWidget(m_pSweepPanel);
    m_pTabs->addTab(sweepScroll, u("参数优化"));
    // The sweep needs the width: the run's settings and statistics step aside.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this, sweepScroll](int index) {
        m_pSideWidget->setVisible(m_pTabs->widget(index) != sweepScroll);
    });

    auto* body = new QHBoxLayout;
    body->setSpacing(10);
    body->addWidget(sideWidget);
    body->addWidget(m_pTabs, 1);

    m_pStatusLabel = new QLabel;
    m_pStatusLabel->setObjectName("m_pStatusLabel");
    m_pStatusLabel->setWordWrap(true);
    m_pStatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(8);
    layout->addLayout(header);
    layout->addLayout(body, 1);
    layout->addWidget(m_pStatusLabel);
}

CBackTestWindow* CBackTestWindow::openFor(int tradeId, QWidget* owner)
{
    boost::shared_ptr<CTradeStrategyData> trade;
    if (!CStrategyTradeManager::instance()->getStrategy(tradeId, trade) || !trade)
        return nullptr;
    if (owner) {
        for (CBackTestWindow* open : owner->findChildren<CBackTestWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (open->property(kTradeProperty).toInt() == tradeId) {
                open->setTrade(trade);
                open->show();
                open->raise();
                open->activateWindow();
                return open;
            }
        }
    }
    auto* window = new CBackTestWindow(owner);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setTrade(trade);
    window->show();
    return window;
}

void CBackTestWindow::addRunButton(CStrategyBackParamSettingDialog& dialog,
                                   const boost::shared_ptr<CTradeStrategyData>& trade)
{
    auto* bar = dialog.findChild<QWidget*>(QStringLiteral("button_bar"));
    auto* layout = bar ? qobject_cast<QBoxLayout*>(bar->layout()) : nullptr;
    if (!layout || !trade)
        return;
    auto* button = new QPushButton(u("运行回测"), bar);
    button->setObjectName("m_pRunBackTestButton");
    button->setFixedSize(96, 30);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(u("按对话框中现在的回测参数运行回测 (参数不保存)"));
    // At the left end, apart from 确定 and 取消.
    layout->insertSpacing(0, 20);
    layout->insertWidget(1, button);
    const boost::shared_ptr<CTradeStrategyData> copy(new CTradeStrategyData(*trade));
    QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, copy] {
        // The settings as the tab shows them, through a formula record of
        // our own, so that nothing of the host's changes before 确定.
        boost::shared_ptr<CFormulaDetail> shown(new CFormulaDetail);
        dialog.backTestWidget()->saveToFormula(shown);
        // Over the modal dialog: a window of the dialog, modal in turn.
        auto* window = new CBackTestWindow(&dialog);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowModality(Qt::WindowModal);
        window->setTrade(copy);
        if (shown->m_pBackTestParam)
            window->setSettings(*shown->m_pBackTestParam);
        window->show();
        window->runBackTest();
    });
}

void CBackTestWindow::setTrade(const boost::shared_ptr<CTradeStrategyData>& trade)
{
    if (isRunning() || !trade)
        return;
    m_pTrade.reset(new CTradeStrategyData(*trade));
    if (trade->m_pParams)
        m_pTrade->m_pParams.reset(new CFromulaExpandData(*trade->m_pParams));
    setProperty(kTradeProperty, m_pTrade->m_nId);
    const auto formula = CFormulaOperateManager::instance()->getFormula(m_pTrade->m_strName);
    m_settings = formula && formula->m_pBackTestParam ? *formula->m_pBackTestParam : defaultSettings();

    const auto detail = CStockManager::instance()->getInstrumentDetail(m_pTrade->m_strMainCode);
    const QString instrument = detail && !detail->m_strInstrumentName.empty()
        ? m_pTrade->m_strMainCode + QLatin1Char(' ') + QString::fromStdString(detail->m_strInstrumentName)
        : m_pTrade->m_strMainCode;
    m_pTradeLabel->setText(u("%1 · %2 · 账号 %3")
                               .arg(m_pTrade->m_strName, instrument,
                                    m_pTrade->m_strAccountDisplayId.isEmpty() ? u("未指定")
                                                                              : m_pTrade->m_strAccountDisplayId));
    setWindowTitle(u("回测 - %1 %2").arg(m_pTrade->m_strName, instrument));
    setBarsFile(CBackTestJob::barsFileOf(m_pTrade->m_strMainCode));
    m_pReport.reset();
    m_pFillModel->setFills({}, priceDecimals(), isFutures());
    m_pEquityChart->clear();
    m_pDrawdownChart->clear();
    m_pPriceChart->clear();
    m_pDailyChart->clear();
    m_pDistributionChart->clear();
    m_pSettingsPanel->clearValues();
    m_pStatisticsPanel->clearValues();
    m_pProgress->setValue(0);
    showStatus(QString(), false);
    loadStoredReport();
    m_pSweepPanel->setTrade(m_pTrade, m_settings, m_strBarsFile);
    updateButtons();
}

int CBackTestWindow::tradeId() const
{
    return m_pTrade ? m_pTrade->m_nId : 0;
}

void CBackTestWindow::setSettings(const BackTestParam& settings)
{
    m_settings = settings;
    m_pSweepPanel->setSettings(settings);
}

const BackTestParam& CBackTestWindow::settings() const
{
    return m_settings;
}

void CBackTestWindow::setBarsFile(const QString& path)
{
    m_strBarsFile = path;
    m_pBarsLabel->setText(path.isEmpty() ? u("行情文件: 主机配置没有为该代码指定, 请用“行情文件...”选择")
                                         : u("行情文件: %1").arg(QDir::toNativeSeparators(path)));
    m_pSweepPanel->setBarsFile(path);
    updateButtons();
}

QString CBackTestWindow::barsFile() const
{
    return m_strBarsFile;
}

void CBackTestWindow::setJobFactory(JobFactory factory)
{
    m_jobFactory = std::move(factory);
}

void CBackTestWindow::setApplyHandler(std::function<void(const boost::shared_ptr<CTradeStrategyData>&)> handler)
{
    m_pSweepPanel->setApplyHandler(std::move(handler));
}

CBackTestSweepPanel* CBackTestWindow::sweepPanel() const
{
    return m_pSweepPanel;
}

bool CBackTestWindow::isRunning() const
{
    return m_pPending || m_pWorker->isRunning();
}

const CBackTestReport* CBackTestWindow::report() const
{
    return m_pReport.get();
}

void CBackTestWindow::showTab(int index)
{
    m_pTabs->setCurrentIndex(index);
}

QString CBackTestWindow::statusText() const
{
    return m_pStatusLabel->text();
}

void CBackTestWindow::updateButtons()
{
    const bool running = isRunning();
    m_pRunButton->setEnabled(!running && m_pTrade && !m_strBarsFile.isEmpty());
    m_pCancelButton->setEnabled(running);
    m_pBarsButton->setEnabled(!running && m_pTrade);
    m_pExportButton->setEnabled(!running && m_pFillModel->rowCount() > 0);
    m_pProgress->setVisible(running);
}

void CBackTestWindow::showStatus(const QString& text, bool failure)
{
    m_pStatusLabel->setText(text);
    QPalette palette = m_pStatusLabel->palette();
    palette.setColor(QPalette::WindowText, failure ? themeColour("clr_global_rise") : themeColour("clr_text_normal"));
    m_pStatusLabel->setPalette(palette);
}

bool CBackTestWindow::runBackTest()
{
    if (isRunning())
        return false;
    if (!m_pTrade) {
        showStatus(u("没有可回测的策略交易。"), true);
        return false;
    }
    if (m_strBarsFile.isEmpty()) {
        showStatus(u("没有行情文件: 请用“行情文件...”选择 %1 的K线文件 (CSV 或 Excel)。").arg(m_pTrade->m_strMainCode),
                   true);
        return false;
    }
    auto request = std::make_unique<CBackTestRequest>();
    request->m_pTrade.reset(new CTradeStrategyData(*m_pTrade));
    if (m_pTrade->m_pParams)
        request->m_pTrade->m_pParams.reset(new CFromulaExpandData(*m_pTrade->m_pParams));
    request->m_settings = m_settings;
    request->m_strBarsFile = m_strBarsFile;
    m_pProgress->setValue(0);
    if (m_jobFactory) {
        startJob(m_jobFactory(*request));
        return m_pWorker->isRunning();
    }
    // The benchmark's own bars when the profile names a file for it; else
    // the engine holds the instrument itself.
    const QStringList benchmark = QString::fromStdString(m_settings.m_strBenchmark).split(QLatin1Char('.'));
    if (benchmark.size() == 2) {
        const QString file = CBackTestJob::barsFileOf(benchmark[1] + benchmark[0]);
        if (!file.isEmpty() && QFileInfo(file) != QFileInfo(m_strBarsFile))
            request->m_strBenchmarkFile = file;
    }
    // CSV files stream through the engine on the worker thread, whatever
    // their size; only workbooks are read whole through the host's client.
    if (!CBarFileSource::isWorkbook(m_strBarsFile)
        && (request->m_strBenchmarkFile.isEmpty() || !CBarFileSource::isWorkbook(request->m_strBenchmarkFile))) {
        startJob(CBackTestJob::makeStreamed(*request));
        return m_pWorker->isRunning();
    }
    if (!m_pLoader->load(m_strBarsFile)) {
        showStatus(u("上一次的行情读取还没有结束, 请稍后再试。"), true);
        return false;
    }
    m_pPending = std::move(request);
    m_pPendingBars.reset();
    showStatus(u("正在读取行情 %1 ...").arg(QDir::toNativeSeparators(m_strBarsFile)), false);
    // Reading has no measure of its own: the bar moves until the run starts.
    m_pProgress->setRange(0, 0);
    updateButtons();
    return true;
}

void CBackTestWindow::slotBarsRead(bool ok, const QString& message)
{
    if (!m_pPending) {
        // Cancelled while reading: what was read is dropped.
        m_pLoader->takeBars();
        return;
    }
    const bool benchmark = m_pPendingBars != nullptr;
    if (!ok) {
        m_pLoader->takeBars();
        m_pPending.reset();
        m_pPendingBars.reset();
        slotFailed(u("%1读取失败: %2").arg(benchmark ? u("基准行情") : u("行情文件"), message));
        return;
    }
    auto bars = std::make_shared<const std::vector<CBar>>(m_pLoader->takeBars());
    if (!benchmark && !m_pPending->m_strBenchmarkFile.isEmpty() && m_pLoader->load(m_pPending->m_strBenchmarkFile)) {
        m_pPendingBars = bars;
        showStatus(u("正在读取基准行情 %1 ...").arg(QDir::toNativeSeparators(m_pPending->m_strBenchmarkFile)), false);
        return;
    }
    const std::unique_ptr<CBackTestRequest> request = std::move(m_pPending);
    const CBackTestJob::Bars main = benchmark ? m_pPendingBars : bars;
    m_pPendingBars.reset();
    m_pProgress->setRange(0, 100);
    qint64 start = 0;
    qint64 end = 0;
    CBackTestJob::rangeOf(request->m_settings, &start, &end);
    const auto first = std::lower_bound(main->begin(), main->end(), start,
                                        [](const CBar& bar, qint64 time) { return bar.time < time; });
    if (first == main->end() || first->time > end) {
        slotFailed(CBackTestJob::rangeMiss(request->m_settings, qint64(main->size()),
                                           main->empty() ? 0 : main->front().time,
                                           main->empty() ? 0 : main->back().time));
        return;
    }
    startJob(CBackTestJob::make(*request, main, benchmark ? bars : nullptr));
}

void CBackTestWindow::startJob(CBackTestWorker::Job job)
{
    if (!job || !m_pWorker->start(std::move(job))) {
        slotFailed(u("回测无法开始"));
        return;
    }
    showStatus(u("回测运行中 ..."), false);
    updateButtons();
}

void CBackTestWindow::cancelBackTest()
{
    if (m_pPending) {
        m_pPending.reset();
        m_pPendingBars.reset();
        slotCanceled();
        return;
    }
    m_pWorker->cancel();
}

void CBackTestWindow::endRun()
{
    m_pProgress->setRange(0, 100);
    updateButtons();
    emit sigRunEnded();
}

void CBackTestWindow::slotFinished(const CBackTestResult& result)
{
    CBackTestReport report;
    report.m_result = result;
    report.m_nTradeId = m_pTrade ? m_pTrade->m_nId : 0;
    report.m_strTradeParams = m_pTrade ? paramsJson(*m_pTrade) : QString();
    report.m_nRunAt = QDateTime::currentMSecsSinceEpoch();
    if (report.m_result.m_strStrategyName.isEmpty() && m_pTrade)
        report.m_result.m_strStrategyName = m_pTrade->m_strName;
    if (report.m_result.m_strInstrument.isEmpty() && m_pTrade)
        report.m_result.m_strInstrument = m_pTrade->m_strMainCode;
    m_pProgress->setValue(100);
    showReport(report, false);

    const QString notes = notesText(result);
    const QString tail = notes.isEmpty() ? QString() : QLatin1Char(' ') + notes;
    CTradeDatabase* database = CTradeDatabase::attached();
    if (!database) {
        showStatus(u("回测完成。没有连接策略交易数据库, 结果只保留在本窗口。") + tail, false);
    } else {
        QString error;
        if (database->saveBackTestResult(CBackTestReportJson::toRecord(report), error)) {
            showStatus(u("回测完成, 结果已保存到 %1。").arg(QDir::toNativeSeparators(database->path())) + tail, false);
        } else {
            // The run stays on screen; the store keeps the run before.
            showStatus(u("回测完成, 但结果没有保存: %1").arg(error), true);
            CMessageBox::warning(nullptr, this, u("保存失败"),
                                 u("回测结果没有保存: %1\n结果仍显示在窗口中, 数据库里保留的是上一次的结果。").arg(error));
        }
    }
    endRun();
}

void CBackTestWindow::slotFailed(const QString& message)
{
    m_pProgress->setValue(0);
    showStatus(u("回测失败: %1").arg(message), true);
    endRun();
}

void CBackTestWindow::slotCanceled()
{
    m_pProgress->setValue(0);
    showStatus(m_pReport ? u("回测已取消, 显示的仍是之前的结果。") : u("回测已取消。"), false);
    endRun();
}

void CBackTestWindow::slotChooseBarsFile()
{
    const QString path = CFileDialog::getOpenFileName(this, u("选择行情文件"), QFileInfo(m_strBarsFile).absolutePath(),
                                                      u("K线文件 (*.csv *.xls *.xlsx);;所有文件 (*)"));
    if (!path.isEmpty())
        setBarsFile(path);
}

void CBackTestWindow::loadStoredReport()
{
    CTradeDatabase* database = CTradeDatabase::attached();
    if (!m_pTrade)
        return;
    if (!database) {
        showStatus(u("没有连接策略交易数据库: 回测结果只保留在本窗口。"), false);
        return;
    }
    CBackTestResultRecord record;
    bool found = false;
    QString error;
    if (!database->readBackTestResult(m_pTrade->m_nId, record, found, error)) {
        showStatus(error, true);
        return;
    }
    if (!found) {
        showStatus(u("该策略交易还没有回测结果, 点“运行回测”开始。"), false);
        return;
    }
    CBackTestReport report;
    if (!CBackTestReportJson::fromRecord(record, report, error)) {
        showStatus(error + u(" (再运行一次回测会替换它)"), true);
        return;
    }
    showReport(report, true);
}

void CBackTestWindow::showReport(const CBackTestReport& report, bool stored)
{
    m_pReport = std::make_unique<CBackTestReport>(report);
    const CBackTestResult& result = report.m_result;
    showSettings(report);
    showStatistics(result.m_stats);
    showCharts(result);
    m_pFillModel->setFills(result.m_vecFills, priceDecimals(), isFutures());
    if (stored) {
        QStringList notes{u("上次回测 (%1) 的结果。")
                              .arg(QDateTime::fromMSecsSinceEpoch(report.m_nRunAt).toString("yyyy-MM-dd hh:mm"))};
        bool changed = false;
        if (m_pTrade
            && (result.m_strStrategyName != m_pTrade->m_strName || result.m_strInstrument != m_pTrade->m_strMainCode
                || report.m_strTradeParams != paramsJson(*m_pTrade))) {
            notes << u("策略交易在那次回测之后已修改, 结果与现在的参数不符。");
            changed = true;
        }
        const QString checksum = CBackTestJob::fileChecksum(result.m_strBarsFile);
        if (checksum.isEmpty()) {
            notes << u("行情文件 %1 已不可读。").arg(QDir::toNativeSeparators(result.m_strBarsFile));
            changed = true;
        } else if (checksum != result.m_strBarsChecksum) {
            notes << u("行情文件在那次回测之后已变化。");
            changed = true;
        }
        showStatus(notes.join(QLatin1Char(' ')), changed);
    } else {
        showStatus(notesText(result), false);
    }
    updateButtons();
}

void CBackTestWindow::showSettings(const CBackTestReport& report)
{
    const CBackTestResult& result = report.m_result;
    const BackTestParam& s = result.m_param;
    CBackTestValuePanel& p = *m_pSettingsPanel;
    p.set(eSetRange, rangeText(s));
    // The benchmark the run followed, not the one the settings name.
    p.set(eSetBenchmark, benchmarkText(result));
    p.set(eSetCapital, amountText(s.m_dInitialCapital));
    p.set(eSetMargin, percentText(s.m_dMarginRatio));
    p.set(eSetSlippage, slippageText(s));
    p.set(eSetBuyCommission, commissionText(s, s.m_dBuyCommission));
    p.set(eSetCloseCommission,
          commissionText(s, s.m_dCloseYesterdayCommission) + u(" / ") + commissionText(s, s.m_dCloseTodayCommission));
    p.set(eSetMinCommission, amountText(s.m_dMinCommission));
    p.set(eSetStampTax, percentText(s.m_dBuyStampTax, 3) + u(" / ") + percentText(s.m_dSellStampTax, 3));
    p.set(eSetDealRatio, u("成交量的 ") + percentText(s.m_dMaxDealRatio, 0));
    p.set(eSetBars, u("%1 (%2 根)").arg(QFileInfo(result.m_strBarsFile).fileName()).arg(result.m_stats.bars));
    p.set(eSetBarsRange, result.m_vecDays.empty()
                             ? u("-")
                             : dayText(result.m_vecDays.front().day) + u(" 至 ") + dayText(result.m_vecDays.back().day));
    p.set(eSetChecksum, result.m_strBarsChecksum.isEmpty() ? u("-") : result.m_strBarsChecksum.left(23));
    p.set(eSetRunAt, QDateTime::fromMSecsSinceEpoch(report.m_nRunAt).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

void CBackTestWindow::showStatistics(const CBackTestStats& s)
{
    CBackTestValuePanel& p = *m_pStatisticsPanel;
    p.set(eStatFinal, amountText(s.endEquity), signColour(s.endEquity - s.initialCapital));
    p.set(eStatTotal, percentText(s.totalReturn), signColour(s.totalReturn));
    p.set(eStatAnnual, percentText(s.annualReturn), signColour(s.annualReturn));
    p.set(eStatBenchmark, percentText(s.benchmarkReturn), signColour(s.benchmarkReturn));
    const double drawdown = -std::fabs(s.maxDrawdown);
    p.set(eStatDrawdown, percentText(drawdown), signColour(drawdown));
    p.set(eStatDrawdownRange, s.maxDrawdown == 0.0 ? u("-") : dayText(s.drawdownStart) + u(" 至 ") + dayText(s.drawdownEnd));
    p.set(eStatDrawdownDays, u("%1 个交易日").arg(s.longestDrawdownDays));
    p.set(eStatReturnDrawdown, s.maxDrawdown > 0.0 ? QString::number(s.returnDrawdownRatio, 'f', 2) : u("-"));
    p.set(eStatSharpe, QString::number(s.sharpe, 'f', 2));
    p.set(eStatDays, u("%1 / %2").arg(s.profitDays).arg(s.lossDays));
    p.set(eStatDailyMean, amountText(s.dailyPnlMean), signColour(s.dailyPnlMean));
    p.set(eStatDailyStd, amountText(s.dailyPnlStd));
    p.set(eStatFills, QString::number(s.fills));
    p.set(eStatRoundTrips, QString::number(s.roundTrips));
    p.set(eStatWinRate, s.roundTrips > 0 ? percentText(s.winRate, 1) : u("-"));
    p.set(eStatRealised, amountText(s.realisedProfit), signColour(s.realisedProfit));
    p.set(eStatOpenProfit, amountText(s.openProfit), signColour(s.openProfit));
    p.set(eStatFees, amountText(s.fees));
    p.set(eStatSlippage, amountText(s.slippage));
    p.set(eStatTurnover, amountText(s.turnover));
    p.set(eStatPosition, QString::number(s.endPosition));
    p.set(eStatForcedCloses,
          s.forcedCloses == 0 ? u("0")
                              : u("%1 次，首次 %2%3")
                                    .arg(s.forcedCloses)
                                    .arg(dayText(s.firstForcedCloseDay), s.wipedOut ? u("，已穿仓") : QString()),
          s.forcedCloses > 0 ? themeColour("clr_global_rise") : QColor());
}

void CBackTestWindow::showCharts(const CBackTestResult& result)
{
    m_pEquityChart->clear();
    m_pDrawdownChart->clear();
    m_pPriceChart->clear();
    m_pDailyChart->clear();
    m_pDistributionChart->clear();
    QVector<QPointF> equity;
    QVector<QPointF> benchmark;
    QVector<QPointF> drawdown;
    QVector<QPointF> gains;
    QVector<QPointF> losses;
    QVector<double> pnls;
    QVector<QwtOHLCSample> candles;
    // The drawdown as the statistics count it: from the highest equity so
    // far, the initial capital included; the daily P&L likewise from it.
    double peak = result.m_stats.initialCapital;
    double previous = result.m_stats.initialCapital;
    for (const CBackTestDay& day : result.m_vecDays) {
        const double x = dayAxis(day.day);
        equity << QPointF(x, day.equity);
        benchmark << QPointF(x, day.benchmarkEquity);
        peak = std::max(peak, day.equity);
        drawdown << QPointF(x, peak > 0.0 ? (day.equity / peak - 1.0) * 100.0 : 0.0);
        candles << QwtOHLCSample(x, day.open, day.high, day.low, day.close);
        const double pnl = day.equity - previous;
        previous = day.equity;
        (pnl >= 0.0 ? gains : losses) << QPointF(x, pnl);
        pnls << pnl;
    }
    m_pEquityChart->addLine(u("基准: ") + benchmarkText(result), themeColour("clr_param_table_label_text"), benchmark);
    m_pEquityChart->addLine(u("策略权益"), themeColour("clr_accent"), equity);
    m_pDrawdownChart->addArea(u("回撤 (%)"), themeColour("clr_global_fall"), drawdown);
    if (!result.m_vecDays.empty()) {
        m_pDailyChart->addSticks(u("盈利日"), themeColour("clr_global_rise"), gains);
        m_pDailyChart->addSticks(u("亏损日"), themeColour("clr_global_fall"), losses);
        // Twenty equal bins from the largest loss to the largest gain.
        const auto range = std::minmax_element(pnls.begin(), pnls.end());
        const double low = *range.first;
        const double high = *range.second;
        const int binCount = 20;
        const double width = high > low ? (high - low) / binCount : 1.0;
        QVector<double> counts(binCount, 0.0);
        for (double pnl : pnls)
            counts[std::min(binCount - 1, int((pnl - low) / width))] += 1.0;
        QVector<QwtIntervalSample> bins;
        for (int i = 0; i < binCount; ++i)
            bins << QwtIntervalSample(counts[i], low + i * width, low + (i + 1) * width);
        m_pDistributionChart->addHistogram(u("交易日数"), themeColour("clr_accent"), bins);
    }
    m_pPriceChart->addCandles(u("日K线"), candles, themeColour("clr_global_rise"), themeColour("clr_global_fall"));
    QVector<QPointF> buys;
    QVector<QPointF> sells;
    QVector<QPointF> forced;
    for (const CBackTestFill& fill : result.m_vecFills) {
        // A fill on its day's candle: the bar time's day on the same axis.
        const QPointF point(dayAxis(CBar::dayOf(fill.time)), fill.price);
        if (fill.forcedClose)
            forced << point;
        else
            (fill.side == CBackTestFill::eBuy ? buys : sells) << point;
    }
    m_pPriceChart->addMarks(u("买入"), themeColour("clr_accent"), CBackTestChart::eMarkUp, buys);
    m_pPriceChart->addMarks(u("卖出"), QColor("#4aa3ff"), CBackTestChart::eMarkDown, sells);
    if (!forced.isEmpty())
        m_pPriceChart->addMarks(u("强制平仓"), QColor("#ffd24a"), CBackTestChart::eMarkCross, forced);
}

int CBackTestWindow::priceDecimals() const
{
    const auto detail = m_pTrade ? CStockManager::instance()->getInstrumentDetail(m_pTrade->m_strMainCode) : nullptr;
    if (!detail || detail->m_dPriceTick <= 0.0)
        return 2;
    int decimals = 0;
    for (double tick = detail->m_dPriceTick; decimals < 6 && std::fabs(tick - std::round(tick)) > 1e-9; tick *= 10.0)
        ++decimals;
    return decimals;
}

QString CBackTestWindow::currency() const
{
    const auto detail = m_pTrade ? CStockManager::instance()->getInstrumentDetail(m_pTrade->m_strMainCode) : nullptr;
    return detail && tradesInYuan(detail->m_strExchangeId) ? u("元") : QString();
}

QString CBackTestWindow::amountText(double value) const
{
    return moneyText(value, currency());
}

bool CBackTestWindow::isFutures() const
{
    const auto detail = m_pTrade ? CStockManager::instance()->getInstrumentDetail(m_pTrade->m_strMainCode) : nullptr;
    if (!detail)
        return false;
    CGridOrderPreview::EGridKind kind = CGridOrderPreview::eKindGrid;
    const bool futuresGrid =
        CGridOrderPreview::kindOfStrategy(m_pTrade->m_strName, &kind) && kind == CGridOrderPreview::eKindFuture;
    return CBackTestInput::ruleOf(*detail, futuresGrid) == CBackTestInput::eRuleFutures;
}

bool CBackTestWindow::exportFills()
{
    if (m_pFillModel->rowCount() == 0)
        return false;
    const QString suggested =
        m_pTrade ? u("%1_%2_成交.csv").arg(m_pTrade->m_strName, m_pTrade->m_strMainCode) : u("成交.csv");
    const QString path = CFileDialog::getSaveFileName(this, u("导出成交明细"), suggested, u("CSV 文件 (*.csv)"));
    if (path.isEmpty())
        return false;
    QString error;
    if (!CBackTestFillModel::writeCsv(*m_pFillProxy, path, error)) {
        showStatus(error, true);
        CMessageBox::warning(nullptr, this, u("导出失败"), error);
        return false;
    }
    showStatus(u("成交明细已导出到 %1 (%2 笔)。").arg(QDir::toNativeSeparators(path)).arg(m_pFillModel->rowCount()),
               false);
    return true;
}

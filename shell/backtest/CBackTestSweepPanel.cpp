// SPDX-License-Identifier: MIT
#include "shell/backtest/CBackTestSweepPanel.h"

#include "backtest/CBarFileLoader.h"
#include "backtest/CBarFileSource.h"
#include "gridparam/CGridOrderPreviewDialog.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/records/CBackTestResultRecord.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/store/CTradeDatabase.h"
#include "hostapi/support/Utf8Text.h"
#include "shell/backtest/CBackTestChart.h"
#include "shell/backtest/CBackTestHeatMap.h"
#include "shell/backtest/CBackTestJob.h"
#include "shell/backtest/CBackTestSweepModel.h"
#include "shell/backtest/PlotLook.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

using hostkit::u;
using plotlook::themeColour;

namespace {

enum EParamColumn { eColName, eColNow, eColFrom, eColTo, eColStep, eColCount, eParamColumns };

const char* const kCompareRows[] = {"总收益率", "年化收益率", "夏普比率", "最大回撤", "收益/最大回撤",
                                    "成交笔数", "胜率", "期末权益"};
const int kCompareRowCount = int(sizeof(kCompareRows) / sizeof(kCompareRows[0]));

QString percentText(double fraction)
{
    return QString::number(fraction * 100.0, 'f', 2) + QLatin1Char('%');
}

QString dayText(qint64 day)
{
    return QDate(1970, 1, 1).addDays(day).toString(QStringLiteral("yyyy-MM-dd"));
}

QString paramsJson(const CTradeStrategyData& trade)
{
    return trade.m_pParams
        ? QString::fromUtf8(QJsonDocument(trade.m_pParams->toJson()).toJson(QJsonDocument::Compact))
        : QString();
}

QString numberText(double value)
{
    return QString::number(value, 'g', 10);
}

// A step of about a tenth of the value, on a round figure.
double defaultStep(double value, bool integer)
{
    const double magnitude = std::fabs(value) * 0.1;
    if (magnitude <= 0)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(magnitude)));
    double step = power;
    for (double factor : {2.0, 5.0, 10.0}) {
        if (power * factor <= magnitude * 1.001)
            step = power * factor;
    }
    return integer ? std::max(1.0, std::round(step)) : step;
}

QString statText(int row, const CBackTestStats& s)
{
    switch (row) {
    case 0:
        return percentText(s.totalReturn);
    case 1:
        return percentText(s.annualReturn);
    case 2:
        return QString::number(s.sharpe, 'f', 2);
    case 3:
        return percentText(-std::fabs(s.maxDrawdown));
    case 4:
        return QString::number(CParamSweep::score(ESweepTarget::ReturnOverDrawdown, s), 'f', 2);
    case 5:
        return QString::number(s.fills);
    case 6:
        return s.roundTrips > 0 ? QString::number(s.winRate * 100.0, 'f', 1) + QLatin1Char('%') : u("-");
    case 7:
        return QLocale(QLocale::English).toString(s.endEquity, 'f', 2);
    default:
        return QString();
    }
}

} // namespace

// What the running sweep shares with the panel.
struct CBackTestSweepPanel::CRunState
{
    std::atomic<bool> m_bCancel{false};
    std::atomic<int> m_nLastPermille{-1};
};

// A sweep as the panel shows and stores it: the result, the chosen
// parameters on both parts (statistics, and the day closes while the bars
// are at hand), the bars file it ran on and its checksum, the trade's
// parameter set at the time, when it ran, and what it was stored with.
struct CBackTestSweepPanel::COutcome
{
    CSweepResult result;
    bool hasChosen = false;
    CBackTestStats inSample;
    CBackTestStats outOfSample;
    bool hasOutOfSample = false;
    std::vector<CBackTestDay> inSampleDays;
    std::vector<CBackTestDay> outOfSampleDays;
    qint64 firstDay = 0;
    qint64 splitDay = 0;
    qint64 lastDay = 0;
    QString barsFile;
    QString checksum;
    QString tradeParams;
    QString strategy;
    QString mainCode;
    qint64 runAt = 0;
    BackTestParam settings;
    bool hasWalk = false;
    CWalkForward walk;

    QString toText() const
    {
        QJsonObject json;
        json[QStringLiteral("sweep")] = result.toJson();
        QJsonObject chosen;
        chosen[QStringLiteral("has")] = hasChosen;
        chosen[QStringLiteral("hasOutOfSample")] = hasOutOfSample;
        const auto stats = [](const CBackTestStats& s) { return CSweepResult::statsJson(s); };
        chosen[QStringLiteral("inSample")] = stats(inSample);
        chosen[QStringLiteral("outOfSample")] = stats(outOfSample);
        chosen[QStringLiteral("firstDay")] = double(firstDay);
        chosen[QStringLiteral("splitDay")] = double(splitDay);
        chosen[QStringLiteral("lastDay")] = double(lastDay);
        json[QStringLiteral("chosen")] = chosen;
        if (hasWalk)
            json[QStringLiteral("walk")] = walk.toJson();
        return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact));
    }

    bool fromText(const QString& text, QString* error)
    {
        const QJsonObject json = QJsonDocument::fromJson(text.toUtf8()).object();
        CSweepResult read;
        if (!CSweepResult::fromJson(json.value(QStringLiteral("sweep")).toObject(), &read, error))
            return false;
        const QJsonObject chosen = json.value(QStringLiteral("chosen")).toObject();
        const auto stats = [](const QJsonValue& value) { return CSweepResult::statsOf(value.toObject()); };
        result = read;
        hasChosen = chosen.value(QStringLiteral("has")).toBool();
        hasOutOfSample = chosen.value(QStringLiteral("hasOutOfSample")).toBool();
        inSample = stats(chosen.value(QStringLiteral("inSample")));
        outOfSample = stats(chosen.value(QStringLiteral("outOfSample")));
        firstDay = qint64(chosen.value(QStringLiteral("firstDay")).toDouble());
        splitDay = qint64(chosen.value(QStringLiteral("splitDay")).toDouble());
        lastDay = qint64(chosen.value(QStringLiteral("lastDay")).toDouble());
        hasWalk = json.contains(QStringLiteral("walk"));
        if (hasWalk && !CWalkForward::fromJson(json.value(QStringLiteral("walk")).toObject(), &walk, error))
            return false;
        return true;
    }
};

CBackTestSweepPanel::CBackTestSweepPanel(QWidget* parent) : QWidget(parent)
{
    m_pLoader = new CBarFileLoader(this);
    connect(m_pLoader, &CBarFileLoader::sigFinished, this, &CBackTestSweepPanel::slotBarsRead);
    m_pPlanTimer = new QTimer(this);
    m_pPlanTimer->setObjectName("m_pPlanTimer");
    m_pPlanTimer->setSingleShot(true);
    m_pPlanTimer->setInterval(120);
    connect(m_pPlanTimer, &QTimer::timeout, this, &CBackTestSweepPanel::updatePlan);
    createUi();
    updateButtons();
}

CBackTestSweepPanel::~CBackTestSweepPanel()
{
    if (m_pRun)
        m_pRun->m_bCancel = true;
    if (m_pReadStop)
        *m_pReadStop = true;
    if (m_thread.joinable())
        m_thread.join();
    if (m_readThread.joinable())
        m_readThread.join();
}

void CBackTestSweepPanel::createUi()
{
    m_pParamTable = new QTableWidget(0, eParamColumns);
    m_pParamTable->setObjectName("m_pParamTable");
    m_pParamTable->setHorizontalHeaderLabels({u("参数"), u("当前"), u("从"), u("到"), u("步长"), u("个数")});
    m_pParamTable->verticalHeader()->hide();
    m_pParamTable->verticalHeader()->setDefaultSectionSize(24);
    m_pParamTable->horizontalHeader()->setSectionResizeMode(eColName, QHeaderView::Stretch);
    for (int col = eColNow; col < eParamColumns; ++col)
        m_pParamTable->setColumnWidth(col, col == eColCount ? 36 : 50);
    m_pParamTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pParamTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    connect(m_pParamTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() == eColName || item->column() == eColFrom || item->column() == eColTo
            || item->column() == eColStep) {
            // The count follows once the typing pauses; the buttons at once.
            m_pPlanTimer->start();
            updateButtons();
        }
    });

    m_pTargetCombo = new QComboBox;
    m_pTargetCombo->setObjectName("m_pTargetCombo");
    for (ESweepTarget target : {ESweepTarget::TotalReturn, ESweepTarget::AnnualReturn, ESweepTarget::Sharpe,
                                ESweepTarget::ReturnOverDrawdown, ESweepTarget::MaxDrawdown})
        m_pTargetCombo->addItem(CParamSweep::targetName(target), int(target));
    m_pSplitCheck = new QCheckBox(u("样本外检验, 从"));
    m_pSplitCheck->setObjectName("m_pSplitCheck");
    m_pSplitCheck->setChecked(true);
    m_pSplitEdit = new QDateEdit;
    m_pSplitEdit->setObjectName("m_pSplitEdit");
    m_pSplitEdit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_pSplitEdit->setCalendarPopup(true);
    m_pSplitEdit->setToolTip(u("这一天起的行情只用来检验, 不参与选择参数 (默认: 回测区间的最后 30%)"));
    connect(m_pSplitEdit, &QDateEdit::userDateChanged, this, [this] { m_bSplitTouched = true; });
    connect(m_pSplitCheck, &QCheckBox::toggled, this, [this] { updateButtons(); });
    m_pWalkCheck = new QCheckBox(u("滚动检验, 分段"));
    m_pWalkCheck->setObjectName("m_pWalkCheck");
    m_pWalkCheck->setToolTip(u("把样本外部分按时间等分成几段, 每段用它之前的全部行情重新选择参数, 再在这一段上检验"));
    m_pWalkSpin = new QSpinBox;
    m_pWalkSpin->setObjectName("m_pWalkSpin");
    m_pWalkSpin->setRange(2, 12);
    m_pWalkSpin->setValue(3);
    connect(m_pWalkCheck, &QCheckBox::toggled, this, [this] { updateButtons(); });

    m_pPlanLabel = new QLabel;
    m_pPlanLabel->setObjectName("m_pPlanLabel");
    m_pPlanLabel->setWordWrap(true);
    m_pStartButton = new QPushButton(u("开始优化"));
    m_pStartButton->setObjectName("m_pStartButton");
    m_pStartButton->setProperty("kitStyle", QStringLiteral("normal"));
    m_pCancelButton = new QPushButton(u("取消"));
    m_pCancelButton->setObjectName("m_pSweepCancelButton");
    m_pApplyButton = new QPushButton(u("应用到交易"));
    m_pApplyButton->setObjectName("m_pApplyButton");
    for (QPushButton* button : {m_pStartButton, m_pCancelButton, m_pApplyButton})
        button->setFixedHeight(26);
    connect(m_pStartButton, &QPushButton::clicked, this, [this] { startSweep(); });
    connect(m_pCancelButton, &QPushButton::clicked, this, &CBackTestSweepPanel::cancelSweep);
    connect(m_pApplyButton, &QPushButton::clicked, this, [this] { applyChosen(); });
    m_pProgress = new QProgressBar;
    m_pProgress->setObjectName("m_pSweepProgress");
    m_pProgress->setFormat(u("%v / %m 组"));
    m_pProgress->setFixedHeight(18);
    m_pProgressLabel = new QLabel;
    m_pProgressLabel->setObjectName("m_pProgressLabel");
    m_pStatusLabel = new QLabel;
    m_pStatusLabel->setObjectName("m_pSweepStatusLabel");
    m_pStatusLabel->setWordWrap(true);
    m_pStatusLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_pCompareTable = new QTableWidget(kCompareRowCount, 2);
    m_pCompareTable->setObjectName("m_pCompareTable");
    m_pCompareTable->setHorizontalHeaderLabels({u("样本内"), u("样本外")});
    QStringList rowNames;
    for (const char* name : kCompareRows)
        rowNames << u(name);
    m_pCompareTable->setVerticalHeaderLabels(rowNames);
    m_pCompareTable->verticalHeader()->setDefaultSectionSize(22);
    m_pCompareTable->verticalHeader()->setMinimumWidth(100);
    m_pCompareTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pCompareTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pCompareTable->setSelectionMode(QAbstractItemView::NoSelection);
    m_pCompareTable->setFocusPolicy(Qt::NoFocus);
    m_pCompareTable->horizontalHeader()->setMinimumHeight(40);
    m_pCompareTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pCompareTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pCompareTable->setFixedHeight(22 * kCompareRowCount + 44);

    auto* setup = new QWidget;
    auto* setupLayout = new QVBoxLayout(setup);
    setupLayout->setContentsMargins(0, 0, 0, 0);
    setupLayout->setSpacing(6);
    setupLayout->addWidget(m_pParamTable, 1);
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(new QLabel(u("优化目标")));
    targetRow->addWidget(m_pTargetCombo, 1);
    setupLayout->addLayout(targetRow);
    auto* splitRow = new QHBoxLayout;
    splitRow->addWidget(m_pSplitCheck);
    splitRow->addWidget(m_pSplitEdit, 1);
    splitRow->addWidget(m_pWalkCheck);
    splitRow->addWidget(m_pWalkSpin);
    setupLayout->addLayout(splitRow);
    setupLayout->addWidget(m_pPlanLabel);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pStartButton);
    buttons->addWidget(m_pCancelButton);
    buttons->addStretch(1);
    buttons->addWidget(m_pApplyButton);
    setupLayout->addLayout(buttons);
    setupLayout->addWidget(m_pProgress);
    setupLayout->addWidget(m_pProgressLabel);
    setupLayout->addWidget(m_pStatusLabel);
    auto* compareTitle = new QLabel(u("最优参数在样本内与样本外"));
    QFont bold = compareTitle->font();
    bold.setBold(true);
    compareTitle->setFont(bold);
    setupLayout->addWidget(compareTitle);
    setupLayout->addWidget(m_pCompareTable);
    setup->setFixedWidth(400);

    m_pResultModel = new CBackTestSweepModel(this);
    m_pResultProxy = new QSortFilterProxyModel(this);
    m_pResultProxy->setSourceModel(m_pResultModel);
    m_pResultProxy->setSortRole(CBackTestSweepModel::kSortRole);
    m_pResultView = new QTableView;
    m_pResultView->setObjectName("m_pResultView");
    m_pResultView->setModel(m_pResultProxy);
    m_pResultView->setSortingEnabled(true);
    m_pResultView->sortByColumn(CBackTestSweepModel::rankColumn(), Qt::AscendingOrder);
    m_pResultView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pResultView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pResultView->setAlternatingRowColors(true);
    m_pResultView->verticalHeader()->hide();
    m_pResultView->verticalHeader()->setDefaultSectionSize(22);
    m_pResultView->horizontalHeader()->setDefaultSectionSize(78);
    m_pResultView->setToolTip(u("双击一行, 在“资金与回撤”等页中查看这组参数的样本内回测"));
    connect(m_pResultView, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        showRow(m_pResultProxy->data(index, CBackTestSweepModel::kRowRole).toInt());
    });

    m_pHeatXCombo = new QComboBox;
    m_pHeatXCombo->setObjectName("m_pHeatXCombo");
    m_pHeatYCombo = new QComboBox;
    m_pHeatYCombo->setObjectName("m_pHeatYCombo");
    connect(m_pHeatXCombo, QOverload<int>::of(&QComboBox::activated), this, [this] { showHeatMap(); });
    connect(m_pHeatYCombo, QOverload<int>::of(&QComboBox::activated), this, [this] { showHeatMap(); });
    m_pHeatMap = new CBackTestHeatMap;
    m_pHeatMap->setObjectName("m_pHeatMap");
    auto* heat = new QWidget;
    auto* heatLayout = new QVBoxLayout(heat);
    heatLayout->setContentsMargins(0, 0, 0, 0);
    auto* axes = new QHBoxLayout;
    axes->addWidget(new QLabel(u("热力图 横轴")));
    axes->addWidget(m_pHeatXCombo, 1);
    axes->addWidget(new QLabel(u("纵轴")));
    axes->addWidget(m_pHeatYCombo, 1);
    heatLayout->addLayout(axes);
    heatLayout->addWidget(m_pHeatMap, 1);

    m_pEquityChart = new CBackTestChart(u("最优参数的资金曲线: 样本内 | 样本外"), CBackTestChart::eUnitYuan);
    m_pEquityChart->setObjectName("m_pSweepEquityChart");

    m_pWalkTable = new QTableWidget(0, 5);
    m_pWalkTable->setObjectName("m_pWalkTable");
    m_pWalkTable->setHorizontalHeaderLabels({u("段"), u("检验自"), u("选中参数"), u("样本内收益"), u("检验收益")});
    m_pWalkTable->verticalHeader()->hide();
    m_pWalkTable->verticalHeader()->setDefaultSectionSize(22);
    m_pWalkTable->horizontalHeader()->setStretchLastSection(true);
    m_pWalkTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pWalkTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pWalkLabel = new QLabel(u("勾选“滚动检验”后, 参数优化完成时按段重新选择参数并检验。"));
    m_pWalkLabel->setObjectName("m_pWalkLabel");
    m_pWalkLabel->setWordWrap(true);
    auto* walk = new QWidget;
    auto* walkLayout = new QVBoxLayout(walk);
    walkLayout->setContentsMargins(4, 4, 4, 4);
    walkLayout->addWidget(m_pWalkLabel);
    walkLayout->addWidget(m_pWalkTable, 1);
    auto* lowerTabs = new QTabWidget;
    lowerTabs->setObjectName("m_pSweepLowerTabs");
    lowerTabs->addTab(m_pEquityChart, u("资金曲线"));
    lowerTabs->addTab(walk, u("滚动检验"));

    auto* lower = new QSplitter(Qt::Horizontal);
    lower->addWidget(heat);
    lower->addWidget(lowerTabs);
    lower->setChildrenCollapsible(false);
    auto* right = new QSplitter(Qt::Vertical);
    right->addWidget(m_pResultView);
    right->addWidget(lower);
    right->setStretchFactor(0, 2);
    right->setStretchFactor(1, 3);
    right->setChildrenCollapsible(false);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(8);
    layout->addWidget(setup);
    layout->addWidget(right, 1);
}

void CBackTestSweepPanel::setTrade(const boost::shared_ptr<CTradeStrategyData>& trade, const BackTestParam& settings,
                                   const QString& barsFile)
{
    if (isRunning() || !trade)
        return;
    m_pTrade.reset(new CTradeStrategyData(*trade));
    if (trade->m_pParams)
        m_pTrade->m_pParams.reset(new CFromulaExpandData(*trade->m_pParams));
    m_settings = settings;
    setBarsFile(barsFile);
    m_pShown.reset();
    m_pSweep.reset();
    m_pResultModel->clear();
    m_pHeatMap->clearCells(u("还没有参数优化结果"));
    m_pEquityChart->clear();
    m_pProgress->setValue(0);
    m_pProgressLabel->clear();
    showComparison();
    fillParameters();
    loadStored();
    updateButtons();
}

void CBackTestSweepPanel::setSettings(const BackTestParam& settings)
{
    m_settings = settings;
}

void CBackTestSweepPanel::setBarsFile(const QString& path)
{
    if (path != m_strBarsFile) {
        m_pBars.reset();
        m_bSplitTouched = false;
    }
    m_strBarsFile = path;
    updateButtons();
}

void CBackTestSweepPanel::setApplyHandler(ApplyHandler handler)
{
    m_applyHandler = std::move(handler);
    updateButtons();
}

void CBackTestSweepPanel::setThreadCount(int threads)
{
    m_nThreads = threads;
}

void CBackTestSweepPanel::fillParameters()
{
    const QSignalBlocker blocker(m_pParamTable);
    m_pParamTable->setRowCount(0);
    if (!m_pTrade || !m_pTrade->m_pParams)
        return;
    const std::vector<CSweepParameter> parameters = CSweepParameter::of(m_pTrade->m_strName);
    m_pParamTable->setRowCount(int(parameters.size()));
    for (int row = 0; row < int(parameters.size()); ++row) {
        const CSweepParameter& p = parameters[row];
        const double now = p.valueIn(*m_pTrade->m_pParams);
        const bool unit = p.unit.contains(QLatin1Char('/'));
        const double step = unit ? 1.0 : defaultStep(now, p.integer);
        const double from = unit ? 0.0 : std::max(p.integer ? 1.0 : step, now - 2 * step);
        const double to = unit ? 1.0 : std::max(from, now + 2 * step);
        auto* name = new QTableWidgetItem(p.label);
        name->setData(Qt::UserRole, p.key);
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        name->setCheckState(Qt::Unchecked);
        name->setToolTip(p.unit.isEmpty() ? p.label : u("%1 (%2)").arg(p.label, p.unit));
        m_pParamTable->setItem(row, eColName, name);
        auto* current = new QTableWidgetItem(numberText(now));
        current->setFlags(Qt::ItemIsEnabled);
        m_pParamTable->setItem(row, eColNow, current);
        m_pParamTable->setItem(row, eColFrom, new QTableWidgetItem(numberText(from)));
        m_pParamTable->setItem(row, eColTo, new QTableWidgetItem(numberText(to)));
        m_pParamTable->setItem(row, eColStep, new QTableWidgetItem(numberText(step)));
        auto* count = new QTableWidgetItem;
        count->setFlags(Qt::ItemIsEnabled);
        m_pParamTable->setItem(row, eColCount, count);
        for (int col = eColNow; col < eParamColumns; ++col)
            m_pParamTable->item(row, col)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    updatePlan();
}

bool CBackTestSweepPanel::pickRange(const QString& key, double from, double to, double step)
{
    for (int row = 0; row < m_pParamTable->rowCount(); ++row) {
        QTableWidgetItem* name = m_pParamTable->item(row, eColName);
        if (name->data(Qt::UserRole).toString() != key)
            continue;
        const QSignalBlocker blocker(m_pParamTable);
        name->setCheckState(Qt::Checked);
        m_pParamTable->item(row, eColFrom)->setText(numberText(from));
        m_pParamTable->item(row, eColTo)->setText(numberText(to));
        m_pParamTable->item(row, eColStep)->setText(numberText(step));
        updatePlan();
        return true;
    }
    return false;
}

void CBackTestSweepPanel::setTarget(ESweepTarget target)
{
    m_pTargetCombo->setCurrentIndex(std::max(0, m_pTargetCombo->findData(int(target))));
    updatePlan();
}

std::vector<CSweepRange> CBackTestSweepPanel::pickedRanges() const
{
    std::vector<CSweepRange> ranges;
    for (int row = 0; row < m_pParamTable->rowCount(); ++row) {
        const QTableWidgetItem* name = m_pParamTable->item(row, eColName);
        if (!name || name->checkState() != Qt::Checked)
            continue;
        const auto number = [this, row](int col) {
            bool ok = false;
            const double value = m_pParamTable->item(row, col)->text().trimmed().toDouble(&ok);
            return ok ? value : std::numeric_limits<double>::quiet_NaN();
        };
        CSweepRange range;
        range.key = name->data(Qt::UserRole).toString();
        range.from = number(eColFrom);
        range.to = number(eColTo);
        range.step = number(eColStep);
        ranges.push_back(range);
    }
    return ranges;
}

void CBackTestSweepPanel::setWalkForward(int windows)
{
    m_pWalkCheck->setChecked(windows > 0);
    if (windows > 0)
        m_pWalkSpin->setValue(windows);
    updateButtons();
}

int CBackTestSweepPanel::walkForwardWindows() const
{
    return m_pSplitCheck->isChecked() && m_pWalkCheck->isChecked() ? m_pWalkSpin->value() : 0;
}

const CWalkForward* CBackTestSweepPanel::walkForward() const
{
    return m_pShown && m_pShown->hasWalk ? &m_pShown->walk : nullptr;
}

ESweepTarget CBackTestSweepPanel::target() const
{
    return ESweepTarget(m_pTargetCombo->currentData().toInt());
}

qint64 CBackTestSweepPanel::splitTime() const
{
    return m_pSplitCheck->isChecked() ? CBar::timeOf(m_pSplitEdit->date()) : 0;
}

CBackTestInput CBackTestSweepPanel::baseInput() const
{
    // As a single run takes it (CBackTestJob): the trade, the instrument's
    // facts read here, the settings.
    CBackTestInput input;
    if (!m_pTrade)
        return input;
    input.trade = *m_pTrade;
    if (m_pTrade->m_pParams)
        input.trade.m_pParams = boost::make_shared<CFromulaExpandData>(*m_pTrade->m_pParams);
    if (const auto detail = CStockManager::instance()->getInstrumentDetail(m_pTrade->m_strMainCode))
        input.instrument = *detail;
    input.param = m_settings;
    return input;
}

CParamSweep::Check CBackTestSweepPanel::check() const
{
    return m_pTrade ? gridCheck(*m_pTrade) : CParamSweep::Check();
}

CParamSweep::Check CBackTestSweepPanel::gridCheck(const CTradeStrategyData& trade)
{
    // The faults of the grid check of 确定 (CTradeSaveService::gridVerdict):
    // the order preview's blocking warnings over the host's facts of the
    // main code. Those facts are read once here, not once per combination;
    // the account's cash and position only make notes, never faults. Like
    // the check, nothing is refused on an instrument the host does not know.
    if (!CStockManager::instance()->getInstrumentDetail(trade.m_strMainCode))
        return [](const CTradeStrategyData&) { return QStringList(); };
    return CParamSweep::previewCheck(CGridOrderPreviewDialog::marketOf(trade.m_strMainCode, QString()));
}

void CBackTestSweepPanel::updatePlan()
{
    const QSignalBlocker blocker(m_pParamTable);
    for (int row = 0; row < m_pParamTable->rowCount(); ++row) {
        QTableWidgetItem* name = m_pParamTable->item(row, eColName);
        CSweepParameter p;
        if (!m_pTrade || !CSweepParameter::find(m_pTrade->m_strName, name->data(Qt::UserRole).toString(), &p))
            continue;
        CSweepRange range;
        bool ok[3] = {false, false, false};
        range.from = m_pParamTable->item(row, eColFrom)->text().toDouble(&ok[0]);
        range.to = m_pParamTable->item(row, eColTo)->text().toDouble(&ok[1]);
        range.step = m_pParamTable->item(row, eColStep)->text().toDouble(&ok[2]);
        const bool valid = ok[0] && ok[1] && ok[2] && range.error().isEmpty();
        QTableWidgetItem* count = m_pParamTable->item(row, eColCount);
        count->setText(valid ? QString::number(range.values(p.integer).size()) : u("无"));
        count->setToolTip(valid ? QString() : (ok[0] && ok[1] && ok[2] ? range.error() : u("请填写数字")));
        count->setForeground(valid ? QBrush() : QBrush(themeColour("clr_global_rise")));
    }
    const std::vector<CSweepRange> ranges = pickedRanges();
    if (!m_pTrade || ranges.empty()) {
        m_pPlanLabel->setText(u("勾选要优化的参数, 填写从、到和步长。"));
        updateButtons();
        return;
    }
    CParamSweep sweep(baseInput(), CSweepSetup{ranges, target(), 0});
    if (!sweep.prepare(check())) {
        m_pPlanLabel->setText(sweep.error());
    } else {
        const CSweepResult& planned = sweep.result();
        m_pPlanLabel->setText(u("共 %1 组参数组合, %2 组不能通过“确定”的网格检查, 将跳过; 运行 %3 次回测。")
                                  .arg(planned.combinations)
                                  .arg(planned.skipped)
                                  .arg(planned.rows.size()));
    }
    updateButtons();
}

QString CBackTestSweepPanel::plannedText() const
{
    return m_pPlanLabel->text();
}

void CBackTestSweepPanel::updateButtons()
{
    const bool running = isRunning() || m_bStartWhenRead;
    m_pStartButton->setEnabled(!running && m_pTrade && !m_strBarsFile.isEmpty() && !pickedRanges().empty());
    m_pCancelButton->setEnabled(running);
    m_pParamTable->setEnabled(!running);
    m_pTargetCombo->setEnabled(!running);
    m_pSplitCheck->setEnabled(!running);
    m_pSplitEdit->setEnabled(!running && m_pSplitCheck->isChecked());
    m_pWalkCheck->setEnabled(!running && m_pSplitCheck->isChecked());
    m_pWalkSpin->setEnabled(!running && m_pSplitCheck->isChecked() && m_pWalkCheck->isChecked());
    const bool chosen = m_pShown && m_pShown->result.best >= 0;
    m_pApplyButton->setEnabled(!running && chosen && m_applyHandler);
    m_pApplyButton->setToolTip(m_applyHandler ? u("在策略交易对话框中打开这笔交易, 填入最优参数; 按“确定”才保存")
                                              : u("从“策略交易”窗口打开回测才能应用到交易"));
}

void CBackTestSweepPanel::showStatus(const QString& text, bool failure)
{
    m_pStatusLabel->setText(text);
    QPalette palette = m_pStatusLabel->palette();
    palette.setColor(QPalette::WindowText, failure ? themeColour("clr_global_rise") : themeColour("clr_text_normal"));
    m_pStatusLabel->setPalette(palette);
}

QString CBackTestSweepPanel::statusText() const
{
    return m_pStatusLabel->text();
}

void CBackTestSweepPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The bars give the default split; read them once the panel is seen.
    if (!m_pBars && !m_strBarsFile.isEmpty() && !isRunning())
        loadBars();
}

void CBackTestSweepPanel::loadBars()
{
    if (m_strBarsFile.isEmpty() || m_bReading)
        return;
    const QString path = m_strBarsFile;
    m_bReading = true;
    m_strReading = path;
    m_pProgress->setRange(0, 0);
    m_pProgressLabel->setText(u("正在读取行情 %1 ...").arg(QDir::toNativeSeparators(path)));
    // Workbooks go through the host's file client; a CSV file is read from
    // the disk on a thread of its own, as the window's runs read it (no
    // import budget: a year of minute bars is a sweep's usual input).
    if (CBarFileSource::isWorkbook(path)) {
        if (!m_pLoader->load(path))
            m_bReading = false;
        return;
    }
    if (m_readThread.joinable())
        m_readThread.join();
    m_pReadStop = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<std::atomic<bool>> stop = m_pReadStop;
    m_readThread = std::thread([this, path, stop] {
        auto bars = std::make_shared<std::vector<CBar>>();
        CBarFileSource source(path);
        QString error;
        if (source.open()) {
            std::vector<CBar> chunk(4096);
            std::size_t read = 0;
            while (!*stop && (read = source.read(chunk.data(), chunk.size())) > 0)
                bars->insert(bars->end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(read));
        }
        error = source.errorText();
        if (*stop)
            return;
        QMetaObject::invokeMethod(this, [this, bars, error] { barsRead(error.isEmpty(), error, std::move(*bars)); },
                                  Qt::QueuedConnection);
    });
}

void CBackTestSweepPanel::slotBarsRead(bool ok, const QString& message)
{
    barsRead(ok, message, m_pLoader->takeBars());
}

void CBackTestSweepPanel::barsRead(bool ok, const QString& message, std::vector<CBar> bars)
{
    m_bReading = false;
    if (m_readThread.joinable())
        m_readThread.join();
    m_pProgress->setRange(0, 100);
    m_pProgressLabel->clear();
    if (m_strReading != m_strBarsFile) {
        // Another file was chosen meanwhile: that one is what counts.
        if (m_bStartWhenRead || m_nShowWhenRead >= 0)
            loadBars();
        return;
    }
    if (ok && bars.empty())
        ok = false;
    if (!ok) {
        m_bStartWhenRead = false;
        m_nShowWhenRead = -1;
        showStatus(u("行情文件读取失败: %1").arg(message.isEmpty() ? u("行情文件中没有K线") : message), true);
        updateButtons();
        return;
    }
    m_pBars = std::make_shared<const std::vector<CBar>>(std::move(bars));
    m_strBarsRead = m_strReading;
    if (!m_bSplitTouched) {
        const qint64 split = CParamSweep::defaultSplit(*m_pBars, m_settings);
        if (split)
            m_pSplitEdit->setDate(CBar::dateTimeOf(split).date());
    }
    if (m_bStartWhenRead) {
        m_bStartWhenRead = false;
        launch();
    } else if (m_nShowWhenRead >= 0) {
        const int row = m_nShowWhenRead;
        m_nShowWhenRead = -1;
        showRow(row);
    } else if (m_pShown && m_pShown->hasChosen && m_pShown->inSampleDays.empty() && m_pShown->barsFile == m_strBarsRead
               && m_pShown->checksum == CBackTestJob::fileChecksum(m_strBarsRead)) {
        // A stored sweep on the same bars: its curves again.
        CParamSweep sweep(baseInput(), m_pShown->result.setup);
        const COutcome fresh = computeOutcome(sweep, *m_pBars);
        m_pShown->inSampleDays = fresh.inSampleDays;
        m_pShown->outOfSampleDays = fresh.outOfSampleDays;
        showComparison();
    }
    updateButtons();
}

bool CBackTestSweepPanel::startSweep()
{
    if (isRunning() || m_bStartWhenRead)
        return false;
    if (!m_pTrade || !m_pTrade->m_pParams) {
        showStatus(u("没有可优化的网格策略交易。"), true);
        return false;
    }
    if (m_strBarsFile.isEmpty()) {
        showStatus(u("没有行情文件: 请用“行情文件...”选择 %1 的K线文件。").arg(m_pTrade->m_strMainCode), true);
        return false;
    }
    if (pickedRanges().empty()) {
        showStatus(u("请至少勾选一个要优化的参数。"), true);
        return false;
    }
    if (!m_pBars || m_strBarsRead != m_strBarsFile) {
        m_bStartWhenRead = true;
        m_pBars.reset();
        loadBars();
        updateButtons();
        return true;
    }
    return launch();
}

bool CBackTestSweepPanel::launch()
{
    CSweepSetup setup{pickedRanges(), target(), splitTime()};
    auto sweep = std::make_shared<CParamSweep>(baseInput(), setup);
    if (!sweep->prepare(check())) {
        showStatus(sweep->error(), true);
        updateButtons();
        return false;
    }
    if (sweep->result().rows.empty()) {
        showStatus(u("%1 组参数组合都不能通过“确定”的网格检查, 没有可运行的回测。").arg(sweep->result().skipped), true);
        updateButtons();
        return false;
    }
    const std::size_t at = CParamSweep::splitIndex(*m_pBars, setup.splitTime);
    if (setup.splitTime && (at == 0 || at >= m_pBars->size())) {
        showStatus(u("样本外起点 %1 不在行情之内 (%2 至 %3)。")
                       .arg(m_pSplitEdit->date().toString(QStringLiteral("yyyy-MM-dd")),
                            CBar::timeText(m_pBars->front().time).left(10), CBar::timeText(m_pBars->back().time).left(10)),
                   true);
        updateButtons();
        return false;
    }
    if (m_thread.joinable())
        m_thread.join();
    m_pSweep = sweep;
    m_pRun = std::make_shared<CRunState>();
    const int total = int(sweep->result().rows.size());
    m_pProgress->setRange(0, total);
    m_pProgress->setValue(0);
    m_pProgressLabel->setText(u("已完成 0 / %1 组").arg(total));
    showStatus(u("参数优化运行中: %1 组 (跳过 %2 组) ...").arg(total).arg(sweep->result().skipped), false);
    m_elapsed.start();
    m_bWalking = false;

    const std::shared_ptr<CRunState> state = m_pRun;
    const std::shared_ptr<const std::vector<CBar>> bars = m_pBars;
    const int threads = m_nThreads;
    const int walkWindows = setup.splitTime ? walkForwardWindows() : 0;
    const QString barsFile = m_strBarsFile;
    // The trade's side of the outcome is filled in at the end, on this thread.
    auto outcome = std::make_shared<COutcome>();
    m_thread = std::thread([this, sweep, state, bars, threads, outcome, barsFile, walkWindows] {
        sweep->run(*bars, {}, threads,
                   [this, state](int done, int total) {
                       // At most one report per permille of the runs.
                       const int permille = int(qint64(done) * 1000 / std::max(1, total));
                       if (state->m_nLastPermille.exchange(permille) == permille && done != total)
                           return;
                       QMetaObject::invokeMethod(this, [this, done, total] { slotProgress(done, total, false); },
                                                 Qt::QueuedConnection);
                   },
                   &state->m_bCancel);
        *outcome = computeOutcome(*sweep, *bars);
        if (walkWindows > 0 && !outcome->result.cancelled && !state->m_bCancel) {
            // The progress runs again, over every window's runs.
            state->m_nLastPermille = -1;
            outcome->walk = sweep->walkForward(
                *bars, {}, walkWindows, threads,
                [this, state](int done, int total) {
                    const int permille = int(qint64(done) * 1000 / std::max(1, total));
                    if (state->m_nLastPermille.exchange(permille) == permille && done != total)
                        return;
                    QMetaObject::invokeMethod(this, [this, done, total] { slotProgress(done, total, true); },
                                              Qt::QueuedConnection);
                },
                &state->m_bCancel);
            outcome->hasWalk = true;
        }
        outcome->barsFile = barsFile;
        outcome->checksum = CBackTestJob::fileChecksum(barsFile);
        QMetaObject::invokeMethod(this, [this, outcome] { slotEnded(outcome); }, Qt::QueuedConnection);
    });
    updateButtons();
    return true;
}

CBackTestSweepPanel::COutcome CBackTestSweepPanel::computeOutcome(CParamSweep& sweep,
                                                                 const std::vector<CBar>& bars) const
{
    // Runs on the sweep's thread: only the sweep, the bars and plain values.
    COutcome outcome;
    outcome.result = sweep.result();
    if (outcome.result.best < 0 || bars.empty())
        return outcome;
    const std::size_t at = CParamSweep::splitIndex(bars, outcome.result.setup.splitTime);
    const CBackTestInput chosen = sweep.inputOf(outcome.result.rows[outcome.result.best].values);
    const CBackTestResult inSample = CParamSweep::runOne(chosen, bars.data(), at, {}, true);
    outcome.hasChosen = true;
    outcome.inSample = inSample.m_stats;
    outcome.inSampleDays = inSample.m_vecDays;
    if (!inSample.m_vecDays.empty())
        outcome.firstDay = inSample.m_vecDays.front().day;
    if (at < bars.size()) {
        const CBackTestResult outOfSample = CParamSweep::runOne(chosen, bars.data() + at, bars.size() - at, {}, true);
        outcome.hasOutOfSample = outOfSample.m_bComplete || !outOfSample.m_vecDays.empty();
        outcome.outOfSample = outOfSample.m_stats;
        outcome.outOfSampleDays = outOfSample.m_vecDays;
        if (!outOfSample.m_vecDays.empty()) {
            outcome.splitDay = outOfSample.m_vecDays.front().day;
            outcome.lastDay = outOfSample.m_vecDays.back().day;
        }
    } else if (!inSample.m_vecDays.empty()) {
        outcome.lastDay = inSample.m_vecDays.back().day;
    }
    return outcome;
}

void CBackTestSweepPanel::slotProgress(int done, int total, bool walk)
{
    if (!isRunning())
        return;
    if (walk && !m_bWalking) {
        // The walk-forward test's time left is its own.
        m_bWalking = true;
        m_elapsed.restart();
    }
    m_pProgress->setRange(0, total);
    m_pProgress->setValue(done);
    const qint64 elapsed = m_elapsed.elapsed();
    QString left;
    if (done > 0 && done < total) {
        const qint64 seconds = (elapsed * (total - done) / done + 999) / 1000;
        left = seconds >= 60 ? u(" · 剩余约 %1 分 %2 秒").arg(seconds / 60).arg(seconds % 60)
                             : u(" · 剩余约 %1 秒").arg(seconds);
    }
    m_pProgressLabel->setText((walk ? u("滚动检验: 已完成 %1 / %2 次") : u("已完成 %1 / %2 组")).arg(done).arg(total)
                              + left);
}

bool CBackTestSweepPanel::isRunning() const
{
    return m_pRun != nullptr;
}

void CBackTestSweepPanel::cancelSweep()
{
    if (m_bStartWhenRead) {
        m_bStartWhenRead = false;
        showStatus(u("参数优化已取消。"), false);
        updateButtons();
        return;
    }
    if (m_pRun)
        m_pRun->m_bCancel = true;
}

void CBackTestSweepPanel::slotEnded(std::shared_ptr<COutcome> outcome)
{
    if (m_thread.joinable())
        m_thread.join();
    m_pRun.reset();
    if (m_pTrade) {
        outcome->tradeParams = paramsJson(*m_pTrade);
        outcome->strategy = m_pTrade->m_strName;
        outcome->mainCode = m_pTrade->m_strMainCode;
    }
    outcome->settings = m_settings;
    outcome->runAt = QDateTime::currentMSecsSinceEpoch();
    const CSweepResult& result = outcome->result;
    m_pProgress->setRange(0, std::max<int>(1, int(result.rows.size())));
    m_pProgress->setValue(result.doneCount());
    m_pProgressLabel->setText(u("已完成 %1 / %2 组").arg(result.doneCount()).arg(result.rows.size()));
    showOutcome(*outcome);
    QString text = result.cancelled
        ? u("参数优化已取消: 完成 %1 / %2 组, 保留已完成的结果。").arg(result.doneCount()).arg(result.rows.size())
        : u("参数优化完成: %1 组 (跳过 %2 组)。").arg(result.rows.size()).arg(result.skipped);
    if (result.best >= 0) {
        text += u(" 最优 (样本内%1): %2。")
                    .arg(CParamSweep::targetName(result.setup.target),
                         valuesText(result.setup, result.rows[result.best].values));
        text += outOfSampleNote(*outcome);
        if (outcome->hasWalk) {
            text += outcome->walk.cancelled
                ? u(" 滚动检验已取消, 保留已完成的 %1 段。").arg(outcome->walk.windows.size())
                : u(" 滚动检验 %1 段, 样本外连续收益 %2。")
                      .arg(outcome->walk.windows.size())
                      .arg(percentText(outcome->walk.outOfSampleReturn()));
        }
    } else {
        text += u(" 没有完成的回测可供选择。");
    }
    bool failure = result.best < 0;
    if (result.doneCount() > 0) {
        CTradeDatabase* database = CTradeDatabase::attached();
        CBackTestResultRecord record;
        record.m_nTradeId = m_pTrade ? m_pTrade->m_nId : 0;
        record.m_strStrategyName = outcome->strategy.toStdString();
        record.m_strMainCode = outcome->mainCode.toStdString();
        record.m_strTradeParams = outcome->tradeParams.toStdString();
        record.m_strBarsFile = outcome->barsFile.toStdString();
        record.m_strBarsChecksum = outcome->checksum.toStdString();
        record.m_nRunAt = outcome->runAt;
        record.m_strResult = outcome->toText().toStdString();
        record.m_settings = outcome->settings;
        QString error;
        if (!database) {
            text += u(" 没有连接策略交易数据库, 结果只保留在本窗口。");
        } else if (!database->saveBackTestSweep(record, error)) {
            // The sweep stays on screen; the store keeps the one before.
            failure = true;
            text += u(" 结果没有保存: %1").arg(error);
            CMessageBox::warning(nullptr, this, u("保存失败"),
                                 u("参数优化结果没有保存: %1\n结果仍显示在窗口中, 数据库里保留的是上一次的结果。").arg(error));
        }
    }
    showStatus(text, failure);
    updateButtons();
    emit sigSweepEnded();
}

void CBackTestSweepPanel::showOutcome(const COutcome& outcome)
{
    m_pShown = std::make_unique<COutcome>(outcome);
    const CSweepResult& result = m_pShown->result;
    m_pResultModel->setResult(result, labels(result.setup));
    m_pResultView->sortByColumn(CBackTestSweepModel::rankColumn(), Qt::AscendingOrder);
    m_pResultView->resizeColumnsToContents();
    const QStringList names = labels(result.setup);
    const QSignalBlocker blockX(m_pHeatXCombo);
    const QSignalBlocker blockY(m_pHeatYCombo);
    m_pHeatXCombo->clear();
    m_pHeatYCombo->clear();
    m_pHeatXCombo->addItems(names);
    m_pHeatYCombo->addItems(names);
    m_pHeatXCombo->setCurrentIndex(0);
    m_pHeatYCombo->setCurrentIndex(names.size() > 1 ? 1 : 0);
    showHeatMap();
    showComparison();
    showWalkForward();
    updateButtons();
}

void CBackTestSweepPanel::showWalkForward()
{
    m_pWalkTable->setRowCount(0);
    if (!m_pShown || !m_pShown->hasWalk) {
        m_pWalkLabel->setText(u("勾选“滚动检验”后, 参数优化完成时按段重新选择参数并检验。"));
        return;
    }
    const CWalkForward& walk = m_pShown->walk;
    const CSweepSetup& setup = m_pShown->result.setup;
    m_pWalkTable->setRowCount(int(walk.windows.size()));
    for (int row = 0; row < int(walk.windows.size()); ++row) {
        const CWalkWindow& w = walk.windows[row];
        const QString until = CBar::timeText(w.splitTime).left(10);
        const QString end = w.endTime ? CBar::timeText(w.endTime).left(10) : u("行情结束");
        QStringList values;
        for (double value : w.values)
            values << numberText(value);
        // The values only, in the ranges' order; the names in the tooltip.
        const QStringList cells{QString::number(row + 1),
                                u("%1 起").arg(until),
                                w.chosen ? values.join(u(" / ")) : u("没有完成的回测"),
                                w.chosen ? percentText(w.inSample.totalReturn) : u("-"),
                                w.chosen ? percentText(w.outOfSample.totalReturn) : u("-")};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (col == 1)
                item->setToolTip(u("%1 至 %2").arg(until, end));
            if (col == 2 && w.chosen)
                item->setToolTip(valuesText(setup, w.values));
            m_pWalkTable->setItem(row, col, item);
        }
    }
    m_pWalkTable->resizeColumnsToContents();
    m_pWalkLabel->setText(
        (walk.cancelled ? u("滚动检验已取消, 显示已完成的段。") : QString())
        + u("每段用它之前的全部行情选择参数, 再在这一段上检验; 各段样本外收益连续计算: %1。选中参数依次为: %2。")
              .arg(percentText(walk.outOfSampleReturn()), labels(setup).join(u(", "))));
}

QString CBackTestSweepPanel::outOfSampleNote(const COutcome& outcome)
{
    if (!outcome.hasChosen || !outcome.result.setup.splitTime)
        return QString();
    if (outcome.outOfSample.fills == 0)
        return u(" 这组参数在样本外没有成交: 样本外的行情没有到达它的委托。");
    if (outcome.outOfSample.totalReturn < 0 && outcome.inSample.totalReturn > 0)
        return u(" 注意: 样本外是亏损的, 样本内的收益未必能延续。");
    return QString();
}

QStringList CBackTestSweepPanel::labels(const CSweepSetup& setup) const
{
    QStringList names;
    for (const CSweepRange& range : setup.ranges) {
        CSweepParameter p;
        names << (m_pTrade && CSweepParameter::find(m_pTrade->m_strName, range.key, &p) ? p.label : range.key);
    }
    return names;
}

QString CBackTestSweepPanel::valuesText(const CSweepSetup& setup, const std::vector<double>& values) const
{
    const QStringList names = labels(setup);
    QStringList parts;
    for (int i = 0; i < names.size() && i < int(values.size()); ++i)
        parts << u("%1 = %2").arg(names[i], numberText(values[i]));
    return parts.join(u(", "));
}

void CBackTestSweepPanel::showHeatMap()
{
    if (!m_pShown || m_pShown->result.best < 0) {
        m_pHeatMap->clearCells(u("还没有参数优化结果"));
        return;
    }
    const CSweepResult& result = m_pShown->result;
    const int nx = m_pHeatXCombo->currentIndex();
    const int ny = m_pHeatYCombo->currentIndex();
    if (result.setup.ranges.size() < 2 || nx < 0 || ny < 0 || nx == ny) {
        m_pHeatMap->clearCells(result.setup.ranges.size() < 2 ? u("热力图需要至少两个优化参数")
                                                             : u("请为横轴和纵轴选择不同的参数"));
        return;
    }
    const std::vector<double>& best = result.rows[result.best].values;
    CSweepParameter px;
    CSweepParameter py;
    CSweepParameter::find(m_pTrade ? m_pTrade->m_strName : QString(), result.setup.ranges[nx].key, &px);
    CSweepParameter::find(m_pTrade ? m_pTrade->m_strName : QString(), result.setup.ranges[ny].key, &py);
    const std::vector<double> xv = result.setup.ranges[nx].values(px.integer);
    const std::vector<double> yv = result.setup.ranges[ny].values(py.integer);
    QVector<double> xs(xv.begin(), xv.end());
    QVector<double> ys(yv.begin(), yv.end());
    QVector<double> cells(xs.size() * ys.size(), std::numeric_limits<double>::quiet_NaN());
    for (const CSweepRow& row : result.rows) {
        if (!row.done || !row.complete)
            continue;
        bool others = true;
        for (int i = 0; i < int(best.size()) && others; ++i) {
            if (i != nx && i != ny && row.values[i] != best[i])
                others = false;
        }
        if (!others)
            continue;
        const int ix = int(std::find(xv.begin(), xv.end(), row.values[nx]) - xv.begin());
        const int iy = int(std::find(yv.begin(), yv.end(), row.values[ny]) - yv.begin());
        if (ix < xs.size() && iy < ys.size()) {
            // The target's own figure: the drawdown as the negative it ranks by.
            const double value = result.setup.target == ESweepTarget::MaxDrawdown ? -std::fabs(row.stats.maxDrawdown)
                                                                                 : row.score;
            cells[iy * xs.size() + ix] = value;
        }
    }
    const bool percent = result.setup.target == ESweepTarget::TotalReturn
                         || result.setup.target == ESweepTarget::AnnualReturn
                         || result.setup.target == ESweepTarget::MaxDrawdown;
    m_pHeatMap->setCells(m_pHeatXCombo->currentText(), xs, m_pHeatYCombo->currentText(), ys, cells,
                         u("%1 (其余参数取最优值)").arg(CParamSweep::targetName(result.setup.target)), percent);
}

void CBackTestSweepPanel::showComparison()
{
    const bool has = m_pShown && m_pShown->hasChosen;
    const QString inTitle = has && m_pShown->firstDay
        ? u("样本内\n%1 起").arg(dayText(m_pShown->firstDay))
        : u("样本内");
    const QString outTitle = has && m_pShown->splitDay
        ? u("样本外\n%1 起").arg(dayText(m_pShown->splitDay))
        : u("样本外");
    m_pCompareTable->setHorizontalHeaderLabels({inTitle, outTitle});
    for (int row = 0; row < kCompareRowCount; ++row) {
        for (int col = 0; col < 2; ++col) {
            QString text = u("-");
            if (has && (col == 0 || m_pShown->hasOutOfSample))
                text = statText(row, col == 0 ? m_pShown->inSample : m_pShown->outOfSample);
            auto* item = new QTableWidgetItem(text);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_pCompareTable->setItem(row, col, item);
        }
    }
    m_pEquityChart->clear();
    if (!has)
        return;
    const auto points = [](const std::vector<CBackTestDay>& days) {
        QVector<QPointF> line;
        for (const CBackTestDay& day : days)
            line << QPointF(double(day.day) * 86400000.0, day.equity);
        return line;
    };
    if (!m_pShown->inSampleDays.empty())
        m_pEquityChart->addLine(u("样本内"), themeColour("clr_accent"), points(m_pShown->inSampleDays));
    if (!m_pShown->outOfSampleDays.empty())
        m_pEquityChart->addLine(u("样本外"), QColor("#4aa3ff"), points(m_pShown->outOfSampleDays));
}

double CBackTestSweepPanel::heatMapCell(int x, int y) const
{
    return m_pHeatMap->cellAt(x, y);
}

const CSweepResult* CBackTestSweepPanel::result() const
{
    return m_pShown ? &m_pShown->result : nullptr;
}

bool CBackTestSweepPanel::chosenStats(CBackTestStats* inSample, CBackTestStats* outOfSample) const
{
    if (!m_pShown || !m_pShown->hasChosen)
        return false;
    if (inSample)
        *inSample = m_pShown->inSample;
    if (outOfSample)
        *outOfSample = m_pShown->outOfSample;
    return true;
}

bool CBackTestSweepPanel::showRow(int row)
{
    if (!m_pShown || row < 0 || row >= int(m_pShown->result.rows.size()) || !m_pTrade || isRunning())
        return false;
    if (!m_pBars || m_strBarsRead != m_strBarsFile) {
        m_nShowWhenRead = row;
        loadBars();
        return true;
    }
    const CSweepResult& result = m_pShown->result;
    CParamSweep sweep(baseInput(), result.setup);
    const CBackTestInput input = sweep.inputOf(result.rows[row].values);
    const std::size_t at = CParamSweep::splitIndex(*m_pBars, result.setup.splitTime);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CBackTestReport report;
    report.m_result = CParamSweep::runOne(input, m_pBars->data(), at, {}, true);
    QApplication::restoreOverrideCursor();
    report.m_result.m_strStrategyName = m_pTrade->m_strName;
    report.m_result.m_strInstrument = m_pTrade->m_strMainCode;
    report.m_result.m_strBarsFile = m_strBarsFile;
    report.m_result.m_strBarsChecksum = m_pShown->checksum;
    report.m_nTradeId = m_pTrade->m_nId;
    report.m_strTradeParams = paramsJson(input.trade);
    report.m_nRunAt = QDateTime::currentMSecsSinceEpoch();
    const int rank = m_pResultModel->data(m_pResultModel->index(row, CBackTestSweepModel::rankColumn()),
                                          CBackTestSweepModel::kSortRole)
                         .toInt();
    const QString where = result.setup.splitTime ? u("样本内, %1 之前").arg(CBar::timeText(result.setup.splitTime).left(10))
                                                : u("整个区间");
    const QString note = u("参数优化第 %1 名的回测 (%2; %3), 只显示, 不保存为上次回测。")
                             .arg(rank <= int(result.rows.size()) ? QString::number(rank) : u("-"),
                                  valuesText(result.setup, result.rows[row].values), where);
    emit sigShowRun(report, note);
    return true;
}

bool CBackTestSweepPanel::applyChosen()
{
    if (!m_pShown || m_pShown->result.best < 0 || !m_applyHandler || !m_pTrade || isRunning())
        return false;
    CParamSweep sweep(baseInput(), m_pShown->result.setup);
    const CBackTestInput chosen = sweep.inputOf(m_pShown->result.rows[m_pShown->result.best].values);
    boost::shared_ptr<CTradeStrategyData> trade(new CTradeStrategyData(*m_pTrade));
    trade->m_pParams.reset(new CFromulaExpandData(*chosen.trade.m_pParams));
    m_applyHandler(trade);
    return true;
}

void CBackTestSweepPanel::loadStored()
{
    CTradeDatabase* database = CTradeDatabase::attached();
    if (!m_pTrade || !database) {
        showStatus(QString(), false);
        return;
    }
    CBackTestResultRecord record;
    bool found = false;
    QString error;
    if (!database->readBackTestSweep(m_pTrade->m_nId, record, found, error)) {
        showStatus(error, true);
        return;
    }
    if (!found) {
        showStatus(u("该策略交易还没有参数优化结果。"), false);
        return;
    }
    COutcome outcome;
    if (!outcome.fromText(QString::fromStdString(record.m_strResult), &error)) {
        showStatus(error + u(" (再运行一次参数优化会替换它)"), true);
        return;
    }
    outcome.barsFile = QString::fromStdString(record.m_strBarsFile);
    outcome.checksum = QString::fromStdString(record.m_strBarsChecksum);
    outcome.tradeParams = QString::fromStdString(record.m_strTradeParams);
    outcome.strategy = QString::fromStdString(record.m_strStrategyName);
    outcome.mainCode = QString::fromStdString(record.m_strMainCode);
    outcome.runAt = record.m_nRunAt;
    outcome.settings = record.m_settings;
    // The stored ranges, target and split come back as they were set.
    const CSweepSetup& setup = outcome.result.setup;
    {
        const QSignalBlocker blocker(m_pParamTable);
        for (int row = 0; row < m_pParamTable->rowCount(); ++row) {
            QTableWidgetItem* name = m_pParamTable->item(row, eColName);
            for (const CSweepRange& range : setup.ranges) {
                if (range.key != name->data(Qt::UserRole).toString())
                    continue;
                name->setCheckState(Qt::Checked);
                m_pParamTable->item(row, eColFrom)->setText(numberText(range.from));
                m_pParamTable->item(row, eColTo)->setText(numberText(range.to));
                m_pParamTable->item(row, eColStep)->setText(numberText(range.step));
            }
        }
    }
    m_pTargetCombo->setCurrentIndex(std::max(0, m_pTargetCombo->findData(int(setup.target))));
    m_pSplitCheck->setChecked(setup.splitTime != 0);
    setWalkForward(outcome.hasWalk ? int(std::max<std::size_t>(2, outcome.walk.windows.size())) : 0);
    if (setup.splitTime) {
        m_pSplitEdit->setDate(CBar::dateTimeOf(setup.splitTime).date());
        m_bSplitTouched = true;
    }
    updatePlan();
    showOutcome(outcome);

    QStringList notes{u("上次参数优化 (%1) 的结果。")
                          .arg(QDateTime::fromMSecsSinceEpoch(record.m_nRunAt).toString("yyyy-MM-dd hh:mm"))};
    bool changed = false;
    if (outcome.strategy != m_pTrade->m_strName || outcome.mainCode != m_pTrade->m_strMainCode
        || outcome.tradeParams != paramsJson(*m_pTrade)) {
        notes << u("策略交易在那次优化之后已修改, 结果与现在的参数不符。");
        changed = true;
    }
    const QString checksum = CBackTestJob::fileChecksum(outcome.barsFile);
    if (checksum.isEmpty()) {
        notes << u("行情文件 %1 已不可读。").arg(QDir::toNativeSeparators(outcome.barsFile));
        changed = true;
    } else if (checksum != outcome.checksum) {
        notes << u("行情文件在那次优化之后已变化。");
        changed = true;
    }
    showStatus(notes.join(QLatin1Char(' ')), changed);
}

bool CBackTestSweepPanel::runNow(const std::vector<CBar>& bars)
{
    if (isRunning() || !m_pTrade || bars.empty())
        return false;
    m_pBars = std::make_shared<const std::vector<CBar>>(bars);
    m_strBarsRead = m_strBarsFile;
    if (!m_bSplitTouched) {
        const qint64 split = CParamSweep::defaultSplit(bars, m_settings);
        if (split)
            m_pSplitEdit->setDate(CBar::dateTimeOf(split).date());
    }
    CParamSweep sweep(baseInput(), CSweepSetup{pickedRanges(), target(), splitTime()});
    if (!sweep.prepare(check())) {
        showStatus(sweep.error(), true);
        return false;
    }
    sweep.run(bars, {}, m_nThreads);
    COutcome outcome = computeOutcome(sweep, bars);
    if (sweep.result().setup.splitTime && walkForwardWindows() > 0) {
        outcome.walk = sweep.walkForward(bars, {}, walkForwardWindows(), m_nThreads);
        outcome.hasWalk = true;
    }
    outcome.barsFile = m_strBarsFile;
    showOutcome(outcome);
    const CSweepResult& result = outcome.result;
    m_pProgress->setRange(0, int(result.rows.size()));
    m_pProgress->setValue(result.doneCount());
    m_pProgressLabel->setText(u("已完成 %1 / %2 组").arg(result.doneCount()).arg(result.rows.size()));
    if (result.best >= 0) {
        showStatus(u("参数优化完成: %1 组 (跳过 %2 组)。 最优 (样本内%3): %4。")
                       .arg(result.rows.size())
                       .arg(result.skipped)
                       .arg(CParamSweep::targetName(result.setup.target),
                            valuesText(result.setup, result.rows[result.best].values))
                       + outOfSampleNote(outcome),
                   false);
    }
    return true;
}

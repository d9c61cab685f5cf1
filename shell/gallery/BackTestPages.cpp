// SPDX-License-Identifier: MIT
#include "shell/gallery/ShellPage.h"

#include "backtest/CBarFileParser.h"
#include "backtest/CParamSweep.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "gridparam/CGridOrderPreview.h"
#include "hostapi/kit/CStandardTabControl.h"
#include "hostapi/support/Utf8Text.h"
#include "shell/backtest/CBackTestJob.h"
#include "shell/backtest/CBackTestSweepPanel.h"
#include "shell/backtest/CBackTestWindow.h"
#include "strategyparam/CStrategyBackParamSettingDialog.h"
#include "strategyparam/CStrategyParamSettingWidget.h"

#include <QDateTime>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

using hostkit::u;

// The first stored grid trade whose main code has bars in the profile.
boost::shared_ptr<CTradeStrategyData> sampleGridTrade()
{
    for (const auto& record : CStrategyTradeManager::instance()->strategies()) {
        if (record && CGridOrderPreview::kindOfStrategy(record->m_strName, nullptr)
            && !CBackTestJob::barsFileOf(record->m_strMainCode).isEmpty())
            return record;
    }
    return {};
}

// The bars of a CSV file, read here and now; false when they do not read.
bool readBars(const QString& path, std::vector<CBar>* bars)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QStringList lines;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    while (!stream.atEnd())
        lines << stream.readLine();
    QString error;
    return CBarFileParser::parse(lines, QLatin1Char(','), bars, &error);
}

// The window on the sample's grid trade with a run over its bars, made here
// and now (the page is photographed at once, so the run does not go through
// the worker and the file client's slices).
QWidget* sampleRunWindow(QWidget* parent, int tab)
{
    auto* window = new CBackTestWindow(parent);
    const auto trade = sampleGridTrade();
    if (!trade)
        return window;
    window->setTrade(trade);
    auto bars = std::make_shared<std::vector<CBar>>();
    if (!readBars(window->barsFile(), bars.get()))
        return window;
    CBackTestRequest request;
    request.m_pTrade = trade;
    request.m_settings = window->settings();
    request.m_strBarsFile = window->barsFile();
    const std::atomic<bool> cancel{false};
    CBackTestWorker::CControl control;
    control.progress = [](int) {};
    control.cancel = &cancel;
    CBackTestReport report;
    report.m_result = CBackTestJob::make(request, bars, nullptr)(control);
    report.m_nTradeId = trade->m_nId;
    report.m_nRunAt = QDateTime::currentMSecsSinceEpoch();
    window->showReport(report, false);
    window->showTab(tab);
    return window;
}

// The sweep of the sample's grid trade over its bars: spacing and spread
// varied, the table and the heat map, the chosen values on both parts, or
// the walk-forward test in three windows.
QWidget* sampleSweepWindow(QWidget* parent, bool walkForward)
{
    auto* window = new CBackTestWindow(parent);
    const auto trade = sampleGridTrade();
    if (!trade)
        return window;
    window->setTrade(trade);
    std::vector<CBar> bars;
    if (!readBars(window->barsFile(), &bars))
        return window;
    // Two parameters that shape the ladder, whichever grid the sample's
    // trade is: the spacing and the spread (of the sell side where the
    // editor keeps them per side), from half to one and a half times their
    // value in seven steps.
    CBackTestSweepPanel* sweep = window->sweepPanel();
    int picked = 0;
    for (const char* key : {"m_dGridSpacing", "m_dBaseSpread", "m_dSellGridSpacing", "m_dSellBaseSpread"}) {
        CSweepParameter parameter;
        if (picked == 2 || !trade->m_pParams
            || !CSweepParameter::find(trade->m_strName, QString::fromLatin1(key), &parameter))
            continue;
        const double now = parameter.valueIn(*trade->m_pParams);
        // A round step near a sixth of the value: 1, 2 or 5 times a power of ten.
        const double rough = std::max(0.01, now / 6.0);
        const double power = std::pow(10.0, std::floor(std::log10(rough)));
        const double step = rough / power < 1.5 ? power : rough / power < 3.5 ? 2 * power : 5 * power;
        if (sweep->pickRange(parameter.key, now - 3 * step, now + 3 * step, step))
            ++picked;
    }
    if (walkForward)
        sweep->setWalkForward(3);
    sweep->runNow(bars);
    window->findChild<QPushButton*>(QStringLiteral("m_pSweepButton"))->click();
    if (auto* lower = window->findChild<QTabWidget*>(QStringLiteral("m_pSweepLowerTabs")))
        lower->setCurrentIndex(walkForward ? 1 : 0);
    return window;
}

// 回测参数 of the stored grid trade as the manager opens it, with 运行回测.
QWidget* runnableSettingsDialog(QWidget* parent)
{
    auto* dialog = new CStrategyBackParamSettingDialog(parent);
    boost::shared_ptr<CTradeStrategyData> trade;
    for (const auto& record : CStrategyTradeManager::instance()->strategies()) {
        if (record && CGridOrderPreview::kindOfStrategy(record->m_strName, nullptr)) {
            trade = record;
            break;
        }
    }
    const auto known = trade ? CFormulaOperateManager::instance()->getFormula(trade->m_strName) : nullptr;
    if (!known)
        return dialog;
    // Copies, so that looking at the page changes nothing of the host's.
    boost::shared_ptr<CFormulaDetail> formula(new CFormulaDetail(*known));
    if (formula->m_pBackTestParam)
        formula->m_pBackTestParam = std::make_shared<BackTestParam>(*formula->m_pBackTestParam);
    dialog->setFormulaDetail(formula);
    dialog->paramWidget()->setParam(boost::shared_ptr<CTradeStrategyData>(new CTradeStrategyData(*trade)));
    dialog->paramWidget()->setMode(eGridStrategyModeEdit);
    CBackTestWindow::addRunButton(*dialog, trade);
    if (auto* tabs = dialog->findChild<CStandardTabControl*>("tab_control"))
        tabs->setCurrentIndex(1);
    dialog->resize(790, 640);
    return dialog;
}

} // namespace

void addBackTestPages(std::vector<ShellPage>& pages)
{
    pages.push_back({"CBackTestWindow", u("回测结果: 资金与回撤"), [](QWidget* parent) { return sampleRunWindow(parent, 0); }});
    pages.push_back({"CBackTestWindow-price", u("回测结果: 价格与成交"),
                     [](QWidget* parent) { return sampleRunWindow(parent, 1); }});
    pages.push_back({"CBackTestWindow-fills", u("回测结果: 成交明细"),
                     [](QWidget* parent) { return sampleRunWindow(parent, 2); }});
    pages.push_back({"CBackTestWindow-optimise", u("回测: 参数优化"),
                     [](QWidget* parent) { return sampleSweepWindow(parent, false); }});
    pages.push_back({"CBackTestWindow-optimise-walk", u("回测: 参数优化的滚动检验"),
                     [](QWidget* parent) { return sampleSweepWindow(parent, true); }});
    pages.push_back({"CStrategyBackParamSettingDialog-run", u("回测参数设置: 从策略交易打开, 带“运行回测”"),
                     [](QWidget* parent) { return runnableSettingsDialog(parent); }});
}

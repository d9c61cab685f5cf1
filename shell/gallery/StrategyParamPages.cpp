// SPDX-License-Identifier: MIT
#include "shell/gallery/ShellPage.h"

#include "hostapi/kit/CStandardTabControl.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/support/Utf8Text.h"
#include "strategyparam/CStrategyBackParamSettingDialog.h"
#include "strategyparam/CStrategyParamSettingWidget.h"

#include <memory>

namespace {

using hostkit::u;

// A new trade on the panel as the home page shows it (or, off the home page,
// as a host embeds it elsewhere), with a strategy and a main code chosen the
// way a trader would.
QWidget* newTradePanel(QWidget* parent, bool homePage, const char* strategy, const char* mainCode)
{
    auto* panel = new CStrategyParamSettingWidget(false, parent);
    panel->setHomePageType(homePage);
    panel->setMode(eGridStrategyModeNew);
    panel->newParam();
    chooseComboText(panel, "m_pStrategyCombo", strategy);
    if (auto* code = panel->findChild<COpSelectCodeWidget*>("m_pCodeWidget"))
        code->setStockCode(u(mainCode));
    return panel;
}

// A stored trade of the profile; a copy, so that looking at a page changes
// nothing in the store.
template <class TRecord>
QWidget* storedTradePanel(QWidget* parent, EGridStrategyMode mode, const boost::shared_ptr<TRecord>& stored)
{
    auto* panel = new CStrategyParamSettingWidget(false, parent);
    panel->setMode(mode);
    if (stored)
        panel->setParam(boost::shared_ptr<TRecord>(new TRecord(*stored)));
    panel->setMode(mode);
    return panel;
}

boost::shared_ptr<CTradeStrategyData> storedStrategy(const char* name)
{
    for (const auto& record : CStrategyTradeManager::instance()->strategies()) {
        if (record && record->m_strName == u(name))
            return record;
    }
    return {};
}

boost::shared_ptr<TradeInterfaceData> storedFramework()
{
    const auto stored = CTradeFrameworkSource::instance()->interfaces();
    return stored.empty() ? boost::shared_ptr<TradeInterfaceData>() : stored.front();
}

// The back-test dialog for a copy of the profile's formula, on the given tab.
// A formula the profile does not have is made up with that name and language.
QWidget* backTestDialog(QWidget* parent, const char* formula, int tab, bool dropSettings = false)
{
    auto* dialog = new CStrategyBackParamSettingDialog(parent);
    boost::shared_ptr<CFormulaDetail> detail(new CFormulaDetail);
    if (boost::shared_ptr<CFormulaDetail> known = CFormulaOperateManager::instance()->getFormula(u(formula))) {
        *detail = *known;
        if (detail->m_pBackTestParam)
            detail->m_pBackTestParam = std::make_shared<BackTestParam>(*detail->m_pBackTestParam);
    } else {
        detail->m_strName = u(formula);
    }
    if (dropSettings)
        detail->m_pBackTestParam.reset();
    dialog->setFormulaDetail(detail);
    if (auto* tabs = dialog->findChild<CStandardTabControl*>("tab_control"))
        tabs->setCurrentIndex(tab);
    dialog->resize(790, 640);
    return dialog;
}

void addPanel(std::vector<ShellPage>& pages, const char* name, const char* title, bool homePage,
              const char* strategy, const char* mainCode)
{
    pages.push_back({u(name), u(title), [=](QWidget* parent) {
                         return newTradePanel(parent, homePage, strategy, mainCode);
                     }});
}

} // namespace

void addStrategyParamPages(std::vector<ShellPage>& pages)
{
    addPanel(pages, "CStrategyParamSettingWidget", "策略参数面板: 首页新建普通公式 (CStrategyParamSettingWidget)", true,
             "双均线策略", "SH000300");
    addPanel(pages, "CStrategyParamSettingWidget-grid", "策略参数面板: 首页新建网格策略", true, "网格策略", "SH600000");
    addPanel(pages, "CStrategyParamSettingWidget-framework", "策略参数面板: 首页新建交易框架", true, "日内回转",
             "SH000300");
    addPanel(pages, "CStrategyParamSettingWidget-noparams", "策略参数面板: 无参数的公式", true, "尾盘提示",
             "SH000300");
    addPanel(pages, "CStrategyParamSettingWidget-embedded", "策略参数面板: 嵌入 (非首页) 新建", false, "双均线策略",
             "SH000300");
    pages.push_back({"CStrategyParamSettingWidget-edit-grid", u("策略参数面板: 编辑已保存的网格策略"),
                     [](QWidget* parent) {
                         return storedTradePanel(parent, eGridStrategyModeEdit, storedStrategy("网格策略"));
                     }});
    pages.push_back({"CStrategyParamSettingWidget-edit-framework", u("策略参数面板: 编辑已保存的交易框架"),
                     [](QWidget* parent) {
                         return storedTradePanel(parent, eGridStrategyModeEdit, storedFramework());
                     }});
    pages.push_back({"CStrategyParamSettingWidget-readonly", u("策略参数面板: 查看已保存的普通公式"),
                     [](QWidget* parent) {
                         return storedTradePanel(parent, eGridStrategyModeReadOnly, storedStrategy("双均线策略"));
                     }});

    pages.push_back({"CStrategyBackParamSettingDialog", u("回测参数设置: 网格策略, 参数设置 (CStrategyBackParamSettingDialog)"),
                     [](QWidget* parent) { return backTestDialog(parent, "网格策略", 0); }});
    pages.push_back({"CStrategyBackParamSettingDialog-backtest", u("回测参数设置: 双均线策略的回测参数"),
                     [](QWidget* parent) { return backTestDialog(parent, "双均线策略", 1); }});
    pages.push_back({"CStrategyBackParamSettingDialog-defaults", u("回测参数设置: 无回测参数的公式 (默认值)"),
                     [](QWidget* parent) { return backTestDialog(parent, "MACD策略", 1, true); }});
    pages.push_back({"CStrategyBackParamSettingDialog-framework", u("回测参数设置: 交易框架公式"),
                     [](QWidget* parent) { return backTestDialog(parent, "日内回转", 0); }});
    pages.push_back({"CStrategyBackParamSettingDialog-framework-backtest", u("回测参数设置: 交易框架公式的回测参数"),
                     [](QWidget* parent) { return backTestDialog(parent, "日内回转", 1); }});
}

#include "shell/ShellPage.h"

#include "gridparam/CGridTradeParamWidget.h"
#include "hostapi/CFormulaOperateManager.h"
#include "hostapi/CFromulaExpandData.h"

namespace {

// A grid editor loaded the way the strategy dialog loads it: strategy name,
// main code, then the formula's parameter set from the host.
template <class TEditor>
QWidget* loadedEditor(QWidget* parent, const QString& strategy, const QString& mainCode)
{
    auto* editor = new TEditor(parent);
    editor->adjustFormulaType(strategy);
    editor->setPriceType(mainCode);
    CFormulaOperateManager::instance()->loadFormulaExpandData(strategy);
    editor->setParam(CFormulaOperateManager::instance()->getFormulaExpandData(strategy));
    return editor;
}

} // namespace

void addGridPages(std::vector<ShellPage>& pages)
{
    pages.push_back({"CGridTradeParamWidget", QString::fromUtf8("网格策略参数 (CGridTradeParamWidget)"),
                     [](QWidget* parent) {
                         return loadedEditor<CGridTradeParamWidget>(parent, QString::fromUtf8("网格策略"),
                                                                    "SH600000");
                     }});
    pages.push_back({"CGridTradeParamWidget-option", QString::fromUtf8("期权网格参数 (CGridTradeParamWidget)"),
                     [](QWidget* parent) {
                         return loadedEditor<CGridTradeParamWidget>(parent, QString::fromUtf8("期权网格"),
                                                                    "SH10009865");
                     }});
}

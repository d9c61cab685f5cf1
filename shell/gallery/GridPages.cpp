// SPDX-License-Identifier: MIT
#include "hostapi/support/Utf8Text.h"
#include "shell/gallery/ShellPage.h"

#include "gridparam/CEnhanceGridHelpDialog.h"
#include "gridparam/CEnhanceGridTradeParamWidget.h"
#include "gridparam/CEnhanceGridV2HelpDialog.h"
#include "gridparam/CFutureGridTradeParamWidget.h"
#include "gridparam/CGridOrderPreviewDialog.h"
#include "gridparam/CGridTradeParamWidget.h"
#include "gridparam/CRatioGridHelpDialog.h"
#include "gridparam/CRatioGridTradeParamWidget.h"
#include "hostapi/kit/CScrollArea.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/services/CFormulaOperateManager.h"

#include <QApplication>
#include <QScrollBar>

using hostkit::u;

namespace {

// The main code of a strategy as the profile's formula record gives it.
QString mainCode(const QString& strategy)
{
    boost::shared_ptr<CFormulaDetail> formula = CFormulaOperateManager::instance()->getFormula(strategy);
    return formula ? formula->m_strMainCode : QString();
}

// The formula's parameter set from the host, as the strategy dialog reads it.
boost::shared_ptr<CFromulaExpandData> parameterSet(const QString& strategy)
{
    CFormulaOperateManager::instance()->loadFormulaExpandData(strategy);
    return CFormulaOperateManager::instance()->getFormulaExpandData(strategy);
}

// A grid editor loaded the way the strategy dialog loads it: strategy name,
// main code, then the formula's parameter set from the host.
template <class TEditor>
TEditor* loadedEditor(QWidget* parent, const QString& strategy, const QString& code)
{
    auto* editor = new TEditor(parent);
    editor->adjustFormulaType(strategy);
    editor->setPriceType(code);
    editor->setParam(parameterSet(strategy));
    return editor;
}

// The ratio editor has no formula type: main code, then the parameter set.
QWidget* loadedRatioEditor(QWidget* parent)
{
    const QString strategy = u("比例网格");
    auto* editor = new CRatioGridTradeParamWidget(parent);
    editor->setPriceType(mainCode(strategy));
    editor->setParam(parameterSet(strategy));
    return editor;
}

// A help dialog scrolled to its end, where the last blocks and the OK button are.
QWidget* scrolledToEnd(QWidget* dialog)
{
    dialog->show();
    QApplication::processEvents();
    if (auto* scroll = dialog->findChild<CScrollArea*>())
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    return dialog;
}

QWidget* ratioHelp(QWidget* parent, int helpId)
{
    auto* dialog = new CRatioGridHelpDialog(parent, helpId);
    dialog->setHelpText();
    dialog->createUi();
    return dialog;
}

// The order preview of an editor loaded as the page of that strategy shows it;
// the editor lives hidden inside the preview, which follows it.
QWidget* previewOf(QWidget* parent, const QString& strategy, const QString& code, const QString& account,
                   int direction = 0)
{
    auto* dialog = new CGridOrderPreviewDialog(parent);
    CGridParamEditorBase* editor = nullptr;
    if (strategy == u("比例网格")) {
        editor = static_cast<CGridParamEditorBase*>(loadedRatioEditor(dialog));
    } else if (strategy == u("期货网格")) {
        auto* future = loadedEditor<CFutureGridTradeParamWidget>(dialog, strategy, code);
        future->setTradeType(direction);
        editor = future;
    } else if (strategy.startsWith(u("增强网格"))) {
        editor = loadedEditor<CEnhanceGridTradeParamWidget>(dialog, strategy, code);
    } else {
        editor = loadedEditor<CGridTradeParamWidget>(dialog, strategy, code);
    }
    editor->hide();
    dialog->follow(editor);
    dialog->setSource([editor, strategy, code, account] {
        return CGridOrderPreviewDialog::Source{editor, strategy, code, account};
    });
    return dialog;
}

} // namespace

void addGridPages(std::vector<ShellPage>& pages)
{
    pages.push_back({"CGridTradeParamWidget", u("网格策略参数 (CGridTradeParamWidget)"),
                     [](QWidget* parent) {
                         return loadedEditor<CGridTradeParamWidget>(parent, u("网格策略"),
                                                                    "SH600000");
                     },
                     u("网格策略"), "SH600000", "2_10010001"});
    pages.push_back({"CGridTradeParamWidget-option", u("期权网格参数 (CGridTradeParamWidget)"),
                     [](QWidget* parent) {
                         return loadedEditor<CGridTradeParamWidget>(parent, u("期权网格"),
                                                                    "SH10009865");
                     },
                     u("期权网格"), "SH10009865", "6_30030001"});
    pages.push_back({"CEnhanceGridTradeParamWidget", u("增强网格策略参数 (CEnhanceGridTradeParamWidget)"),
                     [](QWidget* parent) {
                         const QString strategy = u("增强网格策略");
                         return loadedEditor<CEnhanceGridTradeParamWidget>(parent, strategy, mainCode(strategy));
                     },
                     u("增强网格策略"), "SH510300", "2_10010001"});
    pages.push_back({"CRatioGridTradeParamWidget", u("比例网格参数 (CRatioGridTradeParamWidget)"),
                     [](QWidget* parent) { return loadedRatioEditor(parent); }, u("比例网格"),
                     "SH000300", "2_10010001"});
    pages.push_back({"CFutureGridTradeParamWidget", u("期货网格参数 (CFutureGridTradeParamWidget)"),
                     [](QWidget* parent) {
                         const QString strategy = u("期货网格");
                         return loadedEditor<CFutureGridTradeParamWidget>(parent, strategy, mainCode(strategy));
                     },
                     u("期货网格"), "SHFErb2605", "1_80012345"});
    pages.push_back({"CFutureGridTradeParamWidget-short",
                     u("期货网格参数, 做空 (CFutureGridTradeParamWidget)"), [](QWidget* parent) {
                         const QString strategy = u("期货网格");
                         auto* editor = loadedEditor<CFutureGridTradeParamWidget>(parent, strategy, mainCode(strategy));
                         editor->setTradeType(1);
                         return editor;
                     },
                     u("期货网格"), "SHFErb2605", "1_80012345"});
    pages.push_back({"CFutureGridTradeParamWidget-conflict",
                     u("期货网格参数, 最高价低于基准价格 (CFutureGridTradeParamWidget)"),
                     [](QWidget* parent) {
                         // A stored set whose close limit lies under its base: shown
                         // as stored, the row marked (its tooltip says why).
                         const QString strategy = u("期货网格");
                         auto* editor = new CFutureGridTradeParamWidget(parent);
                         editor->adjustFormulaType(strategy);
                         editor->setPriceType(mainCode(strategy));
                         boost::shared_ptr<CFromulaExpandData> set = parameterSet(strategy);
                         if (set) {
                             set.reset(new CFromulaExpandData(*set));
                             set->m_dFutureSellLimitPrice = set->m_dSellBasePrice - 70;
                         }
                         editor->setParam(set);
                         return editor;
                     },
                     u("期货网格"), "SHFErb2605", "1_80012345"});
    pages.push_back({"CGridOrderPreviewDialog", u("委托预览, 网格策略 (CGridOrderPreviewDialog)"),
                     [](QWidget* parent) {
                         return previewOf(parent, u("网格策略"), "SH600000", "2_10010001");
                     }});
    pages.push_back({"CGridOrderPreviewDialog-enhance",
                     u("委托预览, 增强网格策略 (CGridOrderPreviewDialog)"), [](QWidget* parent) {
                         return previewOf(parent, u("增强网格策略"), "SH510300", "2_10010001");
                     }});
    pages.push_back({"CGridOrderPreviewDialog-ratio", u("委托预览, 比例网格 (CGridOrderPreviewDialog)"),
                     [](QWidget* parent) {
                         return previewOf(parent, u("比例网格"), "SH600000", "2_10010001");
                     }});
    pages.push_back({"CGridOrderPreviewDialog-future-short",
                     u("委托预览, 期货网格做空 (CGridOrderPreviewDialog)"), [](QWidget* parent) {
                         return previewOf(parent, u("期货网格"), "SHFErb2605", "1_80012345", 1);
                     }});
    pages.push_back({"CEnhanceGridHelpDialog", u("增强网格策略参数说明 (CEnhanceGridHelpDialog)"),
                     [](QWidget* parent) { return new CEnhanceGridHelpDialog(parent); }});
    pages.push_back({"CEnhanceGridHelpDialog-end", u("增强网格策略参数说明, 末尾 (CEnhanceGridHelpDialog)"),
                     [](QWidget* parent) { return scrolledToEnd(new CEnhanceGridHelpDialog(parent)); }});
    pages.push_back({"CEnhanceGridV2HelpDialog", u("增强网格策略V2参数说明 (CEnhanceGridV2HelpDialog)"),
                     [](QWidget* parent) { return new CEnhanceGridV2HelpDialog(parent); }});
    pages.push_back({"CEnhanceGridV2HelpDialog-end",
                     u("增强网格策略V2参数说明, 末尾 (CEnhanceGridV2HelpDialog)"),
                     [](QWidget* parent) { return scrolledToEnd(new CEnhanceGridV2HelpDialog(parent)); }});
    pages.push_back({"CRatioGridHelpDialog", u("比例网格基础参数说明 (CRatioGridHelpDialog)"),
                     [](QWidget* parent) { return ratioHelp(parent, 100); }});
    pages.push_back({"CRatioGridHelpDialog-101", u("比例网格买入参数说明 (CRatioGridHelpDialog)"),
                     [](QWidget* parent) { return ratioHelp(parent, 101); }});
    pages.push_back({"CRatioGridHelpDialog-102", u("比例网格卖出参数说明 (CRatioGridHelpDialog)"),
                     [](QWidget* parent) { return ratioHelp(parent, 102); }});
}

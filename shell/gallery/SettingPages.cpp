// SPDX-License-Identifier: MIT
#include "shell/gallery/ShellPage.h"

#include "gridparam/CGridParamEditorBase.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/support/Utf8Text.h"
#include "strategysetting/CStrategySettingDialog.h"

#include <memory>

namespace {

using hostkit::u;

// How a page opens the dialog: mode, strategy, account type and account
// (entry texts), and the main chart code.
struct SettingView {
    EGridStrategyMode mode;
    const char* strategy;
    const char* accountType;
    const char* account;
    const char* mainCode;
    const char* tradeMode = nullptr;
};

// A new trade as the host opens it, on the page's main code, then chosen the
// way a trader would: the strategy first (its combo event switches the view),
// then the account type, which lists its accounts, and the account.
QWidget* openDialog(QWidget* parent, const SettingView& view)
{
    auto* dialog = new CStrategySettingDialog(parent);
    dialog->setMode(view.mode);
    dialog->setIsCheckWhiteList(view.mode);
    dialog->newParam();
    if (auto* code = dialog->findChild<COpSelectCodeWidget*>("m_pCodeWidget"))
        code->setStockCode(u(view.mainCode));
    chooseComboText(dialog, "m_pStrategyCombo", view.strategy);
    chooseComboText(dialog, "m_pAccountTypeCombo", view.accountType);
    chooseComboText(dialog, "m_pAccountCombo", view.account);
    chooseComboText(dialog, "m_pTradeModeCombo", view.tradeMode);
    return dialog;
}

// A stored trade of the profile opened for editing or viewing.
template <class TRecord>
QWidget* openRecord(QWidget* parent, EGridStrategyMode mode, const boost::shared_ptr<TRecord>& record)
{
    auto* dialog = new CStrategySettingDialog(parent);
    dialog->setMode(mode);
    dialog->setIsCheckWhiteList(mode);
    if (record)
        dialog->setParam(record);
    return dialog;
}

boost::shared_ptr<CTradeStrategyData> storedStrategy(int id)
{
    boost::shared_ptr<CTradeStrategyData> record;
    CStrategyTradeManager::instance()->getStrategy(id, record);
    return record;
}

boost::shared_ptr<TradeInterfaceData> storedFramework()
{
    const auto stored = CTradeFrameworkSource::instance()->interfaces();
    return stored.empty() ? boost::shared_ptr<TradeInterfaceData>() : stored.front();
}

// The box "确定" puts before the trader for a new trade of `view`, the grid
// editor holding the strategy formula's parameters when `formulaParams` is
// set (else the editor's start values): the refusal of a grid that cannot
// trade, or the question whether to save one with notes. The box is built as
// the kit shows it (a warning for a refusal, an information for a question);
// the dialog goes once the box is known.
QWidget* okBox(QWidget* parent, const SettingView& view, bool formulaParams)
{
    std::unique_ptr<QWidget> dialog(openDialog(nullptr, view));
    if (formulaParams) {
        CFormulaOperateManager* formulas = CFormulaOperateManager::instance();
        formulas->loadFormulaExpandData(u(view.strategy));
        if (boost::shared_ptr<CFromulaExpandData> set = formulas->getFormulaExpandData(u(view.strategy))) {
            for (CGridParamEditorBase* editor : dialog->findChildren<CGridParamEditorBase*>()) {
                if (editor->isVisibleTo(dialog.get()))
                    editor->setParam(set);
            }
        }
    }
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    CMessageBox::setResponder([&](const QString& t, const QString& x, QMessageBox::StandardButtons b) {
        if (text.isEmpty()) {
            title = t;
            text = x;
            buttons = b;
        }
        return QMessageBox::No;
    });
    if (auto* ok = dialog->findChild<CPushButton*>("m_pOkButton"))
        ok->click();
    CMessageBox::setResponder({});
    if (text.isEmpty())
        return nullptr;
    const QMessageBox::Icon kind = buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Information : QMessageBox::Warning;
    return CMessageBox::createBox(kind, nullptr, parent, title, text, buttons,
                                  kind == QMessageBox::Information ? QMessageBox::No : QMessageBox::NoButton);
}

void addView(std::vector<ShellPage>& pages, const char* name, const char* title, const SettingView& view)
{
    pages.push_back({u(name), u(title), [view](QWidget* parent) { return openDialog(parent, view); }});
}

} // namespace

void addSettingPages(std::vector<ShellPage>& pages)
{
    const char* stock = "股票账号";
    addView(pages, "CStrategySettingDialog", "新建策略交易: 普通公式 (CStrategySettingDialog)",
            {eGridStrategyModeNew, "双均线策略", stock, "10010001", "SH000300"});
    addView(pages, "CStrategySettingDialog-grid", "新建策略交易: 网格策略",
            {eGridStrategyModeNew, "网格策略", stock, "10010001", "SH600000"});
    addView(pages, "CStrategySettingDialog-option", "新建策略交易: 期权网格",
            {eGridStrategyModeNew, "期权网格", "股票期权账号", "30030001", "SH10009865"});
    addView(pages, "CStrategySettingDialog-ratio", "新建策略交易: 比例网格",
            {eGridStrategyModeNew, "比例网格", stock, "10010001", "SH510300"});
    addView(pages, "CStrategySettingDialog-enhanced", "新建策略交易: 增强网格策略 (信用账号)",
            {eGridStrategyModeNew, "增强网格策略", "信用账号", "20020001", "SH510300", "两融买卖"});
    addView(pages, "CStrategySettingDialog-enhanced-v2", "新建策略交易: 增强网格策略V2",
            {eGridStrategyModeNew, "增强网格策略V2", stock, "10010001", "SH510050"});
    addView(pages, "CStrategySettingDialog-future", "新建策略交易: 期货网格",
            {eGridStrategyModeNew, "期货网格", nullptr, "80012345", "SHFErb2605"});
    addView(pages, "CStrategySettingDialog-framework", "新建策略交易: 交易框架",
            {eGridStrategyModeNew, "日内回转", stock, "10010001", "SH000300"});
    addView(pages, "CStrategySettingDialog-framework-locked", "新建策略交易: 只读交易框架",
            {eGridStrategyModeNew, "篮子交易", stock, "10010001", "SH000300"});
    const SettingView grid = {eGridStrategyModeNew, "网格策略", stock, "10010001", "SH600000"};
    pages.push_back({"CStrategySettingDialog-grid-refused", u("新建策略交易: 网格参数有误,确定被拒绝"),
                     [grid](QWidget* parent) { return okBox(parent, grid, false); }});
    pages.push_back({"CStrategySettingDialog-grid-notes", u("新建策略交易: 委托预览提示,是否仍然保存"),
                     [grid](QWidget* parent) { return okBox(parent, grid, true); }});
    pages.push_back({"CStrategySettingDialog-edit", u("编辑策略交易: 已保存的网格策略"), [](QWidget* parent) {
                         return openRecord(parent, eGridStrategyModeEdit, storedStrategy(1));
                     }});
    pages.push_back({"CStrategySettingDialog-edit-framework", u("编辑策略交易: 已保存的交易框架"),
                     [](QWidget* parent) { return openRecord(parent, eGridStrategyModeEdit, storedFramework()); }});
    pages.push_back({"CStrategySettingDialog-readonly", u("查看策略交易: 已保存的普通公式"), [](QWidget* parent) {
                         return openRecord(parent, eGridStrategyModeReadOnly, storedStrategy(2));
                     }});
}

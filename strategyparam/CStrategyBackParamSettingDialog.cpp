// SPDX-License-Identifier: MIT
#include "strategyparam/CStrategyBackParamSettingDialog.h"

#include "hostapi/kit/CStandardTabControl.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"
#include "strategyparam/CBackTestParamWidget.h"
#include "strategyparam/CStrategyParamSettingWidget.h"
#include "strategysetting/CFormulaParamSet.h"

namespace {

using hostkit::u;

enum EControlId {
    eIdOk = 102,
    eIdCancel = 103,
};

// The formula language of trade frameworks.
const int kFrameworkLanguage = 2;

CPushButton* makeButton(const char* imageKey, int id, QWidget* parent, const char* name)
{
    auto* button = new CPushButton(imageKey, id, parent);
    button->setObjectName(name);
    button->setFixedSize(80, 30);
    button->show();
    return button;
}

} // namespace

CStrategyBackParamSettingDialog::CStrategyBackParamSettingDialog(QWidget* parent)
    : CCommonDialog(parent)
{
    setTitle(u("参数设置"));
    // The strategy panel is at least 750 wide; 790 less the list's two side margins of 10 leaves
    // 770 for the tabs.
    setMinimumSize(790, 600);
    createUi();
}

CStrategyBackParamSettingDialog::~CStrategyBackParamSettingDialog() = default;

void CStrategyBackParamSettingDialog::createUi()
{
    auto* list = new CWidgetList(Qt::Vertical, this);
    list->setObjectName("main_list");
    list->setMargin(10, 10, 10, 0);
    list->setSpacing(0);

    auto* tabs = new CStandardTabControl(list);
    tabs->setObjectName("tab_control");
    m_pParamWidget = new CStrategyParamSettingWidget(true, tabs);
    m_pParamWidget->setHomePageType(false);
    m_pParamWidget->setMode(eGridStrategyModeEdit);
    tabs->addTabWidget(u("参数设置"), m_pParamWidget, nullptr);
    m_pBackTestWidget = new CBackTestParamWidget(tabs);
    tabs->addTabWidget(u("回测参数"), m_pBackTestWidget, nullptr);
    list->addStretchWidget(tabs, 1, eAnchorFill, true);
    list->addFixedSpace(10);

    auto* buttonBar = new CWidgetList(Qt::Horizontal, list);
    buttonBar->setObjectName("button_bar");
    buttonBar->setMargin(0, 0, 0, 0);
    buttonBar->setSpacing(0);
    buttonBar->addStretchSpace(1);
    CPushButton* ok = makeButton("tc_img_btn_dialog_ok_big", eIdOk, buttonBar, "ok_button");
    // Return in a field of either tab is "确定".
    ok->setDefault(true);
    buttonBar->addFixedWidget(ok, eAnchorFill, true);
    buttonBar->addFixedSpace(10);
    buttonBar->addFixedWidget(makeButton("tc_img_btn_dialog_cancel_big", eIdCancel, buttonBar, "cancel_button"),
                              eAnchorFill, true);
    buttonBar->addFixedSpace(20);
    list->addFixedWidget(buttonBar, eAnchorFill, true);
    list->addFixedSpace(10);

    setInnerWidget(list);
}

void CStrategyBackParamSettingDialog::setFormulaDetail(boost::shared_ptr<CFormulaDetail> detail)
{
    if (!detail || !m_pParamWidget || !m_pBackTestWidget)
        return;
    if (detail->m_eLanguage != kFrameworkLanguage) {
        // The type of the record selects the setParam overload. The parameter set is the one saved
        // under the formula's name, and the panel shows it as the record's own.
        boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData);
        record->m_strName = detail->m_strName;
        record->m_strMainCode = detail->m_strMainCode;
        record->m_nPeriod = detail->m_nPeriod;
        record->m_pParams = CFormulaParamSet::read(detail->m_strName);
        m_pParamWidget->setParam(record);
    } else {
        // No UUID here: the panel's save gives the stored trade's or a new one.
        boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData);
        // Only the name is filled in. The record carries no account, which makes setParam ask the
        // revolve editor for the account chosen in the panel.
        record->m_strName = qsToS(detail->m_strName);
        m_pParamWidget->setParam(record);
    }
    m_pBackTestWidget->loadFromFormula(detail);
}

bool CStrategyBackParamSettingDialog::fillFormulaDetail(boost::shared_ptr<CFormulaDetail> detail)
{
    if (!m_pParamWidget || !m_pBackTestWidget)
        return false;
    m_pBackTestWidget->saveToFormula(detail);
    // The trade is built from the panel's controls and not from the detail, so this step runs for
    // a null detail too.
    return m_pParamWidget->saveStrategyParam();
}

bool CStrategyBackParamSettingDialog::handleEvent(int type, int id, int value, QString text, void* data)
{
    if (type == eEventButtonClicked && id == eIdOk) {
        // Ends the dialog with 1, the value of QDialog::Accepted; the edits stay in the panels for
        // fillFormulaDetail.
        done(1);
        return true;
    }
    if (type == eEventButtonClicked && id == eIdCancel) {
        close();
        return true;
    }
    // The back-test panel's notice is for the host: the dialog is its owner
    // and passes it on, or it would end here.
    if (type == eEventBackTestChanged)
        return deliverEvent(type, id, value, text, data);
    return CCommonDialog::handleEvent(type, id, value, text, data);
}

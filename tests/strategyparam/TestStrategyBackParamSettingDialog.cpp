// SPDX-License-Identifier: MIT
#include "common/EventRecorder.h"
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/kit/CStandardTabControl.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CParameterCell.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/records/BackTestParam.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "strategyparam/CBackTestParamWidget.h"
#include "strategyparam/CStrategyBackParamSettingDialog.h"
#include "strategyparam/CStrategyParamSettingWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testhost::u;

// The two formulas differ on purpose. The first is a system strategy with stored back-test
// settings; the second shares its name with a framework, so the panel treats it as a framework
// trade, and it has no stored settings.
const char* const kProfile = R"({
  "userConfig": { "rights": { "hasSystemStrategyAuth": true, "hasShowTradeFrameworkPermission": true } },
  "accounts": [ { "key": "2_10010001", "displayId": "10010001", "type": 2 } ],
  "instruments": [
    { "market": "SH", "code": "000300", "name": "沪深300" },
    { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01 }
  ],
  "catalogs": { "系统策略": [ { "name": "双均线策略", "scriptType": 1, "modelType": 3 } ] },
  "formulas": [
    { "name": "双均线策略", "mainCode": "SH600000", "period": 300, "language": 1,
      "params": [ { "name": "SHORT", "value": 5, "max": 100 } ],
      "backTest": { "m_strStartTime": "2025-01-02 09:30:00", "m_dMarginRatio": 0.08 } },
    { "name": "日内回转", "mainCode": "SH000300", "period": 60, "language": 2 }
  ],
  "frameworks": [ { "name": "日内回转" } ]
})";

struct BackTestDialog : ::testing::Test {
    void SetUp() override
    {
        testhost::loadProfile(kProfile);
        testhost::tempAppDir();
    }

    template <class T>
    static T* find(QWidget* parent, const char* name)
    {
        T* widget = parent->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A copy of the profile's formula, so that tests see what the dialog
    // writes into the one they hand over.
    static boost::shared_ptr<CFormulaDetail> formula(const char* name)
    {
        boost::shared_ptr<CFormulaDetail> detail(new CFormulaDetail(*CFormulaOperateManager::instance()->getFormula(u(name))));
        // The settings hang on a shared pointer, which a copied formula could go on sharing with
        // the service's own. Duplicating the record keeps a test's changes out of the formula the
        // service hands to others.
        if (detail->m_pBackTestParam)
            detail->m_pBackTestParam = std::make_shared<BackTestParam>(*detail->m_pBackTestParam);
        return detail;
    }
};

// The dialog puts the strategy panel into edit mode itself, before a formula is set. The panel
// brings no OK button of its own, because the buttons belong to the dialog.
TEST_F(BackTestDialog, HasBothTabsAndRunsThePanelInEditModeOffTheHomePage)
{
    CStrategyBackParamSettingDialog dialog;
    EXPECT_EQ(dialog.title(), u("参数设置"));
    EXPECT_EQ(dialog.minimumSize(), QSize(790, 600));
    auto* tabs = dialog.findChild<CStandardTabControl*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), u("参数设置"));
    EXPECT_EQ(tabs->tabText(1), u("回测参数"));
    CStrategyParamSettingWidget* panel = dialog.paramWidget();
    EXPECT_EQ(panel->objectName(), "strategy_setting_widget");
    EXPECT_EQ(dialog.backTestWidget()->objectName(), "back_test_param_widget");
    EXPECT_EQ(panel->mode(), eGridStrategyModeEdit);
    EXPECT_EQ(panel->findChild<QWidget*>("m_pOkButton"), nullptr);
}

// The formula's name is found among the frameworks, so the panel switches to kind 2 and the
// revolve editor. Edit mode then locks strategy and account, while the code and period of the
// formula remain open to change. The 14:45 is the default balance time, as the formula brings
// none.
TEST_F(BackTestDialog, FrameworkFormulaShowsTheRevolveEditorWithFixedStrategyAndAccount)
{
    CStrategyBackParamSettingDialog dialog;
    dialog.setFormulaDetail(formula("日内回转"));
    CStrategyParamSettingWidget* panel = dialog.paramWidget();
    EXPECT_EQ(find<CComboBox>(panel, "m_pStrategyCombo")->currentText(), u("日内回转"));
    EXPECT_EQ(panel->strategyKind(), 2);
    // The dialog is not shown here, so isVisible would be false for any child. isVisibleTo asks
    // whether the widget would appear once its panel does.
    EXPECT_TRUE(find<QWidget>(panel, "revolve_trade_param_widget")->isVisibleTo(panel));
    EXPECT_EQ(find<COpSelectCodeWidget>(panel, "m_pCodeWidget")->getStockCode(), "SH000300");
    EXPECT_EQ(find<QTimeEdit>(panel, "m_pBalanceTimeEdit")->time(), QTime(14, 45));
    EXPECT_FALSE(find<CComboBox>(panel, "m_pStrategyCombo")->isEnabled());
    EXPECT_FALSE(find<CComboBox>(panel, "m_pAccountCombo")->isEnabled());
    EXPECT_TRUE(find<QWidget>(panel, "m_pPeriodCombo")->isEnabled());
}

// In edit mode the panel updates a stored trade but adds none. The result is therefore false while
// the store is empty and true once it has the trade, yet the back-test settings are written in
// both cases.
TEST_F(BackTestDialog, FillingWritesTheSettingsAndSaysWhetherTheTradeWasStored)
{
    // Nothing to update: the settings are written, the store stays empty.
    {
        CStrategyBackParamSettingDialog dialog;
        boost::shared_ptr<CFormulaDetail> detail = formula("日内回转");
        dialog.setFormulaDetail(detail);
        EXPECT_FALSE(detail->m_pBackTestParam);
        EXPECT_FALSE(dialog.fillFormulaDetail(detail));
        ASSERT_TRUE(detail->m_pBackTestParam);
        // The untouched defaults of 5 and 100 percent arrive as fractions.
        EXPECT_DOUBLE_EQ(detail->m_pBackTestParam->m_dMarginRatio, 0.05);
        EXPECT_DOUBLE_EQ(detail->m_pBackTestParam->m_dMaxDealRatio, 1.0);
        EXPECT_TRUE(CTradeFrameworkSource::instance()->interfaces().empty());
    }
    // The framework trade of the account is stored: it is updated.
    boost::shared_ptr<TradeInterfaceData> stored(new TradeInterfaceData);
    // Name and account key together identify a framework trade, and both must match what the panel
    // shows for the update to find this entry.
    stored->m_strName = "日内回转";
    stored->m_strAccountDisplayId = "10010001";
    stored->m_strAccountKey = "2_10010001";
    stored->m_strUuid = "6f1c2a0e-3b7d-4c59-9e8a-2d4f5b6c7a81";
    CTradeFrameworkSource::instance()->insertInterface(stored);

    CStrategyBackParamSettingDialog dialog;
    boost::shared_ptr<CFormulaDetail> detail = formula("日内回转");
    dialog.setFormulaDetail(detail);
    CStrategyParamSettingWidget* panel = dialog.paramWidget();
    // One change on each tab, so that a single fill has to deliver both: the code into the stored
    // trade, the margin of 12 into the formula as 0.12.
    find<COpSelectCodeWidget>(panel, "m_pCodeWidget")->setStockCode("SH600000");
    find<CParameterCell>(dialog.backTestWidget(), "m_pMarginRatioCell")->setDouble(12);
    EXPECT_TRUE(dialog.fillFormulaDetail(detail));
    EXPECT_DOUBLE_EQ(detail->m_pBackTestParam->m_dMarginRatio, 0.12);
    boost::shared_ptr<TradeInterfaceData> updated =
        CTradeFrameworkSource::instance()->checkInterface("日内回转", "2_10010001");
    EXPECT_EQ(updated->m_strMainCode, "SH600000");
    // The dialog builds its trade from the formula, which knows no UUID, so the stored identity
    // has to survive the update. The size of one shows that nothing was added beside it.
    EXPECT_EQ(updated->m_strUuid, "6f1c2a0e-3b7d-4c59-9e8a-2d4f5b6c7a81");
    EXPECT_EQ(CTradeFrameworkSource::instance()->interfaces().size(), 1u);

    // A null formula still lets the panel save.
    EXPECT_TRUE(dialog.fillFormulaDetail({}));
}

// The stored margin of 0.08 shows as 8 percent, and the start time comes from the record instead
// of the default of twelve months back.
TEST_F(BackTestDialog, FormulaShowsItsTradeAndStoredSettings)
{
    CStrategyBackParamSettingDialog dialog;
    dialog.setFormulaDetail(formula("双均线策略"));
    CStrategyParamSettingWidget* panel = dialog.paramWidget();
    EXPECT_EQ(find<CComboBox>(panel, "m_pStrategyCombo")->currentText(), u("双均线策略"));
    EXPECT_EQ(find<COpSelectCodeWidget>(panel, "m_pCodeWidget")->getStockCode(), "SH600000");
    EXPECT_EQ(find<CComboBox>(panel, "m_pPeriodCombo")->currentData().toInt(), 300);
    CBackTestParamWidget* backTest = dialog.backTestWidget();
    EXPECT_DOUBLE_EQ(find<CParameterCell>(backTest, "m_pMarginRatioCell")->toDouble(), 8);
    EXPECT_EQ(backTest->readSettings().m_strStartTime, "2025-01-02 09:30:00");

    // A null formula leaves both tabs as they are.
    dialog.setFormulaDetail({});
    EXPECT_DOUBLE_EQ(find<CParameterCell>(backTest, "m_pMarginRatioCell")->toDouble(), 8);
}

// A margin of 30 is typed, yet the formula keeps its 0.08 after either button: OK reports
// acceptance through the result code and leaves the writing to fillFormulaDetail.
TEST_F(BackTestDialog, OkAcceptsAndCancelClosesWithoutTouchingTheFormula)
{
    struct Case {
        const char* button;
        int result;
    };
    for (const Case& c : {Case{"ok_button", 1}, Case{"cancel_button", 0}}) {
        CStrategyBackParamSettingDialog dialog;
        boost::shared_ptr<CFormulaDetail> detail = formula("双均线策略");
        const double margin = detail->m_pBackTestParam->m_dMarginRatio;
        dialog.setFormulaDetail(detail);
        find<CParameterCell>(dialog.backTestWidget(), "m_pMarginRatioCell")->setDouble(30);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // A QDialog starts with result 0, which is also what Cancel gives. Setting -1 first makes
        // sure the value checked below was set by the click.
        dialog.setResult(-1);
        QTest::mouseClick(find<CPushButton>(&dialog, c.button), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible()) << c.button;
        EXPECT_EQ(dialog.result(), c.result) << c.button;
        EXPECT_DOUBLE_EQ(detail->m_pBackTestParam->m_dMarginRatio, margin) << c.button;
        EXPECT_TRUE(CStrategyTradeManager::instance()->strategies().empty());
    }
}

// Return in a field of the back-test tab is "确定".
TEST_F(BackTestDialog, ReturnInAFieldIsOk)
{
    CStrategyBackParamSettingDialog dialog;
    dialog.setFormulaDetail(formula("双均线策略"));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    dialog.setResult(-1);
    auto* cell = find<CParameterCell>(dialog.backTestWidget(), "m_pMarginRatioCell");
    auto* field = cell->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 1);
}

// The recorder is made after the dialog, so the single event can come only from the fee type
// moving from its default 0 to 1.
TEST_F(BackTestDialog, BackTestChangesReachTheHost)
{
    CStrategyBackParamSettingDialog dialog;
    HostBusRecorder host;
    find<CComboBox>(dialog.backTestWidget(), "m_pFeeTypeCombo")->setCurrentIndex(1);
    ASSERT_EQ(host.events.size(), 1u);
    EXPECT_EQ(host.events[0].type, 3186);
}

} // namespace

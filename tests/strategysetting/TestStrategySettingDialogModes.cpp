// SPDX-License-Identifier: MIT
#include "tests/strategysetting/StrategySettingDialogFixture.h"

using namespace dialogtest;

namespace {

// Columns of the mode expectations: x enabled, . disabled, - unchanged.
const char* const kModeControls[] = {
    "m_pStrategyCombo", "m_pAccountCombo", "m_pAccountTypeCombo", "m_pCreditTradeTypeCombo", "m_pCodeWidget",
    "m_pPeriodCombo",   "m_pRunOptionRow", "m_pEditorList",       "m_pLossRow",              "m_pBalanceRow",
    "m_pOkButton",      "m_pForbidWhiteListCheck", "m_pTradeModeCombo", "m_pFutureDirectionCombo",
    "m_pPoolTypeGroup",
};

// The string enabled has one character for each entry of kModeControls, in the same order, so a
// control added there needs a character in every row of the table. In ".xx.xxxxxxxxxxx" the
// strategy combo and the credit trade type are disabled and the other 13 controls are enabled.
struct ModeCase {
    int mode;
    const char* strategy;
    bool firstAccount; // the account combo on "请选择账号"
    const char* enabled;
};

} // namespace

TEST_F(Dialog, ModesEnableTheirControls)
{
    // In mode 0 a framework the user may not store keeps just the strategy combo enabled, so
    // another strategy can still be chosen. In mode 1 a framework's account and account type stay
    // open only while no account is chosen. Mode 7 is not handled and must leave the controls as
    // they were.
    const std::vector<ModeCase> cases = {
        {0, "双均线策略", false, "xxxxxxx-xxxxxxx"},
        {0, "日内回转", false, "xxxxxxx-xxxxxxx"},
        {0, "篮子交易", false, "x......-......."},
        {1, "双均线策略", false, ".xxxxxxxxxxxxxx"},
        {1, "日内回转", false, "....xxxxxxxxxxx"},
        {1, "日内回转", true, ".xx.xxxxxxxxxxx"},
        {1, "篮子交易", false, "..............."},
        {1, "篮子交易", true, ".xx............"},
        {2, "双均线策略", false, ".......x......."},
        {2, "篮子交易", false, "..............."},
        {7, "双均线策略", false, "---------------"},
    };
    for (const ModeCase& c : cases) {
        // Run from both starting states, so that an expected x or . proves setMode() set the
        // control, and a - proves it left the control alone.
        for (bool before : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.strategy << " account "
                                            << (c.firstAccount ? "none" : "chosen") << " before " << before);
            CStrategySettingDialog dialog;
            // Comes before the account, since the account type decides which accounts are listed.
            choose(&dialog, "m_pAccountTypeCombo", "股票账号");
            choose(&dialog, "m_pStrategyCombo", c.strategy);
            if (!c.firstAccount)
                choose(&dialog, "m_pAccountCombo", "10010001");
            for (const char* name : kModeControls)
                find<QWidget>(&dialog, name)->setEnabled(before);

            dialog.setMode(static_cast<EGridStrategyMode>(c.mode));

            for (size_t i = 0; i < std::size(kModeControls); ++i) {
                const bool expected = c.enabled[i] == '-' ? before : c.enabled[i] == 'x';
                EXPECT_EQ(find<QWidget>(&dialog, kModeControls[i])->isEnabled(), expected) << kModeControls[i];
            }
            EXPECT_FALSE(shown(&dialog, "m_pNetLimitRow"));
        }
    }
}

TEST_F(Dialog, FuturesGridLocksTheAccountTypeInEveryMode)
{
    for (int mode : {0, 1, 7}) {
        SCOPED_TRACE(mode);
        CStrategySettingDialog dialog;
        choose(&dialog, "m_pStrategyCombo", "期货网格");
        // A catalogue change remembers the strategy the modes look at.
        CFormulaOperateManager::instance()->notifyFormulaChanged(0, QString(), QString(), 0);
        // Enabled by hand, so the lock found below must come from setMode(), even for mode 7,
        // which changes nothing in the table above.
        find<QWidget>(&dialog, "m_pAccountTypeCombo")->setEnabled(true);
        dialog.setMode(static_cast<EGridStrategyMode>(mode));
        EXPECT_FALSE(find<QWidget>(&dialog, "m_pAccountTypeCombo")->isEnabled());
    }
}

// Read-only stays read-only whatever the host loads afterwards: no input
// outside the parameter area, no "确定", and no record leaves the dialog even
// when the host enables the button again.
TEST_F(Dialog, ReadOnlyStaysReadOnlyAfterSetParamInEveryView)
{
    const char* const inputs[] = {
        "m_pStrategyCombo", "m_pAccountCombo",   "m_pAccountTypeCombo",  "m_pCreditTradeTypeCombo",
        "m_pCodeWidget",    "m_pPeriodCombo",    "m_pRunOptionRow",      "m_pLossRow",
        "m_pBalanceRow",    "m_pOkButton",       "m_pForbidWhiteListCheck", "m_pTradeModeCombo",
        "m_pFutureDirectionCombo", "m_pPoolTypeGroup", "m_pRemarkEdit", "m_pDelayRow",
        "m_pStrategyBalanceCheck", "m_pStrategyBalanceTimeEdit", "m_pCancelOnStopRow", "m_pParamButtonRow",
    };
    const char* const strategies[] = {"双均线策略", "网格策略", "期权网格",      "比例网格",
                                      "增强网格策略", "增强网格策略V2", "期货网格"};
    // Checks the inputs after the load and again after updateUi(), which could enable them anew,
    // and finally tries the button itself. The recorders are local, so the ids seen belong to this
    // dialog's click.
    auto check = [&](RecordProbe& dialog) {
        for (const char* name : inputs)
            EXPECT_FALSE(find<QWidget>(&dialog, name)->isEnabled()) << name;
        dialog.updateUi();
        for (const char* name : inputs)
            EXPECT_FALSE(find<QWidget>(&dialog, name)->isEnabled()) << name << " after updateUi";
        Answers answers(QMessageBox::Ok);
        HostRecords host;
        // click() does nothing on a disabled button. Without this call an empty host.ids would not
        // show that the dialog itself holds the record back.
        dialog.setBtnOKState(true);
        dialog.show();
        find<CPushButton>(&dialog, "m_pOkButton")->click();
        EXPECT_TRUE(host.ids.empty()) << "a read-only dialog delivered a record";
    };
    for (const char* name : strategies) {
        SCOPED_TRACE(name);
        RecordProbe dialog;
        dialog.setMode(eGridStrategyModeReadOnly);
        StrategyPtr record = strategy(name);
        record->m_strMainCode = "SH600000";
        dialog.setParam(record);
        EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u(name));
        check(dialog);
    }
    SCOPED_TRACE("framework");
    RecordProbe dialog;
    dialog.setMode(eGridStrategyModeReadOnly);
    dialog.setParam(framework());
    check(dialog);
}

TEST_F(Dialog, EditModeKeepsAFrameworkTradesAccountLocked)
{
    CStrategySettingDialog dialog;
    dialog.setMode(eGridStrategyModeEdit);
    dialog.setParam(framework());
    // The account is read from the loaded record and is not the placeholder, which is the
    // condition for locking it in this mode.
    EXPECT_EQ(combo(&dialog, "m_pAccountCombo")->currentText(), "10010001");
    for (const char* name : {"m_pStrategyCombo", "m_pAccountCombo", "m_pAccountTypeCombo", "m_pCreditTradeTypeCombo"})
        EXPECT_FALSE(find<QWidget>(&dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pOkButton")->isEnabled());
}

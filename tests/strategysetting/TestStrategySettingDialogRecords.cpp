// SPDX-License-Identifier: MIT
#include "tests/strategysetting/StrategySettingDialogFixture.h"

using namespace dialogtest;

TEST_F(Dialog, FrameworkRecordRoundTripsWithItsTaggedEntries)
{
    RecordProbe dialog;
    dialog.setMode(eGridStrategyModeEdit);
    // The revolve list shows the record's white list and writes its rows back.
    FrameworkPtr in = framework();
    // The flag goes with the list below: with it set, the revolve rows come from m_vecWhiteList.
    // The 0 on 601318 makes that row the paused one, and 399999 is the code that gets dropped on
    // saving.
    in->m_bUseWhiteList = 1;
    in->m_vecWhiteList = {stock("SH", "600000", 500), stock("SH", "601318", 300, 0), stock("SZ", "399999", 100)};
    dialog.setParam(in);

    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u("日内回转"));
    EXPECT_EQ(combo(&dialog, "m_pAccountCombo")->currentText(), "10010001");
    EXPECT_EQ(find<QLineEdit>(&dialog, "m_pLossLimitEdit")->text(), "20000") << "truncated toward zero";
    EXPECT_TRUE(find<CCheckBox>(&dialog, "m_pNetBuyCheck")->isChecked());
    EXPECT_FALSE(find<CCheckBox>(&dialog, "m_pNetSellCheck")->isChecked()) << "-1 is a limit that is off";
    // isHidden asks for the widget's own hide state, so it gives a useful answer even while the
    // dialog is not on screen, where isVisible would be false for every child.
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pLossLimitEdit")->isHidden());
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pBalanceTimeEdit")->isHidden());

    // Stocks as the revolve editor writes them: enabled and paused; it leaves
    // out the stock the host does not know.
    FrameworkPtr out(new TradeInterfaceData);
    // A failed getParam ends the test here, since the field checks below would then read an
    // untouched record.
    ASSERT_TRUE(dialog.getParam(out));
    EXPECT_EQ(out->m_nId, 7);
    EXPECT_EQ(out->m_strName, "日内回转");
    EXPECT_EQ(out->m_strAccountDisplayId, "10010001");
    EXPECT_EQ(out->m_strAccountKey, "2_10010001");
    EXPECT_EQ(out->m_nAccountType, 2);
    EXPECT_EQ(out->m_strMainCode, "SH600000");
    EXPECT_EQ(out->m_nPeriod, 300);
    EXPECT_EQ(out->m_nHiddenA, 3);
    // The value needs 64 bits: cut to 32 bits anywhere on the way it would come back as 0.
    EXPECT_EQ(out->m_nHiddenB, 1LL << 40);
    EXPECT_EQ(out->m_nHiddenC, -5);
    EXPECT_EQ(out->m_nHiddenD, 99);
    EXPECT_TRUE(out->m_bAutoBalance);
    EXPECT_EQ(out->m_nBalanceTime, 930);
    EXPECT_TRUE(out->m_bAutoRun);
    EXPECT_TRUE(out->m_bStopOnDaySwitch);
    EXPECT_TRUE(out->m_bLossStop);
    EXPECT_TRUE(out->m_bBalanceOnLossStop);
    EXPECT_DOUBLE_EQ(out->m_dLossLimit, 20000);
    EXPECT_EQ(out->m_nCreditTradeType, 0) << "not a credit account";
    // The comparison covers order as well as content: stock rows first, then the two net limits,
    // the market value and the commission entries. The switched-off net sell limit is still
    // written, as -1. Only the enabled row enters the market value: 500 x 11.86 x 100 is 593000,
    // and the 300 of the paused row add nothing.
    const std::vector<std::pair<std::string, qint64>> expected = {
        {"SH/600000", 500},          {"SH/601318", 300},
        {"xxxxxx/xxxxxx", 1000000},
        {"yyyyyy/yyyyyy", -1},       {"marketvalue/marketvalue", 593000}, // 500 x 11.86 x 100
        {"commission/SZ000001", 250}, {"commission/SH600000", 0},         // no rate known
    };
    EXPECT_EQ(tags(out), expected);
    // The pointer is checked with ASSERT because the next line dereferences it. The tagged entry
    // must name the same account as the record itself.
    ASSERT_NE(out->m_vecStocks.back()->m_pAccountInfo, nullptr);
    EXPECT_EQ(out->m_vecStocks.back()->m_pAccountInfo->getKey(), "2_10010001");
}

// Covers the emptiest record: no stocks, no limits, no commission entries. The three remaining
// tags are still written, with -1 for a limit that is off and 0 for the market value.
TEST_F(Dialog, FrameworkRecordWithoutLookupOrSwitchesStoresMinusOne)
{
    // The constructor copies the profile text, so replace edits the copy and leaves kProfile as it
    // is. The new key is put in front of an existing one, which keeps the JSON valid. The dialog
    // is created after the load, so it works with the changed profile.
    testhost::loadProfile(
        QByteArray(kProfile).replace("\"localFrameworks\"", "\"commissionLookup\": false, \"localFrameworks\""));
    RecordProbe dialog;
    FrameworkPtr in = framework();
    in->m_vecStocks.clear();
    in->m_bLossStop = false;     // check 8 stays on, but counts only under the loss stop
    // Times are stored as hour x 100 + minute, so 930 is 9:30. A value of -1 means unset; the edit
    // then shows 14:45, and saving writes 1445 rather than -1.
    in->m_nBalanceTime = -1;
    dialog.setParam(in);
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pBalanceOnLossCheck")->isHidden());
    EXPECT_EQ(find<QTimeEdit>(&dialog, "m_pBalanceTimeEdit")->time(), QTime(14, 45));

    FrameworkPtr out(new TradeInterfaceData);
    ASSERT_TRUE(dialog.getParam(out));
    EXPECT_FALSE(out->m_bBalanceOnLossStop);
    EXPECT_EQ(out->m_nBalanceTime, 1445);
    const std::vector<std::pair<std::string, qint64>> expected = {
        {"xxxxxx/xxxxxx", -1}, {"yyyyyy/yyyyyy", -1}, {"marketvalue/marketvalue", 0}};
    EXPECT_EQ(tags(out), expected);
}

// A stored balance time that is no time of day (25:99) shows and saves 14:45,
// as an unset one does; the time edit ignores an invalid time, so the time of
// the trade shown before must not stay.
TEST_F(Dialog, FrameworkBalanceTimeThatIsNoTimeOfDayShowsTheDefault)
{
    RecordProbe dialog;
    FrameworkPtr first = framework();
    // Loading a valid 9:30 first makes a leftover visible: without it, a 14:45 after the second
    // record could just be the edit's starting value.
    first->m_nBalanceTime = 930;
    dialog.setParam(first);
    ASSERT_EQ(find<QTimeEdit>(&dialog, "m_pBalanceTimeEdit")->time(), QTime(9, 30));
    FrameworkPtr in = framework();
    in->m_nBalanceTime = 2599;
    dialog.setParam(in);
    EXPECT_EQ(find<QTimeEdit>(&dialog, "m_pBalanceTimeEdit")->time(), QTime(14, 45));
    FrameworkPtr out(new TradeInterfaceData);
    ASSERT_TRUE(dialog.getParam(out));
    EXPECT_EQ(out->m_nBalanceTime, 1445);
}

// The period is matched as the 64-bit value stored: 2^32 + 60 is no period of
// the list (cut to int it would be 60, "1分钟"), so the entry shown stays.
TEST_F(Dialog, FrameworkPeriodBeyondIntMatchesNoEntry)
{
    RecordProbe dialog;
    dialog.setParam(framework()); // 300
    const QString shown = combo(&dialog, "m_pPeriodCombo")->currentText();
    FrameworkPtr in = framework();
    // The cast comes before the shift because shifting a 32-bit int by 32 is undefined. The result
    // is 4294967356, whose low 32 bits are 60.
    in->m_nPeriod = (qint64(1) << 32) + 60;
    dialog.setParam(in);
    EXPECT_EQ(combo(&dialog, "m_pPeriodCombo")->currentText(), shown);
    // Needed beside the check above: had the list stood on "1分钟" from the start, a shortened
    // period would have matched the same entry and gone unnoticed.
    EXPECT_NE(combo(&dialog, "m_pPeriodCombo")->currentText(), u("1分钟"));
}

// The same for a strategy record and for a formula's default period taken
// when the trader chooses the formula: after a 5-minute entry, 2^32 + 60
// keeps "5分钟" shown.
TEST_F(Dialog, StrategyPeriodsBeyondIntMatchNoEntry)
{
    const qint64 beyondInt = (qint64(1) << 32) + 60;
    for (const char* how : {"record", "formula chosen"}) {
        SCOPED_TRACE(how);
        RecordProbe dialog;
        choose(&dialog, "m_pStrategyCombo", "双均线策略"); // its formula's period: 300
        ASSERT_EQ(combo(&dialog, "m_pPeriodCombo")->currentData().toLongLong(), 300);
        // Wrapped in std::string so that the text is compared; two const char pointers would
        // compare by address.
        if (std::string(how) == "record") {
            StrategyPtr in = strategy("双均线策略");
            in->m_nPeriod = beyondInt;
            dialog.setParam(in);
        } else {
            // The formula's default has to change before the choice, because choosing the formula
            // is what reads it.
            CFormulaOperateManager::instance()->getFormula(u("无参公式"))->m_nPeriod = beyondInt;
            choose(&dialog, "m_pStrategyCombo", "无参公式");
        }
        EXPECT_EQ(combo(&dialog, "m_pPeriodCombo")->currentData().toLongLong(), 300)
            << combo(&dialog, "m_pPeriodCombo")->currentText().toStdString();
    }
}

// Counterpart to the first round trip, where an account of type 2 saved a credit trade type of 0:
// on this account of type 3 the selector is shown and the stored value survives.
TEST_F(Dialog, FrameworkRecordOnACreditAccountCarriesTheCreditTradeType)
{
    RecordProbe dialog;
    FrameworkPtr in = framework("20020001", "3_20020001");
    in->m_nAccountType = 3;
    in->m_nCreditTradeType = 3;
    dialog.setParam(in);
    EXPECT_TRUE(shown(&dialog, "m_pCreditTradeTypeCombo"));
    FrameworkPtr out(new TradeInterfaceData);
    ASSERT_TRUE(dialog.getParam(out));
    EXPECT_EQ(out->m_nCreditTradeType, 3);
}

TEST_F(Dialog, FrameworkRecordIsRefusedWhenTheHostLacksItsParts)
{
    struct Case {
        const char* why;
        const char* name;
        const char* account;
        const char* key;
        const char* code;
    };
    // Each row spoils one part and keeps the others usable, so a refusal can be put down to that
    // part. SZ399999 as main code refuses the whole record, whereas the same code in the white
    // list merely loses its row.
    const std::vector<Case> cases = {
        {"unknown code", "日内回转", "10010001", "2_10010001", "SZ399999"},
        {"framework the user may not store", "篮子交易", "10010001", "2_10010001", "SH600000"},
        {"account not in the data centre", "日内回转", "10010003", "2_10010003", "SH600000"},
        {"account without info", "日内回转", "10010004", "2_10010004", "SH600000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RecordProbe dialog;
        FrameworkPtr in = framework(c.account, c.key);
        in->m_strName = c.name;
        in->m_strMainCode = c.code;
        dialog.setParam(in);
        // The record is still displayed although it cannot be saved; the refusal comes from
        // getParam, not from setParam.
        EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u(c.name)) << "a locked framework is shown";
        FrameworkPtr out(new TradeInterfaceData);
        EXPECT_FALSE(dialog.getParam(out));
        StrategyPtr asStrategy(new CTradeStrategyData);
        if (std::string(c.name) == "日内回转")
            EXPECT_FALSE(dialog.getParam(asStrategy)) << "a framework makes no strategy record";
    }
}

TEST_F(Dialog, StrategyRecordRoundTripsThroughTheFormulaWidget)
{
    RecordProbe dialog;
    StrategyPtr in = strategy("双均线策略");
    CFormulaParam param;
    param.m_strName = "SHORT";
    param.m_dValue = 8;
    param.m_dMax = 100;
    // The list holds a single parameter, so the size check after saving also catches one that was
    // added or lost on the way through the widget.
    in->m_pParams->m_vecParams = {param};
    dialog.setParam(in);

    EXPECT_EQ(find<QLineEdit>(&dialog, "m_pLoginDelayEdit")->text(), "10") << "a delay of 1 shows as 10";
    EXPECT_TRUE(shown(&dialog, "m_pPoolTypeRow"));
    EXPECT_EQ(find<CFormulaParamVisualizeWidget>(&dialog, "m_pFormulaParamWidget")->params().at(0).m_dValue, 8);

    StrategyPtr out(new CTradeStrategyData);
    ASSERT_TRUE(dialog.getParam(out));
    EXPECT_EQ(out->m_nId, 11);
    EXPECT_EQ(out->m_strName, u("双均线策略"));
    EXPECT_EQ(out->m_strMainCode, "SH510300");
    EXPECT_EQ(out->m_nPeriod, 900);
    EXPECT_EQ(out->m_nHiddenA, 4);
    EXPECT_EQ(out->m_nHiddenB, 5);
    EXPECT_EQ(out->m_nHiddenC, 6);
    EXPECT_EQ(out->m_nHiddenD, 8);
    EXPECT_EQ(out->m_strAccountDisplayId, "10010001");
    EXPECT_EQ(out->m_nAccountType, 2);
    EXPECT_TRUE(out->m_bAutoRun);
    EXPECT_TRUE(out->m_bAutoBalance);
    EXPECT_EQ(out->m_nBalanceTime, 1445) << "an unset time shows and saves 14:45";
    EXPECT_EQ(out->m_nTradeMode, 1);
    EXPECT_EQ(out->m_nFutureDirection, 1);
    EXPECT_EQ(out->m_nSecurityPoolType, 49);
    EXPECT_EQ(out->m_nLoginDelay, 10);
    EXPECT_TRUE(out->m_bCancelOnStop);
    EXPECT_EQ(out->m_strRemark, u("备注"));
    EXPECT_EQ(out->m_nModelType, 3);
    EXPECT_EQ(out->m_nScriptType, 1);
    ASSERT_NE(out->m_pParams, nullptr);
    // Compares the pointers, not the contents: a shared set would let later changes to the saved
    // record reach the loaded one.
    EXPECT_NE(out->m_pParams, in->m_pParams) << "a new parameter set";
    EXPECT_EQ(out->m_pParams->m_strName, u("双均线策略"));
    EXPECT_EQ(out->m_pParams->m_strAccount, "10010001");
    ASSERT_EQ(out->m_pParams->m_vecParams.size(), 1u);
    EXPECT_DOUBLE_EQ(out->m_pParams->m_vecParams[0].m_dValue, 8);
}

TEST_F(Dialog, StrategyRecordDetailsMapAsRecorded)
{
    struct Case {
        const char* name;
        int loginDelay;
        int balanceTime;
        const char* shownDelay;
        qint64 storedPeriod;
    };
    // Login delays of 0 show as 10, while 2 and 30 show unchanged. A balance time of 5 is 00:05
    // and must not be taken for unset. The period of 900 is kept for the first strategy, but the
    // two enhanced ones store 0.
    const std::vector<Case> cases = {
        {"网格策略", 0, 930, "10", 900},
        {"增强网格策略", 2, 1500, "2", 0},
        {"增强网格策略V2", 30, 5, "30", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordProbe dialog;
        StrategyPtr in = strategy(c.name);
        in->m_nLoginDelay = c.loginDelay;
        in->m_nBalanceTime = c.balanceTime;
        dialog.setParam(in);
        EXPECT_EQ(find<QLineEdit>(&dialog, "m_pLoginDelayEdit")->text(), c.shownDelay);
        StrategyPtr out(new CTradeStrategyData);
        ASSERT_TRUE(dialog.getParam(out));
        EXPECT_EQ(out->m_nBalanceTime, c.balanceTime);
        EXPECT_EQ(out->m_nPeriod, c.storedPeriod);
    }
}

TEST_F(Dialog, StrategyRecordNamedLikeAFrameworkKeepsTheStrategyEntry)
{
    RecordProbe dialog;
    // A strategy other than the first framework is chosen beforehand, so that a match by name
    // alone, which would jump to the framework entry "日内回转", shows up as a change.
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    dialog.setParam(strategy("日内回转"));
    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u("网格策略"));
}

TEST_F(Dialog, NewParamResetsTheFrameworkSide)
{
    RecordProbe dialog;
    // A full record is loaded first so that there is something to reset; on a fresh dialog the
    // checks below could pass without newParam doing anything.
    dialog.setParam(framework());
    dialog.newParam();
    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->currentIndex(), 0);
    EXPECT_EQ(combo(&dialog, "m_pAccountCombo")->currentIndex(), 0);
    EXPECT_EQ(combo(&dialog, "m_pPeriodCombo")->currentIndex(), 0);
    EXPECT_EQ(find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->getStockCode(), "SH000300");
    // The auto-balance check is left out of this list on purpose: newParam may switch it on,
    // depending on the chosen framework.
    for (const char* name : {"m_pAutoRunCheck", "m_pStopOnSwitchCheck", "m_pLossCheck", "m_pBalanceOnLossCheck",
                             "m_pNetBuyCheck", "m_pNetSellCheck"})
        EXPECT_FALSE(find<CCheckBox>(&dialog, name)->isChecked()) << name;
    EXPECT_TRUE(find<QWidget>(&dialog, "m_pLossLimitEdit")->isHidden()) << "hidden with its switch";
    EXPECT_EQ(find<QTimeEdit>(&dialog, "m_pBalanceTimeEdit")->time(), QTime(14, 45));
    EXPECT_EQ(find<QLineEdit>(&dialog, "m_pLossLimitEdit")->text(), "0");

    FrameworkPtr out(new TradeInterfaceData);
    // newParam has put the account list back to its first entry, so an account is picked by hand
    // before saving. This comes after the checks on the reset state, which it would otherwise
    // disturb.
    choose(&dialog, "m_pAccountTypeCombo", "股票账号");
    choose(&dialog, "m_pAccountCombo", "10010001");
    ASSERT_TRUE(dialog.getParam(out));
    EXPECT_EQ(out->m_nId, -1);
    EXPECT_EQ(out->m_nHiddenB, 0);
    EXPECT_EQ(out->m_strMainCode, "SH000300");
}

// The host keeps a framework entry's identity by its UUID; an edit hands it
// back unchanged.
TEST_F(Dialog, FrameworkRecordKeepsItsStoredUuid)
{
    RecordProbe dialog;
    dialog.setMode(eGridStrategyModeEdit);
    FrameworkPtr in = framework();
    in->m_strUuid = "6f1c2a9e-3b7d-4c52-9a1e-0d4b8f2e7c31";
    dialog.setParam(in);
    FrameworkPtr out(new TradeInterfaceData);
    ASSERT_TRUE(dialog.getParam(out));
    EXPECT_EQ(out->m_strUuid, in->m_strUuid);

    // The same dialog is used again, because a UUID kept from the record loaded above could leak
    // into the new trade only here.
    dialog.newParam();
    FrameworkPtr fresh(new TradeInterfaceData);
    choose(&dialog, "m_pAccountTypeCombo", "股票账号");
    choose(&dialog, "m_pAccountCombo", "10010001");
    ASSERT_TRUE(dialog.getParam(fresh));
    EXPECT_EQ(fresh->m_strUuid, "") << "a new trade gets its UUID from the host";
}

// A new trade takes the store's first auto-balance switch for the framework
// it stands on, also when that is the entry the list already showed.
TEST_F(Dialog, NewParamAppliesTheFirstAutoBalanceOfTheChosenFramework)
{
    CStrategySettingDialog dialog;
    dialog.setMode(eGridStrategyModeNew);
    // Makes sure the framework is already the current entry. Selecting the current index again
    // emits no change signal in Qt, so newParam cannot rely on that signal to apply the switch.
    ASSERT_EQ(combo(&dialog, "m_pStrategyCombo")->currentText(), u("日内回转"));
    dialog.newParam();
    EXPECT_TRUE(find<CCheckBox>(&dialog, "m_pBalanceCheck")->isChecked());
    EXPECT_FALSE(find<QWidget>(&dialog, "m_pBalanceTimeEdit")->isHidden());
}

// Stored limits beyond what the edits hold are clamped into their range.
TEST_F(Dialog, StoredLimitsOutsideTheEditRangeAreClamped)
{
    struct Case {
        double lossLimit;
        qint64 netBuy;
        const char* shownLoss;
        const char* shownNetBuy;
    };
    // The range is 0 to 2147483647, and the second row sits exactly on its upper end. The loss
    // limit is a double, so it must be clamped before it is converted: casting 1e300 or NaN to an
    // integer is undefined. NaN also fails every comparison and has to end up as 0.
    const Case cases[] = {
        {5e9, 1LL << 40, "2147483647", "2147483647"},
        {2147483647.0, 2147483647, "2147483647", "2147483647"},
        {-3.5, -7, "0", "0"},
        {1e300, 12, "2147483647", "12"},
        {std::nan(""), 0, "0", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lossLimit);
        RecordProbe dialog;
        FrameworkPtr in = framework();
        in->m_dLossLimit = c.lossLimit;
        // The net buy limit has no field of its own in the record; it travels as the quantity of
        // this tagged entry, which here replaces the whole stock list.
        in->m_vecStocks = {stock("xxxxxx", "xxxxxx", c.netBuy)};
        dialog.setParam(in);
        EXPECT_EQ(find<QLineEdit>(&dialog, "m_pLossLimitEdit")->text(), c.shownLoss);
        EXPECT_EQ(find<QLineEdit>(&dialog, "m_pNetBuyEdit")->text(), c.shownNetBuy);
    }
}

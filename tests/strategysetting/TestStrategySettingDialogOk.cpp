// SPDX-License-Identifier: MIT
#include "tests/strategysetting/StrategySettingDialogFixture.h"

#include "gridparam/CGridParamEditorBase.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"

#include <QFile>

using namespace dialogtest;

TEST_F(Dialog, OkWithoutAccountOnlyShowsTheTip)
{
    Answers answers(QMessageBox::Ok);
    HostRecords host;
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    dialog.show();
    find<CPushButton>(&dialog, "m_pOkButton")->click();
    // A missing account is reported by a tip and not by a message box, which is why answers.asked
    // has to stay empty.
    EXPECT_EQ(CMessageTip::lastText(), u("请选择账号"));
    EXPECT_TRUE(answers.asked.isEmpty());
    EXPECT_TRUE(host.ids.empty());
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(Dialog, OkDeliversTheRecordForTheModeAndCloses)
{
    struct Case {
        const char* strategy;
        EGridStrategyMode mode;
        int value;
    };
    // One case for each kind of record: a value of 1 comes with a strategy record and an empty
    // text, a value of 0 with a framework record and the account key as text. The id is the
    // dialog's mode in both.
    for (const Case& c : {Case {"网格策略", eGridStrategyModeNew, 1}, Case {"日内回转", eGridStrategyModeEdit, 0}}) {
        SCOPED_TRACE(c.strategy);
        Answers answers(QMessageBox::Ok);
        HostRecords host;
        CStrategySettingDialog dialog;
        dialog.setMode(c.mode);
        FrameworkPtr stored = framework(); // the account key and UUID the host gets back with a framework
        stored->m_strUuid = "0b7e4d1a-2c3f-4e5a-8b6c-7d8e9f0a1b2c";
        // Loaded in the grid case too, so that case also shows that the strategy chosen
        // afterwards, not the record loaded first, decides the kind of record delivered.
        dialog.setParam(stored);
        choose(&dialog, "m_pStrategyCombo", c.strategy);
        choose(&dialog, "m_pAccountCombo", "10010001");
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH600000");
        // Fills the grid editor with values that pass the checks; as it opens it has no base price
        // and the grid case would be refused.
        dialog.findChild<CGridTradeParamWidget*>()->setParam(tradableGrid());
        dialog.show();
        find<CPushButton>(&dialog, "m_pOkButton")->click();

        // An ASSERT, because the following lines read element 0 of the recorded lists.
        ASSERT_EQ(host.ids.size(), 1u);
        EXPECT_EQ(host.ids[0], c.mode);
        EXPECT_EQ(host.values[0], c.value);
        if (c.value == 1) {
            EXPECT_EQ(host.texts[0], QString());
            ASSERT_EQ(host.strategies.size(), 1u);
            EXPECT_EQ(host.strategies[0]->m_strName, u("网格策略"));
            EXPECT_EQ(host.strategies[0]->m_strAccountDisplayId, "10010001");
        } else {
            EXPECT_EQ(host.texts[0], "2_10010001");
            ASSERT_EQ(host.frameworks.size(), 1u);
            EXPECT_EQ(host.frameworks[0]->m_strAccountKey, "2_10010001");
            // The dialog shows no UUID, so it has to carry the one from the loaded record over
            // into the record it delivers.
            EXPECT_EQ(host.frameworks[0]->m_strUuid, stored->m_strUuid);
        }
        EXPECT_TRUE(answers.asked.isEmpty());
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST_F(Dialog, OkRefusesAnAccountWithoutModelTrading)
{
    Answers answers(QMessageBox::Ok);
    HostRecords host;
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "网格策略");
    choose(&dialog, "m_pAccountTypeCombo", "股票账号");
    choose(&dialog, "m_pAccountCombo", "10010002");
    dialog.show();
    find<CPushButton>(&dialog, "m_pOkButton")->click();
    // The permission is the only thing reported although this test sets neither a main code nor a
    // base price, so the account is checked ahead of those.
    EXPECT_EQ(answers.asked, QStringList({u("账号10010002没有模型交易功能的权限，不能下单！")}));
    EXPECT_TRUE(host.ids.empty());
    EXPECT_TRUE(dialog.isVisible());
}

// A record that cannot be used keeps the dialog open with what the trader typed,
// sends nothing and says why.
TEST_F(Dialog, OkWithARecordThatCannotBeUsedStaysOpenAndSaysWhy)
{
    struct Case {
        const char* why;
        const char* strategy; // chosen in a new trade; null: an edited record of that name
        const char* record;
        const char* account;
        const char* code;
        const char* message;
    };
    // Each row has one fault and is otherwise usable, so the single message expected can be traced
    // to it. Accounts 10010003 and 10010004 are listed in the combo and can be chosen; what they
    // lack shows up only at "确定".
    const std::vector<Case> cases = {
        {"unknown code", "网格策略", nullptr, "10010001", "SZ399999", "主图代码SZ399999无效,请重新选择"},
        // The host may enable "确定" again; the locked framework is still not stored.
        {"framework the user may not store", "篮子交易", nullptr, "10010001", "SH600000",
         "当前用户不能保存交易框架篮子交易"},
        {"account not in the data centre", "日内回转", nullptr, "10010003", "SH600000",
         "账号10010003的资金数据不可用,不能保存"},
        {"account without info", "日内回转", nullptr, "10010004", "SH600000", "账号10010004没有账号信息,不能保存"},
        {"edited strategy no longer listed", nullptr, "已下架策略", "10010001", "SH600000",
         "策略已下架策略已不在策略列表中,不能保存"},
        {"edited framework no longer listed", nullptr, "已下架框架", "10010001", "SH600000",
         "策略已下架框架已不在策略列表中,不能保存"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Answers answers(QMessageBox::Ok);
        HostRecords host;
        CStrategySettingDialog dialog;
        if (c.strategy) {
            choose(&dialog, "m_pAccountTypeCombo", "股票账号");
            choose(&dialog, "m_pAccountCombo", c.account);
            choose(&dialog, "m_pStrategyCombo", c.strategy);
        } else if (std::string(c.record) == "已下架框架") {
            // A name missing from the list cannot be picked in the combo, so it has to arrive in a
            // loaded record. Frameworks and formula strategies have different record types, hence
            // the two branches.
            dialog.setMode(eGridStrategyModeEdit);
            FrameworkPtr record = framework(c.account);
            record->m_strName = c.record;
            dialog.setParam(record);
        } else {
            dialog.setMode(eGridStrategyModeEdit);
            StrategyPtr record = strategy(c.record);
            record->m_strAccountDisplayId = u(c.account);
            dialog.setParam(record);
        }
        // Set after the record is loaded, so the code of the case replaces whatever main code the
        // record brought along.
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode(c.code);
        // Needed for the locked framework, whose button is disabled: click() would do nothing
        // there and no message would appear.
        dialog.setBtnOKState(true);
        dialog.show();
        find<CPushButton>(&dialog, "m_pOkButton")->click();
        EXPECT_TRUE(host.ids.empty());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(answers.asked, QStringList({u(c.message)}));
    }
}

// A new trade chosen the way a trader does: strategy, account type, account,
// main code; the editor shown keeps its defaults unless `params` is given.
struct NewTrade {
    const char* strategy;
    // Null where the strategy settles the account type itself, as 期货网格 does; openNewTrade() then
    // leaves that combo alone.
    const char* accountType;
    const char* account;
    const char* code;
};

// The order is part of the setup. newParam() starts the trade afresh, the strategy may fix the
// account type, and the type decides which accounts are listed, so the account can be chosen only
// after both. The dialog is shown here because the tests later use isVisible() to tell whether it
// was closed.
static void openNewTrade(CStrategySettingDialog& dialog, const NewTrade& trade)
{
    dialog.newParam();
    Dialog::choose(&dialog, "m_pStrategyCombo", trade.strategy);
    if (trade.accountType)
        Dialog::choose(&dialog, "m_pAccountTypeCombo", trade.accountType);
    Dialog::choose(&dialog, "m_pAccountCombo", trade.account);
    Dialog::find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode(trade.code);
    dialog.show();
}

// Every grid editor left as it opens holds no base price: "确定" keeps the
// dialog open, delivers nothing and lists every fault in the preview's words.
TEST_F(Dialog, OkRefusesAGridThatCannotTradeAndNamesEveryFault)
{
    struct Case {
        NewTrade trade;
        std::vector<const char*> faults;
    };
    // The faults are parts of the message, not the whole of it. The spacing is written with
    // decimals that suit the code: 0.00 for SH600000, 0.0000 for the option and a plain 0 for the
    // futures contract.
    const std::vector<Case> cases = {
        {{"网格策略", "股票账号", "10010001", "SH600000"},
         {"买入基准价格未设置（0）", "卖出基准价格未设置（0）", "买入网格间距为 0.00", "买入基准价差为 0.00"}},
        {{"期权网格", "股票期权账号", "30030001", "SH10009865"},
         {"买入基准价格未设置（0）", "卖出网格间距为 0.0000"}},
        {{"增强网格策略", "股票账号", "10010001", "SH510300"}, {"买入基准价格未设置（0）"}},
        {{"增强网格策略V2", "股票账号", "10010001", "SH510300"}, {"卖出基准价格未设置（0）"}},
        {{"期货网格", nullptr, "80012345", "SHFErb2605"},
         {"开仓（买入开仓）基准价格未设置（0）", "平仓（卖出平仓）基准价格未设置（0）", "网格间距为 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trade.strategy);
        // Answered with Yes on purpose: even a trader who agrees must not get the grid saved,
        // since this box is a refusal and not a question.
        Answers answers(QMessageBox::Yes);
        HostRecords host;
        CStrategySettingDialog dialog;
        openNewTrade(dialog, c.trade);
        find<CPushButton>(&dialog, "m_pOkButton")->click();
        EXPECT_TRUE(host.ids.empty());
        EXPECT_TRUE(dialog.isVisible());
        // The faults come together in one box, not in one box each.
        ASSERT_EQ(answers.asked.size(), 1);
        EXPECT_TRUE(answers.asked[0].startsWith(u("网格参数有误,不能保存:"))) << answers.asked[0].toStdString();
        for (const char* fault : c.faults)
            EXPECT_TRUE(answers.asked[0].contains(u(fault))) << fault << " in " << answers.asked[0].toStdString();
    }
}

// The preview's notes about the account do not refuse the grid: the trader
// is asked whether to save anyway; 是 saves, 否 goes back to the dialog.
TEST_F(Dialog, OkAsksWhetherToSaveAGridWithNotes)
{
    for (QMessageBox::StandardButton answer : {QMessageBox::Yes, QMessageBox::No}) {
        SCOPED_TRACE(answer);
        Answers answers(answer);
        HostRecords host;
        CStrategySettingDialog dialog;
        openNewTrade(dialog, {"网格策略", "股票账号", "10010001", "SH600000"});
        boost::shared_ptr<CFromulaExpandData> set = tradableGrid();
        // Two orders give the 200股 of the expected message, so one order stands for 100 shares.
        set->m_nSellOrderCount = 2; // 200 shares to sell; the account holds none
        dialog.findChild<CGridTradeParamWidget*>()->setParam(set);
        find<CPushButton>(&dialog, "m_pOkButton")->click();
        ASSERT_EQ(answers.asked.size(), 1);
        EXPECT_TRUE(answers.asked[0].contains(u("卖出队列需要 200股，超过可用持仓 0股"))) << answers.asked[0].toStdString();
        EXPECT_TRUE(answers.asked[0].endsWith(u("是否仍然保存?")));
        // Here the answer decides, unlike with faults: Yes delivers one record and closes the
        // dialog, No delivers nothing and leaves it open.
        EXPECT_EQ(host.ids.size(), answer == QMessageBox::Yes ? 1u : 0u);
        EXPECT_EQ(dialog.isVisible(), answer != QMessageBox::Yes);
    }
}

// A grid trade needs a main code that trades for the strategy on the chosen
// account, a revolve trade an account whose list it can load; other formulas
// chart any code.
TEST_F(Dialog, OkRefusesAMainCodeThatDoesNotFitTheStrategyOrTheAccount)
{
    struct Case {
        NewTrade trade;
        const char* message; // null: handed over
    };
    const std::vector<Case> cases = {
        {{"网格策略", "股票账号", "10010001", "SH000300"}, "主图代码SH000300是指数,不能用于网格交易"},
        {{"期货网格", nullptr, "80012345", "SH600000"}, "主图代码SH600000不是期货合约,不能用于期货网格"},
        {{"期权网格", "股票账号", "10010001", "SH600000"}, "主图代码SH600000不是期权,不能用于期权网格"},
        {{"网格策略", "股票账号", "10010001", "SH10009865"}, "主图代码SH10009865不是股票、基金或债券,不能用于网格策略"},
        {{"期权网格", "股票账号", "10010001", "SH10009865"},
         "账号10010001是股票账号,不能交易主图代码SH10009865(期权)"},
        {{"网格策略", "期货账号", "80012345", "SH600000"},
         "账号80012345是期货账号,不能交易主图代码SH600000(股票、基金或债券)"},
        // A revolve trade trades its stock list: the account decides, and
        // its main code only charts (an index too).
        {{"日内回转", "股票期权账号", "30030001", "SH600000"},
         "账号30030001是股票期权账号,日内回转只能用于股票账号或信用账号"},
        {{"双均线策略", "股票账号", "10010001", "SH000300"}, nullptr},
        {{"日内回转", "股票账号", "10010001", "SH600000"}, nullptr},
        {{"日内回转", "股票账号", "10010001", "SH000300"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.trade.strategy) + " " + c.trade.code);
        Answers answers(QMessageBox::Ok);
        HostRecords host;
        CStrategySettingDialog dialog;
        openNewTrade(dialog, c.trade);
        find<CPushButton>(&dialog, "m_pOkButton")->click();
        if (c.message) {
            EXPECT_EQ(answers.asked, QStringList({u(c.message)}));
            EXPECT_TRUE(host.ids.empty());
            EXPECT_TRUE(dialog.isVisible());
        } else {
            EXPECT_TRUE(answers.asked.isEmpty()) << answers.asked.join('|').toStdString();
            EXPECT_EQ(host.ids.size(), 1u);
        }
    }
}

// A stored futures grid whose close limit lies under its base is opened as
// stored (the editor keeps the limit) and refused at "确定" instead of being
// rewritten without a word.
TEST_F(Dialog, OkRefusesAStoredFuturesGridWithALimitOnTheWrongSide)
{
    // Yes would accept a mere note, so an empty host.ids proves that the limit counts as a fault.
    Answers answers(QMessageBox::Yes);
    HostRecords host;
    CStrategySettingDialog dialog;
    dialog.setMode(eGridStrategyModeEdit);
    StrategyPtr record = strategy("期货网格");
    record->m_strMainCode = "SHFErb2605";
    record->m_strAccountDisplayId = "80012345";
    // 1 is the item data of 期货账号, and direction 0 is 做多, where closing means selling. That is why
    // the expected message speaks of 卖出平仓.
    record->m_nAccountType = 1;
    record->m_nFutureDirection = 0;
    CFromulaExpandData& set = *record->m_pParams;
    // The opening side is in order: buying starts at 3150 and its limit of 3000 lies below that.
    set.m_dBuyBasePrice = 3150;
    set.m_dFutureBuyLimitPrice = 3000;
    set.m_nBuyOrderVolume = 1;
    set.m_nBuyOrderCount = 2;
    set.m_dSellBasePrice = 3170;
    // The closing side is the faulty one: selling starts at 3170 and should have its limit above
    // that, but 3100 lies 70 below.
    set.m_dFutureSellLimitPrice = 3100;
    set.m_nSellOrderVolume = 1;
    set.m_nSellOrderCount = 2;
    set.m_dGridSpacing = 10;
    set.m_dBaseSpread = 10;
    dialog.setParam(record);
    dialog.show();
    find<CPushButton>(&dialog, "m_pOkButton")->click();
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_TRUE(answers.asked[0].contains(u("平仓最高价 3100 低于平仓（卖出平仓）基准价格 3170")))
        << answers.asked[0].toStdString();
    EXPECT_TRUE(host.ids.empty());
    EXPECT_TRUE(dialog.isVisible());
}

// On the shell's sample profile every grid kind can be set up as a trader
// finds it: the formula's parameters on a main code and an account that
// trade it are handed over (after the notes, if any, are answered 是).
TEST_F(Dialog, EveryGridKindOfTheSampleProfileCanBeHandedOver)
{
    testhost::loadSampleProfile();
    testhost::tempAppDir();
    // The account type goes with the code: the option trades on a 股票期权账号 and the futures contract
    // on account 80012345. 增强网格策略 is run on a 信用账号, so the credit path is covered as well.
    const NewTrade trades[] = {
        {"网格策略", "股票账号", "10010001", "SH600000"},       {"期权网格", "股票期权账号", "30030001", "SH10009865"},
        {"比例网格", "股票账号", "10010001", "SH510300"},       {"增强网格策略", "信用账号", "20020001", "SH510300"},
        {"增强网格策略V2", "股票账号", "10010001", "SH510300"}, {"期货网格", nullptr, "80012345", "SHFErb2605"},
    };
    for (const NewTrade& trade : trades) {
        SCOPED_TRACE(trade.strategy);
        Answers answers(QMessageBox::Yes);
        HostRecords host;
        CStrategySettingDialog dialog;
        openNewTrade(dialog, trade);
        // The trader types the formula's parameters of the sample.
        CFormulaOperateManager* formulas = CFormulaOperateManager::instance();
        formulas->loadFormulaExpandData(u(trade.strategy));
        // Read after loadFormulaExpandData(), which fetches the set for this formula; the ASSERT
        // below keeps a null set away from the editors.
        const boost::shared_ptr<CFromulaExpandData> set = formulas->getFormulaExpandData(u(trade.strategy));
        ASSERT_TRUE(set);
        for (CGridParamEditorBase* editor : dialog.findChildren<CGridParamEditorBase*>()) {
            // The dialog holds editors for several grid kinds at once. The set belongs only to the
            // one the chosen strategy shows, which isVisibleTo() picks out.
            if (editor->isVisibleTo(&dialog))
                editor->setParam(set);
        }
        find<CPushButton>(&dialog, "m_pOkButton")->click();
        EXPECT_EQ(host.ids.size(), 1u) << answers.asked.join('|').toStdString();
        // Notes are allowed here and answered with Yes. A text with 网格参数有误 would be the refusal,
        // so it is ruled out by name.
        for (const QString& text : answers.asked)
            EXPECT_FALSE(text.contains(u("网格参数有误"))) << text.toStdString();
    }
}

// The sample's stored trades, opened with 编辑 and saved unchanged:
// TestStrategySettingDialogMarkets.cpp.

TEST_F(Dialog, OkWithAnEmptyStrategyListAsksForAStrategy)
{
    // No rights are granted, so the strategy list stays empty, while the account and the
    // instrument are supplied. That leaves the strategy as the one thing missing at "确定".
    testhost::loadProfile(R"({ "userConfig": { "rights": {} },
        "accounts": [ { "key": "2_10010001", "displayId": "10010001", "type": 2 } ],
        "instruments": [ { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01 } ] })");
    Answers answers(QMessageBox::Ok);
    HostRecords host;
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pAccountTypeCombo", "股票账号");
    choose(&dialog, "m_pAccountCombo", "10010001");
    find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH600000");
    dialog.show();
    find<CPushButton>(&dialog, "m_pOkButton")->click();
    EXPECT_TRUE(host.ids.empty());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(answers.asked, QStringList({u("请选择策略")}));
}

TEST_F(Dialog, OkAsksOnceAboutEditedParameters)
{
    for (QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Ok}) {
        SCOPED_TRACE(answer == QMessageBox::Ok ? "save" : "keep the file");
        // Called in both rounds, so that loadFile() below sees only what the current round has
        // written.
        testhost::tempAppDir();
        Answers answers(answer);
        HostRecords host;
        CStrategySettingDialog dialog;
        choose(&dialog, "m_pStrategyCombo", "双均线策略");
        choose(&dialog, "m_pAccountTypeCombo", "股票账号");
        choose(&dialog, "m_pAccountCombo", "10010001");
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH600000");
        auto* params = find<CFormulaParamVisualizeWidget>(&dialog, "m_pFormulaParamWidget");
        auto* model = qobject_cast<QStandardItemModel*>(params->table()->model());
        model->setData(model->index(0, CFormulaParamVisualizeWidget::eColValue), 9.0,
                       CFormulaParamVisualizeWidget::eNumberRole);
        dialog.show();
        find<CPushButton>(&dialog, "m_pOkButton")->click();

        // The whole list is compared, so the question must come exactly once and without another
        // message.
        EXPECT_EQ(answers.asked, QStringList({u("参数被修改,是否保存?")}));
        boost::shared_ptr<CFromulaExpandData> file = CFromulaExpandData::loadFile(u("双均线策略"));
        if (answer == QMessageBox::Ok) {
            ASSERT_NE(file, nullptr);
            EXPECT_DOUBLE_EQ(file->m_vecParams.at(0).m_dValue, 9);
        } else {
            // loadFile() gives null when there is no file for the formula, which is how the
            // refusal to save is seen.
            EXPECT_EQ(file, nullptr) << "nothing saved";
        }
        ASSERT_EQ(host.strategies.size(), 1u);
        EXPECT_DOUBLE_EQ(host.strategies[0]->m_pParams->m_vecParams.at(0).m_dValue, 9)
            << "the record carries the edited values, saved or not";
    }
}

TEST_F(Dialog, SaveParamsWritesTheFormulasSet)
{
    CStrategySettingDialog dialog;
    choose(&dialog, "m_pStrategyCombo", "双均线策略");
    auto* params = find<CFormulaParamVisualizeWidget>(&dialog, "m_pFormulaParamWidget");
    auto* model = qobject_cast<QStandardItemModel*>(params->table()->model());
    // Row 1 is the second parameter, so the file is checked at index 1 below.
    model->setData(model->index(1, CFormulaParamVisualizeWidget::eColValue), 30.0,
                   CFormulaParamVisualizeWidget::eNumberRole);
    find<CPushButton>(&dialog, "save_param_button")->click();

    boost::shared_ptr<CFromulaExpandData> file = CFromulaExpandData::loadFile(u("双均线策略"));
    ASSERT_NE(file, nullptr);
    EXPECT_DOUBLE_EQ(file->m_vecParams.at(1).m_dValue, 30);
    EXPECT_FALSE(params->isCellValueChange()) << "saved edits are no longer unsaved";

    choose(&dialog, "m_pStrategyCombo", "网格策略"); // no formula widget, nothing saved
    find<CPushButton>(&dialog, "save_param_button")->click();
    // The button is pressed on a grid as well, where it must not create a file under the grid's
    // name.
    EXPECT_EQ(CFromulaExpandData::loadFile(u("网格策略")), nullptr);
}

// Where the parameter set cannot be written, the trader hears so and keeps the
// edits; "确定" then hands nothing over until the trader decides again.
TEST_F(Dialog, FailedParameterSaveKeepsTheEditsAndSaysSo)
{
    for (bool viaOk : {false, true}) {
        SCOPED_TRACE(viaOk ? "asked by 确定" : "保存参数");
        // A file stands where the data directory should be.
        const QString blocker = testhost::tempDir() + "/appdata";
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Closed at once; the file only has to exist, its content does not matter.
        file.close();
        CHostDirectories::instance()->setAppDataDir(blocker);

        Answers answers(QMessageBox::Ok);
        HostRecords host;
        CStrategySettingDialog dialog;
        choose(&dialog, "m_pStrategyCombo", "双均线策略");
        choose(&dialog, "m_pAccountTypeCombo", "股票账号");
        choose(&dialog, "m_pAccountCombo", "10010001");
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH600000");
        auto* params = find<CFormulaParamVisualizeWidget>(&dialog, "m_pFormulaParamWidget");
        auto* model = qobject_cast<QStandardItemModel*>(params->table()->model());
        model->setData(model->index(1, CFormulaParamVisualizeWidget::eColValue), 30.0,
                       CFormulaParamVisualizeWidget::eNumberRole);
        dialog.show();
        find<CPushButton>(&dialog, viaOk ? "m_pOkButton" : "save_param_button")->click();

        // An ASSERT, because back() must not be called on an empty list. By way of "确定" the
        // question about saving comes first and the failure after it, so the last text is the one
        // to read in both rounds.
        ASSERT_FALSE(answers.asked.isEmpty());
        EXPECT_TRUE(answers.asked.back().startsWith(u("保存失败"))) << answers.asked.back().toStdString();
        EXPECT_GT(answers.asked.back().size(), u("保存失败").size()) << "the reason is given";
        // The flag stays set, so the edits still count as unsaved and the next "确定" can ask about
        // them again.
        EXPECT_TRUE(params->isCellValueChange());
        EXPECT_DOUBLE_EQ(params->params().at(1).m_dValue, 30);
        // A failed save is not the same as answering No: there the record goes out with the edited
        // values, here it is held back.
        EXPECT_TRUE(host.ids.empty());
        EXPECT_TRUE(dialog.isVisible());
    }
}

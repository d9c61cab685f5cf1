// SPDX-License-Identifier: MIT
#include "tests/strategysetting/StrategySettingDialogFixture.h"

using namespace dialogtest;

TEST_F(Dialog, StrategyListHoldsFrameworksThenSystemThenOwnStrategies)
{
    CStrategySettingDialog dialog;
    CComboBox* box = combo(&dialog, "m_pStrategyCombo");
    // The number is the item data. Formulas from the system catalogue carry their script type, and
    // a framework carries 2, or -2 when the user may see it but not store trades with it, as with
    // 篮子交易.
    const std::vector<std::pair<const char*, int>> expected = {
        {"日内回转", 2},     {"篮子交易", -2},     {"本地回转", 2},       {"网格策略", 1},
        {"期权网格", 1},     {"比例网格", 1},      {"增强网格策略", 1},   {"增强网格策略V2", 1},
        {"期货网格", 1},     {"双均线策略", 1},    {"无参公式", 1},       {"MACD策略", 0},
        {"我的均线突破", 3},
    };
    // Must be an ASSERT: the loop indexes expected by the combo's count and would run past its end
    // if the list were longer.
    ASSERT_EQ(box->count(), static_cast<int>(expected.size())) << texts(box).join(',').toStdString();
    for (int i = 0; i < box->count(); ++i) {
        EXPECT_EQ(box->itemText(i), u(expected[i].first)) << i;
        EXPECT_EQ(box->itemData(i).toInt(), expected[i].second) << expected[i].first;
    }
    CUiResource* theme = CUiResource::instance();
    // QIcon has no equality operator. Equal cache keys mean both are copies of one icon, so the
    // theme has to hand out the same icon on repeated calls.
    EXPECT_EQ(box->itemIcon(0).cacheKey(), theme->getIcon("ic_img_formula_cplus").cacheKey());
    EXPECT_EQ(box->itemIcon(2).cacheKey(), theme->getIcon("ic_img_formula_cplus").cacheKey());
    EXPECT_EQ(box->itemIcon(3).cacheKey(), theme->getIcon("ic_img_formula_python").cacheKey());
    EXPECT_EQ(box->itemIcon(11).cacheKey(), theme->getIcon("ic_img_formula_vba").cacheKey());
}

TEST_F(Dialog, StrategyListFollowsTheRights)
{
    struct Case {
        const char* rights;
        QStringList expected;
    };
    // The system catalogue needs both of its rights; with either one alone the list stays empty.
    // The other three rights each open their own source without help.
    const std::vector<Case> cases = {
        {R"("hasShowTradeFrameworkPermission": true)", {u("日内回转"), u("篮子交易")}},
        {R"("hasLocalShowTradeFrameworkPermission": true)", {u("日内回转"), u("本地回转")}},
        {R"("hasSystemStrategyAuth": true)", {}},
        {R"("hasShowSystemStrategyAuth": true)", {}},
        {R"("hasSystemStrategyAuth": true, "hasShowSystemStrategyAuth": true)",
         {u("网格策略"), u("算法T0"), u("MACD策略")}},
        {R"("hasShowMineStrategyAuth": true)", {u("我的均线突破")}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rights);
        // %1 takes the rights of the case. An empty string leaves an empty object, which is still
        // valid JSON and grants nothing.
        const QString json = QString(R"({ "userConfig": { "rights": { %1 } },
            "catalogs": { "系统策略": [ { "name": "网格策略", "scriptType": 1, "modelType": 5 },
                                        { "name": "算法T0", "scriptType": 1, "modelType": 5 },
                                        { "name": "MACD策略", "scriptType": 0, "modelType": 3 } ],
                          "我的策略": [ { "name": "我的均线突破", "scriptType": 0 } ] },
            "frameworks": [ { "name": "日内回转" }, { "name": "篮子交易" } ],
            "localFrameworks": ["日内回转", "本地回转"] })")
                                 .arg(QString::fromUtf8(c.rights));
        testhost::loadProfile(json.toUtf8());
        CStrategySettingDialog dialog;
        EXPECT_EQ(texts(combo(&dialog, "m_pStrategyCombo")), c.expected);
    }
    // Differs from the empty rights above: here the userConfig object itself is absent.
    testhost::loadProfile("{}");
    CStrategySettingDialog dialog;
    EXPECT_EQ(combo(&dialog, "m_pStrategyCombo")->count(), 0) << "no user configuration, no strategies";
}

TEST_F(Dialog, LocalFrameworksAreMatchedCaseSensitively)
{
    testhost::loadProfile(R"({ "userConfig": { "userText": "trader01",
                                 "rights": { "hasShowTradeFrameworkPermission": true,
                                             "hasLocalShowTradeFrameworkPermission": true } },
                               "frameworks": [ { "name": "Alpha", "texts": ["trader01"] }, { "name": "Beta" } ],
                               "localFrameworks": ["Alpha", "alpha", "Gamma", "Gamma"] })");
    CStrategySettingDialog dialog;
    CComboBox* box = combo(&dialog, "m_pStrategyCombo");
    // The store gives Alpha and Beta. Of the local names, Alpha is already listed and dropped,
    // alpha differs in case and is added, and Gamma is added once although it is given twice.
    EXPECT_EQ(texts(box), QStringList({"Alpha", "Beta", "alpha", "Gamma"}));
    // -2 can only come from the store's Alpha, whose texts name the user; a local entry would
    // carry 2.
    EXPECT_EQ(box->itemData(0).toInt(), -2) << "the store's entry is kept";
    EXPECT_EQ(box->itemData(2).toInt(), 2);
}

TEST_F(Dialog, CatalogueFoldersAreFlattenedAndDeniedAlgorithmsLeftOut)
{
    testhost::loadProfile(R"({ "userConfig": { "rights": {}, "deniedStrategies": ["算法T0", "受限目录"] },
        "catalogs": { "测试": [
          { "name": "A", "scriptType": 1 },
          { "folder": "F", "children": [ { "name": "B", "scriptType": 0 },
                                         { "folder": "G", "children": [ { "name": "C", "scriptType": 2 } ] } ] },
          { "name": "算法T0", "scriptType": 1, "modelType": 5 },
          { "name": "算法T1", "scriptType": 1, "modelType": 5 },
          { "name": "受限目录", "scriptType": 1, "modelType": 3 },
          { "name": "D", "scriptType": 1 } ] } })");
    Probe dialog;
    CComboBox* box = combo(&dialog, "m_pStrategyCombo");
    // The profile grants no rights, so the constructor leaves the combo empty and its entries come
    // from this call alone. Folders are walked in place: B and C appear between A and the entries
    // after F, and the folder names themselves are not listed.
    dialog.loadStrategy(CFormulaOperateManager::instance()->getCatalog(u("测试")).get(), box);
    EXPECT_EQ(texts(box), QStringList({"A", "B", "C", u("算法T1"), u("受限目录"), "D"}))
        << "only algorithms (model type 5) are checked by name";
    EXPECT_EQ(box->itemData(2).toInt(), 2);
}

TEST_F(Dialog, FixedListsHoldTheirEntriesAndData)
{
    CStrategySettingDialog dialog;
    CComboBox* type = combo(&dialog, "m_pAccountTypeCombo");
    EXPECT_EQ(texts(type),
              QStringList({u("请选择账号类型"), u("股票账号"), u("期货账号"), u("信用账号"), u("股票期权账号"),
                           u("沪港通账号"), u("深港通账号")}));
    // The placeholder has no data. An invalid QVariant reads as 0 through toInt(), so code that
    // must tell it from a real type should test isValid().
    EXPECT_FALSE(type->itemData(0).isValid());
    const int typeData[] = {2, 1, 3, 6, 7, 11};
    // The offset of 1 skips the placeholder. Data do not follow the position: 股票账号 at index 1 has
    // 2, 期货账号 at index 2 has 1.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(type->itemData(i + 1).toInt(), typeData[i]);

    CComboBox* period = combo(&dialog, "m_pPeriodCombo");
    const int periods[] = {60,       180,      300,      600, 900, 1800, 3600, 86400, 604800, 2592000,
                           7776000, 15552000, 31536000, 10,  11,  13,   0,    1};
    ASSERT_EQ(period->count(), 18);
    for (int i = 0; i < 18; ++i) {
        // The first 17 names come from getCycleName() by position, not by period value; the entry
        // at index 17 has a text of its own.
        EXPECT_EQ(period->itemText(i), i < 17 ? getCycleName(i) : u("扩展分笔"));
        EXPECT_EQ(period->itemData(i).toInt(), periods[i]) << i;
    }

    struct List {
        const char* name;
        QStringList texts;
        std::vector<int> data;
    };
    // The credit trade types count from 1, so their data is the index plus 1, while in the other
    // two lists data and index agree.
    const std::vector<List> lists = {
        {"m_pTradeModeCombo", {u("担保品买卖"), u("两融买卖")}, {0, 1}},
        {"m_pFutureDirectionCombo", {u("做多(买入开仓/卖出平仓)"), u("做空(卖出开仓/买入平仓)")}, {0, 1}},
        {"m_pCreditTradeTypeCombo", {u("担保品买卖"), u("优先担保品买卖"), u("优先融资买入")}, {1, 2, 3}},
    };
    for (const List& list : lists) {
        CComboBox* box = combo(&dialog, list.name);
        EXPECT_EQ(texts(box), list.texts) << list.name;
        for (int i = 0; i < box->count(); ++i)
            EXPECT_EQ(box->itemData(i).toInt(), list.data[static_cast<size_t>(i)]) << list.name;
    }
    auto* pool = find<CRadioButtonGroup>(&dialog, "m_pPoolTypeGroup");
    EXPECT_EQ(pool->checkedId(), 48);
    // Guards the text() call in the next check, since button() returns null for an id the group
    // does not have.
    ASSERT_NE(pool->button(49), nullptr);
    EXPECT_EQ(pool->button(49)->text(), u("专项"));
}

// A new dialog stands on "请选择账号类型", whose selection lists the accounts
// of type 0; each account type lists its own accounts by their display ids.
TEST_F(Dialog, AccountTypesGainTheUsShareTypeOnlyForATraderWhoHasSuchAnAccount)
{
    testhost::loadProfile(R"({ "userConfig": {}, "accounts": [
        { "key": "2_10010001", "displayId": "10010001", "type": 2 },
        { "key": "12_60060001", "displayId": "60060001", "type": 12 } ] })");
    CStrategySettingDialog dialog;
    CComboBox* type = combo(&dialog, "m_pAccountTypeCombo");
    ASSERT_EQ(type->count(), 8);
    EXPECT_EQ(type->itemText(7), u("美股账号"));
    EXPECT_EQ(type->itemData(7).toInt(), 12);
    type->setCurrentIndex(7);
    EXPECT_EQ(texts(combo(&dialog, "m_pAccountCombo")), QStringList({u("请选择账号"), QStringLiteral("60060001")}));
}

// A new dialog stands on "请选择账号类型", whose selection lists the accounts
// of type 0; each account type lists its own accounts by their display ids.
TEST_F(Dialog, AccountListFollowsTheAccountType)
{
    CStrategySettingDialog dialog;
    CComboBox* accounts = combo(&dialog, "m_pAccountCombo");
    EXPECT_EQ(texts(accounts), QStringList({u("请选择账号")}));

    choose(&dialog, "m_pAccountTypeCombo", "股票账号");
    EXPECT_EQ(texts(accounts), QStringList({u("请选择账号"), "10010001", "10010002", "10010003", "10010004"}));
    EXPECT_FALSE(accounts->itemData(0).isValid());
    // The text is the display id, but the data is the account key: the account type, an underscore
    // and the id. Type 2 and 10010002 give 2_10010002.
    EXPECT_EQ(accounts->itemData(2).toString(), "2_10010002");

    choose(&dialog, "m_pAccountTypeCombo", "期货账号");
    EXPECT_EQ(texts(accounts), QStringList({u("请选择账号"), "80012345"}));
    EXPECT_EQ(accounts->itemData(1).toString(), "1_80012345");

    // This type has no account in the fixture's profile. The futures account listed before must be
    // gone, leaving the placeholder.
    choose(&dialog, "m_pAccountTypeCombo", "深港通账号");
    EXPECT_EQ(texts(accounts), QStringList({u("请选择账号")}));
}

TEST_F(Dialog, CreditTradeTypeMapsOntoItsEntries)
{
    Probe dialog;
    CComboBox* credit = combo(&dialog, "m_pCreditTradeTypeCombo");
    // The order matters because the combo keeps its state between calls. 1, 2 and 3 select entries
    // 0, 1 and 2. 0 moves the combo from entry 1 back to entry 0, while 9 leaves entry 1 as the 2
    // before it had set it.
    const std::vector<std::pair<int, int>> cases = {{2, 1}, {0, 0}, {3, 2}, {1, 0}, {-1, 0}, {4, 0}, {2, 1}, {9, 1}};
    for (const auto& c : cases) {
        dialog.setCurrentTradeType(c.first);
        EXPECT_EQ(credit->currentIndex(), c.second) << c.first;
    }
}

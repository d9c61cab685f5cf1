// SPDX-License-Identifier: MIT
#include "StrategySettingDialogFixture.h"

#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "strategyparam/CStrategyParamSettingWidget.h"
#include "strategysetting/CTradeSaveService.h"

using namespace dialogtest;

namespace {

// What a trader sets up on either door for a grid trade: the code, and the
// grid editor's set (null: the editor as it opens, with no base price).
struct GridTrade {
    const char* code;
    boost::shared_ptr<CFromulaExpandData> set;
};

// The boxes "确定" of the dialog showed, and whether it handed a record over.
QStringList okOnDialog(const GridTrade& trade, QMessageBox::StandardButton answer, bool* handedOver)
{
    Answers answers(answer);
    HostRecords host;
    CStrategySettingDialog dialog;
    dialog.newParam();
    Dialog::choose(&dialog, "m_pStrategyCombo", "网格策略");
    Dialog::choose(&dialog, "m_pAccountTypeCombo", "股票账号");
    Dialog::choose(&dialog, "m_pAccountCombo", "10010001");
    Dialog::find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode(trade.code);
    if (trade.set)
        dialog.findChild<CGridTradeParamWidget*>()->setParam(trade.set);
    dialog.show();
    Dialog::find<CPushButton>(&dialog, "m_pOkButton")->click();
    *handedOver = !host.ids.empty();
    return answers.asked;
}

// The boxes the home page's save showed, and whether it stored the trade.
QStringList saveOnPanel(const GridTrade& trade, QMessageBox::StandardButton answer, bool* stored)
{
    Answers answers(answer);
    CStrategyParamSettingWidget panel;
    panel.setMode(eGridStrategyModeNew);
    panel.newParam();
    Dialog::choose(&panel, "m_pStrategyCombo", "网格策略");
    // The panel names its accounts in the host's words; the key is the same.
    CComboBox* accounts = Dialog::combo(&panel, "m_pAccountCombo");
    accounts->setCurrentIndex(accounts->findData(QStringLiteral("2_10010001")));
    Dialog::find<COpSelectCodeWidget>(&panel, "m_pCodeWidget")->setStockCode(trade.code);
    if (trade.set)
        panel.findChild<CGridTradeParamWidget*>()->setParam(trade.set);
    const bool saved = panel.saveStrategyParam();
    *stored = !CStrategyTradeManager::instance()->strategies().empty();
    EXPECT_EQ(saved, *stored);
    // A refusal the trader read in a box leaves the caller nothing to say.
    if (!saved)
        EXPECT_TRUE(panel.lastSaveError().isEmpty()) << panel.lastSaveError().toStdString();
    return answers.asked;
}

} // namespace

// The home page's save and the dialog's "确定" are two doors to the same
// checks: what one refuses the other refuses, in the same box, and a grid
// with notes is asked about the same way (是 saves, 否 does not).
TEST_F(Dialog, PanelSaveRefusesAndAsksExactlyAsOkDoes)
{
    boost::shared_ptr<CFromulaExpandData> withNotes = tradableGrid();
    withNotes->m_nSellOrderCount = 2; // 200 shares to sell; the account holds none
    struct Case {
        const char* label;
        GridTrade trade;
        QMessageBox::StandardButton answer;
        const char* firstBox; // the start of the one box shown; null: none
        bool saved;
    };
    const std::vector<Case> cases = {
        {"index as main code", {"SH000300", tradableGrid()}, QMessageBox::Yes, "主图代码SH000300是指数,不能用于网格交易",
         false},
        {"base prices and spacing 0", {"SH600000", nullptr}, QMessageBox::Yes, "网格参数有误,不能保存:", false},
        {"notes, answered 否", {"SH600000", withNotes}, QMessageBox::No, "委托预览提示:", false},
        {"notes, answered 是", {"SH600000", withNotes}, QMessageBox::Yes, "委托预览提示:", true},
        {"a grid that trades", {"SH600000", tradableGrid()}, QMessageBox::Yes, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testhost::loadProfile(kProfile);
        bool handedOver = false;
        const QStringList dialogBoxes = okOnDialog(c.trade, c.answer, &handedOver);
        bool stored = false;
        const QStringList panelBoxes = saveOnPanel(c.trade, c.answer, &stored);
        EXPECT_EQ(handedOver, c.saved);
        EXPECT_EQ(stored, c.saved);
        EXPECT_EQ(panelBoxes, dialogBoxes);
        if (c.firstBox) {
            ASSERT_EQ(panelBoxes.size(), 1);
            EXPECT_TRUE(panelBoxes[0].startsWith(u(c.firstBox))) << panelBoxes[0].toStdString();
        } else {
            EXPECT_TRUE(panelBoxes.isEmpty());
        }
    }
}

// An edit equal to the stored trade writes nothing, so the trade keeps the
// time of its last real change; one changed field stores it.
TEST_F(Dialog, AnEditThatChangesNothingWritesNothing)
{
    const qint64 longAgo = 1000;
    StrategyPtr stored(new CTradeStrategyData);
    stored->m_nId = 5;
    stored->m_strName = u("网格策略");
    stored->m_strMainCode = "SH600000";
    stored->m_strAccountDisplayId = "10010001";
    stored->m_pParams = tradableGrid();
    CStrategyTradeManager* manager = CStrategyTradeManager::instance();
    QString error;
    ASSERT_TRUE(CTradeSaveService::restoreStrategy(StrategyPtr(new CTradeStrategyData(*stored)), longAgo, error));

    StrategyPtr same(new CTradeStrategyData(*stored));
    same->m_pParams.reset(new CFromulaExpandData(*stored->m_pParams));
    bool unchanged = false;
    ASSERT_TRUE(CTradeSaveService::storeStrategy(eGridStrategyModeEdit, same, error, &unchanged));
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(manager->changedAt(5), longAgo);

    StrategyPtr changed(new CTradeStrategyData(*same));
    changed->m_pParams.reset(new CFromulaExpandData(*stored->m_pParams));
    changed->m_pParams->m_dGridSpacing = 0.2;
    ASSERT_TRUE(CTradeSaveService::storeStrategy(eGridStrategyModeEdit, changed, error, &unchanged));
    EXPECT_FALSE(unchanged);
    EXPECT_GT(manager->changedAt(5), longAgo);

    FrameworkPtr original = framework();
    original->m_strUuid = "stored-uuid";
    ASSERT_TRUE(CTradeSaveService::restoreFramework(FrameworkPtr(new TradeInterfaceData(*original)), longAgo, error));
    FrameworkPtr edited(new TradeInterfaceData(*original));
    edited->m_strUuid.clear(); // as handed over by a form that never saw it
    ASSERT_TRUE(CTradeSaveService::storeFramework(eGridStrategyModeEdit, edited, original, error, &unchanged));
    EXPECT_TRUE(unchanged);
    EXPECT_EQ(CTradeFrameworkSource::instance()->changedAt("日内回转", "2_10010001"), longAgo);
}

// A framework trade's identity: an edit keeps the stored entry's id and
// UUID (a fresh UUID when it had none), a new trade gets a fresh UUID of its
// own whatever the record brought (a copy brings its original's).
TEST_F(Dialog, FrameworkTradesKeepOrGetTheirUuidByMode)
{
    struct Case {
        const char* label;
        EGridStrategyMode mode;
        const char* storedUuid; // null: nothing stored
        const char* handedUuid;
        bool keepsStored;
    };
    const std::vector<Case> cases = {
        {"edit keeps the stored UUID", eGridStrategyModeEdit, "stored-uuid", "", true},
        {"edit ignores a handed UUID", eGridStrategyModeEdit, "stored-uuid", "other", true},
        {"edit of an entry without one", eGridStrategyModeEdit, "", "", false},
        {"new trade", eGridStrategyModeNew, nullptr, "", false},
        {"copy of a stored trade", eGridStrategyModeNew, nullptr, "stored-uuid", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testhost::loadProfile(kProfile);
        FrameworkPtr original;
        if (c.storedUuid) {
            original = framework();
            original->m_strUuid = c.storedUuid;
            CTradeFrameworkSource::instance()->insertInterface(original);
        }
        FrameworkPtr record = framework();
        record->m_strUuid = c.handedUuid;
        record->m_bAutoRun = true; // a change, so that the edit is written
        QString error;
        ASSERT_TRUE(CTradeSaveService::storeFramework(c.mode, record, original, error)) << error.toStdString();
        const FrameworkPtr saved = CTradeFrameworkSource::instance()->checkInterface("日内回转", "2_10010001");
        ASSERT_TRUE(saved);
        if (c.keepsStored) {
            EXPECT_EQ(saved->m_strUuid, c.storedUuid);
        } else {
            EXPECT_EQ(saved->m_strUuid.size(), 36u);
            EXPECT_NE(saved->m_strUuid, c.handedUuid);
        }
    }
}

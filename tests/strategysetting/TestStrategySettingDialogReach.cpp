// SPDX-License-Identifier: MIT
// The dialog as a trader reaches it with mouse and keyboard: the code
// suggestions, the default button, the table cells, closing with edits and
// the room a small or scaled screen leaves.
#include "StrategySettingDialogFixture.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QMouseEvent>
#include <QSizeGrip>

#include "hostapi/kit/CScreenArea.h"

#include "hostapi/services/CStrategyTradeManager.h"
#include "strategysetting/CTradeSaveService.h"

#include <cstring>

using namespace dialogtest;

namespace {

QLineEdit* codeLine(QWidget* dialog)
{
    return Dialog::find<COpSelectCodeWidget>(dialog, "m_pCodeWidget")->lineEdit();
}

// The dialog shown, active and with the code line focused.
void focusCodeLine(CStrategySettingDialog& dialog)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    codeLine(&dialog)->setFocus();
    codeLine(&dialog)->clear();
    QApplication::processEvents();
}

// A new trade of a strategy on an account, chosen as the trader does.
struct NewTradeOn {
    const char* strategy;
    const char* accountType; // null: the list as it opens
    const char* account;
};

void openNewTrade(CStrategySettingDialog& dialog, const NewTradeOn& trade)
{
    dialog.newParam();
    Dialog::choose(&dialog, "m_pStrategyCombo", trade.strategy);
    if (trade.accountType)
        Dialog::choose(&dialog, "m_pAccountTypeCombo", trade.accountType);
    Dialog::choose(&dialog, "m_pAccountCombo", trade.account);
}

CGridParamEditorBase* shownGrid(QWidget* dialog)
{
    for (CGridParamEditorBase* editor : dialog->findChildren<CGridParamEditorBase*>()) {
        if (editor->isVisibleTo(dialog))
            return editor;
    }
    return nullptr;
}

} // namespace

// A suggestion picked from the list (a click, or Down and Return) is the code
// a typed one is: "确定" hands the trade over with its key, and the name shows
// once beside it.
TEST_F(Dialog, APickedCodeSuggestionIsHandedOverAsItsKey)
{
    struct Case {
        NewTradeOn trade;
        const char* typed;
        bool byMouse;
        const char* key;
    };
    for (const Case& c : {Case{{"网格策略", "股票账号", "10010001"}, "600000", true, "SH600000"},
                          Case{{"网格策略", "股票账号", "10010001"}, "600000", false, "SH600000"},
                          Case{{"期货网格", nullptr, "80012345"}, "rb26", true, "SHFErb2605"}}) {
        SCOPED_TRACE(std::string(c.trade.strategy) + (c.byMouse ? " mouse" : " keys"));
        Answers answers(QMessageBox::Yes);
        HostRecords host;
        CStrategySettingDialog dialog;
        openNewTrade(dialog, c.trade);
        focusCodeLine(dialog);
        QTest::keyClicks(codeLine(&dialog), c.typed);
        QAbstractItemView* popup = codeLine(&dialog)->completer()->popup();
        ASSERT_TRUE(popup->isVisible());
        if (c.byMouse) {
            QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier,
                              popup->visualRect(popup->model()->index(0, 0)).center());
        } else {
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }
        EXPECT_EQ(codeLine(&dialog)->text(), c.key);
        const bool grid = std::string(c.trade.strategy) == "网格策略";
        if (grid)
            shownGrid(&dialog)->setParam(tradableGrid());
        find<CPushButton>(&dialog, "m_pOkButton")->click();
        for (const QString& text : answers.asked)
            EXPECT_FALSE(text.contains(u("无效"))) << text.toStdString();
        if (grid) {
            ASSERT_EQ(host.strategies.size(), 1u) << answers.asked.join('|').toStdString();
            EXPECT_EQ(host.strategies[0]->m_strMainCode, c.key);
        }
    }
}

// A code typed and left with Tab gives the grid editor the instrument's
// tick, decimals and unit, as a picked one does.
TEST_F(Dialog, ATypedCodeSetsTheEditorsTickAndUnit)
{
    struct Case {
        NewTradeOn trade;
        const char* typed;
        double price;
        const char* shown;
        const char* unit;
    };
    for (const Case& c : {Case{{"期权网格", "股票期权账号", "30030001"}, "10009865", 0.3251, "0.3251", "张"},
                          Case{{"期货网格", nullptr, "80012345"}, "rb2605", 3186, "3186", "手"},
                          Case{{"网格策略", "股票账号", "10010001"}, "510300", 4.712, "4.712", "股"}}) {
        SCOPED_TRACE(c.trade.strategy);
        CStrategySettingDialog dialog;
        openNewTrade(dialog, c.trade);
        // Another code first, so that the typed one is a change.
        find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH601318");
        focusCodeLine(dialog);
        QTest::keyClicks(codeLine(&dialog), c.typed);
        codeLine(&dialog)->completer()->popup()->hide();
        QTest::keyClick(codeLine(&dialog), Qt::Key_Tab);
        EXPECT_EQ(codeLine(&dialog)->text().right(int(std::strlen(c.typed))), c.typed);

        CGridParamEditorBase* grid = shownGrid(&dialog);
        ASSERT_NE(grid, nullptr);
        auto* buy = grid->findChild<CMultiParamsTable*>("m_pBuyTable");
        ASSERT_NE(buy, nullptr);
        buy->setItemDouble(1, c.price);
        EXPECT_EQ(buy->itemText(1), c.shown);
        ASSERT_NE(buy->cellDelegate(3), nullptr);
        EXPECT_EQ(buy->cellDelegate(3)->unit(), u(c.unit));
    }
}

namespace {

// A new grid trade on a stock account that "确定" hands over as it stands.
void openTradableGrid(CStrategySettingDialog& dialog)
{
    openNewTrade(dialog, {"网格策略", "股票账号", "10010001"});
    Dialog::find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH600000");
    shownGrid(&dialog)->setParam(tradableGrid());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
}

} // namespace

// Return in a field is "确定"; Return in a cell being edited commits the cell
// and leaves the dialog open.
TEST_F(Dialog, ReturnInAFieldIsOkAndInACellCommitsTheCell)
{
    {
        Answers answers(QMessageBox::Yes);
        HostRecords host;
        CStrategySettingDialog dialog;
        openTradableGrid(dialog);
        auto* grid = shownGrid(&dialog);
        auto* buy = grid->findChild<CMultiParamsTable*>("m_pBuyTable");
        buy->setFocus();
        buy->edit(buy->model()->index(buy->rowOfItem(1), 1));
        auto* cell = buy->findChild<QDoubleSpinBox*>("param_cell_editor");
        ASSERT_NE(cell, nullptr);
        cell->setFocus();
        cell->selectAll();
        QTest::keyClicks(cell, "11.7");
        QTest::keyClick(cell, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_DOUBLE_EQ(buy->itemDouble(1), 11.7);
        EXPECT_TRUE(host.ids.empty());
        EXPECT_TRUE(dialog.isVisible());

        auto* remark = find<QLineEdit>(&dialog, "m_pLossLimitEdit");
        remark->setFocus();
        QTest::keyClick(remark, Qt::Key_Return);
        ASSERT_EQ(host.strategies.size(), 1u) << answers.asked.join('|').toStdString();
        EXPECT_FALSE(dialog.isVisible());
    }
}

namespace {

// A stored grid trade of the sample profile (its set leaves fields unset),
// opened for editing the way the manager opens it.
void openStoredGrid(CStrategySettingDialog& dialog, int id)
{
    StrategyPtr stored;
    CStrategyTradeManager::instance()->getStrategy(id, stored);
    ASSERT_TRUE(stored && stored->m_pParams);
    dialog.setMode(eGridStrategyModeEdit);
    dialog.setParam(StrategyPtr(new CTradeStrategyData(*stored)));
    dialog.setMode(eGridStrategyModeEdit);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    QApplication::processEvents();
}

} // namespace

// Closing with edits asks first: 继续编辑 keeps the dialog and the edits,
// 放弃修改 closes it; Esc, the title bar's × and "取消" all ask. Opening and
// closing with nothing changed (the editors formatting their cells as they
// show) asks nothing.
TEST_F(Dialog, ClosingWithEditsAsksFirst)
{
    testhost::loadSampleProfile();
    testhost::tempAppDir();
    const auto closeBy = [](CStrategySettingDialog& dialog, const char* how) {
        if (std::string(how) == "Esc")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else if (std::string(how) == "x")
            QTest::mouseClick(dialog.findChild<QWidget*>("dialog_close_button"), Qt::LeftButton);
        else
            QTest::mouseClick(find<CPushButton>(&dialog, "cancel_button"), Qt::LeftButton);
        QApplication::processEvents();
    };
    for (const char* how : {"Esc", "x", "cancel"}) {
        SCOPED_TRACE(how);
        for (int id : {1, 3, 4}) {
            SCOPED_TRACE(id);
            Answers untouched(QMessageBox::Cancel);
            CStrategySettingDialog dialog;
            openStoredGrid(dialog, id);
            closeBy(dialog, how);
            EXPECT_TRUE(untouched.asked.isEmpty()) << untouched.asked.join('|').toStdString();
            EXPECT_FALSE(dialog.isVisible());
        }

        CStrategySettingDialog dialog;
        openStoredGrid(dialog, 1);
        auto* remark = find<QLineEdit>(&dialog, "m_pRemarkEdit");
        remark->setFocus();
        QTest::keyClicks(remark, " v2");
        {
            Answers keepEditing(QMessageBox::Cancel);
            closeBy(dialog, how);
            EXPECT_EQ(keepEditing.asked.size(), 1);
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_TRUE(remark->text().endsWith(" v2"));
        }
        {
            Answers giveUp(QMessageBox::Discard);
            closeBy(dialog, how);
            EXPECT_EQ(giveUp.asked.size(), 1);
            EXPECT_FALSE(dialog.isVisible());
        }
    }

    // A new trade asks too once something is typed.
    Answers keepEditing(QMessageBox::Cancel);
    CStrategySettingDialog dialog;
    dialog.newParam();
    dialog.show();
    QApplication::processEvents();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "nothing typed";
    dialog.show();
    QApplication::processEvents();
    find<COpSelectCodeWidget>(&dialog, "m_pCodeWidget")->setStockCode("SH601318");
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(keepEditing.asked.size(), 1);
}

// "确定" on an edit in which nothing was changed hands back the stored trade
// as it is, so that the store writes nothing and its change time stays.
TEST_F(Dialog, AnUnchangedEditHandsBackTheStoredTrade)
{
    testhost::loadSampleProfile();
    testhost::tempAppDir();
    for (int id : {1, 3, 4}) {
        SCOPED_TRACE(id);
        Answers answers(QMessageBox::Yes);
        HostRecords host;
        CStrategySettingDialog dialog;
        openStoredGrid(dialog, id);
        find<CPushButton>(&dialog, "m_pOkButton")->click();
        ASSERT_EQ(host.strategies.size(), 1u) << answers.asked.join('|').toStdString();
        QString error;
        bool unchanged = false;
        EXPECT_TRUE(CTradeSaveService::storeStrategy(eGridStrategyModeEdit, host.strategies[0], error, &unchanged))
            << error.toStdString();
        EXPECT_TRUE(unchanged);
    }
}

// On a small or scaled screen the dialog takes no more than the available
// area: the rows scroll, "确定" and "取消" stay in sight; a size the trader
// gives it with the size grip stays while the strategy changes.
TEST_F(Dialog, FitsTheScreenAndKeepsTheSizeTheTraderGaveIt)
{
    // 1366×768 at 1× and 1920×1080 at a scale of 2, each less a panel.
    for (const QRect& area : {QRect(0, 0, 1366, 740), QRect(0, 0, 960, 512)}) {
        SCOPED_TRACE(area.height());
        CScreenArea::setOverride(area);
        {
            CStrategySettingDialog dialog;
            dialog.newParam();
            choose(&dialog, "m_pStrategyCombo", "增强网格策略"); // the tallest view, 700
            dialog.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QApplication::processEvents();
            EXPECT_EQ(dialog.height(), std::min(700, area.height()));
            EXPECT_LE(dialog.width(), area.width());
            for (const char* name : {"m_pOkButton", "cancel_button"}) {
                auto* button = find<CPushButton>(&dialog, name);
                EXPECT_TRUE(button->isVisible()) << name;
                EXPECT_TRUE(dialog.rect().contains(QRect(button->mapTo(&dialog, QPoint()), button->size()))) << name;
            }
            auto* scroll = find<QScrollArea>(&dialog, "m_pContentScroll");
            EXPECT_EQ(scroll->verticalScrollBar()->maximum() > 0, dialog.height() < 700);

            // The trader drags the size grip 120 pixels up.
            auto* grip = dialog.findChild<QSizeGrip*>();
            ASSERT_NE(grip, nullptr);
            ASSERT_TRUE(grip->isVisible());
            const int before = dialog.height();
            const QPoint start = grip->rect().center();
            QTest::mousePress(grip, Qt::LeftButton, Qt::NoModifier, start);
            // (QTest's move only moves the cursor; the drag is a move with the button held.)
            const QPoint to = start - QPoint(0, 120);
            QMouseEvent drag(QEvent::MouseMove, to, grip->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(grip, &drag);
            QTest::mouseRelease(grip, Qt::LeftButton, Qt::NoModifier, start - QPoint(0, 120));
            ASSERT_EQ(dialog.height(), before - 120);
            for (const char* strategy : {"网格策略", "无参公式", "日内回转"}) {
                choose(&dialog, "m_pStrategyCombo", strategy);
                EXPECT_EQ(dialog.height(), before - 120) << strategy;
            }
        }
        CScreenArea::setOverride(QRect());
    }
}

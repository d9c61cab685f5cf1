// SPDX-License-Identifier: MIT
#include "common/TestFiles.h"
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/files/CFileClient.h"
#include "hostapi/kit/CDesktopServices.h"
#include "hostapi/kit/CFileDialog.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/CStandardTabControl.h"
#include "hostapi/kit/controls/CCheckBox.h"
#include "hostapi/kit/controls/CComboPushButton.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/tables/CStandardTable.h"
#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CAppConfig.h"
#include "hostapi/services/CDataCenter.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/TraderCenter.h"
#include "hostapi/support/HostLogger.h"
#include "hostapi/support/KitUtils.h"
#include "revolve/CRevolveTradeParamWidget.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QUrl>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <log4cxx/fileappender.h>
#include <log4cxx/simplelayout.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <tuple>

namespace {

using testhost::u;

// Prices: SH600000 10.00, SH600519 1500.00, SH601318 50.00, SZ000001 12.00.
// SH510300 is an ETF (not stock type 100001); SH688888 has no instrument.
const char* const kProfile = R"({
  "clientType": %1,
  "accounts": [
    { "key": "2_A", "type": 2, "positions": [
        { "market": "SH", "code": "600000", "volume": 1000, "canUse": 600, "enable": 500 },
        { "market": "SZ", "code": "000001", "volume": 2000, "canUse": 0, "enable": 300 },
        { "market": "SH", "code": "600519", "volume": 100, "canUse": 100, "enable": 0 },
        { "market": "SH", "code": "510300", "volume": 900, "canUse": 900, "enable": 900 },
        { "market": "SH", "code": "688888", "volume": 100, "canUse": 100, "enable": 100 }
    ] },
    { "key": "3_C", "type": 3, "positions": [
        { "market": "SH", "code": "601318", "volume": 400, "canUse": 300, "enable": 400 } ] },
    { "key": "1_F", "type": 1, "positions": [
        { "market": "SH", "code": "601318", "volume": 400, "canUse": 300, "enable": 400 } ] },
    { "key": "2_NOINFO", "type": 2, "hasAccountInfo": false, "positions": [
        { "market": "SH", "code": "601318", "volume": 400, "canUse": 300, "enable": 400 } ] }
  ],
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "price": 10.0, "stockTypes": [100001] },
    { "market": "SH", "code": "600519", "name": "贵州茅台", "price": 1500.0, "stockTypes": [100001] },
    { "market": "SH", "code": "601318", "name": "中国平安", "price": 50.0, "stockTypes": [100001] },
    { "market": "SZ", "code": "000001", "name": "平安银行", "price": 12.0, "stockTypes": [100001] },
    { "market": "SH", "code": "510300", "name": "沪深300ETF", "price": 4.0, "stockTypes": [100003] }
  ]
})";

// Reaches the protected operations the buttons and the timer run.
class Probe : public CRevolveTradeParamWidget
{
public:
    using CRevolveTradeParamWidget::selectAll;
    using CRevolveTradeParamWidget::slotTimeout;
};

// stop goes straight into m_nStockStop, where 1 means an enabled row and 0 a paused one, the
// reverse of what the name suggests. No account is set here; getParam adds it to the records it
// writes.
boost::shared_ptr<CFrameWorkInstrumentWhiteList> stock(const char* market, const char* code, qint64 volume, int stop)
{
    boost::shared_ptr<CFrameWorkInstrumentWhiteList> record(new CFrameWorkInstrumentWhiteList);
    record->m_strExchangeId = market;
    record->m_strInstrumentId = code;
    record->m_nStrategyVolume = volume;
    record->m_nStockStop = stop;
    return record;
}

// useWhiteList picks the view that setParam opens: 1 for the white list, 0 for the account's
// positions. With an empty account the record serves as a blank for getParam to write into.
boost::shared_ptr<TradeInterfaceData> record(const char* account, unsigned char useWhiteList)
{
    boost::shared_ptr<TradeInterfaceData> data(new TradeInterfaceData);
    data->m_strAccountDisplayId = account;
    data->m_strAccountKey = account;
    data->m_bUseWhiteList = useWhiteList;
    return data;
}

// table and source belong to the widget and die with it. A test that calls build again gets new
// pointers and must look up its row ids afresh.
struct RevolveWidget : ::testing::Test {
    void SetUp() override { build(1); }

    void build(int clientType)
    {
        // The old widget goes before the profile is replaced, so that it does not go on working
        // with host data that has changed beneath it.
        widget.reset();
        testhost::loadProfile(QString::fromUtf8(kProfile).arg(clientType).toUtf8());
        widget.reset(new Probe);
        table = widget->findChild<CStandardTable*>("m_pStockTable");
        source = widget->findChild<CComboPushButton*>("m_pSourceCombo");
        ASSERT_NE(table, nullptr);
        ASSERT_NE(source, nullptr);
    }

    // The row of the stock, -1 when it is not listed.
    int rowOf(const char* code) const
    {
        // The table addresses cells by row id, not by position; rowID turns the one into the
        // other. The id is also what stays the same for a stock across refreshes. Column 3 holds
        // the code without its market.
        for (int index = 0; index < table->rowCount(); ++index) {
            if (table->itemText(table->rowID(index), 3) == code)
                return table->rowID(index);
        }
        return -1;
    }
    // The row's check mark as the trader uses it; null when the row has none.
    struct RowMark {
        // Keeps no state of its own: each call asks the table, so a mark fetched earlier still
        // shows later changes. isEnabled asks about column 0 as a whole, since the lock is set for
        // the column and not for single rows.
        CStandardTable* table;
        int row;
        bool isChecked() const { return table->itemChecked(row, 0); }
        bool isEnabled() const { return table->isColumnCheckable(0); }
        void click() { table->toggleItemCheck(row, 0); }
    };
    // The tests use the result without a null check, so the row passed in must be one that is
    // listed and has a check mark.
    std::unique_ptr<RowMark> box(int row) const
    {
        return table->hasItemCheck(row, 0) ? std::unique_ptr<RowMark>(new RowMark{table, row}) : nullptr;
    }
    // The sum is kept as formatted text in the statistics of column 8, the value column. It is
    // empty, not "0.00", for a strategy without an account.
    QString total() const { return table->statText(8); }
    // Event type 5 is a button, named by its id, so the widget need not be shown. Here 0 and 1
    // choose the positions or the white list, 4 enables every row, 5 is the second selection
    // button, 6 and 7 take one or all stocks off the black list, 12 empties the white list and 13
    // opens the help.
    bool click(int id) { return widget->handleEvent(5, id, 0, QString(), nullptr); }
    std::vector<QString> codes() const
    {
        std::vector<QString> shown;
        for (int index = 0; index < table->rowCount(); ++index)
            shown.push_back(table->itemText(table->rowID(index), 3));
        return shown;
    }
    QWidget* button(const char* name) const { return widget->findChild<QWidget*>(name); }

    std::unique_ptr<Probe> widget;
    CStandardTable* table = nullptr;
    CComboPushButton* source = nullptr;
};

} // namespace

TEST_F(RevolveWidget, BuildsTheToolBarAndTableOfEachClientKind)
{
    struct Case {
        int clientType;
        const char* otherSelection;
        int importWidth;
        // Stands for two differences at once: of these two client types, 3 has both the sample
        // button and the refresh timer, and 1 has neither.
        bool sample;
        std::vector<int> widths; // columns 0, 2, 3, 4
        bool autoFitMenu;
    };
    for (const Case& c : {Case{1, "反选", 120, false, {35, 50, 100, 100}, true},
                          Case{3, "全不选", 90, true, {30, 35, 60, 70}, false}}) {
        SCOPED_TRACE(c.clientType);
        build(c.clientType);
        EXPECT_EQ(widget->objectName(), "revolve_trade_param_widget");
        EXPECT_EQ(qobject_cast<CPushButton*>(button("select_all_button"))->text(), u("全选"));
        EXPECT_EQ(qobject_cast<CPushButton*>(button("select_other_button"))->text(), u(c.otherSelection));
        EXPECT_EQ(button("m_pImportWhitelistButton")->width(), c.importWidth);
        EXPECT_EQ(button("m_pDownloadSampleButton") != nullptr, c.sample);
        EXPECT_EQ(widget->findChild<QTimer*>("m_pTimer") != nullptr, c.sample);
        EXPECT_EQ(source->entryText(0), u("账号持仓"));
        EXPECT_EQ(source->entryText(1), u("白名单"));
        ASSERT_EQ(table->columnCount(), 9);
        EXPECT_EQ(table->columnHeader(7), u("策略可用量"));
        EXPECT_EQ(table->columnWidth(0), c.widths[0]);
        EXPECT_EQ(table->columnWidth(2), c.widths[1]);
        EXPECT_EQ(table->columnWidth(3), c.widths[2]);
        EXPECT_EQ(table->columnWidth(4), c.widths[3]);
        EXPECT_EQ((table->flag() & 8) != 0, c.autoFitMenu);
        EXPECT_TRUE(table->isColumnEditable(7));
        auto* tabs = widget->findChild<CStandardTabControl*>("m_pTabControl");
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), u("策略股票清单"));
        EXPECT_TRUE(tabs->isTabHidden(1)) << "the black list is not offered";
    }
    // The last pass of the loop leaves the client type 3 widget in place, which is the one with a
    // timer.
    if (QTimer* timer = widget->findChild<QTimer*>("m_pTimer")) {
        EXPECT_TRUE(timer->isActive());
        EXPECT_EQ(timer->interval(), 500);
    }
}

TEST_F(RevolveWidget, ShowsTheUsableStockPositionsOfTheAccount)
{
    widget->requestAccount("2_A");
    // SZ000001 has nothing usable, SH510300 is no stock, SH688888 no instrument.
    ASSERT_EQ(codes(), (std::vector<QString>{"600000", "600519"}));
    const int row = rowOf("600000");
    EXPECT_EQ(table->itemText(row, 1), u("启用"));
    EXPECT_EQ(table->itemText(row, 2), "SH");
    EXPECT_EQ(table->itemText(row, 4), u("浦发银行"));
    EXPECT_EQ(table->itemLonglong(row, 5), 1000);
    // Client type 1 takes both usable columns from canUse, 600, and not from enable, which is 500.
    // For the same reason 600519 is listed although its enable is 0.
    EXPECT_EQ(table->itemLonglong(row, 6), 600);
    EXPECT_EQ(table->itemLonglong(row, 7), 600);
    EXPECT_EQ(table->itemText(row, 8), "6000.00");
    EXPECT_TRUE(box(row)->isChecked());
    // 600 x 10.00 plus 100 x 1500.00. The 1000 held in column 5 does not enter the sum.
    EXPECT_EQ(total(), "156000.00");
    EXPECT_EQ(source->currentIndex(), 0);
    EXPECT_TRUE(table->isColumnVisible(5));
    // Import and help serve the white list, so they are hidden while the positions are shown.
    EXPECT_TRUE(button("m_pImportWhitelistButton")->isHidden());
    EXPECT_TRUE(button("m_pHelpButton")->isHidden());
}

TEST_F(RevolveWidget, ListsOnlyStockAndCreditAccounts)
{
    // The first three accounts hold the same position, 300 usable at 50.00, so the difference
    // comes from the account: type 3 lists it, type 1 and an account without account info do not.
    // The last key is not in the profile at all.
    struct Case {
        const char* account;
        int rows;
    };
    for (const Case& c : {Case{"3_C", 1}, Case{"1_F", 0}, Case{"2_NOINFO", 0}, Case{"2_UNKNOWN", 0}}) {
        SCOPED_TRACE(c.account);
        // Each pass first fills the table from 2_A. On an empty table, an account that clears the
        // list would look the same as one whose request is ignored.
        widget->requestAccount("2_A");
        widget->requestAccount(c.account);
        EXPECT_EQ(table->rowCount(), c.rows);
        // The list of the account before is gone, and so is its total.
        EXPECT_EQ(total(), c.rows ? "15000.00" : "0.00");
    }
}

TEST_F(RevolveWidget, ClientType3FillsTheListOnTheRefreshWithTheStrategysUsableVolume)
{
    build(3);
    widget->requestAccount("2_A");
    EXPECT_EQ(table->rowCount(), 0) << "the refresh fills the list";
    // The first refresh comes 500 ms later; a loaded machine may be late.
    QElapsedTimer refresh;
    refresh.start();
    while (table->rowCount() == 0 && refresh.elapsed() < 10000)
        QTest::qWait(50);
    // SZ000001: nothing for the strategy but 300 at the exchange; SH600519 the
    // reverse. Both usable columns show the strategy's usable volume.
    ASSERT_EQ(codes(), (std::vector<QString>{"600000", "000001"}));
    const int row = rowOf("600000");
    // Client type 3 lets a position in by its enable volume, here 500, and still fills the
    // quantity from canUse, here 600.
    EXPECT_EQ(table->itemLonglong(row, 6), 600);
    EXPECT_EQ(table->itemLonglong(row, 7), 600);
    EXPECT_EQ(table->itemLonglong(rowOf("000001"), 6), 0);
    EXPECT_EQ(total(), "6000.00") << "SZ000001 is worth its strategy quantity 0";

    // On the white list the refresh leaves the table alone.
    click(1);
    const int shown = table->rowCount();
    widget->slotTimeout();
    EXPECT_EQ(table->rowCount(), shown);
    EXPECT_EQ(source->currentIndex(), 1);
}

TEST_F(RevolveWidget, RefreshKeepsRowsAndValuesTheChangedQuantities)
{
    build(3);
    widget->requestAccount("2_A");
    // The refresh is called directly instead of waiting for the timer. No event loop runs in this
    // test, so the timer does not add refreshes of its own.
    widget->slotTimeout();
    const int row = rowOf("600000");
    box(row)->click(); // paused rows stay paused through refreshes
    box(row)->click();
    ASSERT_EQ(total(), "6000.00");

    auto data = TraderCenter::instance()->dataCenter()->findAccountData("2_A");
    // This is the position object the data center holds, so the next refresh reads the new
    // numbers. Index 0 is 600000, the first position in the profile.
    data->m_vecPositions[0]->m_nCanUseVolume = 200;
    data->m_vecPositions[0]->m_nEnableVolume = 250;
    widget->slotTimeout();
    EXPECT_EQ(rowOf("600000"), row) << "rows are rewritten in place";
    EXPECT_EQ(table->itemLonglong(row, 6), 200);
    EXPECT_EQ(table->itemLonglong(row, 7), 200);
    // 200 x 10.00; the new enable volume of 250 does not become the quantity.
    EXPECT_EQ(table->itemText(row, 8), "2000.00");
    EXPECT_EQ(total(), "2000.00");

    // An enable volume of 0 keeps a stock out of a new list, as it does 600519, but must not drop
    // a row that is already there.
    data->m_vecPositions[0]->m_nEnableVolume = 0;
    widget->slotTimeout();
    EXPECT_EQ(rowOf("600000"), row) << "a stock stays listed until the next requestAccount";
}

TEST_F(RevolveWidget, RefreshKeepsTheQuantityTheUserTyped)
{
    build(3);
    widget->requestAccount("2_A");
    widget->slotTimeout();
    const int row = rowOf("600000");
    // editItem opens the editor on the cell, and Return commits its text. The row must be
    // editable, or editItem returns false.
    ASSERT_TRUE(table->editItem(row, 7));
    auto* editor = widget->findChild<CLineEdit*>("m_pVolumeEditor");
    editor->setText("400");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_EQ(table->itemLonglong(row, 7), 400);
    // The refresh finds 600 usable for this row again; the typed 400 is below that and has to win.
    widget->slotTimeout();
    EXPECT_EQ(table->itemLonglong(row, 7), 400);
    EXPECT_EQ(total(), "4000.00");
}

TEST_F(RevolveWidget, SavedStatusesApplyOnlyWhenTheWhiteListIsChecked)
{
    auto saved = record("2_A", 0);
    // The trailing {} is an empty pointer, which setParam must step over.
    saved->m_vecStocks = {stock("SH", "600000", 400, 1), stock("SH", "600519", 300, 0), {}};
    struct Case {
        bool check;
        bool enabled600000;
        qint64 volume600000;
        bool enabled600519;
        qint64 volume600519;
        const char* total;
    };
    // With checking on, 600000 shows the smaller of 400 and 600, and 600519 is paused, so 400 x
    // 10.00 is the whole total. With checking off the saved rows count for nothing: 600 x 10.00 +
    // 100 x 1500.00 = 156000.00.
    for (const Case& c : {Case{true, true, 400, false, 100, "4000.00"},
                          Case{false, true, 600, true, 100, "156000.00"}}) {
        SCOPED_TRACE(c.check);
        widget->setIsCheckWhiteList(c.check);
        // setParam lists the positions anew on each pass, so the 400 of the first pass does not
        // carry over into the second.
        widget->setParam(saved);
        const int a = rowOf("600000");
        const int b = rowOf("600519");
        EXPECT_EQ(box(a)->isChecked(), c.enabled600000);
        EXPECT_EQ(table->itemLonglong(a, 7), c.volume600000) << "a smaller saved quantity lowers it";
        EXPECT_EQ(box(b)->isChecked(), c.enabled600519);
        EXPECT_EQ(table->itemText(b, 1), c.enabled600519 ? u("启用") : u("暂停"));
        EXPECT_EQ(table->itemLonglong(b, 7), c.volume600519) << "a larger saved quantity does not raise it";
        EXPECT_EQ(total(), c.total);
    }
    // A stock that is not among the saved rows is paused.
    saved->m_vecStocks = {stock("SH", "600519", 100, 1)};
    widget->setIsCheckWhiteList(true);
    widget->setParam(saved);
    EXPECT_FALSE(box(rowOf("600000"))->isChecked());
    EXPECT_EQ(table->itemText(rowOf("600000"), 8), "0.00");

    // Picking "账号持仓" shows every position enabled.
    click(0);
    // The check switch is still on and the saved rows still leave 600000 out, yet choosing the
    // source by hand sets them aside.
    EXPECT_TRUE(box(rowOf("600000"))->isChecked());
    EXPECT_EQ(total(), "156000.00");
}

TEST_F(RevolveWidget, CheckBoxesAndSelectionButtonsMoveTheTotal)
{
    widget->requestAccount("2_A");
    const int a = rowOf("600000");
    const int b = rowOf("600519");
    // A paused row is worth 0.00, so the total falls by 600 x 10.00 and rises by the same amount
    // when the row is enabled again.
    box(a)->click();
    EXPECT_EQ(table->itemText(a, 1), u("暂停"));
    EXPECT_EQ(table->itemText(a, 8), "0.00");
    EXPECT_EQ(total(), "150000.00");
    box(a)->click();
    EXPECT_EQ(table->itemText(a, 1), u("启用"));
    EXPECT_EQ(total(), "156000.00");

    // "反选" swaps an enabled and a paused row.
    box(b)->click();
    // 600000 goes in enabled and 600519 paused. After the swap 600519 counts alone, at 100 x
    // 1500.00.
    click(5);
    EXPECT_FALSE(box(a)->isChecked());
    EXPECT_TRUE(box(b)->isChecked());
    EXPECT_EQ(total(), "150000.00");
    click(4);
    EXPECT_EQ(total(), "156000.00");

    // A notice for a row without a check box does nothing.
    EXPECT_TRUE(widget->handleEvent(69, 15 + 99, 1, QString(), nullptr));
    EXPECT_EQ(total(), "156000.00");
}

TEST_F(RevolveWidget, SelectNoneOfClientType3PausesEveryRow)
{
    build(3);
    widget->requestAccount("2_A");
    widget->slotTimeout();
    // The same button id swaps the marks for client type 1 but clears them all for client type 3.
    click(5);
    for (int index = 0; index < table->rowCount(); ++index) {
        EXPECT_FALSE(box(table->rowID(index))->isChecked());
        EXPECT_EQ(table->itemText(table->rowID(index), 8), "0.00");
    }
    EXPECT_EQ(total(), "0.00");
    click(4);
    // Both rows are enabled again, but 000001 has quantity 0, so 600 x 10.00 is the whole sum.
    EXPECT_EQ(total(), "6000.00");
}

TEST_F(RevolveWidget, EditedQuantityIsBoundedByTheUsablePositionAndValued)
{
    widget->requestAccount("2_A");
    const int row = rowOf("600000");
    auto* editor = widget->findChild<CLineEdit*>("m_pVolumeEditor");
    struct Case {
        const char* typed;
        qint64 quantity;
        const char* value;
        const char* total;
    };
    // 900 is cut to the usable 600, 250 is taken as typed, and 0 is a valid quantity rather than a
    // missing one. Each total is the row's value plus the 150000.00 of 600519.
    for (const Case& c : {Case{"900", 600, "6000.00", "156000.00"}, Case{"250", 250, "2500.00", "152500.00"},
                          Case{"0", 0, "0.00", "150000.00"}}) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(table->editItem(row, 7));
        editor->setText(c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_EQ(table->itemLonglong(row, 7), c.quantity);
        EXPECT_EQ(table->itemText(row, 8), c.value);
        EXPECT_EQ(total(), c.total);
    }
    // A paused row takes the quantity but keeps its value 0.
    box(row)->click();
    ASSERT_TRUE(table->editItem(row, 7));
    editor->setText("100");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(table->itemLonglong(row, 7), 100);
    EXPECT_EQ(table->itemText(row, 8), "0.00");
    EXPECT_TRUE(widget->handleEvent(52, 0, 7, QString(), nullptr)) << "a notice without data is ignored";
}

TEST_F(RevolveWidget, BlackListedStocksLeaveTheListWhileHidden)
{
    widget->requestAccount("2_A");
    auto* blacklist = widget->findChild<CStandardTable*>("m_pBlacklistTable");
    // Event 1085 carries the market and the code joined in its text. The second notice for the
    // same stock must not add a second row.
    widget->handleEvent(1085, 7, 0, "SH600000", nullptr);
    widget->handleEvent(1085, 7, 0, "SH600000", nullptr);
    widget->handleEvent(1085, 7, 0, "SH510300", nullptr); // not a stock
    widget->handleEvent(1085, 7, 0, "SH688888", nullptr); // no instrument
    ASSERT_EQ(blacklist->rowCount(), 1);
    EXPECT_EQ(blacklist->itemText(blacklist->rowID(0), 2), u("浦发银行"));
    EXPECT_EQ(codes().size(), 2u) << "listed stocks show until hiding is switched on";

    // Switch 10 turns hiding on. From here on, each change of the black list also changes the
    // stock table without another switch event.
    widget->handleEvent(69, 10, 1, QString(), nullptr);
    EXPECT_EQ(codes(), (std::vector<QString>{"600519"}));
    EXPECT_EQ(total(), "150000.00");

    click(6); // nothing selected: nothing happens
    EXPECT_EQ(blacklist->rowCount(), 1);
    blacklist->setSelectedRow(blacklist->rowID(0));
    click(6);
    EXPECT_EQ(blacklist->rowCount(), 0);
    // Hiding is still on, so taking the stock off the black list brings its row back at once.
    EXPECT_EQ(codes().size(), 2u);

    widget->handleEvent(1085, 7, 0, "SH600519", nullptr);
    EXPECT_EQ(codes(), (std::vector<QString>{"600000"}));
    click(7);
    EXPECT_EQ(blacklist->rowCount(), 0);
    EXPECT_EQ(codes().size(), 2u);
}

TEST_F(RevolveWidget, WhiteListViewSharesItsRecordsWithTheRecord)
{
    auto saved = record("2_A", 1);
    // 601318 is no position of 2_A and is shown all the same: this view does not need a position.
    // 688888 and the empty pointer are not shown but must stay in the list that getParam returns.
    saved->m_vecWhiteList = {stock("SH", "600000", 500, 1), stock("SH", "601318", 300, 0),
                             stock("SH", "688888", 100, 1), {}};
    // Copies the pointers, not the records, so both lists refer to the same four entries.
    saved->m_vecStocks = saved->m_vecWhiteList;
    widget->setParam(saved);
    ASSERT_EQ(codes(), (std::vector<QString>{"600000", "601318"})) << "records without an instrument are not shown";
    EXPECT_EQ(source->currentIndex(), 1);
    EXPECT_FALSE(table->isColumnVisible(5));
    EXPECT_FALSE(table->isColumnVisible(6));
    EXPECT_FALSE(button("m_pImportWhitelistButton")->isHidden());
    // 500 x 10.00; 601318 is paused and adds nothing.
    EXPECT_EQ(total(), "5000.00");
    EXPECT_FALSE(box(rowOf("601318"))->isChecked());

    // The white list has no usable column: a typed quantity is taken as it is.
    ASSERT_TRUE(table->editItem(rowOf("600000"), 7));
    auto* editor = widget->findChild<CLineEdit*>("m_pVolumeEditor");
    editor->setText("800");
    QTest::keyClick(editor, Qt::Key_Return);
    // 800 x 10.00, although the position has only 600 usable; the bound of the position view does
    // not apply here.
    EXPECT_EQ(total(), "8000.00");

    box(rowOf("600000"))->click();
    auto out = record("", 0);
    widget->getParam(out);
    EXPECT_EQ(out->m_bUseWhiteList, 1);
    // The stocks come from the two rows shown, while the white list keeps all four entries, the
    // hidden and the empty one included.
    ASSERT_EQ(out->m_vecStocks.size(), 2u);
    EXPECT_EQ(out->m_vecStocks[0]->m_strInstrumentId, "600000");
    EXPECT_EQ(out->m_vecStocks[0]->m_nStockStop, 0);
    EXPECT_EQ(out->m_vecStocks[0]->m_nStrategyVolume, 800);
    ASSERT_TRUE(out->m_vecStocks[0]->m_pAccountInfo);
    EXPECT_EQ(out->m_vecStocks[0]->m_pAccountInfo->getKey(), "2_A");
    ASSERT_EQ(out->m_vecWhiteList.size(), 4u);
    EXPECT_EQ(out->m_vecWhiteList[0], saved->m_vecWhiteList[0]) << "the same shared record";
    // The pause and the typed quantity reach the record handed to setParam as well, because its
    // pointers are shared. A caller who needs the old values must copy the entries beforehand.
    EXPECT_EQ(saved->m_vecWhiteList[0]->m_nStockStop, 0);
    EXPECT_EQ(saved->m_vecWhiteList[0]->m_nStrategyVolume, 800);

    click(12);
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(total(), "0.00");
    // out still holds the four entries of the call before, so an empty list shows that getParam
    // overwrites it.
    widget->getParam(out);
    EXPECT_TRUE(out->m_vecWhiteList.empty());
}

TEST_F(RevolveWidget, WritesOneRecordPerShownPositionAndLeavesTheWhiteListAlone)
{
    auto saved = record("2_A", 0);
    saved->m_bRevolveOption = true;
    saved->m_strUuid = "5d2f8c1e-7a4b-4e3d-9c6f-1b2a3c4d5e6f";
    // Names a stock that is also a position, with other values: paused at 50. The position's row
    // writes enabled at 600, and neither may spill into the other.
    saved->m_vecWhiteList = {stock("SH", "600000", 50, 0)};
    widget->setParam(saved);
    box(rowOf("600519"))->click();
    // Starts with the opposite view flag, so the 0 expected below can only come from getParam.
    auto out = record("", 1);
    widget->getParam(out);
    EXPECT_EQ(out->m_bUseWhiteList, 0);
    EXPECT_TRUE(out->m_bRevolveOption);
    EXPECT_EQ(out->m_strUuid, saved->m_strUuid) << "the entry keeps its identity";
    ASSERT_EQ(out->m_vecStocks.size(), 2u);
    EXPECT_EQ(out->m_vecStocks[0]->m_strExchangeId, "SH");
    EXPECT_EQ(out->m_vecStocks[0]->m_nStockStop, 1);
    EXPECT_EQ(out->m_vecStocks[0]->m_nStrategyVolume, 600);
    EXPECT_EQ(out->m_vecStocks[1]->m_nStockStop, 0);
    ASSERT_EQ(out->m_vecWhiteList.size(), 1u);
    EXPECT_EQ(out->m_vecWhiteList[0]->m_nStockStop, 0);
    EXPECT_EQ(out->m_vecWhiteList[0]->m_nStrategyVolume, 50);
}

TEST_F(RevolveWidget, RecordWithoutAccountIsANewStrategy)
{
    widget->requestAccount("2_A");
    // An empty pointer counts as a new strategy: no account, the white-list view and a blank
    // total. The rows of 2_A are there beforehand, so the empty table is the work of this call.
    widget->setParam({});
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_EQ(source->currentIndex(), 1);
    EXPECT_EQ(total(), QString());
    EXPECT_FALSE(button("m_pHelpButton")->isHidden());
    auto out = record("", 0);
    // Old values are put in to show that getParam clears the stocks and the UUID instead of
    // leaving them.
    out->m_vecStocks = {stock("SH", "600000", 1, 1)};
    out->m_strUuid = "stale";
    widget->getParam(out);
    EXPECT_EQ(out->m_bUseWhiteList, 1);
    EXPECT_TRUE(out->m_vecStocks.empty());
    EXPECT_EQ(out->m_strUuid, "") << "a new strategy gets its UUID from the host";
    widget->getParam({}); // nothing to write into

    // An account the host cannot use: the lists stay as they are, the flags are written.
    auto futures = record("1_F", 0);
    futures->m_bRevolveOption = true;
    widget->setParam(futures);
    // Starts with the view flag at 1 and one white-list entry: the flag has to change to 0 while
    // the entry stays.
    auto kept = record("", 1);
    kept->m_vecWhiteList = {stock("SH", "600000", 1, 1)};
    widget->getParam(kept);
    EXPECT_TRUE(kept->m_bRevolveOption);
    EXPECT_EQ(kept->m_bUseWhiteList, 0);
    EXPECT_TRUE(kept->m_vecStocks.empty());
    EXPECT_EQ(kept->m_vecWhiteList.size(), 1u);
}

TEST_F(RevolveWidget, ConsumesItsEventTypesWhateverTheId)
{
    widget->requestAccount("2_A");
    // These ids leave the list as it is, yet the calls return true: the result tells whether the
    // event type belongs to the widget, not whether the id did something. Type 73 does not belong
    // to it.
    for (int id : {8, 99})
        EXPECT_TRUE(click(id));
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_TRUE(widget->handleEvent(69, 11, 1, QString(), nullptr));
    EXPECT_FALSE(widget->handleEvent(73, 0, 1, QString(), nullptr));
    auto out = record("", 0);
    widget->getParam(out);
    EXPECT_TRUE(out->m_bRevolveOption) << "switch 11 sets the revolve option";
}

TEST_F(RevolveWidget, ReadOnlyListAlsoLocksRowsAddedLater)
{
    build(3);
    // The lock is set while the table is still empty. Client type 3 adds its rows on the refresh,
    // and those have to come out locked as well.
    widget->setRowsEditable(false);
    widget->requestAccount("2_A");
    widget->slotTimeout();
    ASSERT_GT(table->rowCount(), 0);
    EXPECT_FALSE(table->isColumnEditable(7));
    EXPECT_FALSE(table->editItem(rowOf("600000"), 7));
    for (int index = 0; index < table->rowCount(); ++index)
        EXPECT_FALSE(box(table->rowID(index))->isEnabled());
    widget->setRowsEditable(true);
    EXPECT_TRUE(box(rowOf("600000"))->isEnabled());
    // A third switch beside the row lock and Qt's setEnabled: this one acts on the tab control.
    widget->setTableControlEnable(false);
    EXPECT_FALSE(widget->findChild<QWidget*>("m_pTabControl")->isEnabled());
}

// The row lock has a name of its own: setEnabled on the widget is Qt's, the
// same whether the caller holds it as its class or as a QWidget.
TEST_F(RevolveWidget, SetEnabledIsQtsAndTheRowLockIsSeparate)
{
    build(3);
    widget->requestAccount("2_A");
    widget->slotTimeout();
    ASSERT_GT(table->rowCount(), 0);
    widget->setEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
    widget->setEnabled(true);
    EXPECT_TRUE(widget->isEnabled());
    EXPECT_TRUE(table->isColumnEditable(7)) << "enabling the widget leaves the row lock as it was";
    widget->setRowsEditable(false);
    EXPECT_TRUE(widget->isEnabled());
    EXPECT_FALSE(table->isColumnEditable(7));
}

TEST_F(RevolveWidget, HelpButtonShowsTheImportFormat)
{
    QString title;
    QString text;
    QSize size;
    // The help dialog is modal, so click does not return until it is closed. The lambda is queued
    // beforehand and runs inside the dialog's own event loop, where it copies what is to be
    // checked and presses OK. The dialog must not be touched after that, hence the copies.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        size = dialog->size();
        if (auto* label = dialog->findChild<CSimpleTextWidget*>("help_text"))
            text = label->text();
        auto* ok = dialog->findChild<CPushButton*>("help_ok_button");
        ASSERT_NE(ok, nullptr);
        ok->click();
    });
    click(13);
    EXPECT_EQ(title, u("帮助"));
    EXPECT_TRUE(text.startsWith(u("csv及xls导入白名单文件")));
    EXPECT_GE(size.width(), 480);
}

TEST_F(RevolveWidget, LogsEachWrittenStockAtInfo)
{
    const QString path = testhost::tempDir() + "/revolve.log";
    log4cxx::LoggerPtr logger = hostLogger();
    log4cxx::AppenderPtr appender(
        new log4cxx::FileAppender(log4cxx::LayoutPtr(new log4cxx::SimpleLayout), path.toStdString(), false));
    logger->addAppender(appender);
    const log4cxx::LevelPtr level = logger->getLevel();
    // The logger is shared by the whole host. Its level and appender are put back before the first
    // fatal check, so that a failure here does not leave other tests writing to this file.
    logger->setLevel(log4cxx::Level::getInfo());

    widget->requestAccount("2_A");
    box(rowOf("600519"))->click();
    widget->getParam(record("", 0));

    logger->removeAppender(appender);
    // Closing the appender makes sure that its lines are in the file before the file is read.
    appender->close();
    logger->setLevel(level);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // The widget writes its own address in decimal, so the expected line has to be put together at
    // run time.
    const QString address = QString::number(reinterpret_cast<quintptr>(widget.get()));
    EXPECT_EQ(lines[0], "INFO - [" + address + "] [CRevolveTradeParamWidget::getParam] "
                        "m_strExchangeId: SH, m_strInstrumentId: 600000, m_nStockStop: 1");
    EXPECT_TRUE(lines[1].endsWith("m_strInstrumentId: 600519, m_nStockStop: 0"));
}

// A position whose instrument (or stock type) the host does not know yet is
// left out, and asked about again on each refresh until the host knows it.
TEST_F(RevolveWidget, RefreshListsAPositionOnceTheHostLearnsItsInstrument)
{
    build(3);
    widget->requestAccount("2_A");
    widget->slotTimeout();
    ASSERT_EQ(rowOf("688888"), -1);
    // A second refresh with the instrument still unknown, so the one after addInstrument shows
    // that the asking goes on after more than one failure.
    widget->slotTimeout();

    boost::shared_ptr<CInstrumentDetail> learned(new CInstrumentDetail);
    learned->m_strExchangeId = "SH";
    learned->m_strInstrumentId = "688888";
    learned->m_strInstrumentName = "新股上市";
    learned->m_dPriceTick = 0.01;
    learned->m_dPrice = 20.0;
    // The stock type decides whether the position is listed. With the type of the fund 510300 it
    // would stay out although the instrument is known.
    learned->m_vecStockTypes = {100001};
    CStockManager::instance()->addInstrument(learned);
    widget->slotTimeout();
    const int row = rowOf("688888");
    ASSERT_GE(row, 0);
    EXPECT_EQ(table->itemText(row, 4), u("新股上市"));
    EXPECT_EQ(table->itemLonglong(row, 7), 100);
    EXPECT_EQ(total(), "8000.00") << "600000 at 600 x 10.00, 688888 at 100 x 20.00";
}

// The quantity a trader types is bounded by the usable volume shown in
// "持仓可用数量" (the position's canUse), by the edit as by every refresh; a
// refresh cuts an accepted edit only when that volume falls below it.
TEST_F(RevolveWidget, QuantityEditAndRefreshShareOneBound)
{
    build(3);
    auto data = TraderCenter::instance()->dataCenter()->findAccountData("2_A");
    // enable now lies above canUse. If it were the bound, the 650 typed in the first step would
    // pass instead of being cut to 600.
    data->m_vecPositions[0]->m_nEnableVolume = 700; // 600000: canUse 600
    auto saved = record("2_A", 0);
    saved->m_vecStocks = {stock("SH", "600000", 300, 1)};
    widget->setIsCheckWhiteList(true);
    widget->setParam(saved);
    widget->slotTimeout();
    const int row = rowOf("600000");
    ASSERT_GE(row, 0);
    EXPECT_EQ(table->itemLonglong(row, 6), 600);
    EXPECT_EQ(table->itemLonglong(row, 7), 300) << "bounded by the saved quantity";

    auto* editor = widget->findChild<CLineEdit*>("m_pVolumeEditor");
    auto type = [&](const char* text) {
        ASSERT_TRUE(table->editItem(row, 7));
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    struct Step {
        const char* typed;   // nullptr: no edit
        qint64 canUse;       // the position's usable volume at the refresh
        qint64 afterEdit;
        qint64 afterRefresh;
    };
    // The typed quantity outlives a cut: after 450 is typed, a usable volume of 400 shows 400, and
    // once 600 is usable again the row returns to 450. The 650 of the first step is cut as soon as
    // it is committed.
    for (const Step& s : {Step{"650", 600, 600, 600}, Step{"450", 600, 450, 450}, Step{nullptr, 600, 450, 450},
                          Step{nullptr, 400, 450, 400}, Step{nullptr, 600, 400, 450}}) {
        SCOPED_TRACE(testing::Message() << (s.typed ? s.typed : "-") << " canUse " << s.canUse);
        if (s.typed)
            type(s.typed);
        // Read before the usable volume changes, so a step without typing repeats the result of
        // the step before.
        EXPECT_EQ(table->itemLonglong(row, 7), s.afterEdit);
        data->m_vecPositions[0]->m_nCanUseVolume = s.canUse;
        widget->slotTimeout();
        EXPECT_EQ(table->itemLonglong(row, 6), s.canUse);
        EXPECT_EQ(table->itemLonglong(row, 7), s.afterRefresh);
        EXPECT_EQ(table->itemText(row, 8), QString::number(s.afterRefresh * 10) + ".00");
    }
}

// The host may save right after opening a strategy (or from code), before
// the first refresh of client type 3 has filled the list: the record keeps
// the rows it was shown with.
TEST_F(RevolveWidget, GetParamBeforeTheFirstRefreshWritesTheSavedRows)
{
    build(3);
    auto saved = record("2_A", 0);
    // The empty pointer in the middle is dropped, and the two records keep their order, quantity
    // and status. 50 stays 50 because no position has been compared with it yet.
    saved->m_vecStocks = {stock("SH", "600000", 400, 1), {}, stock("SH", "600519", 50, 0)};
    widget->setIsCheckWhiteList(true);
    widget->setParam(saved);
    ASSERT_EQ(table->rowCount(), 0);

    auto out = record("2_A", 0);
    widget->getParam(out);
    ASSERT_EQ(out->m_vecStocks.size(), 2u);
    const std::vector<std::tuple<std::string, std::string, qint64, int>> expected = {
        {"SH", "600000", 400, 1}, {"SH", "600519", 50, 0}};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& written = out->m_vecStocks[i];
        EXPECT_EQ(written->m_strExchangeId, std::get<0>(expected[i]));
        EXPECT_EQ(written->m_strInstrumentId, std::get<1>(expected[i]));
        EXPECT_EQ(written->m_nStrategyVolume, std::get<2>(expected[i]));
        EXPECT_EQ(written->m_nStockStop, std::get<3>(expected[i]));
        // The saved stocks came without an account; getParam has to add it.
        EXPECT_NE(written->m_pAccountInfo, nullptr);
    }
    EXPECT_EQ(out->m_bUseWhiteList, 0);

    // Another account's list is not the saved one: nothing to write for it.
    widget->requestAccount("3_C");
    widget->getParam(out);
    EXPECT_TRUE(out->m_vecStocks.empty());

    // Once a refresh has filled the list, the list is what is written.
    widget->requestAccount("2_A");
    widget->slotTimeout();
    // The saved row says enabled, so this click pauses it, and getParam must write 0 from the
    // table rather than the saved 1.
    box(rowOf("600000"))->click();
    widget->getParam(out);
    ASSERT_EQ(out->m_vecStocks.size(), 2u) << "600519 has no usable volume at the exchange";
    EXPECT_EQ(out->m_vecStocks[0]->m_strInstrumentId, "600000");
    EXPECT_EQ(out->m_vecStocks[0]->m_nStockStop, 0);
    // 000001 was not among the saved rows. It is here because its enable volume of 300 puts it on
    // the list.
    EXPECT_EQ(out->m_vecStocks[1]->m_strInstrumentId, "000001");
}

// Emptying the quantity and committing it (Enter, or leaving the cell) sets
// 0; the editor closes either way.
TEST_F(RevolveWidget, EmptiedQuantityCommitsAsZeroAndTheEditorCloses)
{
    widget->requestAccount("2_A");
    widget->show();
    QApplication::setActiveWindow(widget.get());
    // Focus events reach widgets of the active window. Without this wait, moving the focus away
    // might not commit the edit.
    ASSERT_TRUE(QTest::qWaitForWindowActive(widget.get()));
    const int row = rowOf("600000");
    auto* editor = widget->findChild<CLineEdit*>("m_pVolumeEditor");
    for (bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "focus leaves");
        // The first way leaves 0 in the cell, so it goes back to 600; otherwise the second way
        // would pass without committing anything.
        table->setItemLonglong(row, 7, 600, eFormatNoFlags, true);
        ASSERT_TRUE(table->editItem(row, 7));
        ASSERT_TRUE(editor->isVisible());
        editor->clear();
        if (byEnter)
            QTest::keyClick(editor, Qt::Key_Return);
        else
            table->setFocus(Qt::MouseFocusReason);
        // Lets work queued by the commit finish before the editor's state is read.
        QApplication::processEvents();
        EXPECT_FALSE(editor->isVisible());
        EXPECT_FALSE(table->isEditing());
        EXPECT_EQ(table->itemLonglong(row, 7), 0);
        EXPECT_EQ(table->itemText(row, 8), "0.00");
        EXPECT_EQ(total(), "150000.00") << "600519 alone";
    }
}

// "删除" removes the chosen black-list row and leaves no row chosen, so that a
// second "删除" removes nothing the trader did not choose.
TEST_F(RevolveWidget, BlacklistDeleteLeavesNoSelection)
{
    widget->requestAccount("2_A");
    auto* blacklist = widget->findChild<CStandardTable*>("m_pBlacklistTable");
    // 601318 is not held by 2_A: the black list asks for a known stock, not for a position.
    for (const char* code : {"SH600000", "SH600519", "SH601318"})
        widget->handleEvent(1085, 7, 0, code, nullptr);
    ASSERT_EQ(blacklist->rowCount(), 3);
    // The middle row is chosen, so a row remains on either side and a selection that slipped to a
    // neighbour would show up.
    blacklist->setSelectedRow(blacklist->rowID(1));
    QApplication::processEvents();
    click(6);
    QApplication::processEvents();
    ASSERT_EQ(blacklist->rowCount(), 2);
    EXPECT_EQ(blacklist->selectedRow(), -1);
    click(6);
    EXPECT_EQ(blacklist->rowCount(), 2);
    EXPECT_EQ(blacklist->itemText(blacklist->rowID(0), 1), "600000");
    EXPECT_EQ(blacklist->itemText(blacklist->rowID(1), 1), "601318");
}

// ---------------------------------------------------------------------------
// White-list import, error report and sample download

namespace {

// SH600000 usable 600, SH600519 usable 100, SZ000001 held but none usable;
// SH601318 is listed but not held. 2_EMPTY holds nothing.
const char* const kImportProfile = R"({
  "clientType": %1,
  "tradingTime": "%2",
  "accounts": [
    { "key": "2_A", "type": 2, "positions": [
        { "market": "SH", "code": "600000", "volume": 1000, "canUse": 600, "enable": 600 },
        { "market": "SH", "code": "600519", "volume": 100, "canUse": 100, "enable": 100 },
        { "market": "SZ", "code": "000001", "volume": 500, "canUse": 0, "enable": 0 } ] },
    { "key": "2_EMPTY", "type": 2 },
    { "key": "1_F", "type": 1 }
  ],
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "price": 10.0, "stockTypes": [100001] },
    { "market": "SH", "code": "600519", "name": "贵州茅台", "price": 1500.0, "stockTypes": [100001] },
    { "market": "SH", "code": "601318", "name": "中国平安", "price": 50.0, "stockTypes": [100001] },
    { "market": "SZ", "code": "000001", "name": "平安银行", "price": 12.0, "stockTypes": [100001] }
  ]
})";

class ImportProbe : public CRevolveTradeParamWidget
{
public:
    using CRevolveTradeParamWidget::writeToFile;
};

// One message box the widget asked for, recorded instead of shown. The order in the vector is the
// order of asking.
struct Message {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
};

// One stock of a white list: market, code, quantity.
using Listed = std::tuple<std::string, std::string, qint64>;

// Message boxes, file dialogs and the opening of folders are answered by responders that record
// the request, so nothing waits for a user. Reads are synchronous unless a test changes that, so
// the list, the messages and the report are complete when import returns.
struct RevolveImport : ::testing::Test {
    void SetUp() override { build(1, "never"); }
    void TearDown() override
    {
        // The responders capture the fixture, so they must be taken out before it is destroyed;
        // the classes they are set on serve the whole process.
        CMessageBox::setResponder({});
        CFileDialog::setResponder({});
        CDesktopServices::setResponder({});
        CFileClient::instance()->setSynchronous(false);
    }

    void build(int clientType, const char* tradingTime)
    {
        widget.reset();
        testhost::loadProfile(QString::fromUtf8(kImportProfile).arg(clientType).arg(tradingTime).toUtf8());
        appDir = testhost::tempAppDir();
        configDir = testhost::tempDir();
        CHostDirectories::instance()->setConfigDir(configDir);
        CFileClient::instance()->setSynchronous(true);
        messages.clear();
        opened.clear();
        CMessageBox::setResponder([this](const QString& title, const QString& text, QMessageBox::StandardButtons b) {
            messages.push_back({title, text, b});
            // The chosen answer is given when the box has that button, otherwise Ok, even for a
            // box that offers Yes alone. answer starts as Cancel, so no folder is opened unless a
            // test asks for it.
            return (b & answer) ? answer : QMessageBox::Ok;
        });
        CDesktopServices::setResponder([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
        widget.reset(new ImportProbe);
        // An import needs an account. Each test therefore starts with 2_A in the white-list view
        // and no stock listed.
        widget->setParam(account("2_A"));
    }

    static boost::shared_ptr<TradeInterfaceData> account(const char* key)
    {
        return record(key, 1);
    }

    // The suffix in name matters, since the import chooses its way of reading by it. Writing to a
    // name used before replaces that file's contents.
    QString writeFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = QDir(testhost::tempDir()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // "导入白名单" with the file chosen in the dialog.
    void import(const QString& path)
    {
        // Set again for each import because the path is captured by value. An empty path stands
        // for a cancelled dialog.
        CFileDialog::setResponder([path, this](CFileDialog::EKind kind, const QString& caption, const QString&,
                                               const QString& filter) {
            dialogs.push_back({kind, caption, filter});
            return path;
        });
        widget->handleEvent(5, 9, 0, QString(), nullptr);
    }

    // The white list as shown (every stock of these lists has an instrument).
    std::vector<Listed> whiteList() const
    {
        auto* table = widget->findChild<CStandardTable*>("m_pStockTable");
        std::vector<Listed> listed;
        for (int index = 0; index < table->rowCount(); ++index) {
            const int row = table->rowID(index);
            listed.emplace_back(qsToS(table->itemText(row, 2)), qsToS(table->itemText(row, 3)),
                                table->itemLonglong(row, 7));
        }
        return listed;
    }

    QString report() const
    {
        QFile file(QDir(appDir).filePath("whitelisterror.csv"));
        if (!file.open(QIODevice::ReadOnly))
            return "<none>";
        return QString::fromUtf8(file.readAll());
    }

    struct Dialog {
        CFileDialog::EKind kind;
        QString caption;
        QString filter;
    };
    std::unique_ptr<ImportProbe> widget;
    QString appDir;
    QString configDir;
    std::vector<Message> messages;
    std::vector<QUrl> opened;
    std::vector<Dialog> dialogs;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
};

QString dataFile(const char* name)
{
    return QStringLiteral(TEST_DATA_DIR "/import/") + QString::fromUtf8(name);
}

} // namespace

TEST_F(RevolveImport, AppliesTheLineRule)
{
    // Header, code padding, market as written, quantity cut toward zero,
    // short lines, lines without a dot and negative quantities left out,
    // duplicates kept.
    const QString path = writeFile("list.csv", u("股票,策略可用量\n600000.SH,500\n1.SZ,100.9\n600000.SH\n600000,500\n"
                                                 "1600519.SH.X,-7.9\n601318.SH,abc\n600000.SH,100\n")
                                                   .toUtf8());
    import(path);
    // 1.SZ is padded to 000001 and its 100.9 cut to 100, while abc counts as 0. The line with one
    // field, the one without a dot and the one with -7.9 drop out, and the second 600000 keeps a
    // row of its own.
    EXPECT_EQ(whiteList(), (std::vector<Listed>{{"SH", "600000", 500},
                                                {"SZ", "000001", 100},
                                                {"SH", "601318", 0},
                                                {"SH", "600000", 100}}));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].kind, CFileDialog::eOpenFile);
    EXPECT_EQ(dialogs[0].caption, u("导入白名单"));
    EXPECT_TRUE(dialogs[0].filter.contains("*.xlsx") && dialogs[0].filter.contains("*.xls")
                && dialogs[0].filter.contains("*.csv"));
}

TEST_F(RevolveImport, ImportsTheSameListFromEveryKindOfFile)
{
    // 601318 stands last although SH sorts before SZ, so the comparison also shows that the order
    // of the file is kept.
    const std::vector<Listed> list{{"SH", "600000", 500}, {"SZ", "000001", 100}, {"SH", "601318", 300}};
    const struct {
        const char* file;
        std::vector<Listed> listed;
    } cases[] = {
        {"list-libreoffice.xlsx", list}, {"list-libreoffice.xls", list}, {"list-xlwt.xls", list},
        {"list-gb18030.csv", list},      {"list-bom-crlf.csv", list},
        {"quoted-libreoffice.csv", {{"SH", "600000", 500}, {"SZ", "000001", 200}}},
    };
    for (const auto& c : cases) {
        import(dataFile(c.file));
        EXPECT_EQ(whiteList(), c.listed) << c.file;
    }
    // A second import replaces the list; it does not add to it.
    import(dataFile("list-libreoffice.xlsx"));
    EXPECT_EQ(whiteList(), list);
    // "list.backup.csv" is no ".csv" by its complete suffix: read with tabs.
    QFile plain(dataFile("list-bom-crlf.csv"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    import(writeFile("list.backup.csv", plain.readAll()));
    EXPECT_EQ(whiteList(), list);
    // The list is shown: stocks with an instrument, in file order.
    auto* table = widget->findChild<CStandardTable*>("m_pStockTable");
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(widget->findChild<CComboPushButton*>("m_pSourceCombo")->currentIndex(), 1);
}

TEST_F(RevolveImport, ChecksTheQuantitiesAgainstThePositionsAndReportsTheFailures)
{
    // Ok in the report's box means opening the folder, which the responder records in opened.
    answer = QMessageBox::Ok;
    import(writeFile("list.csv", "600000.SH,700\n601318.SH,100\n600000.SH,600\n600519.SH,-5\n688888.SH,1\n"));
    // Lines that fail the check stay in the list; a negative quantity goes
    // to the report only; a stock without instrument is left out (and named
    // in the closing box, not in the report).
    auto data = account("2_A");
    widget->getParam(data);
    EXPECT_EQ(data->m_vecWhiteList.size(), 3u);
    EXPECT_EQ(whiteList().size(), 3u);
    // The report begins with the UTF-8 byte order mark, by which spreadsheet programs recognise
    // the encoding of the Chinese text.
    const QString bom = QString::fromUtf8("\xEF\xBB\xBF");
    // 700 is above the usable 600; 601318 is no position, hence -1; -5 is reported beside the
    // usable 100. The line with exactly 600 is absent, so the bound itself still passes.
    EXPECT_EQ(report(), bom + u("代码,名称,持仓量,导入可用量,\n600000,浦发银行,600,700,\n601318,中国平安,-1,100,\n"
                                "600519,贵州茅台,100,-5,\n"));
    // The box about the report comes first, then the closing box that names the lines not taken,
    // here -5 and 688888.
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].title, u("导入白名单"));
    const QString path = QDir::toNativeSeparators(QDir(appDir).filePath("whitelisterror.csv"));
    EXPECT_EQ(messages[0].title, u("提示"));
    EXPECT_EQ(messages[0].text, u("导入的白名单有可用大于持仓或不在持仓中 持仓量为-1 表示不在持仓中\n详细请看: ") + path
                                    + u("\n点击确定打开文件位置"));
    EXPECT_EQ(messages[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl::fromLocalFile(appDir)});

    // Cancel leaves the folder closed; a clean import writes no report.
    answer = QMessageBox::Cancel;
    import(writeFile("again.csv", "600000.SH,800\n"));
    // 800 is above 600 again, so the report's box returns; with Cancel the number of opened
    // folders stays at one.
    EXPECT_EQ(opened.size(), 1u);
    messages.clear();
    // The report of the earlier import would otherwise still be found below and hide that the
    // clean one writes none.
    QFile::remove(QDir(appDir).filePath("whitelisterror.csv"));
    import(writeFile("clean.csv", "600000.SH,600\n600519.SH,0\n"));
    // 600 equals the usable volume and 0 lies below it, so both lines are taken as written and no
    // box has anything to say.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(report(), "<none>");
}

// After the read, every line not taken, or not taken as written, is named in
// one more box after the others: its number, its text and why. The header
// line is not named; negative quantities never enter the list but go to the
// report; a quantity that is no number is taken as 0 and named.
TEST_F(RevolveImport, NamesEveryLineItDidNotTakeAsWritten)
{
    answer = QMessageBox::Cancel;
    import(writeFile("list.csv", u("股票,策略可用量\n600519.SH,-5\n000001.SZ,lots\n601318.SH,99999\nabc,100\n"
                                   "999999.SH,100\n300750.SZ\n600000.SH,600\n")
                                     .toUtf8()));
    EXPECT_EQ(whiteList(), (std::vector<Listed>{{"SZ", "000001", 0}, {"SH", "601318", 99999}, {"SH", "600000", 600}}));
    auto data = account("2_A");
    widget->getParam(data);
    EXPECT_EQ(data->m_vecWhiteList.size(), 3u) << "nothing kept out of sight";
    const QString bom = QString::fromUtf8("\xEF\xBB\xBF");
    EXPECT_EQ(report(), bom + u("代码,名称,持仓量,导入可用量,\n600519,贵州茅台,100,-5,\n601318,中国平安,-1,99999,\n"));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, u("提示")) << "the report's box comes first, as it was";
    EXPECT_EQ(messages[1].title, u("导入白名单"));
    EXPECT_EQ(messages[1].buttons, QMessageBox::Ok);
    EXPECT_EQ(messages[1].text, u("已导入3行\n"
                                  "第2行 600519.SH,-5: 可用大于持仓或不在持仓中, 未导入\n"
                                  "第3行 000001.SZ,lots: 策略可用量不是数字, 按0导入\n"
                                  "第5行 abc,100: 股票不是代码.市场格式, 已跳过\n"
                                  "第6行 999999.SH,100: 没有此股票, 已跳过\n"
                                  "第7行 300750.SZ: 少于两列, 已跳过"));
    // Both boxes give the negative quantity the same reason.
    EXPECT_TRUE(messages[0].text.contains(u("可用大于持仓或不在持仓中")));
}

TEST_F(RevolveImport, NamesTheFirstTwentyLinesAndCountsTheRest)
{
    struct Case {
        int badLines;
        bool box;
        const char* tail;
    };
    for (const Case& c : {Case{0, false, ""}, Case{20, true, "第21行 x,1: 股票不是代码.市场格式, 已跳过"},
                          Case{23, true, u8"等23行"}}) {
        SCOPED_TRACE(c.badLines);
        messages.clear();
        QByteArray bytes = "600000.SH,1\n";
        for (int i = 0; i < c.badLines; ++i)
            bytes += "x,1\n";
        import(writeFile("many.csv", bytes));
        ASSERT_EQ(messages.size(), c.box ? 1u : 0u);
        if (!c.box)
            continue;
        const QStringList lines = messages[0].text.split('\n');
        EXPECT_EQ(lines.first(), u("已导入1行"));
        // One heading, at most twenty named lines, and a count line above twenty: 20 bad lines
        // make 21 lines of text, 23 make 22.
        EXPECT_EQ(lines.size(), 1 + std::min(c.badLines, 20) + (c.badLines > 20 ? 1 : 0));
        EXPECT_EQ(lines.last(), u(c.tail));
    }
}

// A read that ends well but yields no line keeps the account's list.
TEST_F(RevolveImport, AFileWithoutListLinesKeepsThePreviousList)
{
    import(writeFile("list.csv", "600000.SH,600\n"));
    const std::vector<Listed> before = whiteList();
    ASSERT_EQ(before.size(), 1u);
    // A header alone, a negative quantity alone and blank lines alone: each is read without error
    // and leaves nothing to list.
    for (const char* file : {"股票,策略可用量\n", "600000.SH,-1\n", "\n\n"}) {
        SCOPED_TRACE(file);
        messages.clear();
        import(writeFile("empty.csv", QByteArray(file)));
        EXPECT_EQ(whiteList(), before);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages[0].text, u("文件中没有可导入的白名单"));
    }
    auto data = account("2_A");
    widget->getParam(data);
    EXPECT_EQ(data->m_vecWhiteList.size(), 1u);
}

TEST_F(RevolveImport, AReadThatFailsKeepsThePreviousListAndSaysWhy)
{
    import(dataFile("list-libreoffice.xlsx"));
    auto data = account("2_A");
    widget->getParam(data);
    const auto before = data->m_vecWhiteList;
    // The import above succeeds but reports 601318, which is not held, so its messages and its
    // report are removed before the failing reads are judged.
    messages.clear();
    QFile::remove(QDir(appDir).filePath("whitelisterror.csv"));

    for (const char* bad : {"truncated.xlsx", "truncated.xls", "foreign-libreoffice.ods"}) {
        import(dataFile(bad));
        auto after = account("2_A");
        widget->getParam(after);
        EXPECT_EQ(after->m_vecWhiteList, before) << bad; // the same records, untouched
        ASSERT_EQ(messages.size(), 1u) << bad;
        EXPECT_TRUE(messages[0].text.contains(QDir::toNativeSeparators(dataFile(bad)))) << bad;
        messages.clear();
    }
    EXPECT_EQ(report(), "<none>");
    // Nothing of the failed reads comes with the next import.
    import(writeFile("clean.csv", "600000.SH,600\n"));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(report(), "<none>");
}

TEST_F(RevolveImport, ANewerImportSupersedesARunningOne)
{
    // Background reads hand over their results through the event loop. It does not run between the
    // two imports, so the second begins before the widget has seen the first result.
    CFileClient::instance()->setSynchronous(false);
    // Counts the end of every read, including those whose result the widget drops, so the loops
    // below know when no result is still on its way.
    QSignalSpy ends(CFileClient::instance(), &CFileClient::sigReadFinished);
    // The first file has failures; the one that replaces it has none, so
    // no report may come of the first.
    import(writeFile("first.csv", "601318.SH,100\n600000.SH,9999\n"));
    import(writeFile("second.csv", "600519.SH,100\n"));
    QElapsedTimer clock;
    clock.start();
    while (ends.count() < 2 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(ends.count(), 2);
    EXPECT_EQ(whiteList(), (std::vector<Listed>{{"SH", "600519", 100}}));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(report(), "<none>");

    // setParam drops a running import as well.
    import(writeFile("third.csv", "600000.SH,1\n"));
    widget->setParam(account("2_A"));
    clock.restart();
    while (ends.count() < 3 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // setParam put in an empty white list, so a row here could come from nothing but the dropped
    // read.
    EXPECT_TRUE(whiteList().empty());

    // A widget that goes away before its read ends is left alone.
    import(writeFile("fourth.csv", "600000.SH,1\n"));
    widget.reset();
    clock.restart();
    while (ends.count() < 4 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The read outlives the widget and still signals its end; its result must not be delivered to
    // the destroyed object.
    EXPECT_EQ(ends.count(), 4);
}

TEST_F(RevolveImport, WithoutPositionsTheListIsTakenUnchecked)
{
    // Without positions there is nothing to compare with, so 99999 is taken with a notice and no
    // report; for 2_A the same line would be reported.
    widget->setParam(account("2_EMPTY"));
    import(writeFile("list.csv", "600000.SH,99999\n"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, u("没有获取到持仓"));
    EXPECT_EQ(messages[0].buttons, QMessageBox::Yes);
    auto data = account("2_EMPTY");
    widget->getParam(data);
    EXPECT_EQ(data->m_vecWhiteList.size(), 1u);
    EXPECT_EQ(report(), "<none>");
}

TEST_F(RevolveImport, NothingHappensWithoutAccountFileOrAStockAccount)
{
    // An empty record leaves the widget without an account, and an import then ends without even a
    // message.
    widget->setParam(boost::shared_ptr<TradeInterfaceData>());
    import(writeFile("list.csv", "600000.SH,1\n"));
    import(QString()); // cancelled dialog
    widget->setParam(account("2_A"));
    import(QDir(testhost::tempDir()).filePath("missing.csv"));
    // A file that is not there is passed over in silence, unlike a damaged one, which brings a box
    // with its path.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(whiteList().empty());
    // A futures account takes no line.
    widget->setParam(account("1_F"));
    import(writeFile("list.csv", "600000.SH,1\n"));
    auto data = account("1_F");
    widget->getParam(data);
    EXPECT_TRUE(data->m_vecWhiteList.empty());
}

TEST_F(RevolveImport, DuringTradingHoursClientType3TakesOnlyStocksAlreadyListed)
{
    // "always" makes the profile count any moment as trading time, so the result does not depend
    // on the clock. The fixture's own setup uses "never".
    build(3, "always");
    import(writeFile("first.csv", "600000.SH,100\n")); // an empty list lets every line in
    EXPECT_TRUE(messages.empty());
    import(writeFile("second.csv", "600000.SH,200\n000001.SZ,0\n"));
    // 600000 is already listed and may go from 100 to 200. 000001 is new and is refused, even
    // though the account holds it and its quantity is 0.
    EXPECT_EQ(whiteList(), (std::vector<Listed>{{"SH", "600000", 200}}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].title, u("通知"));
    EXPECT_EQ(messages[0].text, u("盘中不支持新增白名单！"));
    EXPECT_EQ(messages[1].text, u("已导入1行\n第2行 000001.SZ,0: 盘中不支持新增白名单, 未导入"));
}

TEST_F(RevolveImport, TheReportThatCannotBeWrittenIsSaidSoAndTheOldOneStays)
{
    const QString reportFile = QDir(appDir).filePath("whitelisterror.csv");
    import(writeFile("list.csv", "600000.SH,700\n"));
    const QString old = report();
    ASSERT_NE(old, "<none>");
    // The folder cannot take new files any more.
    ASSERT_TRUE(QFile::setPermissions(appDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (QFileInfo(appDir).isWritable()) { // root writes anyway
        QFile::setPermissions(appDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // A folder cannot be made below a plain file, not even by root, so the write fails here as
        // well. The old report stays in appDir, where report() goes on looking.
        CHostDirectories::instance()->setAppDataDir(writeFile("not-a-folder", "x") + "/sub");
    }
    messages.clear();
    // Even with Ok as the answer no folder may open, because there is no new report to show.
    answer = QMessageBox::Ok;
    import(writeFile("list.csv", "600000.SH,800\n"));
    // The rights come back before the checks, so that a failure does not leave a folder that
    // cannot be cleaned up.
    QFile::setPermissions(appDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(u("错误报告无法写入"))) << messages[0].text.toStdString();
    EXPECT_FALSE(messages[0].text.contains(u("点击确定打开文件位置")));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(report(), old);
}

// The report and the sample's copy on a full disk: each says it failed, in
// the system's words where the box has room for them, and the file written
// before stays as it was.
TEST_F(RevolveImport, TheReportAndTheSampleCopyOnAFullDiskKeepTheFilesBefore)
{
    if (!testhost::mountTinyFileSystem(appDir, 64))
        GTEST_SKIP() << "this machine does not let the test mount a small file system";
    import(writeFile("list.csv", "600000.SH,700\n"));
    const QString old = report();
    ASSERT_NE(old, "<none>");
    {
        QFile sample(QDir(configDir).filePath("sample.csv"));
        ASSERT_TRUE(sample.open(QIODevice::WriteOnly));
        sample.write("600000.SH,500\n");
    }
    const QString copy = QDir(appDir).filePath("mine.csv");
    {
        QFile before(copy);
        ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        before.write("12345");
    }
    testhost::fillFileSystem(appDir);

    messages.clear();
    answer = QMessageBox::Ok;
    import(writeFile("list.csv", "600000.SH,800\n"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.contains(u("错误报告无法写入"))) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << messages[0].text.toStdString();
    EXPECT_EQ(report(), old);

    messages.clear();
    CFileDialog::setResponder([&](CFileDialog::EKind, const QString&, const QString&, const QString&) { return copy; });
    widget->handleEvent(5, 14, 0, QString(), nullptr);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().text, u("下载失败"));
    QFile kept(copy);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("12345"));
    kept.close();
    widget.reset();
    testhost::unmountTinyFileSystem(appDir);
}

TEST_F(RevolveImport, SampleDownloadCopiesTheSampleAndNeverOverwritesIt)
{
    // The sample download belongs to client type 3, so the widget from SetUp is replaced.
    build(3, "never");
    const QString sample = QDir(configDir).filePath("sample.csv");
    const QString target = QDir(testhost::tempDir()).filePath("mine.csv");
    QString answerPath;
    // One responder serves every download: it reads answerPath when the dialog is asked for. It
    // refers to local variables of this test, which is sound because TearDown removes it before
    // another dialog can come up.
    CFileDialog::setResponder([&](CFileDialog::EKind kind, const QString& caption, const QString& directory,
                                  const QString& filter) {
        dialogs.push_back({kind, caption, filter});
        EXPECT_EQ(directory, ".");
        return answerPath;
    });
    auto download = [&](const QString& path) {
        messages.clear();
        answerPath = path;
        widget->handleEvent(5, 14, 0, QString(), nullptr);
        // The last box tells the outcome. An empty string means that no box came, as after a
        // cancelled dialog.
        return messages.empty() ? QString() : messages.back().text;
    };
    // The config folder has no sample yet, so even a good target has nothing to receive.
    EXPECT_EQ(download(target), u("下载失败，未找到示例文件！"));
    writeFile("unused", QByteArray()); // keep tempDir order simple
    {
        // The enclosing scope closes the file, so its contents are on disk before the first copy
        // is made.
        QFile file(sample);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("600000.SH,500\n");
    }
    EXPECT_EQ(download(QString()), QString()); // cancelled
    EXPECT_EQ(download(target), u("下载成功"));
    EXPECT_EQ(download(target), u("下载成功")); // replaces the earlier copy
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("600000.SH,500\n"));
    // The sample itself, by its path or by a link to it, is refused.
    const QString link = QDir(testhost::tempDir()).filePath("link.csv");
    ASSERT_TRUE(QFile::link(sample, link));
    EXPECT_EQ(download(sample), u("无法覆盖示例源文件！"));
    // The link's path differs from the sample's, so comparing the two as text would let it through
    // and the copy would damage its own source.
    EXPECT_EQ(download(link), u("无法覆盖示例源文件！"));
    EXPECT_TRUE(QFileInfo(sample).exists());
    EXPECT_EQ(download(QDir(testhost::tempDir()).filePath("no/such/dir/x.csv")), u("下载失败"));
    EXPECT_EQ(messages.back().title, u("通知"));
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs[0].kind, CFileDialog::eSaveFile);
    EXPECT_EQ(dialogs[0].caption, u("下载示例文件"));
    EXPECT_EQ(dialogs[0].filter, "CSV files (*.csv)");
}

TEST_F(RevolveImport, ALongListIsShownInTurnsAndIsWholeForEveryReader)
{
    auto data = account("2_A");
    // White lists keep duplicates, so one stock repeated is enough to give 3000 rows, each worth 1
    // x 10.00.
    for (int i = 0; i < 3000; ++i)
        data->m_vecWhiteList.push_back(stock("SH", "600000", 1, 1));
    widget->setParam(data);
    auto* table = widget->findChild<CStandardTable*>("m_pStockTable");
    // No event loop has run since setParam, so the table has at most the rows of the first turn.
    EXPECT_LT(table->rowCount(), 3000); // the rest comes with the next turns
    // A reader sees every row, and the total over all of them.
    auto written = account("2_A");
    widget->getParam(written);
    EXPECT_EQ(written->m_vecStocks.size(), 3000u);
    EXPECT_EQ(table->statText(8), "30000.00");

    // A list that replaces one still being shown ends its turns.
    widget->setParam(data);
    auto small = account("2_A");
    small->m_vecWhiteList.push_back(stock("SH", "600519", 2, 1));
    widget->setParam(small);
    QElapsedTimer clock;
    clock.start();
    // Turns left over from the long list would run in these 200 ms and add their rows. Once ended,
    // they leave the single row of the small list, worth 2 x 1500.00.
    while (clock.elapsed() < 200)
        QCoreApplication::processEvents();
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->statText(8), "3000.00");
}

// SPDX-License-Identifier: MIT
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/records/CFrameWorkInstrumentWhiteList.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/records/CPositionStatics.h"
#include "hostapi/services/CDataCenter.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/TraderCenter.h"
#include "revolve/CRevolveStockList.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace {

using testhost::u;

// Positions out of key order, one stock twice (the later one counts), one
// without usable volume, one not a stock, one without an instrument.
// Prices: SH600000 10, SH600519 1500, SZ000001 12, SZ300750 200.
const char* const kProfile = R"({
  "accounts": [
    { "key": "2_A", "type": 2, "positions": [
        { "market": "SZ", "code": "300750", "volume": 50, "canUse": 50, "enable": 50 },
        { "market": "SH", "code": "600519", "volume": 100, "canUse": 100, "enable": 100 },
        { "market": "SH", "code": "600000", "volume": 1000, "canUse": 600, "enable": 500 },
        { "market": "SZ", "code": "000001", "volume": 2000, "canUse": 0, "enable": 300 },
        { "market": "SH", "code": "510300", "volume": 900, "canUse": 900, "enable": 900 },
        { "market": "SH", "code": "688888", "volume": 100, "canUse": 100, "enable": 100 },
        { "market": "SH", "code": "600519", "volume": 300, "canUse": 200, "enable": 200 }
    ] },
    { "key": "1_F", "type": 1, "positions": [
        { "market": "SH", "code": "600000", "volume": 400, "canUse": 300, "enable": 400 } ] }
  ],
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "price": 10.0, "stockTypes": [100001] },
    { "market": "SH", "code": "600519", "name": "贵州茅台", "price": 1500.0, "stockTypes": [100001] },
    { "market": "SZ", "code": "000001", "name": "平安银行", "price": 12.0, "stockTypes": [100001] },
    { "market": "SZ", "code": "300750", "name": "宁德时代", "price": 200.0, "stockTypes": [100001] },
    { "market": "SH", "code": "510300", "name": "沪深300ETF", "price": 4.0, "stockTypes": [100003] }
  ]
})";

boost::shared_ptr<CFrameWorkInstrumentWhiteList> saved(const char* market, const char* code, qint64 volume, int stop)
{
    boost::shared_ptr<CFrameWorkInstrumentWhiteList> row(new CFrameWorkInstrumentWhiteList);
    row->m_strExchangeId = market;
    row->m_strInstrumentId = code;
    row->m_nStrategyVolume = volume;
    row->m_nStockStop = stop;
    return row;
}

std::vector<boost::shared_ptr<CPositionStatics>>& positions()
{
    return TraderCenter::instance()->dataCenter()->findAccountData("2_A")->m_vecPositions;
}

struct RevolveStockList : ::testing::Test {
    void SetUp() override { testhost::loadProfile(kProfile); }

    // Each row as "code status quantity value".
    std::vector<QString> rows() const
    {
        std::vector<QString> shown;
        for (int row = 0; row < list.rowCount(); ++row) {
            shown.push_back(QStringList({list.cellText(row, CRevolveStockList::eColCode),
                                         list.cellText(row, CRevolveStockList::eColStatus),
                                         list.cellText(row, CRevolveStockList::eColStrategyVolume),
                                         list.cellText(row, CRevolveStockList::eColMarketValue)})
                                .join(' '));
        }
        return shown;
    }

    CRevolveStockList list;
};

// The one-time load: stocks with an instrument and a usable volume, in key
// order, the later position of a stock counting; every row enabled and
// valued, the total their sum; position columns filled.
TEST_F(RevolveStockList, LoadListsTheUsableStocksInKeyOrder)
{
    ASSERT_TRUE(list.load("2_A"));
    list.showPositions(false);
    EXPECT_EQ(rows(), (std::vector<QString>{u("600000 启用 600 6000.00"), u("600519 启用 200 300000.00"),
                                            u("300750 启用 50 10000.00")}));
    EXPECT_DOUBLE_EQ(list.total(), 316000.0);
    EXPECT_EQ(list.cellText(1, CRevolveStockList::eColVolume), "300");
    EXPECT_EQ(list.cellText(1, CRevolveStockList::eColUsable), "200");
    EXPECT_EQ(list.cellText(1, CRevolveStockList::eColName), u("贵州茅台"));
    EXPECT_EQ(list.rowMarket(2), "SZ");

    EXPECT_FALSE(list.load("1_F")) << "not a stock or credit account";
}

// With the saved rows applied a stock takes their status and is bounded by
// their quantity; one they do not name is paused. A typed quantity stays
// through a rebuild. Paused rows are worth 0 and leave the total.
TEST_F(RevolveStockList, SavedRowsTypedQuantitiesAndStatuses)
{
    list.setSavedRows({saved("SH", "600000", 100, 1), saved("SH", "600519", 500, 0), nullptr});
    ASSERT_TRUE(list.load("2_A"));
    list.showPositions(true);
    EXPECT_EQ(rows(), (std::vector<QString>{u("600000 启用 100 1000.00"), u("600519 暂停 200 0.00"),
                                            u("300750 暂停 50 0.00")}));
    EXPECT_DOUBLE_EQ(list.total(), 1000.0);

    list.setRowQuantity(0, 300, true);
    list.setRowEnabled(2, true);
    EXPECT_DOUBLE_EQ(list.total(), 13000.0);
    list.clearRows();
    list.showPositions(true);
    EXPECT_EQ(rows()[0], u("600000 启用 300 3000.00")) << "the typed quantity outlives the rebuild";

    list.invertAll();
    EXPECT_EQ(rows(), (std::vector<QString>{u("600000 暂停 300 0.00"), u("600519 启用 200 300000.00"),
                                            u("300750 启用 50 10000.00")}));
    list.setAllEnabled(false);
    EXPECT_DOUBLE_EQ(list.total(), 0.0);
    list.setAllEnabled(true);
    EXPECT_DOUBLE_EQ(list.total(), 313000.0);
}

// Black-listed stocks leave the list while they are hidden and come back.
TEST_F(RevolveStockList, BlacklistedStocksLeaveTheListWhileHidden)
{
    ASSERT_TRUE(list.load("2_A"));
    EXPECT_TRUE(list.addBlacklisted("SH600519"));
    EXPECT_FALSE(list.addBlacklisted("SH600519"));
    list.showPositions(false);
    EXPECT_EQ(list.rowCount(), 3) << "not hidden yet";
    list.setHideBlacklisted(true);
    list.clearRows();
    list.showPositions(false);
    EXPECT_EQ(rows(), (std::vector<QString>{u("600000 启用 600 6000.00"), u("300750 启用 50 10000.00")}));
    list.removeBlacklisted("SH600519");
    list.clearRows();
    list.showPositions(false);
    EXPECT_EQ(list.rowCount(), 3);
}

// The refresh tells which rows changed: none when nothing did, the changed
// ones when a position moved, a new stock appended at the end; a typed
// quantity bounds the refreshed one.
TEST_F(RevolveStockList, RefreshReportsTheRowsItChanged)
{
    bool changed = false;
    ASSERT_TRUE(list.refresh("2_A", &changed));
    EXPECT_TRUE(changed);
    CRevolveStockList::CChange change = list.showPositions(false);
    EXPECT_TRUE(change.m_bAppended);
    // Admitted by the exchange's usable volume: SZ000001 too.
    EXPECT_EQ(rows(), (std::vector<QString>{u("600000 启用 600 6000.00"), u("600519 启用 200 300000.00"),
                                            u("000001 启用 0 0.00"), u("300750 启用 50 10000.00")}));

    // (SH600519 is held twice: the later place counts, every time.)
    ASSERT_TRUE(list.refresh("2_A", &changed));
    EXPECT_FALSE(changed);
    change = list.showPositions(false);
    EXPECT_EQ(change.m_nFirst, -1);
    EXPECT_FALSE(change.m_bAppended);

    positions()[0]->m_nVolume = 80; // SZ300750, row 3
    ASSERT_TRUE(list.refresh("2_A", &changed));
    EXPECT_TRUE(changed);
    change = list.showPositions(false);
    EXPECT_EQ(change.m_nFirst, 3);
    EXPECT_EQ(change.m_nLast, 3);
    EXPECT_EQ(list.cellText(3, CRevolveStockList::eColVolume), "80");

    list.setRowQuantity(0, 100, true);
    positions()[2]->m_nCanUseVolume = 700; // SH600000, row 0
    ASSERT_TRUE(list.refresh("2_A", &changed));
    list.showPositions(false);
    EXPECT_EQ(list.rowQuantity(0), 100) << "the typed quantity stays";
    EXPECT_EQ(list.rowUsable(0), 700);

    // The host learns the instrument of SH688888: a row at the end.
    boost::shared_ptr<CInstrumentDetail> learned(new CInstrumentDetail);
    learned->m_strExchangeId = "SH";
    learned->m_strInstrumentId = "688888";
    learned->m_strInstrumentName = "新股";
    learned->m_dPrice = 30.0;
    learned->m_vecStockTypes = {100001};
    CStockManager::instance()->addInstrument(learned);
    ASSERT_TRUE(list.refresh("2_A", &changed));
    change = list.showPositions(false);
    EXPECT_TRUE(change.m_bAppended);
    ASSERT_EQ(list.rowCount(), 5);
    EXPECT_EQ(list.rowCode(4), "688888");
    // A rebuild shows the key order again.
    list.clearRows();
    list.showPositions(false);
    EXPECT_EQ(list.rowCode(2), "688888");
}

// White-list rows show their record's quantity and status, no position
// columns, and replace the position rows.
TEST_F(RevolveStockList, WhiteListRowsReplaceThePositionRows)
{
    ASSERT_TRUE(list.load("2_A"));
    list.showPositions(false);
    list.clearRows();
    const auto detail = CStockManager::instance()->getInstrumentDetail(std::string("SH"), std::string("600000"));
    list.appendWhiteListRow(*saved("SH", "600000", 700, 1), detail);
    list.appendWhiteListRow(*saved("SH", "600000", 50, 0), detail);
    EXPECT_TRUE(list.showsWhiteList());
    EXPECT_EQ(rows(), (std::vector<QString>{u("600000 启用 700 7000.00"), u("600000 暂停 50 0.00")}));
    EXPECT_EQ(list.cellText(0, CRevolveStockList::eColVolume), QString());
    EXPECT_DOUBLE_EQ(list.total(), 7000.0);
    list.setRowQuantity(0, 10, true);
    EXPECT_DOUBLE_EQ(list.total(), 100.0);

    const CRevolveStockList::CChange change = list.showPositions(false);
    EXPECT_TRUE(change.m_bReplaced);
    EXPECT_EQ(list.rowCount(), 3);
}

} // namespace

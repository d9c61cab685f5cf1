// SPDX-License-Identifier: MIT
#include "common/TradeRecords.h"

#include "common/TestText.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace testhost {

namespace {

// Compares by position, so the same stocks in another order count as different. The entries
// themselves are dereferenced without a check and must not be null; only their account may be.
void expectSameStocks(const std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& expected,
                      const std::vector<boost::shared_ptr<CFrameWorkInstrumentWhiteList>>& actual,
                      const char* list)
{
    // The loop indexes both lists up to expected.size(), so a shorter actual list has to stop
    // here.
    ASSERT_EQ(expected.size(), actual.size()) << list;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << list << "[" << i << "]");
        const CFrameWorkInstrumentWhiteList& e = *expected[i];
        const CFrameWorkInstrumentWhiteList& a = *actual[i];
        EXPECT_EQ(e.m_strExchangeId, a.m_strExchangeId);
        EXPECT_EQ(e.m_strInstrumentId, a.m_strInstrumentId);
        EXPECT_EQ(e.m_nStrategyVolume, a.m_nStrategyVolume);
        EXPECT_EQ(e.m_nStockStop, a.m_nStockStop);
        // Both entries must have an account or both must lack one. A mismatch leaves the function,
        // since the block below would read through a null pointer, and the remaining entries then
        // go unchecked.
        ASSERT_EQ(bool(e.m_pAccountInfo), bool(a.m_pAccountInfo));
        if (e.m_pAccountInfo) {
            EXPECT_EQ(e.m_pAccountInfo->m_strKey, a.m_pAccountInfo->m_strKey);
            EXPECT_EQ(e.m_pAccountInfo->m_nAccountType, a.m_pAccountInfo->m_nAccountType);
            EXPECT_EQ(e.m_pAccountInfo->m_strDisplayId, a.m_pAccountInfo->m_strDisplayId);
        }
    }
}

} // namespace

boost::shared_ptr<CTradeStrategyData> makeStrategyTrade(int n)
{
    boost::shared_ptr<CTradeStrategyData> r(new CTradeStrategyData);
    r->m_nScriptType = 1;
    // An odd n gives the plain name, an even n the one with embedded double quotes, so two
    // consecutive records cover both.
    r->m_strName = n % 2 ? u("网格策略") : u("双均线\"金叉\"策略");
    r->m_strMainCode = u("SH600000");
    r->m_nPeriod = 86400;
    r->m_nHiddenA = -n;
    // For n = 3 this is 9223372036854775804 and the next field is -9223372036854775805. A double
    // cannot hold either exactly, so a detour through floating point shows up. n must not be
    // negative, or both sums overflow.
    r->m_nHiddenB = std::numeric_limits<qint64>::max() - n;
    r->m_nHiddenC = std::numeric_limits<qint64>::min() + n;
    // The sum is computed as int, so with a 32-bit int it stays in range only up to n = 65535.
    r->m_nHiddenD = 0x7fff0000 + n;
    r->m_strAccountDisplayId = u("10010001");
    r->m_nAccountType = 2;
    r->m_bAutoRun = n % 2 == 0;
    r->m_bAutoBalance = true;
    r->m_nBalanceTime = 1445;
    r->m_nTradeMode = 1;
    r->m_nFutureDirection = 1;
    r->m_nSecurityPoolType = 49;
    r->m_nModelType = 5;
    r->m_nLoginDelay = 30;
    r->m_bCancelOnStop = true;
    // Only %1 is replaced. The quotes, the doubled apostrophe and the SQL text come back unchanged
    // only if a store treats the remark as data and not as part of a statement.
    r->m_strRemark = u("第%1条 \"引号\" 'O''Brien'; DROP TABLE strategy_trades; --").arg(n);
    r->m_pParams.reset(new CFromulaExpandData(r->m_strName));
    r->m_pParams->m_strAccount = u("10010001");
    r->m_pParams->m_dBuyLowestPrice = 7.15 + n;
    r->m_pParams->m_nBuyOrderVolume = 100 * n;
    r->m_pParams->m_strStockPoolSector = u("自选股");
    CFormulaParam param;
    param.m_strName = u("N");
    param.m_dValue = 20;
    param.m_dMax = 250;
    param.m_strDesc = u("均线周期");
    r->m_pParams->m_vecParams.push_back(param);
    return r;
}

boost::shared_ptr<TradeInterfaceData> makeFrameworkTrade(int n)
{
    boost::shared_ptr<TradeInterfaceData> r(new TradeInterfaceData);
    // QString formats the number, then toStdString turns the text into the UTF-8 bytes this record
    // type holds; n = 7 gives "回转7".
    r->m_strName = u("回转%1").arg(n).toStdString();
    r->m_strAccountDisplayId = "10010001";
    r->m_nAccountType = 2;
    r->m_strAccountKey = "2_10010001";
    r->m_strMainCode = "SH000300";
    r->m_nPeriod = 60;
    r->m_nHiddenA = n;
    r->m_nHiddenB = std::numeric_limits<qint64>::min();
    r->m_nHiddenC = std::numeric_limits<qint64>::max();
    r->m_bAutoBalance = true;
    r->m_nBalanceTime = 1450;
    r->m_bAutoRun = true;
    r->m_bStopOnDaySwitch = n % 2 == 1;
    r->m_bLossStop = true;
    r->m_bBalanceOnLossStop = true;
    r->m_dLossLimit = 20000.5;
    // This is 9007199254740993, the first positive integer a double cannot represent; passing
    // through one would turn it into 9007199254740992.
    r->m_nHiddenD = (qint64(1) << 53) + 1;
    r->m_bForbidWhiteList = true;
    r->m_nCreditTradeType = 2;
    r->m_bRevolveOption = true;
    r->m_bUseWhiteList = 1;
    r->m_strUuid = "6f1c2b9e-3d4a-4f1e-9a7b-0c5d8e2f1a3b";
    // One account object is shared by the stocks and the white list entry. The comparison looks at
    // account values, not pointers, so a reader may build a separate account for each entry.
    boost::shared_ptr<CAccountInfo> account(new CAccountInfo("2_10010001", 2, "10010001"));
    // For n = 5 this adds 5 % 4 + 1 = 2 stocks, 600000 and 600001. The second gets volume
    // 1099511627776 + 500 + 1 = 1099511628277, which does not fit in 32 bits.
    for (int i = 0; i < n % 4 + 1; ++i) {
        boost::shared_ptr<CFrameWorkInstrumentWhiteList> stock(new CFrameWorkInstrumentWhiteList);
        stock->m_pAccountInfo = account;
        stock->m_strExchangeId = "SH";
        stock->m_strInstrumentId = std::to_string(600000 + i);
        stock->m_nStrategyVolume = (qint64(1) << 40) + n * 100 + i;
        stock->m_nStockStop = i % 2;
        r->m_vecStocks.push_back(stock);
    }
    // An extra entry without an assigned account and with a negative volume follows the real
    // stocks, so m_vecStocks holds n % 4 + 2 entries. Since lists are compared by position, it
    // must stay last.
    boost::shared_ptr<CFrameWorkInstrumentWhiteList> tag(new CFrameWorkInstrumentWhiteList);
    tag->m_strExchangeId = "xxxxxx";
    tag->m_strInstrumentId = "xxxxxx";
    tag->m_nStrategyVolume = -1;
    r->m_vecStocks.push_back(tag);
    boost::shared_ptr<CFrameWorkInstrumentWhiteList> white(new CFrameWorkInstrumentWhiteList);
    white->m_pAccountInfo = account;
    white->m_strExchangeId = "SZ";
    white->m_strInstrumentId = "000001";
    white->m_nStrategyVolume = 500;
    r->m_vecWhiteList.push_back(white);
    return r;
}

void expectSameStrategy(const CTradeStrategyData& e, const CTradeStrategyData& a)
{
    EXPECT_EQ(e.m_nScriptType, a.m_nScriptType);
    EXPECT_EQ(e.m_nId, a.m_nId);
    EXPECT_EQ(e.m_strName, a.m_strName);
    EXPECT_EQ(e.m_strMainCode, a.m_strMainCode);
    EXPECT_EQ(e.m_nPeriod, a.m_nPeriod);
    EXPECT_EQ(e.m_nHiddenA, a.m_nHiddenA);
    EXPECT_EQ(e.m_nHiddenB, a.m_nHiddenB);
    EXPECT_EQ(e.m_nHiddenC, a.m_nHiddenC);
    EXPECT_EQ(e.m_nHiddenD, a.m_nHiddenD);
    EXPECT_EQ(e.m_strAccountDisplayId, a.m_strAccountDisplayId);
    EXPECT_EQ(e.m_nAccountType, a.m_nAccountType);
    EXPECT_EQ(e.m_bAutoRun, a.m_bAutoRun);
    EXPECT_EQ(e.m_bAutoBalance, a.m_bAutoBalance);
    EXPECT_EQ(e.m_nBalanceTime, a.m_nBalanceTime);
    EXPECT_EQ(e.m_nTradeMode, a.m_nTradeMode);
    EXPECT_EQ(e.m_nFutureDirection, a.m_nFutureDirection);
    EXPECT_EQ(e.m_nSecurityPoolType, a.m_nSecurityPoolType);
    EXPECT_EQ(e.m_nModelType, a.m_nModelType);
    EXPECT_EQ(e.m_nLoginDelay, a.m_nLoginDelay);
    EXPECT_EQ(e.m_bCancelOnStop, a.m_bCancelOnStop);
    EXPECT_EQ(e.m_strRemark, a.m_strRemark);
    ASSERT_EQ(bool(e.m_pParams), bool(a.m_pParams));
    if (e.m_pParams) {
        // The parameter sets are compared through their JSON text, so a member that toJson leaves
        // out would differ unnoticed.
        EXPECT_EQ(QJsonDocument(e.m_pParams->toJson()).toJson(), QJsonDocument(a.m_pParams->toJson()).toJson());
    }
}

void expectSameFramework(const TradeInterfaceData& e, const TradeInterfaceData& a)
{
    EXPECT_EQ(e.m_nId, a.m_nId);
    EXPECT_EQ(e.m_strName, a.m_strName);
    EXPECT_EQ(e.m_strAccountDisplayId, a.m_strAccountDisplayId);
    EXPECT_EQ(e.m_nAccountType, a.m_nAccountType);
    EXPECT_EQ(e.m_strAccountKey, a.m_strAccountKey);
    EXPECT_EQ(e.m_strMainCode, a.m_strMainCode);
    EXPECT_EQ(e.m_nPeriod, a.m_nPeriod);
    EXPECT_EQ(e.m_nHiddenA, a.m_nHiddenA);
    EXPECT_EQ(e.m_nHiddenB, a.m_nHiddenB);
    EXPECT_EQ(e.m_nHiddenC, a.m_nHiddenC);
    EXPECT_EQ(e.m_bAutoBalance, a.m_bAutoBalance);
    EXPECT_EQ(e.m_nBalanceTime, a.m_nBalanceTime);
    EXPECT_EQ(e.m_bAutoRun, a.m_bAutoRun);
    EXPECT_EQ(e.m_bStopOnDaySwitch, a.m_bStopOnDaySwitch);
    EXPECT_EQ(e.m_bLossStop, a.m_bLossStop);
    EXPECT_EQ(e.m_bBalanceOnLossStop, a.m_bBalanceOnLossStop);
    // This comparison is exact, without a tolerance. The builder's 20000.5 has an exact binary
    // form, so it survives any storage that keeps doubles whole.
    EXPECT_EQ(e.m_dLossLimit, a.m_dLossLimit);
    EXPECT_EQ(e.m_nHiddenD, a.m_nHiddenD);
    EXPECT_EQ(e.m_bForbidWhiteList, a.m_bForbidWhiteList);
    EXPECT_EQ(e.m_nCreditTradeType, a.m_nCreditTradeType);
    EXPECT_EQ(e.m_bRevolveOption, a.m_bRevolveOption);
    EXPECT_EQ(e.m_bUseWhiteList, a.m_bUseWhiteList);
    EXPECT_EQ(e.m_strUuid, a.m_strUuid);
    // A failed ASSERT in the helper returns only from the helper, so the white list is still
    // compared when the stock lists differ.
    expectSameStocks(e.m_vecStocks, a.m_vecStocks, "m_vecStocks");
    expectSameStocks(e.m_vecWhiteList, a.m_vecWhiteList, "m_vecWhiteList");
}

} // namespace testhost

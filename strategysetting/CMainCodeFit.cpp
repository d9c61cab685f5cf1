// SPDX-License-Identifier: MIT
#include "strategysetting/CMainCodeFit.h"

#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/StockTypeCenter.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"
#include "strategysetting/CStrategyViews.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string>

namespace {

using hostkit::u;
using Fit = CMainCodeFit;

// The host's stock types of each kind (profiles/README.md lists them).
const int kIndexType = 100004;
const int kOptionType = 100006;
const int kFutureTypes[] = {100007, 100008};
const int kShareTypes[] = {100001, 277, 100003, 126, 10019, 100017, 135, 100039, 100011};

// Markets by their host codes; unused places stay null.
using Markets = std::array<const char*, 6>;
const Markets kStockMarkets = {"SH", "SZ", "BJ"};
const Markets kOptionMarkets = {"SH", "SZ"};
const Markets kFutureMarkets = {"CFFEX", "SHFE", "DCE", "CZCE", "INE", "GFEX"};
const Markets kHongKongMarkets = {"HK"};

// What an account of a trader type trades: one kind of instrument on its markets.
struct AccountScope {
    int type;
    const char* name;
    Fit::EInstrumentKind kind;
    const Markets& markets;
};

const AccountScope kAccounts[] = {
    {2, "股票账号", Fit::eShare, kStockMarkets},        {3, "信用账号", Fit::eShare, kStockMarkets},
    {1, "期货账号", Fit::eFuture, kFutureMarkets},      {6, "股票期权账号", Fit::eOption, kOptionMarkets},
    {7, "沪港通账号", Fit::eShare, kHongKongMarkets},   {11, "深港通账号", Fit::eShare, kHongKongMarkets},
};

bool isTyped(const CInstrumentDetail& detail, int type)
{
    return StockTypeCenter::instance()->isTypedStock(type, detail.m_strExchangeId, detail.m_strInstrumentId);
}

template <class List>
bool anyTyped(const CInstrumentDetail& detail, const List& types)
{
    return std::any_of(std::begin(types), std::end(types), [&detail](int type) { return isTyped(detail, type); });
}

bool listed(const Markets& markets, const std::string& market)
{
    return std::any_of(markets.begin(), markets.end(), [&market](const char* m) { return m && market == m; });
}

QString kindName(Fit::EInstrumentKind kind)
{
    switch (kind) {
    case Fit::eIndex: return u("指数");
    case Fit::eShare: return u("股票、基金或债券");
    case Fit::eOption: return u("期权");
    case Fit::eFuture: return u("期货合约");
    case Fit::eUnknownKind: break;
    }
    return u("未知品种");
}

// The kind a grid strategy trades.
Fit::EInstrumentKind gridKind(const QString& name)
{
    if (name == u("期货网格"))
        return Fit::eFuture;
    if (name == u("期权网格"))
        return Fit::eOption;
    return Fit::eShare;
}

} // namespace

CMainCodeFit::EInstrumentKind CMainCodeFit::kindOf(const CInstrumentDetail& detail)
{
    if (isTyped(detail, kIndexType))
        return eIndex;
    if (isTyped(detail, kOptionType))
        return eOption;
    const bool untypedOnFutures = detail.m_vecStockTypes.empty() && listed(kFutureMarkets, detail.m_strExchangeId);
    if (anyTyped(detail, kFutureTypes) || untypedOnFutures)
        return eFuture;
    if (anyTyped(detail, kShareTypes))
        return eShare;
    return eUnknownKind;
}

QString CMainCodeFit::refusal(const CInstrumentDetail& detail, int strategyKind, const QString& name, int accountType,
                              const QString& account)
{
    const CStrategyView& view = CStrategyViews::find(strategyKind, name);
    const bool revolve = view.editor == EStrategyEditor::Revolve;
    const bool grid = view.editor == EStrategyEditor::Grid || view.editor == EStrategyEditor::RatioGrid
                      || view.editor == EStrategyEditor::EnhanceGrid || view.editor == EStrategyEditor::FutureGrid;
    if (!revolve && !grid)
        return QString();

    const QString code = sToQs(stockKey(detail.m_strExchangeId, detail.m_strInstrumentId));
    const EInstrumentKind kind = kindOf(detail);
    if (kind == eIndex)
        return u("主图代码%1是指数,不能用于%2").arg(code, revolve ? u("回转交易") : u("网格交易"));
    if (grid && kind != gridKind(name))
        return u("主图代码%1不是%2,不能用于%3").arg(code, kindName(gridKind(name)), name);

    for (const AccountScope& scope : kAccounts) {
        if (scope.type != accountType)
            continue;
        const bool kindFits = kind == scope.kind || kind == eUnknownKind;
        if (kindFits && listed(scope.markets, detail.m_strExchangeId))
            return QString();
        return u("账号%1是%2,不能交易主图代码%3(%4)").arg(account, u(scope.name), code, kindName(kind));
    }
    return QString();
}

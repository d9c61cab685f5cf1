// SPDX-License-Identifier: MIT
#include "strategysetting/CMainCodeFit.h"

#include "gridparam/CTradingUnits.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"
#include "strategysetting/CStrategyViews.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

namespace {

using hostkit::u;
using Fit = CMainCodeFit;

// Markets by their host codes; unused places stay null.
using Markets = std::array<const char*, 6>;
const Markets kStockMarkets = {"SH", "SZ", "BJ"};
const Markets kOptionMarkets = {"SH", "SZ"};
const Markets kFutureMarkets = {"CFFEX", "SHFE", "DCE", "CZCE", "INE", "GFEX"};
const Markets kHongKongMarkets = {"HK"};
const Markets kUsMarkets = {"US"};

// What an account of a trader type trades: kinds of instrument on its markets.
struct AccountScope {
    int type;
    const char* name;
    std::array<Fit::EInstrumentKind, 2> kinds;
    const Markets& markets;
    bool revolve; // its positions and white lists load into a revolve list

    bool trades(Fit::EInstrumentKind kind) const { return std::find(kinds.begin(), kinds.end(), kind) != kinds.end(); }
};

const AccountScope kAccounts[] = {
    {2, "股票账号", {Fit::eShare, Fit::eShare}, kStockMarkets, true},
    {3, "信用账号", {Fit::eShare, Fit::eShare}, kStockMarkets, true},
    {1, "期货账号", {Fit::eFuture, Fit::eOption}, kFutureMarkets, false},
    {6, "股票期权账号", {Fit::eOption, Fit::eOption}, kOptionMarkets, false},
    {7, "沪港通账号", {Fit::eHongKongShare, Fit::eHongKongShare}, kHongKongMarkets, false},
    {11, "深港通账号", {Fit::eHongKongShare, Fit::eHongKongShare}, kHongKongMarkets, false},
    {12, "美股账号", {Fit::eUsShare, Fit::eUsShare}, kUsMarkets, false},
};

const AccountScope* scopeOf(int accountType)
{
    for (const AccountScope& scope : kAccounts) {
        if (scope.type == accountType)
            return &scope;
    }
    return nullptr;
}

bool listed(const Markets& markets, const std::string& market)
{
    // Unused places are null, and comparing a std::string with a null pointer is undefined, so the
    // pointer has to be tested first.
    return std::any_of(markets.begin(), markets.end(), [&market](const char* m) { return m && market == m; });
}

bool isShareKind(Fit::EInstrumentKind kind)
{
    return kind == Fit::eShare || kind == Fit::eHongKongShare || kind == Fit::eUsShare;
}

QString kindName(Fit::EInstrumentKind kind)
{
    switch (kind) {
    case Fit::eIndex: return u("指数");
    case Fit::eShare: return u("股票、基金或债券");
    case Fit::eOption: return u("期权");
    case Fit::eFuture: return u("期货合约");
    case Fit::eHongKongShare: return u("港股");
    case Fit::eUsShare: return u("美股");
    case Fit::eUnknownKind: break;
    }
    return u("未知品种");
}

// The kind a grid strategy that trades its main code trades.
Fit::EInstrumentKind gridKind(const QString& name)
{
    if (name == u("期货网格"))
        return Fit::eFuture;
    if (name == u("期权网格"))
        return Fit::eOption;
    // Any name other than the two above counts as a share grid, so a new grid for another kind
    // needs its own case here.
    return Fit::eShare;
}

bool gridFits(Fit::EInstrumentKind kind, const QString& name)
{
    const Fit::EInstrumentKind wanted = gridKind(name);
    return wanted == Fit::eShare ? isShareKind(kind) : kind == wanted;
}

} // namespace

CMainCodeFit::EInstrumentKind CMainCodeFit::kindOf(const CInstrumentDetail& detail)
{
    switch (CTradingUnits::kindOf(detail)) {
    case CTradingUnits::eIndex: return eIndex;
    case CTradingUnits::eAShare:
    case CTradingUnits::eStarShare:
    case CTradingUnits::eBeijingShare:
    case CTradingUnits::eFund:
    case CTradingUnits::eConvertibleBond:
    case CTradingUnits::eBond: return eShare;
    case CTradingUnits::eOption: return eOption;
    case CTradingUnits::eFuture: return eFuture;
    case CTradingUnits::eHongKongShare: return eHongKongShare;
    case CTradingUnits::eUsShare: return eUsShare;
    case CTradingUnits::eUnknownKind: break;
    }
    return eUnknownKind;
}

QString CMainCodeFit::refusal(const CInstrumentDetail& detail, int strategyKind, const QString& name, int accountType,
                              const QString& account)
{
    const CStrategyView& view = CStrategyViews::find(strategyKind, name);
    const AccountScope* scope = scopeOf(accountType);

    // A pool or a list trades, not the main code: the account decides.
    if (view.editor == EStrategyEditor::Revolve) {
        if (!scope || scope->revolve)
            return QString();
        return u("账号%1是%2,%3只能用于股票账号或信用账号").arg(account, u(scope->name), name);
    }
    if (view.editor == EStrategyEditor::RatioGrid) {
        if (!scope || std::any_of(scope->kinds.begin(), scope->kinds.end(), isShareKind))
            return QString();
        return u("账号%1是%2,不能交易%3的股票池").arg(account, u(scope->name), name);
    }
    const bool grid = view.editor == EStrategyEditor::Grid || view.editor == EStrategyEditor::EnhanceGrid
                      || view.editor == EStrategyEditor::FutureGrid;
    if (!grid)
        return QString();

    const QString code = sToQs(stockKey(detail.m_strExchangeId, detail.m_strInstrumentId));
    const EInstrumentKind kind = kindOf(detail);
    if (kind == eIndex)
        return u("主图代码%1是指数,不能用于网格交易").arg(code);
    if (!gridFits(kind, name))
        return u("主图代码%1不是%2,不能用于%3").arg(code, kindName(gridKind(name)), name);
    if (!scope)
        return QString();
    if (scope->trades(kind) && listed(scope->markets, detail.m_strExchangeId))
        return QString();
    if (kind == eHongKongShare || kind == eUsShare)
        return u("账号%1是%2,不能交易%3(主图代码%4)").arg(account, u(scope->name), kindName(kind), code);
    return u("账号%1是%2,不能交易主图代码%3(%4)").arg(account, u(scope->name), code, kindName(kind));
}

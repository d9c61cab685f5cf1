// SPDX-License-Identifier: MIT
#include "gridparam/CTradingUnits.h"

#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/support/Utf8Text.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

using hostkit::u;
using Units = CTradingUnits;

bool typed(const CInstrumentDetail& detail, int type)
{
    const std::vector<int>& types = detail.m_vecStockTypes;
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The bond types the enhanced grid places in lots of 10 张 (with a Shenzhen
// bond); a Shanghai bond it places in lots of 1000 张.
bool enhancedTenLot(const CInstrumentDetail& detail)
{
    return typed(detail, Units::eTypeConvertibleBond) || typed(detail, 135) || typed(detail, 100039)
           || typed(detail, 100011) || (typed(detail, Units::eTypeShenzhenBond) && detail.m_strExchangeId == "SZ");
}

bool isBond(const CInstrumentDetail& detail)
{
    return typed(detail, Units::eTypeShanghaiBond) || typed(detail, Units::eTypeShenzhenBond) || typed(detail, 135)
           || typed(detail, 100039) || typed(detail, 100011);
}

// A call or put of a futures exchange: the underlying, then C or P and the
// strike, with or without dashes.
bool namesAnOption(const std::string& code)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z]+\\d{3,4}-?[CP]-?\\d+(\\.\\d+)?$"));
    return pattern.match(QString::fromStdString(code)).hasMatch();
}

} // namespace

bool CTradingUnits::isFuturesExchange(const QString& market)
{
    static const char* const kExchanges[] = {"CFFEX", "SHFE", "DCE", "CZCE", "INE", "GFEX"};
    return std::any_of(std::begin(kExchanges), std::end(kExchanges),
                       [&market](const char* exchange) { return market == QLatin1String(exchange); });
}

CTradingUnits::EKind CTradingUnits::kindOf(const CInstrumentDetail& detail)
{
    const std::string& market = detail.m_strExchangeId;
    if (typed(detail, eTypeIndex))
        return eIndex;
    if (typed(detail, eTypeOption))
        return eOption;
    if (typed(detail, eTypeFinancialFuture) || typed(detail, eTypeCommodityFuture))
        return eFuture;
    if (typed(detail, eTypeHongKongShare))
        return eHongKongShare;
    if (typed(detail, eTypeStar))
        return eStarShare;
    if (typed(detail, eTypeConvertibleBond))
        return eConvertibleBond;
    if (isBond(detail))
        return eBond;
    if (typed(detail, eTypeFund))
        return eFund;
    if (typed(detail, eTypeAShare))
        return market == "BJ" ? eBeijingShare : eAShare;
    if (!detail.m_vecStockTypes.empty())
        return eUnknownKind;
    // No type from the host: the market and the code tell.
    if (isFuturesExchange(QString::fromStdString(market)))
        return namesAnOption(detail.m_strInstrumentId) ? eOption : eFuture;
    if (market == "BJ")
        return eBeijingShare;
    if (market == "HK")
        return eHongKongShare;
    if (market == "US")
        return eUsShare;
    return eUnknownKind;
}

CTradingUnits::Unit CTradingUnits::unitOf(const CInstrumentDetail& detail, bool enhancedGrid)
{
    Unit unit;
    unit.name = QString::fromStdString(detail.m_strUnit);
    if (enhancedGrid && enhancedTenLot(detail)) {
        unit = {10, 10, u("张")};
        return unit;
    }
    if (enhancedGrid && typed(detail, eTypeShanghaiBond) && detail.m_strExchangeId == "SH") {
        unit = {1000, 1000, u("张")};
        return unit;
    }

    // The market's lot, then whether the board trades on in steps of 1.
    int lot = 100;
    bool singleSteps = false;
    switch (kindOf(detail)) {
    case eStarShare:
        lot = 200;
        singleSteps = true;
        break;
    case eBeijingShare:
        singleSteps = true;
        break;
    case eConvertibleBond:
    case eBond:
        lot = 10;
        unit.name = u("张");
        break;
    case eOption:
        lot = 1;
        unit.name = u("张");
        break;
    case eFuture:
        lot = 1;
        unit.name = u("手");
        break;
    case eUsShare:
        lot = 1;
        break;
    case eUnknownKind:
    case eIndex:
    case eAShare:
    case eFund:
    case eHongKongShare:
        break;
    }
    if (detail.m_nMinTradeUnit > 0)
        lot = detail.m_nMinTradeUnit;
    unit.minVolume = lot;
    unit.volumeStep = singleSteps ? 1 : lot;
    return unit;
}

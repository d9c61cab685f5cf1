// Fuzz target of a bars file and the grid back-test over it: any text is
// parsed line by line (a bad line ends the read); the bars that come out are
// in rising time with a sane range, and the engine replays them to an
// account that cash, position and fills agree on, never selling shares it
// does not hold.

#include "FuzzCheck.h"

#include "backtest/CBarFileParser.h"
#include "backtest/CGridBackTest.h"
#include "hostapi/records/CFromulaExpandData.h"

#include <boost/make_shared.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

CBackTestInput gridInput()
{
    auto set = boost::make_shared<CFromulaExpandData>(QString::fromUtf8("网格策略"));
    set->m_dBuyBasePrice = 10;
    set->m_dBuyLowestPrice = 0.01;
    set->m_nBuyOrderVolume = 300;
    set->m_nBuyOrderCount = 20;
    set->m_dSellBasePrice = 10.5;
    set->m_dSellHighestPrice = 1000;
    set->m_nSellOrderVolume = 200;
    set->m_nSellOrderCount = 20;
    set->m_dGridSpacing = 0.25;
    set->m_dBaseSpread = 0.3;
    set->m_strRestoreBeforeEnd = QString::fromUtf8("是");
    set->m_strRestoreTime = QStringLiteral("14:50:00");
    CBackTestInput input;
    input.trade.m_strName = set->m_strName;
    input.trade.m_pParams = set;
    input.instrument.m_strExchangeId = "SH";
    input.instrument.m_strInstrumentId = "600000";
    input.param.m_dInitialCapital = 100000;
    input.param.m_dMaxDealRatio = 0.5;
    input.param.m_nSlippageType = 0;
    input.param.m_dSlippageValue = 1;
    input.param.m_dBuyCommission = 0.0003;
    input.param.m_dCloseYesterdayCommission = 0.0003;
    input.param.m_dMinCommission = 5;
    input.param.m_dSellStampTax = 0.001;
    return input;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
    CBarFileParser parser;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (!parser.addLine(line))
            break;
    }
    const bool ok = parser.finish();
    // A read that ends early says where and why.
    FUZZ_CHECK(ok || !parser.errorText().isEmpty(), QStringLiteral("no message"));
    const std::vector<CBar>& bars = parser.bars();
    for (size_t i = 0; i < bars.size(); ++i) {
        const CBar& bar = bars[i];
        FUZZ_CHECK(bar.low > 0 && bar.low <= bar.open && bar.open <= bar.high && bar.low <= bar.close
                       && bar.close <= bar.high && bar.volume >= 0,
                   CBar::timeText(bar.time));
        FUZZ_CHECK(i == 0 || bars[i - 1].time < bar.time, CBar::timeText(bar.time));
    }

    CGridBackTest engine(gridInput());
    FUZZ_CHECK(engine.feed(bars.data(), bars.size()), engine.errorText());
    const CBackTestResult result = engine.finish();
    double cash = 100000;
    qint64 position = 0;
    for (const CBackTestFill& fill : result.m_vecFills) {
        const double amount = fill.price * double(fill.volume);
        cash += fill.side == CBackTestFill::eBuy ? -amount - fill.fee : amount - fill.fee;
        position += fill.side == CBackTestFill::eBuy ? fill.volume : -fill.volume;
        FUZZ_CHECK(fill.volume > 0 && fill.fee >= 0, CBar::timeText(fill.time));
        FUZZ_CHECK(position == fill.position && position >= 0, CBar::timeText(fill.time));
        FUZZ_CHECK(std::abs(cash - fill.cash) <= 1e-6 * std::max(1.0, std::abs(cash)), CBar::timeText(fill.time));
        FUZZ_CHECK(cash >= -1e-6, CBar::timeText(fill.time));
    }
    return 0;
}

// SPDX-License-Identifier: MIT
// Fuzz target of a bars file and the grid back-test over it: any text is
// parsed line by line (a bad line ends the read); the bars that come out are
// in rising time with a sane range, the read of the same lines as bytes (the
// streamed CSV read) gives the same bars and the same error, and the engine
// replays them to an account that cash, position and fills agree on, never
// selling shares it does not hold.

#include "FuzzCheck.h"

#include "backtest/CBarFileParser.h"
#include "backtest/CGridBackTest.h"
#include "tests/common/BackTestInputs.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

CBackTestInput gridInput()
{
    testhost::GridShape shape;
    shape.buyBase = 10;
    shape.sellBase = 10.5;
    shape.buyCount = shape.sellCount = 20;
    shape.volume = 300;
    shape.spacing = 0.25;
    shape.spread = 0.3;
    auto set = testhost::gridSet(shape);
    set->m_nSellOrderVolume = 200;
    set->m_strRestoreBeforeEnd = QString::fromUtf8("是");
    set->m_strRestoreTime = QStringLiteral("14:50:00");
    CBackTestInput input = testhost::gridInput(set);
    input.param = testhost::shareCosts(100000, 0.5);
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

    // The byte read: the same lines (UTF-8, no quotes in the text read's
    // split), the same outcome.
    if (!text.contains(QLatin1Char('"'))) {
        CBarFileParser bytes;
        const QByteArray utf8 = text.toUtf8();
        for (const QByteArray& line : utf8.split('\n')) {
            if (!bytes.addCsvLine(line.constData(), line.size()))
                break;
        }
        const bool bytesOk = bytes.finish();
        FUZZ_CHECK(bytesOk == ok && bytes.errorText() == parser.errorText(), bytes.errorText());
        FUZZ_CHECK(bytes.bars().size() == bars.size(), QStringLiteral("bar count"));
        for (size_t i = 0; i < bars.size(); ++i) {
            const CBar& a = bars[i];
            const CBar& b = bytes.bars()[i];
            FUZZ_CHECK(a.time == b.time && a.open == b.open && a.high == b.high && a.low == b.low && a.close == b.close
                           && a.volume == b.volume && a.lowerLimit == b.lowerLimit && a.upperLimit == b.upperLimit,
                       CBar::timeText(a.time));
        }
    }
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
        const double costs = fill.fee + fill.slippage;
        const bool buy = fill.side == CBackTestFill::eBuy;
        cash += buy ? -amount - costs : amount - costs;
        position += buy ? fill.volume : -fill.volume;
        FUZZ_CHECK(fill.volume > 0 && fill.fee >= 0 && fill.slippage >= 0, CBar::timeText(fill.time));
        // A limit order never fills at a price worse than its own.
        FUZZ_CHECK(fill.level == 0 || (buy ? fill.price <= fill.orderPrice : fill.price >= fill.orderPrice),
                   CBar::timeText(fill.time));
        FUZZ_CHECK(position == fill.position && position >= 0, CBar::timeText(fill.time));
        FUZZ_CHECK(std::abs(cash - fill.cash) <= 1e-6 * std::max(1.0, std::abs(cash)), CBar::timeText(fill.time));
        FUZZ_CHECK(cash >= -1e-6, CBar::timeText(fill.time));
    }
    return 0;
}

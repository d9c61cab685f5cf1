// SPDX-License-Identifier: MIT
// The order preview recomputes on every cell the trader commits. These
// measure its worst cases: the ladders of two queues as long as the cells
// allow (up to 1,000,000 levels each), and one refresh of the shown preview
// window from a loaded grid editor (the window lists 500 levels a queue).

#include "gridparam/CGridOrderPreview.h"
#include "gridparam/CGridOrderPreviewDialog.h"
#include "gridparam/CGridTradeParamWidget.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/profile/CHostProfile.h"
#include "tests/common/GridSets.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// Both queues share count, volume, spacing and spread; they differ in name, side, base price and
// the limit set for the sell side.
CGridOrderPreview::GridParams longQueues(int count)
{
    CGridOrderPreview::GridParams params;
    CGridOrderPreview::Queue& buy = params.queues[0];
    buy.name = QString::fromUtf8("买入");
    buy.side = CGridOrderPreview::eBuy;
    buy.basePrice = 10000;
    buy.volume = 100;
    buy.count = count;
    buy.spacing = 0.01;
    buy.spread = 0.01;
    CGridOrderPreview::Queue& sell = params.queues[1];
    // Copies the whole buy queue, so the sell queue's own values must be assigned after this line
    // or they are overwritten.
    sell = buy;
    sell.name = QString::fromUtf8("卖出");
    sell.side = CGridOrderPreview::eSell;
    sell.basePrice = 10000.01;
    // Far beyond the ladder: 999,999 steps of 0.01 from 10000.01 end at 20000.00, which is also
    // the market's upper limit below.
    sell.limitPrice = 1000000;
    return params;
}

void P0_Ladders(benchmark::State& state)
{
    const CGridOrderPreview::GridParams params = longQueues(static_cast<int>(state.range(0)));
    CGridOrderPreview::Market market;
    market.lowerLimitPrice = 1;
    market.upperLimitPrice = 20000;
    // A million buy levels of 100 averaging about 5000 cost about 5e11, so cash does not run out.
    market.usableCash = 1e12;
    market.usableVolume = 1LL << 40;
    // The inputs are built before the loop, and DoNotOptimize keeps the compiler from dropping the
    // unused result.
    for (auto _ : state)
        benchmark::DoNotOptimize(CGridOrderPreview::previewGrid(params, market));
}

void P1_WindowRefresh(benchmark::State& state)
{
    CHostProfile::loadJson(R"({"instruments": [{"market": "SH", "code": "600000", "priceTick": 0.01,
                                                "price": 11.86}]})");
    CGridTradeParamWidget editor;
    editor.adjustFormulaType(QString::fromUtf8("网格策略"));
    editor.setPriceType("SH600000");
    testhost::GridShape shape;
    shape.buyBase = 11.80;
    shape.buyLowest = 0;
    shape.sellBase = 11.95;
    shape.sellHighest = 1000000;
    shape.buyCount = shape.sellCount = static_cast<int>(state.range(0));
    shape.spacing = shape.spread = 0.01;
    editor.setParam(testhost::gridSet(shape));
    CGridOrderPreviewDialog preview;
    preview.setSource([&editor] {
        return CGridOrderPreviewDialog::Source{&editor, QString::fromUtf8("网格策略"), "SH600000", QString()};
    });
    preview.show();
    QApplication::processEvents();
    for (auto _ : state) {
        preview.refresh();
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(P0_Ladders)->Arg(10)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(P1_WindowRefresh)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Must precede QApplication, which picks its platform plugin on construction; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CUiResource::instance()->applyTheme(&app);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

// SPDX-License-Identifier: MIT
// The revolve stock list over a whole market: an account holding 1,000 to
// 50,000 stocks, shown in a visible panel, next to the lightest standard Qt
// way to show the same picture (bench/StockListAnchor.h: a QTableView in the
// kit's list look over a QAbstractTableModel that keeps per row the place of
// its position, its mark and its instrument and makes every cell's text in
// data(), with a statistics line, in a frame the size of the module's table;
// the floor keeps one int per row). Every pair is timed alternating in one
// run (module pass, anchor pass, module pass, ...), and its counters give the
// medians: "kit" and "base" in milliseconds (kilobytes per row for memory)
// and their "ratio".
//
// FirstFrameNew/N     a new widget, made in the timed pass, until the frame
//                     that shows the account's rows; the anchor makes a new
//                     view and model in its pass.
// FirstFrameFloor/N   the same against the floor (one int per row).
// FirstFrameReused/N  the same in a widget (and a view) that showed the list
//                     before: the second account a trader picks.
// MemoryPerRow/N      peak resident memory added by the shown list, per row,
//                     each side measured in a fresh process.
// Tick*/N             one refresh of client type 3 until its frame: every
//                     volume changed, every volume and usable quantity
//                     changed, or nothing changed; the anchor compares each
//                     place of the position list with what it held at the
//                     last read (the module's cache) and emits one
//                     dataChanged over the changed rows.
// SelectNoneThenAll/N "全不选" then "全选" over all rows; anchor: the same
//                     check and cell changes in the model.

#include "bench/BenchSupport.h"
#include "bench/StockListAnchor.h"

#include "hostapi/kit/tables/CStandardTable.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/profile/CHostProfile.h"
#include "hostapi/records/CAccountData.h"
#include "hostapi/services/CDataCenter.h"
#include "hostapi/services/TraderCenter.h"
#include "revolve/CRevolveTradeParamWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kAccount = "2_90000001";

struct Stock {
    std::string market;
    std::string code;
    QString name;
    double price;
    qint64 volume;
    qint64 canUse;
    qint64 enable;
};

// A market of `count` stocks, half on each exchange, all held by the account.
std::vector<Stock> makeMarket(int count)
{
    std::vector<Stock> stocks;
    stocks.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Stock stock;
        const bool sh = i % 2 == 0;
        stock.market = sh ? "SH" : "SZ";
        char code[16];
        std::snprintf(code, sizeof code, "%06d", sh ? 600000 + i / 2 : 1 + i / 2);
        stock.code = code;
        stock.name = QString::fromUtf8("测试股%1").arg(i);
        stock.price = 3.0 + (i % 400) * 0.37;
        stock.volume = 100 * (1 + i % 50);
        stock.canUse = stock.volume / 2 + 100;
        stock.enable = stock.volume;
        stocks.push_back(stock);
    }
    return stocks;
}

// Loads a host profile with the market and one stock account holding it.
void loadMarket(const std::vector<Stock>& stocks, int clientType)
{
    QByteArray json = "{ \"clientType\": " + QByteArray::number(clientType) + ", \"instruments\": [";
    for (size_t i = 0; i < stocks.size(); ++i) {
        const Stock& s = stocks[i];
        json += (i ? "," : "") + QString::fromUtf8("{\"market\":\"%1\",\"code\":\"%2\",\"name\":\"%3\",\"price\":%4,"
                                                   "\"stockTypes\":[100001]}")
                                     .arg(QString::fromStdString(s.market), QString::fromStdString(s.code), s.name)
                                     .arg(s.price)
                                     .toUtf8();
    }
    json += QByteArray("], \"accounts\": [ { \"key\": \"") + kAccount + "\", \"type\": 2, \"positions\": [";
    for (size_t i = 0; i < stocks.size(); ++i) {
        const Stock& s = stocks[i];
        json += (i ? "," : "") + QString("{\"market\":\"%1\",\"code\":\"%2\",\"volume\":%3,\"canUse\":%4,\"enable\":%5}")
                                     .arg(QString::fromStdString(s.market), QString::fromStdString(s.code))
                                     .arg(s.volume)
                                     .arg(s.canUse)
                                     .arg(s.enable)
                                     .toUtf8();
    }
    json += "] } ] }";
    QString error;
    if (!CHostProfile::loadJson(json, &error)) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(error));
        std::abort();
    }
}

// The account's positions as the host holds them, for changing them in place.
std::vector<boost::shared_ptr<CPositionStatics>>& heldPositions()
{
    return TraderCenter::instance()->dataCenter()->findAccountData(kAccount)->m_vecPositions;
}

class BenchWidget : public CRevolveTradeParamWidget
{
public:
    using CRevolveTradeParamWidget::selectAll;
    using CRevolveTradeParamWidget::slotTimeout;

    CStandardTable* table() const { return findChild<CStandardTable*>("m_pStockTable"); }
};

std::unique_ptr<BenchWidget> shownWidget()
{
    std::unique_ptr<BenchWidget> widget(new BenchWidget);
    widget->resize(760, 520);
    widget->show();
    (void)QTest::qWaitForWindowExposed(widget.get());
    bench::settle();
    return widget;
}

template <class TWidget>
void showAndSettle(TWidget& widget)
{
    widget.resize(760, 520);
    widget.show();
    QTest::qWaitForWindowExposed(&widget);
    bench::settle();
}

bool kitHasRows(BenchWidget* widget)
{
    return widget->table()->model()->rowCount() > 0;
}

// The kit's first frame: requestAccount until the view paints rows.
bool kitLoad(BenchWidget* widget)
{
    widget->requestAccount(kAccount);
    return bench::waitForRowsFrame(widget->table()->viewport(), [widget] { return kitHasRows(widget); });
}

// The anchor's first frame: its model filled from the host until the view
// paints rows.
bool anchorLoad(bench::PositionAnchor& table)
{
    table.model->loadPositions(kAccount);
    return bench::waitForRowsFrame(table.view->viewport(), [&table] { return table.model->rowCount() > 0; });
}

// The size of the module's stock table in the 760 x 520 widget: the
// anchor's frame takes it, so both show the same rows.
QSize& tableSize()
{
    static QSize size(760, 520);
    return size;
}

bench::PositionAnchor shownAnchor(bench::CPositionAnchorModel::EKeep keep = bench::CPositionAnchorModel::eKeepInstrument)
{
    bench::PositionAnchor table = bench::makePositionAnchor(keep, tableSize());
    table.frame->show();
    return table;
}

double elapsedMs(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Times `kit` and `base` alternately once per iteration, each after an
// untimed `prepare`; the iteration time is the kit's, the counters hold both
// medians and their ratio.
template <class TPrepare, class TKit, class TBase>
void alternate(benchmark::State& state, TPrepare prepare, TKit kit, TBase base)
{
    std::vector<double> kitTimes;
    std::vector<double> baseTimes;
    for (auto _ : state) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        const bool kitOk = kit();
        const double kitMs = elapsedMs(timer);
        bench::settle();
        timer.restart();
        const bool baseOk = base();
        const double baseMs = elapsedMs(timer);
        bench::settle();
        if (!kitOk || !baseOk) {
            state.SkipWithError("a pass did not reach its frame");
            return;
        }
        kitTimes.push_back(kitMs);
        baseTimes.push_back(baseMs);
        state.SetIterationTime(kitMs / 1000.0);
    }
    const double kitMedian = bench::median(kitTimes);
    const double baseMedian = bench::median(baseTimes);
    state.counters["kit"] = kitMedian;
    state.counters["base"] = baseMedian;
    state.counters["ratio"] = baseMedian > 0 ? kitMedian / baseMedian : 0;
}

template <class TKit, class TBase>
void alternate(benchmark::State& state, TKit kit, TBase base)
{
    alternate(state, [] {}, kit, base);
}

// --- First frame ------------------------------------------------------------

// A new widget (and a new anchor view) in each timed pass: construction,
// show, the account's list and the frame that shows it.
void FirstFrame(benchmark::State& state, bench::CPositionAnchorModel::EKeep keep)
{
    const int count = static_cast<int>(state.range(0));
    loadMarket(makeMarket(count), 1);
    std::unique_ptr<BenchWidget> widget;
    bench::PositionAnchor table;
    alternate(
        state,
        [&] {
            widget.reset();
            table = bench::PositionAnchor();
            bench::settle();
        },
        [&] {
            widget.reset(new BenchWidget);
            widget->resize(760, 520);
            widget->show();
            return kitLoad(widget.get());
        },
        [&] {
            table = shownAnchor(keep);
            return anchorLoad(table);
        });
    if (!widget || widget->table()->rowCount() != count || table.model->rowCount() != count)
        state.SkipWithError("the list is not complete");
}

void FirstFrameNew(benchmark::State& state) { FirstFrame(state, bench::CPositionAnchorModel::eKeepInstrument); }
void FirstFrameFloor(benchmark::State& state) { FirstFrame(state, bench::CPositionAnchorModel::eKeepNothing); }

// The widget and the view showed the list before: each timed pass replaces
// it, as a second requestAccount does.
void FirstFrameReused(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    loadMarket(makeMarket(count), 1);
    auto widget = shownWidget();
    bench::PositionAnchor table = shownAnchor();
    bench::settle();
    kitLoad(widget.get());
    bench::settle();
    anchorLoad(table);
    bench::settle();
    alternate(state, [&] { return kitLoad(widget.get()); }, [&] { return anchorLoad(table); });
    if (widget->table()->rowCount() != count)
        state.SkipWithError("the list is not complete");
}

// --- Memory -----------------------------------------------------------------

// In a fresh process: the peak memory the shown list adds, per row, in bytes.
int memoryChild(bool kit, int count)
{
    loadMarket(makeMarket(count), 1);
    std::unique_ptr<BenchWidget> widget;
    bench::PositionAnchor table;
    if (kit) {
        widget = shownWidget();
    } else {
        table = shownAnchor();
        bench::settle();
    }
    if (!bench::resetPeakRss())
        return 2;
    const long long before = bench::peakRss();
    const bool ok = kit ? kitLoad(widget.get()) : anchorLoad(table);
    bench::settle();
    const long long after = bench::peakRss();
    if (!ok || before < 0 || after < 0)
        return 2;
    std::printf("%.1f\n", static_cast<double>(after - before) / count);
    return 0;
}

void MemoryPerRow(benchmark::State& state)
{
    const QString count = QString::number(state.range(0));
    std::vector<double> kit;
    std::vector<double> base;
    for (auto _ : state) {
        for (int run = 0; run < 3; ++run) {
            kit.push_back(bench::runChild({"--child-memory=kit", count}) / 1024.0);
            base.push_back(bench::runChild({"--child-memory=base", count}) / 1024.0);
        }
    }
    if (*std::min_element(kit.begin(), kit.end()) < 0 || *std::min_element(base.begin(), base.end()) < 0) {
        state.SkipWithError("a child process failed");
        return;
    }
    state.counters["kit"] = bench::median(kit);
    state.counters["base"] = bench::median(base);
    state.counters["ratio"] = bench::median(kit) / bench::median(base);
}

// --- Refresh tick -----------------------------------------------------------

enum ETickChange { eNothingChanged, eVolumesChanged, eVolumesAndUsableChanged };

// Changes the held positions in place (both sides then read the same values).
void changePositions(ETickChange change, qint64 step)
{
    const qint64 delta = step % 2 ? 100 : -100;
    for (auto& position : heldPositions()) {
        position->m_nVolume += delta;
        if (change == eVolumesAndUsableChanged)
            position->m_nCanUseVolume += delta;
    }
}

// The two sides of a tick, kept out of line so that a profiler can tell them
// apart.
template <class TFrame>
Q_NEVER_INLINE bool kitTick(BenchWidget* widget, const TFrame& frame)
{
    widget->slotTimeout();
    return frame(widget->table()->viewport());
}

template <class TFrame>
Q_NEVER_INLINE bool anchorTick(bench::PositionAnchor& table, const TFrame& frame)
{
    table.model->refresh(kAccount);
    return frame(table.view->viewport());
}

void Tick(benchmark::State& state, ETickChange change)
{
    const int count = static_cast<int>(state.range(0));
    loadMarket(makeMarket(count), 3);
    auto widget = shownWidget();
    // The benchmark makes the ticks; the widget's own 500 ms timer would add
    // ticks to whichever pass it falls in.
    for (QTimer* timer : widget->findChildren<QTimer*>()) {
        if (timer->interval() == 500)
            timer->stop();
    }
    widget->requestAccount(kAccount);
    widget->slotTimeout();
    bench::settle();
    bench::PositionAnchor table = shownAnchor();
    anchorLoad(table);
    table.model->refresh(kAccount); // the first read of its cache, as the module's above
    bench::settle();
    if (widget->table()->rowCount() != count || table.model->rowCount() != count) {
        state.SkipWithError("the list is not complete");
        return;
    }
    qint64 step = 0;
    // A tick that changes nothing paints nothing: then the pass ends with
    // the event-loop turn instead of a frame.
    const auto frame = [change](QWidget* viewport) {
        if (change == eNothingChanged) {
            QApplication::processEvents();
            return true;
        }
        return bench::waitForRowsFrame(viewport, [] { return true; });
    };
    // Both sides see the same positions: the change is made (untimed) before
    // the module's pass, and the anchor's pass reads the same values.
    alternate(
        state,
        [&] {
            if (change != eNothingChanged)
                changePositions(change, ++step);
        },
        [&] { return kitTick(widget.get(), frame); }, [&] { return anchorTick(table, frame); });
}

void TickVolumesChanged(benchmark::State& state) { Tick(state, eVolumesChanged); }
void TickVolumesAndUsableChanged(benchmark::State& state) { Tick(state, eVolumesAndUsableChanged); }
void TickUnchanged(benchmark::State& state) { Tick(state, eNothingChanged); }

// --- Selection ----------------------------------------------------------------

void SelectNoneThenAll(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    loadMarket(makeMarket(count), 1);
    auto widget = shownWidget();
    kitLoad(widget.get());
    bench::settle();
    bench::PositionAnchor table = shownAnchor();
    anchorLoad(table);
    bench::settle();
    alternate(
        state,
        [&] {
            widget->selectAll(false);
            bench::settle();
            widget->selectAll(true);
            bench::settle();
            return true;
        },
        [&] {
            for (bool select : {false, true}) {
                table.model->setAllChecked(select);
                bench::settle();
            }
            return true;
        });
}

} // namespace

BENCHMARK(FirstFrameNew)->Arg(1000)->Arg(5000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrameNew)->Arg(50000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrameFloor)->Arg(50000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrameReused)->Arg(5000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrameReused)->Arg(50000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryPerRow)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TickVolumesChanged)->Arg(5000)->Arg(50000)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TickVolumesAndUsableChanged)->Arg(5000)->Arg(50000)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TickUnchanged)->Arg(5000)->Arg(50000)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SelectNoneThenAll)->Arg(5000)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The host's theme is installed, as in the host: what it costs to polish
    // and paint a control is part of what a shown list costs.
    CUiResource::instance()->applyTheme(&app);

    {
        // The anchor's frame takes the size of the module's table.
        loadMarket(makeMarket(2), 1);
        auto widget = shownWidget();
        tableSize() = widget->table()->size();
    }
    bench::settle();

    if (argc == 3 && std::strncmp(argv[1], "--child-memory=", 15) == 0)
        return memoryChild(std::strcmp(argv[1] + 15, "kit") == 0, std::atoi(argv[2]));

    const auto timed = [](const char* name, int rows, int iterations) {
        return std::string(name) + "/" + std::to_string(rows) + "/iterations:" + std::to_string(iterations)
               + "/manual_time";
    };
    const std::string firstFrameSides =
        "kit: new widget, requestAccount, rows painted; base: new view and model, the same look-ups, rows in "
        "key order, texts made in data(), painted";
    const std::string tickSides =
        "kit: slotTimeout (position cache, entries compared, dataChanged for changed rows) to the frame; base: the "
        "same read, places compared with its cache, one dataChanged over the changed rows, to the frame";
    const auto add = [](std::string benchmark, std::string figure, double maxRatio, std::string sides,
                        const char* unit = "ms") {
        bench::Target target{std::move(benchmark), std::move(figure), unit, maxRatio, 0};
        target.sides = std::move(sides);
        bench::addTarget(target);
    };
    add(timed("FirstFrameNew", 1000, 9), "First frame, new widget, 1,000 positions", 0, firstFrameSides);
    add(timed("FirstFrameNew", 5000, 9), "First frame, new widget, 5,000 positions", 1.3, firstFrameSides);
    add(timed("FirstFrameNew", 50000, 5), "First frame, new widget, 50,000 positions", 1.3, firstFrameSides);
    add(timed("FirstFrameFloor", 50000, 5), "First frame, new widget, 50,000 (vs one int per row)", 1.5,
        "kit: as above; base: the floor, one int per row (its position's place), the instrument looked up in "
        "data()");
    add(timed("FirstFrameReused", 5000, 9), "First frame, widget reused, 5,000 positions", 0,
        "kit: requestAccount again in the shown widget; base: loadPositions again in the shown view");
    add(timed("FirstFrameReused", 50000, 5), "First frame, widget reused, 50,000 positions", 0,
        "kit: requestAccount again in the shown widget; base: loadPositions again in the shown view");
    const std::string memorySides =
        "peak RSS added by the load to its frame, fresh process each; kit: the widget; base: the fair anchor";
    add("MemoryPerRow/10000/iterations:1", "Memory per row, 10,000 rows (peak RSS delta)", 0, memorySides, "KB");
    add("MemoryPerRow/50000/iterations:1", "Memory per row, 50,000 rows (peak RSS delta)", 1.5, memorySides, "KB");
    for (int rows : {5000, 50000}) {
        const std::string count = rows == 5000 ? "5,000" : "50,000";
        const double limit = rows == 50000 ? 1.5 : 0;
        add(timed("TickVolumesChanged", rows, 21), "Tick, every volume changed, " + count + " rows", 0, tickSides);
        add(timed("TickVolumesAndUsableChanged", rows, 21), "Tick, volume and usable changed, " + count + " rows",
            limit, tickSides);
        add(timed("TickUnchanged", rows, 21), "Tick, nothing changed, " + count + " rows", limit, tickSides);
    }
    return bench::runAndReport(argc, argv);
}

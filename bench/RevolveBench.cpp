// The revolve stock list over a whole market: an account holding 5,000 to
// 50,000 stocks, shown in a visible panel, next to what plain Qt widgets do
// with the same rows. Every pair is timed alternating in one run (kit pass,
// baseline pass, kit pass, ...), and its counters give the medians: "kit" and
// "base" in milliseconds (kilobytes per row for memory) and their "ratio".
//
// FirstFrame/N   requestAccount (other client types) until the frame that
//                shows rows; baseline: the lightest table Qt has for the same
//                picture, a QTableWidget whose first column uses the
//                check-state role and no widgets, refilled and painted.
// FirstFrameFresh/N  the same in a widget (and a table) that has never shown
//                a list before.
// MemoryPerRow/N peak resident memory added by the shown list, per row, each
//                side measured in a fresh process.
// Tick*/5000     one refresh of client type 3 over 5,000 rows (every volume
//                changed, or none) until its frame; baseline: the check-state
//                table rewriting the same columns with setText.
// CellWidgets/N  the same load against a hidden QTableWidget that takes a
//                QCheckBox per row with setCellWidget (its old check boxes
//                deleted between passes, as their deferred deletes run).
// SelectNoneThenAll/N  "全不选" then "全选" over all rows; baseline: the same
//                check box and cell changes on a visible QTableWidget whose
//                check boxes have the same per-box button group as the kit's.

#include "bench/BenchSupport.h"

#include "hostapi/kit/tables/CStandardTable.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/profile/CHostProfile.h"
#include "hostapi/records/CAccountData.h"
#include "hostapi/services/CDataCenter.h"
#include "hostapi/services/TraderCenter.h"
#include "revolve/CRevolveTradeParamWidget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTableWidget>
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

void changeVolumes(qint64 step)
{
    for (auto& position : heldPositions()) {
        position->m_nVolume += (step % 2 ? 100 : -100);
        position->m_nEnableVolume += (step % 2 ? 100 : -100);
    }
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
    QTest::qWaitForWindowExposed(widget.get());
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

int shownCheckBoxes(const CStandardTable* table)
{
    int shown = 0;
    for (const QCheckBox* box : table->viewport()->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly))
        shown += box->isVisible() ? 1 : 0;
    return shown;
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

// The text items of a stock's row (every column but the selection column 0),
// as both plain tables show them.
void setStockItems(QTableWidget& table, int row, const Stock& s, const QString& status)
{
    table.setItem(row, 1, new QTableWidgetItem(status));
    table.setItem(row, 2, new QTableWidgetItem(QString::fromStdString(s.market)));
    table.setItem(row, 3, new QTableWidgetItem(QString::fromStdString(s.code)));
    table.setItem(row, 4, new QTableWidgetItem(s.name));
    table.setItem(row, 5, new QTableWidgetItem(QString::number(s.volume)));
    table.setItem(row, 6, new QTableWidgetItem(QString::number(s.canUse)));
    table.setItem(row, 7, new QTableWidgetItem(QString::number(s.canUse)));
    table.setItem(row, 8, new QTableWidgetItem(QString::number(s.canUse * s.price, 'f', 2)));
}

// The lightest table for the same picture: items only, the selection column
// by the check-state role.
void fillCheckStateTable(QTableWidget& table, const std::vector<Stock>& stocks)
{
    table.setRowCount(0);
    table.setRowCount(static_cast<int>(stocks.size()));
    const QString enabled = QString::fromUtf8("启用");
    for (int row = 0; row < static_cast<int>(stocks.size()); ++row) {
        const Stock& s = stocks[static_cast<size_t>(row)];
        auto* check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        check->setCheckState(Qt::Checked);
        table.setItem(row, 0, check);
        setStockItems(table, row, s, enabled);
    }
}

bool baseLoad(QTableWidget& table, const std::vector<Stock>& stocks)
{
    fillCheckStateTable(table, stocks);
    return bench::waitForRowsFrame(table.viewport(), [&table] { return table.rowCount() > 0; });
}

// What a plain QTableWidget implementation with a check box widget per row
// does; `grouped` gives each box its own non-exclusive button group, as the
// kit's table does.
void fillWidgetTable(QTableWidget& table, const std::vector<Stock>& stocks, bool grouped)
{
    table.setRowCount(0);
    for (const Stock& s : stocks) {
        const int row = table.rowCount();
        table.insertRow(row);
        setStockItems(table, row, s, QString::fromUtf8("启用"));
        auto* box = new QCheckBox;
        box->setChecked(true);
        if (grouped) {
            auto* group = new QButtonGroup(box);
            group->setExclusive(false);
            group->addButton(box, 0);
        }
        table.setCellWidget(row, 0, box);
    }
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

void FirstFrame(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<Stock> stocks = makeMarket(count);
    loadMarket(stocks, 1);
    auto widget = shownWidget();
    QTableWidget table(0, 9);
    showAndSettle(table);
    // One untimed pass each: the list of the pass before is what every timed
    // pass empties first, as a second requestAccount does.
    kitLoad(widget.get());
    bench::settle();
    baseLoad(table, stocks);
    bench::settle();
    alternate(state, [&] { return kitLoad(widget.get()); }, [&] { return baseLoad(table, stocks); });
    if (widget->table()->rowCount() != count || shownCheckBoxes(widget->table()) == 0)
        state.SkipWithError("the list is not complete");
}

// The same first frame in a widget that has never shown a list (the first
// account a trader picks): its check boxes are all new.
void FirstFrameFresh(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<Stock> stocks = makeMarket(count);
    loadMarket(stocks, 1);
    std::unique_ptr<BenchWidget> widget;
    std::unique_ptr<QTableWidget> table;
    alternate(
        state,
        [&] {
            widget.reset();
            table.reset();
            bench::settle();
            widget = shownWidget();
            table.reset(new QTableWidget(0, 9));
            showAndSettle(*table);
        },
        [&] { return kitLoad(widget.get()); }, [&] { return baseLoad(*table, stocks); });
}

// --- Memory -----------------------------------------------------------------

// In a fresh process: the peak memory the shown list adds, per row, in bytes.
int memoryChild(bool kit, int count)
{
    const std::vector<Stock> stocks = makeMarket(count);
    std::unique_ptr<BenchWidget> widget;
    std::unique_ptr<QTableWidget> table;
    if (kit) {
        loadMarket(stocks, 1);
        widget = shownWidget();
    } else {
        table.reset(new QTableWidget(0, 9));
        showAndSettle(*table);
    }
    if (!bench::resetPeakRss())
        return 2;
    const long long before = bench::peakRss();
    const bool ok = kit ? kitLoad(widget.get()) : baseLoad(*table, stocks);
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

// The two sides of a tick, kept out of line so that a profiler can tell them
// apart.
template <class TFrame>
Q_NEVER_INLINE bool kitTick(BenchWidget* widget, const TFrame& frame)
{
    widget->slotTimeout();
    return frame(widget->table()->viewport());
}

template <class TFrame>
Q_NEVER_INLINE bool baseTick(QTableWidget& table, const std::vector<Stock>& stocks,
                              const std::vector<boost::shared_ptr<CPositionStatics>>& positions, const TFrame& frame)
{
    const int count = table.rowCount();
    for (int row = 0; row < count; ++row) {
        const CPositionStatics& p = *positions[static_cast<size_t>(row)];
        table.item(row, 2)->setText(QString::fromStdString(p.m_strExchangeId));
        table.item(row, 3)->setText(QString::fromStdString(p.m_strInstrumentId));
        table.item(row, 4)->setText(stocks[static_cast<size_t>(row)].name);
        table.item(row, 5)->setText(QString::number(p.m_nVolume));
        table.item(row, 6)->setText(QString::number(p.m_nEnableVolume));
        table.item(row, 7)->setText(QString::number(p.m_nCanUseVolume));
    }
    return frame(table.viewport());
}

void Tick(benchmark::State& state, bool changing)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<Stock> stocks = makeMarket(count);
    loadMarket(stocks, 3);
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
    QTableWidget table(0, 9);
    fillCheckStateTable(table, stocks);
    showAndSettle(table);
    if (widget->table()->rowCount() != count) {
        state.SkipWithError("the list is not complete");
        return;
    }
    std::vector<boost::shared_ptr<CPositionStatics>>& positions = heldPositions();
    qint64 step = 0;
    // A tick that changes nothing paints nothing: then the pass ends with
    // the event-loop turn instead of a frame.
    const auto frame = [changing](QWidget* viewport) {
        if (!changing) {
            QApplication::processEvents();
            return true;
        }
        return bench::waitForRowsFrame(viewport, [] { return true; });
    };
    const auto kit = [&] { return kitTick(widget.get(), frame); };
    const auto base = [&] { return baseTick(table, stocks, positions, frame); };
    // Both sides see the same positions: the change is made (untimed) before
    // the kit's pass, and the baseline's pass writes the same values.
    alternate(
        state,
        [&] {
            if (changing)
                changeVolumes(++step);
        },
        kit, base);
}

void TickAllVolumesChanged(benchmark::State& state) { Tick(state, true); }
void TickUnchanged(benchmark::State& state) { Tick(state, false); }

// --- Against a check box widget per row ---------------------------------------

void CellWidgets(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<Stock> stocks = makeMarket(count);
    loadMarket(stocks, 1);
    auto widget = shownWidget();
    QTableWidget table(0, 9);
    fillWidgetTable(table, stocks, false);
    bench::settle();
    kitLoad(widget.get());
    bench::settle();
    alternate(state, [&] { return kitLoad(widget.get()); },
              [&] {
                  fillWidgetTable(table, stocks, false);
                  QApplication::processEvents();
                  return true;
              });
}

void SelectNoneThenAll(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<Stock> stocks = makeMarket(count);
    loadMarket(stocks, 1);
    auto widget = shownWidget();
    kitLoad(widget.get());
    bench::settle();
    QTableWidget table(0, 9);
    fillWidgetTable(table, stocks, true);
    showAndSettle(table);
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
                for (int row = 0; row < count; ++row) {
                    static_cast<QCheckBox*>(table.cellWidget(row, 0))->setChecked(select);
                    const Stock& s = stocks[static_cast<size_t>(row)];
                    table.item(row, 1)->setText(select ? QString::fromUtf8("启用") : QString::fromUtf8("暂停"));
                    table.item(row, 8)->setText(QString::number(select ? s.canUse * s.price : 0.0, 'f', 2));
                }
                bench::settle();
            }
            return true;
        });
}

} // namespace

BENCHMARK(FirstFrame)->Arg(5000)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrame)->Arg(50000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FirstFrameFresh)->Arg(5000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryPerRow)->Arg(10000)->Arg(50000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(TickAllVolumesChanged)->Arg(5000)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(TickUnchanged)->Arg(5000)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(CellWidgets)->Arg(5000)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SelectNoneThenAll)->Arg(5000)->Arg(10000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The host's theme is installed, as in the host: what it costs to polish
    // and paint a control is part of what a shown list costs.
    CUiResource::instance()->applyTheme(&app);

    if (argc == 3 && std::strncmp(argv[1], "--child-memory=", 15) == 0)
        return memoryChild(std::strcmp(argv[1] + 15, "kit") == 0, std::atoi(argv[2]));

    bench::addTarget({"FirstFrame/5000/iterations:9/manual_time", "First painted frame, 5,000 positions", "ms", 1.2, 0});
    bench::addTarget({"FirstFrame/50000/iterations:3/manual_time", "First painted frame, 50,000 positions", "ms", 1.5, 0});
    bench::addTarget({"MemoryPerRow/10000/iterations:1", "Memory per row, 10,000 rows (peak RSS delta)", "KB", 2.5, 0});
    bench::addTarget({"MemoryPerRow/50000/iterations:1", "Memory per row, 50,000 rows (peak RSS delta)", "KB", 2.5, 0});
    bench::addTarget({"TickAllVolumesChanged/5000/iterations:21/manual_time",
                      "500 ms tick, every volume changed, 5,000 rows", "ms", 0.5, 5});
    return bench::runAndReport(argc, argv);
}

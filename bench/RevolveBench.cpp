// The revolve stock list over a whole market: an account holding 5,000 or
// 10,000 stocks, shown in a visible panel, next to what plain Qt widgets do
// with the same rows.
//
// P1  requestAccount (other client types) until every row and check box is
//     in place and painted; baselines: a hidden QTableWidget taking the same
//     rows with setCellWidget check boxes, and (small sizes, one pass) the
//     same inserts into a visible QTableWidget.
// P2  one refresh tick of client type 3 over 5,000 existing rows, with the
//     positions unchanged and with every volume changed; baseline: rewriting
//     the same cells of a visible QTableWidget with QTableWidgetItem::setText.
// P3  "全不选" then "全选" over all rows; baseline: the same check box and
//     cell changes on a visible QTableWidget.

#include "hostapi/CAccountData.h"
#include "hostapi/CAppConfig.h"
#include "hostapi/CDataCenter.h"
#include "hostapi/CHostProfile.h"
#include "hostapi/CStandardTable.h"
#include "hostapi/CUiResource.h"
#include "hostapi/TraderCenter.h"
#include "revolve/CRevolveTradeParamWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QTableWidget>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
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

// Runs the event loop until nothing is pending: posted events (the table's
// flush, widget placement) and the paint they cause.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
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
    settle();
    return widget;
}

int shownCheckBoxes(const CStandardTable* table)
{
    int shown = 0;
    for (const QCheckBox* box : table->viewport()->findChildren<QCheckBox*>(QString(), Qt::FindDirectChildrenOnly))
        shown += box->isVisible() ? 1 : 0;
    return shown;
}

// --- P1 --------------------------------------------------------------------

void P1_RequestAccount_Visible(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    loadMarket(makeMarket(count), 1);
    auto widget = shownWidget();
    // Every timed pass also empties the list of the pass before, as a second
    // requestAccount does.
    widget->requestAccount(kAccount);
    settle();
    for (auto _ : state) {
        widget->requestAccount(kAccount);
        settle();
    }
    if (widget->table()->rowCount() != count || shownCheckBoxes(widget->table()) == 0)
        state.SkipWithError("the list is not complete");
    state.counters["rows"] = widget->table()->rowCount();
    state.counters["shown_boxes"] = shownCheckBoxes(widget->table());
}

// What a plain QTableWidget implementation of the same load does.
void fillPlainTable(QTableWidget& table, const std::vector<Stock>& stocks)
{
    table.setRowCount(0);
    for (const Stock& s : stocks) {
        const int row = table.rowCount();
        table.insertRow(row);
        table.setItem(row, 1, new QTableWidgetItem(QString::fromUtf8("启用")));
        table.setItem(row, 2, new QTableWidgetItem(QString::fromStdString(s.market)));
        table.setItem(row, 3, new QTableWidgetItem(QString::fromStdString(s.code)));
        table.setItem(row, 4, new QTableWidgetItem(s.name));
        table.setItem(row, 5, new QTableWidgetItem(QString::number(s.volume)));
        table.setItem(row, 6, new QTableWidgetItem(QString::number(s.canUse)));
        table.setItem(row, 7, new QTableWidgetItem(QString::number(s.canUse)));
        table.setItem(row, 8, new QTableWidgetItem(QString::number(s.canUse * s.price, 'f', 2)));
        auto* box = new QCheckBox;
        box->setChecked(true);
        table.setCellWidget(row, 0, box);
    }
}

void P1_Baseline_HiddenQTableWidget(benchmark::State& state)
{
    const std::vector<Stock> stocks = makeMarket(static_cast<int>(state.range(0)));
    QTableWidget table(0, 9);
    fillPlainTable(table, stocks);
    settle();
    for (auto _ : state) {
        fillPlainTable(table, stocks);
        settle();
    }
    state.counters["rows"] = table.rowCount();
}

void P1_Baseline_VisibleQTableWidget(benchmark::State& state)
{
    const std::vector<Stock> stocks = makeMarket(static_cast<int>(state.range(0)));
    QTableWidget table(0, 9);
    table.resize(760, 520);
    table.show();
    QTest::qWaitForWindowExposed(&table);
    for (auto _ : state) {
        fillPlainTable(table, stocks);
        settle();
    }
    state.counters["rows"] = table.rowCount();
}

// --- P2 --------------------------------------------------------------------

void P2_Tick(benchmark::State& state, bool changing)
{
    const int count = static_cast<int>(state.range(0));
    loadMarket(makeMarket(count), 3);
    auto widget = shownWidget();
    widget->requestAccount(kAccount);
    widget->slotTimeout();
    settle();
    if (widget->table()->rowCount() != count)
        state.SkipWithError("the list is not complete");
    std::vector<boost::shared_ptr<CPositionStatics>>& positions = heldPositions();
    qint64 step = 0;
    for (auto _ : state) {
        if (changing) {
            state.PauseTiming();
            ++step;
            for (auto& position : positions) {
                position->m_nVolume += (step % 2 ? 100 : -100);
                position->m_nEnableVolume += (step % 2 ? 100 : -100);
            }
            state.ResumeTiming();
        }
        widget->slotTimeout();
        settle();
    }
    state.counters["rows"] = widget->table()->rowCount();
}

void P2_Tick_Unchanged(benchmark::State& state) { P2_Tick(state, false); }
void P2_Tick_AllVolumesChanged(benchmark::State& state) { P2_Tick(state, true); }

// A visible QTableWidget with the rows in place (filled while hidden: filling
// it visible takes minutes at this size).
std::unique_ptr<QTableWidget> shownPlainTable(const std::vector<Stock>& stocks)
{
    std::unique_ptr<QTableWidget> table(new QTableWidget(0, 9));
    fillPlainTable(*table, stocks);
    table->resize(760, 520);
    table->show();
    QTest::qWaitForWindowExposed(table.get());
    settle();
    return table;
}

void P2_Baseline(benchmark::State& state, bool changing)
{
    const int count = static_cast<int>(state.range(0));
    loadMarket(makeMarket(count), 3);
    const std::vector<Stock> stocks = makeMarket(count);
    auto table = shownPlainTable(stocks);
    std::vector<boost::shared_ptr<CPositionStatics>>& positions = heldPositions();
    qint64 step = 0;
    for (auto _ : state) {
        if (changing) {
            state.PauseTiming();
            ++step;
            for (auto& position : positions) {
                position->m_nVolume += (step % 2 ? 100 : -100);
                position->m_nEnableVolume += (step % 2 ? 100 : -100);
            }
            state.ResumeTiming();
        }
        for (int row = 0; row < count; ++row) {
            const CPositionStatics& p = *positions[static_cast<size_t>(row)];
            table->item(row, 2)->setText(QString::fromStdString(p.m_strExchangeId));
            table->item(row, 3)->setText(QString::fromStdString(p.m_strInstrumentId));
            table->item(row, 4)->setText(stocks[static_cast<size_t>(row)].name);
            table->item(row, 5)->setText(QString::number(p.m_nVolume));
            table->item(row, 6)->setText(QString::number(p.m_nEnableVolume));
            table->item(row, 7)->setText(QString::number(p.m_nCanUseVolume));
        }
        settle();
    }
}

void P2_Baseline_SetText_Unchanged(benchmark::State& state) { P2_Baseline(state, false); }
void P2_Baseline_SetText_AllVolumesChanged(benchmark::State& state) { P2_Baseline(state, true); }

// --- P3 --------------------------------------------------------------------

void P3_SelectNoneThenAll(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    loadMarket(makeMarket(count), 1);
    auto widget = shownWidget();
    widget->requestAccount(kAccount);
    settle();
    for (auto _ : state) {
        widget->selectAll(false);
        settle();
        widget->selectAll(true);
        settle();
    }
    state.counters["rows"] = widget->table()->rowCount();
}

void P3_Baseline_QTableWidget(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<Stock> stocks = makeMarket(count);
    auto table = shownPlainTable(stocks);
    for (auto _ : state) {
        for (bool select : {false, true}) {
            for (int row = 0; row < count; ++row) {
                static_cast<QCheckBox*>(table->cellWidget(row, 0))->setChecked(select);
                const Stock& s = stocks[static_cast<size_t>(row)];
                table->item(row, 1)->setText(select ? QString::fromUtf8("启用") : QString::fromUtf8("暂停"));
                table->item(row, 8)->setText(QString::number(select ? s.canUse * s.price : 0.0, 'f', 2));
            }
            settle();
        }
    }
}

} // namespace

BENCHMARK(P1_RequestAccount_Visible)->Arg(5000)->Arg(10000)->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(P1_Baseline_HiddenQTableWidget)->Arg(5000)->Arg(10000)->MinTime(2)->Unit(benchmark::kMillisecond);
BENCHMARK(P1_Baseline_VisibleQTableWidget)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(P2_Tick_Unchanged)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(P2_Baseline_SetText_Unchanged)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(P2_Tick_AllVolumesChanged)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(P2_Baseline_SetText_AllVolumesChanged)->Arg(5000)->Unit(benchmark::kMillisecond);
BENCHMARK(P3_SelectNoneThenAll)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(P3_Baseline_QTableWidget)->Arg(5000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The host's theme is installed, as in the host: style-sheet polish is
    // part of what a shown widget costs.
    CUiResource::instance()->applyTheme(&app);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}

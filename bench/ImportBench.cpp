// SPDX-License-Identifier: MIT
// The white-list import of a whole market: an account holding 5,000 stocks
// imports a list of 5,000 or 50,000 lines, from the button to the list
// painted in a visible panel, next to the model/view anchor
// (bench/StockListAnchor.h), which reads, parses and fills its model
// synchronously and paints it. The two are timed alternating in one run;
// counters "kit" and "base" are their medians in milliseconds.
//
// Import/N  "导入白名单" through the file client (worker thread, slices on
//           the GUI thread) until the list is painted; counter
//           max_gui_gap_ms is the longest time between two event-loop turns
//           during the module's passes, read_ms the part until the read's
//           end (file, lines, their checks).

#include "bench/BenchSupport.h"
#include "bench/StockListAnchor.h"

#include "hostapi/files/CFileClient.h"
#include "hostapi/kit/CFileDialog.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/tables/CStandardTable.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/profile/CHostProfile.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "revolve/CRevolveTradeParamWidget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kAccount = "2_90000001";
const int kPositions = 5000;

std::string codeOf(int i)
{
    char code[16];
    std::snprintf(code, sizeof code, "%06d", i % 2 == 0 ? 600000 + i / 2 : 1 + i / 2);
    return code;
}

const char* marketOf(int i)
{
    return i % 2 == 0 ? "SH" : "SZ";
}

// 5,000 stocks, all held with 1,000 usable.
void loadMarket()
{
    QByteArray instruments;
    QByteArray positions;
    for (int i = 0; i < kPositions; ++i) {
        const QByteArray market = marketOf(i);
        const QByteArray code = QByteArray::fromStdString(codeOf(i));
        instruments += (i ? "," : "") + QByteArray("{\"market\":\"") + market + "\",\"code\":\"" + code
                       + "\",\"name\":\"" + QString::fromUtf8("测试股%1").arg(i).toUtf8() + "\",\"price\":"
                       + QByteArray::number(3.0 + (i % 400) * 0.37) + ",\"stockTypes\":[100001]}";
        positions += (i ? "," : "") + QByteArray("{\"market\":\"") + market + "\",\"code\":\"" + code
                     + "\",\"volume\":2000,\"canUse\":1000,\"enable\":1000}";
    }
    const QByteArray json = "{\"clientType\":1,\"instruments\":[" + instruments + "],\"accounts\":[{\"key\":\""
                            + kAccount + "\",\"type\":2,\"positions\":[" + positions + "]}]}";
    QString error;
    if (!CHostProfile::loadJson(json, &error)) {
        std::fprintf(stderr, "profile: %s\n", qPrintable(error));
        std::abort();
    }
}

// A list of `lines` lines (header first) over the held stocks, every
// quantity valid.
QString writeList(const QTemporaryDir& dir, int lines)
{
    QByteArray bytes = QString::fromUtf8("股票,策略可用量\n").toUtf8();
    for (int i = 0; i < lines; ++i)
        bytes += QByteArray::fromStdString(codeOf(i % kPositions)) + "." + marketOf(i % kPositions) + ","
                 + QByteArray::number(100 + i % 900) + "\n";
    const QString path = dir.filePath(QStringLiteral("list%1.csv").arg(lines));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        std::abort();
    return path;
}

boost::shared_ptr<TradeInterfaceData> accountRecord()
{
    boost::shared_ptr<TradeInterfaceData> record(new TradeInterfaceData);
    record->m_strAccountDisplayId = kAccount;
    record->m_strAccountKey = kAccount;
    record->m_bUseWhiteList = 1;
    return record;
}

double elapsedMs(qint64 from, qint64 to)
{
    return static_cast<double>(to - from) / 1e6;
}

void Import(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    loadMarket();
    QTemporaryDir dir;
    const QString path = writeList(dir, lines);
    CMessageBox::setResponder([](const QString&, const QString&, QMessageBox::StandardButtons) {
        return QMessageBox::Cancel;
    });
    CFileDialog::setResponder([path](CFileDialog::EKind, const QString&, const QString&, const QString&) {
        return path;
    });

    std::unique_ptr<CRevolveTradeParamWidget> widget(new CRevolveTradeParamWidget);
    widget->resize(760, 520);
    widget->show();
    (void)QTest::qWaitForWindowExposed(widget.get());
    auto* table = widget->findChild<CStandardTable*>("m_pStockTable");
    bench::AnchorTable anchor = bench::makeAnchorTable();
    anchor.view->show();
    (void)QTest::qWaitForWindowExposed(anchor.view.get());

    // A zero timer fires once per event-loop turn: the longest time between
    // two firings is the longest the GUI thread was blocked.
    QElapsedTimer clock;
    qint64 lastTurn = 0;
    qint64 longestGap = 0;
    bool measuring = false;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&]() {
        const qint64 now = clock.nsecsElapsed();
        if (measuring)
            longestGap = std::max(longestGap, now - lastTurn);
        lastTurn = now;
    });
    bool finished = false;
    qint64 startedAt = 0;
    qint64 readTime = 0; // start to the read's end, summed over the passes
    // Disconnected at the end: the next benchmark's locals are others.
    const QMetaObject::Connection readEnds =
        QObject::connect(CFileClient::instance(), &CFileClient::sigReadFinished, [&](int, bool, QString) {
            finished = true;
            readTime += clock.nsecsElapsed() - startedAt;
        });
    clock.start();
    turns.start();

    std::vector<double> kitTimes;
    std::vector<double> baseTimes;
    for (auto _ : state) {
        widget->setParam(accountRecord());
        bench::settle();
        finished = false;

        lastTurn = startedAt = clock.nsecsElapsed();
        measuring = true;
        widget->handleEvent(5, 9, 0, QString(), nullptr); // "导入白名单"
        // The read's end, then the turns of the rows, then the painted list.
        while (!finished)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const bool kitOk = bench::waitForRowsFrame(table->viewport(), [table, lines] {
            return table->rowCount() == lines && table->model()->rowCount() == lines;
        });
        const qint64 kitEnd = clock.nsecsElapsed();
        measuring = false;
        bench::settle();

        anchor.model->loadPositions(std::string()); // empties it
        bench::settle();
        const qint64 baseStart = clock.nsecsElapsed();
        const bool baseOk = anchor.model->importFile(path, kAccount)
                            && bench::waitForRowsFrame(anchor.view->viewport(),
                                                       [&anchor, lines] { return anchor.model->rowCount() == lines; });
        const qint64 baseEnd = clock.nsecsElapsed();
        bench::settle();
        if (!kitOk || !baseOk) {
            state.SkipWithError("a pass did not reach its frame");
            break;
        }
        kitTimes.push_back(elapsedMs(startedAt, kitEnd));
        baseTimes.push_back(elapsedMs(baseStart, baseEnd));
        state.SetIterationTime(kitTimes.back() / 1000.0);
    }
    turns.stop();
    QObject::disconnect(readEnds);
    state.counters["kit"] = bench::median(kitTimes);
    state.counters["base"] = bench::median(baseTimes);
    state.counters["ratio"] = bench::median(baseTimes) > 0 ? bench::median(kitTimes) / bench::median(baseTimes) : 0;
    state.counters["max_gui_gap_ms"] = static_cast<double>(longestGap) / 1e6;
    // How much of a pass is the read with its line callbacks (the rest is
    // the rows of the shown list).
    state.counters["read_ms"] = static_cast<double>(readTime) / 1e6 / static_cast<double>(state.iterations());
    CMessageBox::setResponder({});
    CFileDialog::setResponder({});
}

} // namespace

BENCHMARK(Import)->Arg(5000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Import)->Arg(50000)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The host's theme is installed, as in the host: style-sheet polish is
    // part of what a shown widget costs.
    CUiResource::instance()->applyTheme(&app);
    for (int lines : {5000, 50000}) {
        const std::string name = "Import/" + std::to_string(lines) + "/iterations:" + (lines == 5000 ? "7" : "5")
                                 + "/manual_time";
        const std::string count = lines == 5000 ? "5,000" : "50,000";
        bench::addTarget({name, "Import " + count + " lines, button to painted list", "ms", 2, 0});
        bench::addTarget({name, "Import " + count + " lines, longest GUI-thread block", "ms", 0, 50, "max_gui_gap_ms"});
    }
    return bench::runAndReport(argc, argv);
}

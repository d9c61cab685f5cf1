// The white-list import of a whole market: an account holding 5,000 stocks
// imports a list of 5,000 or 50,000 lines, from the start of the read to the
// list shown in a visible panel, next to a bare baseline of the same file.
//
// I1  importWhitelist through the file client (worker thread, slices on the
//     GUI thread) until the list is shown; counter max_gui_gap_ms is the
//     longest time between two event-loop turns during the import, read_ms
//     the part until the read's end (file, lines, their checks).
// I0  baseline: read the file, split each line, look each code up in a hash
//     of the positions.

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

#include <benchmark/benchmark.h>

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

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void I1_Import_Visible(benchmark::State& state)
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
    QObject::connect(CFileClient::instance(), &CFileClient::sigReadFinished, [&](int, bool, QString) {
        finished = true;
        readTime += clock.nsecsElapsed() - startedAt;
    });
    clock.start();
    turns.start();

    for (auto _ : state) {
        state.PauseTiming();
        widget->setParam(accountRecord());
        settle();
        finished = false;
        state.ResumeTiming();

        lastTurn = startedAt = clock.nsecsElapsed();
        measuring = true;
        widget->handleEvent(5, 9, 0, QString(), nullptr); // "导入白名单"
        // The read's end, then the last turn of the rows.
        while (!finished || table->rowCount() < lines)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        settle(); // the shown list: rows published, boxes placed, painted
        measuring = false;
    }
    turns.stop();
    if (table->rowCount() != lines)
        state.SkipWithError("the list is not complete");
    state.counters["rows"] = table->rowCount();
    state.counters["max_gui_gap_ms"] = static_cast<double>(longestGap) / 1e6;
    // How much of a pass is the read with its line callbacks (the rest is
    // the rows and check boxes of the shown list).
    state.counters["read_ms"] = static_cast<double>(readTime) / 1e6 / static_cast<double>(state.iterations());
    CMessageBox::setResponder({});
    CFileDialog::setResponder({});
}

void I0_Baseline_ReadSplitLookUp(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    const QString path = writeList(dir, lines);
    QHash<QString, qint64> positions;
    for (int i = 0; i < kPositions; ++i)
        positions.insert(QString::fromStdString(std::string(marketOf(i)) + codeOf(i)), 1000);
    qint64 found = 0;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        const QString text = QString::fromUtf8(file.readAll());
        for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(QLatin1Char(','));
            const QStringList stock = fields.at(0).split(QLatin1Char('.'));
            if (fields.size() < 2 || stock.size() < 2)
                continue;
            found += positions.value(stock.at(1) + stock.at(0), 0) > 0 ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(found);
    state.counters["lines"] = lines;
}

} // namespace

BENCHMARK(I0_Baseline_ReadSplitLookUp)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(I1_Import_Visible)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);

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

// SPDX-License-Identifier: MIT
#include "bench/BenchSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QWidget>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace bench {

namespace {

class CPaintWatch : public QObject
{
public:
    CPaintWatch(QWidget* viewport, const std::function<bool()>& hasRows)
        : m_hasRows(hasRows)
    {
        viewport->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The filter sees the event before the viewport draws; waitForRowsFrame reads the flag
        // only after processEvents has returned, when the drawing is over.
        if (event->type() == QEvent::Paint && m_hasRows())
            m_bPainted = true;
        return false;
    }
    bool painted() const { return m_bPainted; }

private:
    std::function<bool()> m_hasRows;
    bool m_bPainted = false;
};

std::vector<Target>& targets()
{
    static std::vector<Target> list;
    return list;
}

// Medians of the counters by benchmark name (without the aggregate suffix).
std::map<std::string, std::map<std::string, double>>& medians()
{
    static std::map<std::string, std::map<std::string, double>> values;
    return values;
}

class CTargetReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions only their median counts; a single run counts itself.
            std::string name = run.benchmark_name();
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name != "median")
                    continue;
                // X_median is filed as X, the name a target uses.
                name = name.substr(0, name.size() - std::string("_median").size());
            } else if (run.repetitions > 1) {
                continue;
            }
            auto& kept = medians()[name];
            for (const auto& counter : run.counters)
                kept[counter.first] = counter.second.value;
        }
    }
};

} // namespace

void settle()
{
    // Handling events can post new ones, hence several rounds. Deferred deletes are sent
    // explicitly because processEvents leaves those posted at the same loop level waiting.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

bool waitForRowsFrame(QWidget* viewport, const std::function<bool()>& hasRows)
{
    CPaintWatch watch(viewport, hasRows);
    // The limit counts turns, not time: processEvents returns at once when nothing is pending.
    for (int turn = 0; turn < 10000 && !watch.painted(); ++turn)
        QApplication::processEvents();
    return watch.painted();
}

long long peakRss()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // The kernel gives this peak in kB: "VmHWM:  2048 kB" is cut down to 2048 and returned as
        // 2097152 bytes.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

bool resetPeakRss()
{
    // Free heap pages go back to the kernel first, or they would count in the new peak.
    malloc_trim(0);
    QFile clear("/proc/self/clear_refs");
    if (!clear.open(QIODevice::WriteOnly))
        return false;
    return clear.write("5") == 1;
}

double runChild(const QStringList& arguments)
{
    QProcess child;
    // The figure is read from standard output, so a child can print notes to standard error
    // without disturbing it.
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    // Waits up to ten minutes; a failed start, a timeout, a crash and a nonzero exit code all give
    // -1.
    if (!child.waitForFinished(600000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        std::fprintf(stderr, "child %s failed: %s\n", qPrintable(arguments.join(' ')),
                     child.readAllStandardError().constData());
        return -1;
    }
    const QList<QByteArray> lines = child.readAllStandardOutput().trimmed().split('\n');
    bool ok = false;
    const double value = lines.isEmpty() ? -1 : lines.last().trimmed().toDouble(&ok);
    return ok ? value : -1;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    // For 1, 2, 4, 9 the result is (2 + 4) / 2 = 3; for 1, 4, 9 it is 4.
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void addTarget(const Target& target)
{
    targets().push_back(target);
}

int runAndReport(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CTargetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool any = false;
    for (const Target& target : targets()) {
        const auto found = medians().find(target.benchmark);
        if (found == medians().end())
            continue; // filtered out
        if (!any) {
            std::printf("\n%-58s %12s %12s %7s %s\n", "Target figure (medians)", "kit", "baseline", "ratio",
                        "target");
            any = true;
        }
        const auto& values = found->second;
        const double kit = values.count(target.kitCounter) ? values.at(target.kitCounter) : 0;
        const double base = values.count("base") ? values.at("base") : 0;
        const double ratio = base > 0 ? kit / base : 0;
        const bool ratioMet = target.maxRatio <= 0 || (ratio > 0 && ratio <= target.maxRatio);
        const bool valueMet = target.maxValue <= 0 || kit <= target.maxValue;
        std::string limit;
        char part[64];
        if (target.maxRatio > 0) {
            std::snprintf(part, sizeof part, "<= %.2fx", target.maxRatio);
            limit = part;
        }
        if (target.maxValue > 0) {
            std::snprintf(part, sizeof part, "%s<= %.0f %s", limit.empty() ? "" : ", ", target.maxValue,
                          target.unit.c_str());
            limit += part;
        }
        const char* verdict = limit.empty() ? "(no target)" : ratioMet && valueMet ? "met" : "NOT MET";
        if (target.maxRatio <= 0 && target.maxValue > 0)
            std::printf("%-58s %9.2f %-2s %12s %7s %s %s\n", target.figure.c_str(), kit, target.unit.c_str(), "-",
                        "-", limit.c_str(), verdict);
        else
            std::printf("%-58s %9.2f %-2s %9.2f %-2s %6.2fx %s %s\n", target.figure.c_str(), kit,
                        target.unit.c_str(), base, target.unit.c_str(), ratio, limit.c_str(), verdict);
        if (!target.sides.empty())
            std::printf("    %s\n", target.sides.c_str());
    }
    return 0;
}

} // namespace bench

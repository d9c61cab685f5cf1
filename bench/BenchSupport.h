// SPDX-License-Identifier: MIT
#pragma once

// What the benchmark programs share: running the event loop to the frame that
// shows a list, peak memory, child processes for fresh-process figures, and a
// closing table of every target figure with its baseline and ratio.

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace bench {

// Runs the event loop until nothing is pending, deferred deletes included.
void settle();

// Runs the event loop until `viewport` has painted while `hasRows` is true
// (the frame that shows rows), then finishes the event-loop turn. Returns
// false when no such frame came.
bool waitForRowsFrame(QWidget* viewport, const std::function<bool()>& hasRows);

// Peak resident memory of this process in bytes, and a reset of the peak to
// what is resident now (false when the kernel does not offer it).
long long peakRss();
bool resetPeakRss();

// Runs this program again with `arguments`; returns the number its last
// output line holds, or a negative value on failure.
double runChild(const QStringList& arguments);

double median(std::vector<double> values);

// A figure of the closing table: the medians of the benchmark `benchmark`
// (its counters "kit" and "base"; `kitCounter` names another counter for the
// module's side), met when the ratio is at most `maxRatio` (not checked when
// 0) and, when `maxValue` > 0, the module's value at most that value. A
// figure with neither limit is printed without a verdict. `sides`, when
// given, is printed under the figure: what each side does in it.
struct Target {
    std::string benchmark;
    std::string figure;
    std::string unit;
    double maxRatio;
    double maxValue;
    std::string kitCounter = "kit";
    std::string sides = std::string();
};
void addTarget(const Target& target);

// Runs the registered benchmarks with a reporter that keeps the medians and
// prints the target table after them. Returns the exit code.
int runAndReport(int argc, char** argv);

} // namespace bench

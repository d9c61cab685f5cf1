// SPDX-License-Identifier: MIT
#include "shell/backtest/CBackTestJob.h"

#include "backtest/CBackTestInput.h"
#include "backtest/CBackTestRunner.h"
#include "backtest/CBarFileSource.h"
#include "backtest/IBarSource.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/services/CBarFileCatalog.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/support/Utf8Text.h"

#include <QCryptographicHash>
#include <QFile>

#include <limits>

using hostkit::u;

namespace {

// What the job hands the engine besides the bars: the trade with a parameter
// set of its own and the instrument's facts, read here on the GUI thread.
std::shared_ptr<CBackTestInput> inputOf(const CBackTestRequest& request)
{
    auto input = std::make_shared<CBackTestInput>();
    input->trade = *request.m_pTrade;
    if (request.m_pTrade->m_pParams)
        input->trade.m_pParams.reset(new CFromulaExpandData(*request.m_pTrade->m_pParams));
    if (const auto detail = CStockManager::instance()->getInstrumentDetail(request.m_pTrade->m_strMainCode))
        input->instrument = *detail;
    input->param = request.m_settings;
    return input;
}

QString noBenchmarkNote(const BackTestParam& settings)
{
    return u("基准 %1 没有行情文件, 以本品种的买入持有为基准。").arg(QString::fromStdString(settings.m_strBenchmark));
}

} // namespace

CBackTestWorker::Job CBackTestJob::make(const CBackTestRequest& request, Bars bars, Bars benchmark)
{
    if (!request.m_pTrade || !bars)
        return {};
    // The worker gets a parameter set of its own.
    const std::shared_ptr<CBackTestInput> input = inputOf(request);
    const QString path = request.m_strBarsFile;
    return [input, bars, benchmark, path](const CBackTestWorker::CControl& control) {
        const QString checksum = fileChecksum(path);
        CBarVectorSource source(*bars);
        std::unique_ptr<CBarVectorSource> benchmarkSource;
        if (benchmark && !benchmark->empty())
            benchmarkSource = std::make_unique<CBarVectorSource>(*benchmark);
        CBackTestResult result =
            CBackTestRunner::run(*input, source, benchmarkSource.get(), control.progress, control.cancel);
        result.m_strBarsFile = path;
        result.m_strBarsChecksum = checksum;
        if (!benchmarkSource && !input->param.m_strBenchmark.empty())
            result.m_vecNotes.push_back(noBenchmarkNote(input->param));
        return result;
    };
}

CBackTestWorker::Job CBackTestJob::makeStreamed(const CBackTestRequest& request)
{
    if (!request.m_pTrade)
        return {};
    const std::shared_ptr<CBackTestInput> input = inputOf(request);
    const QString path = request.m_strBarsFile;
    const QString benchmarkPath = request.m_strBenchmarkFile;
    return [input, path, benchmarkPath](const CBackTestWorker::CControl& control) {
        CBarFileSource source(path);
        CBackTestResult failed;
        if (!source.open()) {
            failed.m_strError = source.errorText();
            return failed;
        }
        std::unique_ptr<CBarFileSource> benchmark;
        if (!benchmarkPath.isEmpty()) {
            benchmark = std::make_unique<CBarFileSource>(benchmarkPath);
            if (!benchmark->open()) {
                failed.m_strError = u("基准行情读取失败: %1").arg(benchmark->errorText());
                return failed;
            }
        }
        CBackTestResult result
            = CBackTestRunner::run(*input, source, benchmark.get(), control.progress, control.cancel);
        qint64 inRange = result.m_stats.bars;
        if (!result.m_bCancelled && inRange == 0) {
            // Nothing was replayed (a refused setting stops the run before its
            // first bar): the rest of the file still says whether it is bars at
            // all and whether any lies in the range, which the trader needs to
            // hear first.
            qint64 start = 0;
            qint64 end = 0;
            rangeOf(input->param, &start, &end);
            std::vector<CBar> buffer(4096);
            std::size_t read = 0;
            while ((read = source.read(buffer.data(), buffer.size())) > 0) {
                for (std::size_t i = 0; i < read; ++i)
                    inRange += buffer[i].time >= start && buffer[i].time <= end ? 1 : 0;
            }
        }
        if (benchmark && !benchmark->errorText().isEmpty() && !result.m_bCancelled) {
            result.m_bComplete = false;
            result.m_strError = u("基准行情读取失败: %1").arg(benchmark->errorText());
        } else if (!source.errorText().isEmpty() && !result.m_bCancelled) {
            // The bars before the bad row were replayed; the run is not complete.
            result.m_bComplete = false;
            result.m_strError = u("行情文件读取失败: %1").arg(source.errorText());
        } else if (!result.m_bComplete && inRange == 0 && !result.m_bCancelled) {
            result.m_strError = rangeMiss(input->param, source.barCount(), source.firstTime(), source.lastTime());
        }
        // The checksum reads the file again, after the run: the bars were
        // checked once, the digest is of the same bytes.
        result.m_strBarsFile = path;
        result.m_strBarsChecksum = result.m_bCancelled ? QString() : fileChecksum(path);
        if (!benchmark && !input->param.m_strBenchmark.empty())
            result.m_vecNotes.push_back(noBenchmarkNote(input->param));
        return result;
    };
}

void CBackTestJob::rangeOf(const BackTestParam& settings, qint64* start, qint64* end)
{
    *start = std::numeric_limits<qint64>::min();
    *end = std::numeric_limits<qint64>::max();
    if (!settings.m_strStartTime.empty())
        CBar::parseTime(QString::fromStdString(settings.m_strStartTime), start);
    if (!settings.m_strEndTime.empty())
        CBar::parseTime(QString::fromStdString(settings.m_strEndTime), end);
}

QString CBackTestJob::rangeMiss(const BackTestParam& settings, qint64 count, qint64 first, qint64 last)
{
    if (count == 0)
        return u("行情文件中没有K线");
    const auto part = [](const std::string& text, const char* none) {
        return text.empty() ? u(none) : QString::fromStdString(text).left(10);
    };
    return u("回测区间 %1 内没有行情: 行情文件的K线从 %2 到 %3, 请在回测参数中调整开始和结束时间。")
        .arg(part(settings.m_strStartTime, "行情起始") + u(" 至 ") + part(settings.m_strEndTime, "行情结束"),
             CBar::timeText(first).left(10), CBar::timeText(last).left(10));
}

QString CBackTestJob::barsFileOf(const QString& stockKey)
{
    return CBarFileCatalog::instance()->barsFile(stockKey);
}

QString CBackTestJob::fileChecksum(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QStringLiteral("sha256:") + QString::fromLatin1(hash.result().toHex());
}

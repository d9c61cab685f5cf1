// SPDX-License-Identifier: MIT
#include "shell/backtest/CBackTestJob.h"

#include "backtest/CBackTestInput.h"
#include "backtest/CBackTestRunner.h"
#include "backtest/IBarSource.h"
#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/services/CBarFileCatalog.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/support/Utf8Text.h"

#include <QCryptographicHash>
#include <QFile>

using hostkit::u;

CBackTestWorker::Job CBackTestJob::make(const CBackTestRequest& request, Bars bars, Bars benchmark)
{
    if (!request.m_pTrade || !bars)
        return {};
    auto input = std::make_shared<CBackTestInput>();
    input->trade = *request.m_pTrade;
    // The worker gets a parameter set of its own.
    if (request.m_pTrade->m_pParams)
        input->trade.m_pParams.reset(new CFromulaExpandData(*request.m_pTrade->m_pParams));
    if (const auto detail = CStockManager::instance()->getInstrumentDetail(request.m_pTrade->m_strMainCode))
        input->instrument = *detail;
    input->param = request.m_settings;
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
        if (!benchmarkSource && !input->param.m_strBenchmark.empty()) {
            result.m_vecNotes.push_back(
                u("基准 %1 没有行情文件, 以本品种的买入持有为基准。")
                    .arg(QString::fromStdString(input->param.m_strBenchmark)));
        }
        return result;
    };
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

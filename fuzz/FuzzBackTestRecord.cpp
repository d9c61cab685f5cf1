// SPDX-License-Identifier: MIT
// The result text of a stored back-test run as the trade database may hold
// it (written by another version, cut off by a damaged file, edited by
// hand). Reading it into the back-test window's report either fails with a
// reason and leaves the report as it was, or gives a report that is written
// and read again to the same text: what the window shows is what it would
// store.
//
// Seeds (fuzz/corpus/backtestrecord/): the text the window stored for a grid
// run over tests/data/bars/msft-daily.csv (its bars path made neutral), the
// same cut short, the same with a fill's volume beyond what a volume holds
// (1e72), an empty object and a cut array.

#include "fuzz/FuzzCheck.h"

#include "hostapi/records/CBackTestResultRecord.h"
#include "shell/backtest/CBackTestReport.h"
#include "shell/backtest/CBackTestReportJson.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzhost::application();
    CBackTestResultRecord record;
    record.m_nTradeId = 7;
    record.m_strStrategyName = "网格策略";
    record.m_strMainCode = "SH600000";
    record.m_strBarsFile = "/data/bars.csv";
    record.m_nRunAt = 1766520000000LL;
    record.m_settings.m_dInitialCapital = 500000;
    record.m_strResult.assign(reinterpret_cast<const char*>(data), size);

    CBackTestReport report;
    report.m_nTradeId = -1;
    report.m_strTradeParams = QStringLiteral("untouched");
    QString error;
    if (!CBackTestReportJson::fromRecord(record, report, error)) {
        FUZZ_CHECK(!error.isEmpty(), QStringLiteral("a refused text gives no reason"));
        FUZZ_CHECK(report.m_nTradeId == -1 && report.m_strTradeParams == QStringLiteral("untouched"),
                   QStringLiteral("a refused text changed the report"));
        return 0;
    }
    FUZZ_CHECK(report.m_nTradeId == 7, QStringLiteral("the trade id is the record's"));
    FUZZ_CHECK(report.m_result.m_param.m_dInitialCapital == 500000.0,
               QStringLiteral("the settings are the record's columns"));
    const CBackTestResultRecord written = CBackTestReportJson::toRecord(report);
    CBackTestReport again;
    FUZZ_CHECK(CBackTestReportJson::fromRecord(written, again, error), QStringLiteral("a written report reads: ") + error);
    FUZZ_CHECK(CBackTestReportJson::toRecord(again).m_strResult == written.m_strResult,
               QStringLiteral("a report read back writes another text"));
    return 0;
}

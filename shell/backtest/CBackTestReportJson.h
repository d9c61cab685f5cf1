// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class CBackTestResultRecord;
struct CBackTestReport;

// A back-test report (CBackTestReport) as the trade store keeps it
// (CBackTestResultRecord): the trade, its parameter set, the bars file, its
// checksum, the run time and the settings in the record's own columns, the
// engine's result in its JSON form (CBackTestResult::toJson) as the result
// text. Reading takes the settings from the columns and leaves the report
// untouched when the text is not a result, with error saying why.
class CBackTestReportJson
{
public:
    static CBackTestResultRecord toRecord(const CBackTestReport& report);
    static bool fromRecord(const CBackTestResultRecord& record, CBackTestReport& report, QString& error);
};

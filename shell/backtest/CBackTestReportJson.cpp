// SPDX-License-Identifier: MIT
#include "shell/backtest/CBackTestReportJson.h"

#include "hostapi/records/CBackTestResultRecord.h"
#include "hostapi/support/Utf8Text.h"
#include "shell/backtest/CBackTestReport.h"

#include <QJsonDocument>
#include <QJsonObject>

using hostkit::u;

CBackTestResultRecord CBackTestReportJson::toRecord(const CBackTestReport& report)
{
    const CBackTestResult& result = report.m_result;
    CBackTestResultRecord record;
    record.m_nTradeId = report.m_nTradeId;
    record.m_strStrategyName = result.m_strStrategyName.toStdString();
    record.m_strMainCode = result.m_strInstrument.toStdString();
    record.m_strTradeParams = report.m_strTradeParams.toStdString();
    record.m_strBarsFile = result.m_strBarsFile.toStdString();
    record.m_strBarsChecksum = result.m_strBarsChecksum.toStdString();
    record.m_nRunAt = report.m_nRunAt;
    record.m_strResult = QJsonDocument(result.toJson()).toJson(QJsonDocument::Compact).toStdString();
    record.m_settings = result.m_param;
    return record;
}

bool CBackTestReportJson::fromRecord(const CBackTestResultRecord& record, CBackTestReport& report, QString& error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(record.m_strResult), &parseError);
    CBackTestReport read;
    QString resultError;
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()
        || !CBackTestResult::fromJson(doc.object(), &read.m_result, &resultError)) {
        const QString cause = parseError.error != QJsonParseError::NoError ? parseError.errorString()
            : resultError.isEmpty()                                         ? u("不是回测结果")
                                                                            : resultError;
        error = u("策略交易 %1 保存的回测结果无法读取: %2").arg(record.m_nTradeId).arg(cause);
        return false;
    }
    read.m_nTradeId = record.m_nTradeId;
    read.m_strTradeParams = QString::fromStdString(record.m_strTradeParams);
    read.m_nRunAt = record.m_nRunAt;
    CBackTestResult& result = read.m_result;
    result.m_strStrategyName = QString::fromStdString(record.m_strStrategyName);
    result.m_strInstrument = QString::fromStdString(record.m_strMainCode);
    result.m_strBarsFile = QString::fromStdString(record.m_strBarsFile);
    result.m_strBarsChecksum = QString::fromStdString(record.m_strBarsChecksum);
    result.m_param = record.m_settings;
    report = read;
    return true;
}

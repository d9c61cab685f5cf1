// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

class CBackTestResultRecord;
class CTradeStoreConnection;

// A table of the trade store that keeps the last back-test run of each
// formula strategy trade (CBackTestResultRecord), one row per trade id, or
// in the same columns its last parameter sweep (the result text then being
// the sweep's):
//
//   backtest_results   key m_nTradeId; the record's scalar fields, then its
//   backtest_sweeps    settings as the BackTestParam columns
//
// Its schema step (createStatements) stands alone: one new table, nothing
// else of the store touched, so that CTradeStoreSchema can place it at any
// version. Every write is one transaction of prepared statements with bound
// values and false, with error set to a text that names the file, when it
// did not commit; a failed write leaves the row stored before as it was.
class CBackTestResultTable
{
public:
    enum EKind { eRuns, eSweeps };

    // The statements of the schema step that brings the table.
    static QStringList createStatements(EKind kind = eRuns);

    // The table of the connection's file, whichever file it has open.
    explicit CBackTestResultTable(const CTradeStoreConnection& connection, EKind kind = eRuns);

    // Stores the run under its m_nTradeId, replacing the run stored before.
    bool save(const CBackTestResultRecord& record, QString& error);
    // The stored run of the trade: true with found set when the read
    // succeeded (out is replaced only when a run was found); false with
    // error set when it failed.
    bool read(int tradeId, CBackTestResultRecord& out, bool& found, QString& error) const;
    // Removes the trade's run; true when there is none.
    bool remove(int tradeId, QString& error);

private:
    static QString tableName(EKind kind);
    // "回测结果" or "参数优化结果", for the messages.
    QString what() const;

    const CTradeStoreConnection& m_connection;
    EKind m_eKind;
};

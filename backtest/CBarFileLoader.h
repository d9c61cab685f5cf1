// SPDX-License-Identifier: MIT
#pragma once

#include "backtest/BackTestExport.h"
#include "backtest/CBar.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class CBarFileParser;

// Reads a bars file (CSV, .xls or .xlsx) through the host's file client
// (CFileClient) and parses it with CBarFileParser; emits sigFinished once,
// on the GUI thread, when the read ends. The bars stay with the loader until
// taken.
class BACKTEST_EXPORT CBarFileLoader : public QObject
{
    Q_OBJECT

public:
    explicit CBarFileLoader(QObject* parent = nullptr);
    ~CBarFileLoader() override;

    // Starts reading path; false when a read is already running. A file the
    // client cannot read ends with ok false and the client's message.
    bool load(const QString& path);

    const std::vector<CBar>& bars() const;
    std::vector<CBar> takeBars();

signals:
    // ok false: message names the file and, for a bad row, its line; the
    // bars before that line are still there.
    void sigFinished(bool ok, QString message);

private:
    void slotReadFinished(int requestId, bool ok, const QString& message);

    int m_nRequestId = -1;
    bool m_bRunning = false;
    QString m_strPath;
    // Shared with the file client's callback, which may outlive the loader.
    std::shared_ptr<CBarFileParser> m_pParser;
    std::vector<CBar> m_vecBars;
};

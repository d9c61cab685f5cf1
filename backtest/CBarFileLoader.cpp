// SPDX-License-Identifier: MIT
#include "backtest/CBarFileLoader.h"

#include "backtest/CBarFileParser.h"
#include "hostapi/files/CFileClient.h"
#include "hostapi/support/Utf8Text.h"

#include <QDir>

using hostkit::u;

CBarFileLoader::CBarFileLoader(QObject* parent)
    : QObject(parent)
{
    connect(CFileClient::instance(), &CFileClient::sigReadFinished, this, &CBarFileLoader::slotReadFinished);
}

CBarFileLoader::~CBarFileLoader() = default;

bool CBarFileLoader::load(const QString& path)
{
    if (m_bRunning)
        return false;
    m_bRunning = true;
    m_strPath = path;
    m_vecBars.clear();
    // Workbook cells joined by tabs: the reader has already split a CSV line
    // into its cells, so no quoted comma can split a cell again.
    m_pParser = std::make_shared<CBarFileParser>(QLatin1Char('\t'));
    std::shared_ptr<CBarFileParser> parser = m_pParser;
    // A synchronous client ends the read inside this call: the id is known
    // only afterwards, so the slot also accepts the read it is waiting for
    // before the id arrives.
    m_nRequestId = -1;
    int requestId = -1;
    CFileClient::instance()->readFileByLine(requestId, eFileTypeExcel, path, [parser](const QString& line) {
        parser->addLine(line);
        return 0;
    });
    if (m_bRunning)
        m_nRequestId = requestId;
    return true;
}

void CBarFileLoader::slotReadFinished(int requestId, bool ok, const QString& message)
{
    if (!m_bRunning || (m_nRequestId >= 0 && requestId != m_nRequestId) || !m_pParser)
        return;
    m_bRunning = false;
    m_nRequestId = -1;
    const bool parsed = m_pParser->finish();
    m_vecBars = m_pParser->takeBars();
    const QString error = m_pParser->errorText();
    m_pParser.reset();
    if (!ok) {
        emit sigFinished(false, message);
        return;
    }
    if (!parsed) {
        emit sigFinished(false, u("K 线文件 %1 %2").arg(QDir::toNativeSeparators(m_strPath), error));
        return;
    }
    emit sigFinished(true, QString());
}

const std::vector<CBar>& CBarFileLoader::bars() const
{
    return m_vecBars;
}

std::vector<CBar> CBarFileLoader::takeBars()
{
    return std::move(m_vecBars);
}

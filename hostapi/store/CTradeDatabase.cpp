// SPDX-License-Identifier: MIT
#include "hostapi/store/CTradeDatabase.h"

#include "hostapi/records/CBackTestResultRecord.h"
#include "hostapi/store/CTradeStoreBinding.h"
#include "hostapi/store/CTradeStoreSchema.h"
#include "hostapi/support/Utf8Text.h"

#include <QStringList>

using hostkit::u;

const int CTradeDatabase::kSchemaVersion = CTradeStoreSchema::kVersion;

namespace {

CTradeDatabase* g_pAttached = nullptr;

} // namespace

CTradeDatabase::CTradeDatabase() : m_tables(m_connection), m_backTestResults(m_connection),
      m_backTestSweeps(m_connection, CBackTestResultTable::eSweeps)
{
}

CTradeDatabase::~CTradeDatabase()
{
    close();
}

QString CTradeDatabase::defaultPath()
{
    return CTradeStoreBinding::defaultPath();
}

CTradeDatabase::EOpenResult CTradeDatabase::open(const QString& path)
{
    close();
    const EOpenResult result = m_connection.open(path);
    m_strMessage = m_connection.message();
    // Asks the connection rather than the result, since a created or recovered file is open just
    // as a plainly opened one is.
    if (m_connection.isOpen())
        m_pBinding = std::make_unique<CTradeStoreBinding>(m_tables);
    return result;
}

void CTradeDatabase::close()
{
    // Another instance may be the attached one, and closing this one must not clear its pointer.
    if (g_pAttached == this)
        g_pAttached = nullptr;
    // The binding goes first: its destructor withdraws it from the services, which would otherwise
    // hold a store whose connection is closed.
    m_pBinding.reset();
    m_connection.close();
}

bool CTradeDatabase::isOpen() const
{
    return m_connection.isOpen();
}

QString CTradeDatabase::path() const
{
    return m_connection.path();
}

QString CTradeDatabase::asideFile() const
{
    return m_connection.asideFile();
}

QString CTradeDatabase::connectionName() const
{
    return m_connection.connectionName();
}

QString CTradeDatabase::message() const
{
    return m_strMessage;
}

bool CTradeDatabase::attachStores()
{
    if (!m_pBinding) {
        m_strMessage = u("策略交易数据库未打开");
        return false;
    }
    QString error;
    if (!m_pBinding->attach(error)) {
        m_strMessage = error;
        return false;
    }
    const std::vector<CDamagedTradeRow> damaged = m_pBinding->damagedRows();
    if (!damaged.empty()) {
        QStringList rows;
        for (const CDamagedTradeRow& row : damaged) {
            rows << QStringLiteral("%1 %2%3 (%4)")
                        .arg(CDamagedTradeRow::kindText(row.m_eKind))
                        .arg(row.m_nId)
                        .arg(row.m_strName.isEmpty() ? QString() : u(" “%1”").arg(row.m_strName))
                        .arg(row.m_strReason);
        }
        const QString text = QStringLiteral("策略交易数据库 %1 中有 %2 条记录无法读取, 已原样保留在文件中, 其余记录已载入: "
                                            "%3。可在策略交易列表中删除这些损坏的记录。")
                                 .arg(m_connection.path())
                                 .arg(damaged.size())
                                 .arg(rows.join(QStringLiteral("; ")));
        m_strMessage = m_strMessage.isEmpty() ? text : m_strMessage + QLatin1Char('\n') + text;
    }
    g_pAttached = this;
    return true;
}

std::vector<CDamagedTradeRow> CTradeDatabase::damagedRows() const
{
    return m_pBinding ? m_pBinding->damagedRows() : std::vector<CDamagedTradeRow>();
}

bool CTradeDatabase::deleteDamagedRow(CDamagedTradeRow::EKind kind, qint64 id, QString& error)
{
    if (!m_pBinding) {
        error = u("策略交易数据库未打开");
        return false;
    }
    return m_pBinding->deleteDamagedRow(kind, id, error);
}

void CTradeDatabase::detachStores()
{
    if (g_pAttached == this)
        g_pAttached = nullptr;
    // The binding itself is kept, so attachStores() can follow without a new open().
    if (m_pBinding)
        m_pBinding->detach();
}

CTradeDatabase* CTradeDatabase::attached()
{
    return g_pAttached;
}

bool CTradeDatabase::saveBackTest(const QString& formula, const BackTestParam& param, QString& error)
{
    return m_tables.saveBackTest(formula, param, error);
}

bool CTradeDatabase::readBackTests(std::vector<CStoredBackTest>& out, QString& error) const
{
    // Rows that fail to read here are dropped with this local list; damagedRows() keeps telling
    // what the attach found.
    std::vector<CDamagedTradeRow> damaged;
    return m_tables.readBackTests(out, damaged, error);
}

bool CTradeDatabase::saveBackTestResult(const CBackTestResultRecord& record, QString& error)
{
    return m_backTestResults.save(record, error);
}

bool CTradeDatabase::readBackTestResult(int tradeId, CBackTestResultRecord& out, bool& found, QString& error) const
{
    return m_backTestResults.read(tradeId, out, found, error);
}

bool CTradeDatabase::removeBackTestResult(int tradeId, QString& error)
{
    return m_backTestResults.remove(tradeId, error);
}

bool CTradeDatabase::saveBackTestSweep(const CBackTestResultRecord& record, QString& error)
{
    return m_backTestSweeps.save(record, error);
}

bool CTradeDatabase::readBackTestSweep(int tradeId, CBackTestResultRecord& out, bool& found, QString& error) const
{
    return m_backTestSweeps.read(tradeId, out, found, error);
}

bool CTradeDatabase::removeBackTestSweep(int tradeId, QString& error)
{
    return m_backTestSweeps.remove(tradeId, error);
}

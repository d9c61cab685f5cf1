#include "hostapi/store/CTradeDatabase.h"

#include "hostapi/records/CBackTestResultRecord.h"
#include "hostapi/store/CTradeStoreBinding.h"
#include "hostapi/store/CTradeStoreSchema.h"

const int CTradeDatabase::kSchemaVersion = CTradeStoreSchema::kVersion;

namespace {

CTradeDatabase* g_pAttached = nullptr;

} // namespace

CTradeDatabase::CTradeDatabase() : m_tables(m_connection), m_backTestResults(m_connection)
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
    if (m_connection.isOpen()) {
        // The back-test settings came with their own schema version: a store
        // made or migrated by this open takes those the formula service
        // holds (the host profile's), as a new store takes its trades.
        m_pBinding = std::make_unique<CTradeStoreBinding>(
            m_tables, m_connection.created(), m_connection.foundVersion() < CTradeStoreSchema::kBackTestsVersion);
    }
    return result;
}

void CTradeDatabase::close()
{
    if (g_pAttached == this)
        g_pAttached = nullptr;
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
        m_strMessage = QStringLiteral("策略交易数据库未打开");
        return false;
    }
    QString error;
    if (!m_pBinding->attach(error)) {
        m_strMessage = error;
        return false;
    }
    g_pAttached = this;
    return true;
}

void CTradeDatabase::detachStores()
{
    if (g_pAttached == this)
        g_pAttached = nullptr;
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
    return m_tables.readBackTests(out, error);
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

// SPDX-License-Identifier: MIT
// Saves strategy trades into a trade database in a loop, as fast as it can,
// until it is killed. The database tests start it and kill it with SIGKILL at
// random moments to see what a killed shell leaves behind.
//
//   trade-store-writer DB FIRST
//
// Writes "ready" once the database is open, then for n = FIRST, FIRST + 1, ...
// adds strategy trade n and framework trade n (testhost::makeStrategyTrade,
// makeFrameworkTrade), on every third n also updates the remark of trade n - 1
// to "改n-1" and deletes framework trade n - 2, and writes "committed n" after
// the last of these changes has committed. A change that fails ends it with
// exit code 1 and the store's message on stderr.

#include "common/TradeRecords.h"

#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/store/CTradeDatabase.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: trade-store-writer DB FIRST\n");
        return 2;
    }
    CTradeDatabase database;
    const CTradeDatabase::EOpenResult opened = database.open(QString::fromLocal8Bit(argv[1]));
    if ((opened != CTradeDatabase::eOpened && opened != CTradeDatabase::eCreated) || !database.attachStores()) {
        std::fprintf(stderr, "%s\n", database.message().toUtf8().constData());
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    CStrategyTradeManager* strategies = CStrategyTradeManager::instance();
    CTradeFrameworkSource* frameworks = CTradeFrameworkSource::instance();
    QString error;
    for (int n = std::atoi(argv[2]);; ++n) {
        const auto strategy = testhost::makeStrategyTrade(n);
        if (!strategies->addStrategy(strategy) || !frameworks->addInterface(testhost::makeFrameworkTrade(n), error, true)) {
            std::fprintf(stderr, "%d: %s%s\n", n, strategies->lastError().toUtf8().constData(),
                         error.toUtf8().constData());
            return 1;
        }
        if (n % 3 == 0) {
            boost::shared_ptr<CTradeStrategyData> previous;
            for (const auto& stored : strategies->strategies()) {
                if (stored->m_strRemark.startsWith(QStringLiteral("第%1条").arg(n - 1)))
                    previous = stored;
            }
            if (previous) {
                boost::shared_ptr<CTradeStrategyData> edited(new CTradeStrategyData(*previous));
                edited->m_strRemark = QStringLiteral("改%1").arg(n - 1);
                if (!strategies->updateStrategy(edited)) {
                    std::fprintf(stderr, "%d: %s\n", n, strategies->lastError().toUtf8().constData());
                    return 1;
                }
            }
            const std::string older = testhost::makeFrameworkTrade(n - 2)->m_strName;
            if (frameworks->checkInterface(older, "2_10010001") && !frameworks->deleteInterface(older, "2_10010001", error)) {
                std::fprintf(stderr, "%d: %s\n", n, error.toUtf8().constData());
                return 1;
            }
        }
        std::printf("committed %d\n", n);
        std::fflush(stdout);
    }
}

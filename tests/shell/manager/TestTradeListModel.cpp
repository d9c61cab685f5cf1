// SPDX-License-Identifier: MIT
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/records/CTradeStrategyData.h"
#include "hostapi/records/TradeInterfaceData.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/support/CycleName.h"
#include "shell/manager/CTradeListModel.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

namespace {

using testhost::u;

// Two formula trades and two framework trades.
const char* const kProfile = R"({
  "accounts": [
    { "key": "2_10010001", "displayId": "10010001", "type": 2 },
    { "key": "2_10010002", "displayId": "10010002", "type": 2 }
  ],
  "instruments": [ { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 11.86 } ],
  "frameworks": [ { "name": "日内回转", "texts": ["trader02"] } ],
  "strategyTrades": [
    { "m_nId": 2, "m_nScriptType": 1, "m_strName": "双均线策略", "m_strMainCode": "SH600000", "m_nPeriod": 300,
      "m_strAccountDisplayId": "10010001", "m_nAccountType": 2 },
    { "m_nId": 5, "m_nScriptType": 1, "m_strName": "网格策略", "m_strMainCode": "SH600000", "m_nPeriod": 300,
      "m_strAccountDisplayId": "10010001", "m_nAccountType": 2 } ],
  "frameworkEntries": [
    { "m_nId": 1, "m_strName": "日内回转", "m_strAccountDisplayId": "10010001", "m_nAccountType": 2,
      "m_strAccountKey": "2_10010001", "m_strMainCode": "SH600000", "m_nPeriod": 60 },
    { "m_nId": 2, "m_strName": "日内回转", "m_strAccountDisplayId": "10010002", "m_nAccountType": 2,
      "m_strAccountKey": "2_10010002", "m_strMainCode": "SH600000", "m_nPeriod": 60 } ]
})";

class TradeListModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testhost::loadProfile(kProfile);
        m_model.reload();
    }
    void TearDown() override { testhost::resetHost(); }

    QStringList column(int col) const
    {
        QStringList texts;
        for (int row = 0; row < m_model.rowCount(); ++row)
            texts << m_model.index(row, col).data().toString();
        return texts;
    }
    static CTradeListModel::CKey frameworkKey(const char* accountKey)
    {
        CTradeListModel::CKey key;
        key.m_bFramework = true;
        key.m_strName = u("日内回转").toStdString();
        key.m_strAccountKey = accountKey;
        return key;
    }

    CTradeListModel m_model;
};

TEST_F(TradeListModelTest, ThePeriodColumnNamesThePeriodAndGridsHaveNone)
{
    const struct {
        const char* strategy;
        qint64 period;
        QString text;
    } cases[] = {
        {"双均线策略", 300, u("5分钟")},
        {"双均线策略", 0, getCycleName(16)}, // the host's code 0 of a formula
        {"双均线策略", 1, u("扩展分笔")},
        {"双均线策略", 7, "7"},
        {"网格策略", 300, u("—")}, // the grid editors show no period
        {"增强网格策略", 0, u("—")},
        {"增强网格策略V2", 0, u("—")},
        {"比例网格", 86400, u("—")},
        {"期货网格", 60, u("—")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CTradeListModel::periodText(u(c.strategy), c.period), c.text) << c.strategy << " " << c.period;
}

TEST_F(TradeListModelTest, AChangedTradeChangesItsRowAlone)
{
    EXPECT_EQ(column(CTradeListModel::eColStrategy),
              QStringList({u("双均线策略"), u("网格策略"), u("日内回转"), u("日内回转")}));
    QSignalSpy resets(&m_model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&m_model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&m_model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&m_model, &QAbstractItemModel::dataChanged);
    CStrategyTradeManager* manager = CStrategyTradeManager::instance();

    // A new id between the stored ones goes to its place in id order.
    boost::shared_ptr<CTradeStrategyData> added(new CTradeStrategyData);
    added->m_nId = 3;
    added->m_strName = u("新策略");
    manager->insertStrategy(added);
    m_model.syncStrategy(3);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(m_model.strategyCount(), 3);
    EXPECT_EQ(m_model.rowOf({false, 3, {}, {}}), 1);

    boost::shared_ptr<CTradeStrategyData> edited(new CTradeStrategyData(*added));
    edited->m_strRemark = "edited";
    manager->insertStrategy(edited);
    m_model.syncStrategy(3);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(m_model.index(1, CTradeListModel::eColRemark).data().toString(), "edited");

    // A framework trade moved to another account keeps its row.
    QString error;
    boost::shared_ptr<TradeInterfaceData> moved(
        new TradeInterfaceData(*CTradeFrameworkSource::instance()->checkInterface(frameworkKey("2_10010001").m_strName,
                                                                                  "2_10010001")));
    CTradeFrameworkSource::instance()->deleteInterface(moved->m_strName, "2_10010002", error);
    m_model.syncFramework(frameworkKey("2_10010002"), moved->m_strName, "2_10010002");
    ASSERT_EQ(removed.count(), 1);
    moved->m_strAccountKey = "2_10010002";
    moved->m_strAccountDisplayId = "10010002";
    ASSERT_TRUE(CTradeFrameworkSource::instance()->replaceInterface(moved->m_strName, "2_10010001", moved, error, true))
        << error.toStdString();
    m_model.syncFramework(frameworkKey("2_10010001"), moved->m_strName, "2_10010002");
    EXPECT_EQ(m_model.rowOf(frameworkKey("2_10010002")), 3);
    EXPECT_EQ(m_model.rowOf(frameworkKey("2_10010001")), -1);
    EXPECT_EQ(m_model.index(3, CTradeListModel::eColAccount).data().toString(), "10010002");

    ASSERT_TRUE(manager->deleteStrategy(2));
    m_model.syncStrategy(2);
    EXPECT_EQ(removed.count(), 2);
    EXPECT_EQ(column(CTradeListModel::eColStrategy), QStringList({u("新策略"), u("网格策略"), u("日内回转")}));
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(TradeListModelTest, ADamagedRowShowsItsIdKindAndReason)
{
    CTradeListModel::CKey key;
    key.m_nId = 9;
    m_model.addDamagedRow(key, u("公式策略"), u("参数无法读取"));
    const int row = m_model.rowOf(key);
    ASSERT_EQ(row, 2) << "after the readable formula trades";
    EXPECT_TRUE(m_model.rowAt(row).m_bDamaged);
    EXPECT_TRUE(m_model.index(row, CTradeListModel::eColStrategy).data().toString().contains(u("无法读取")));
    EXPECT_TRUE(m_model.index(row, CTradeListModel::eColStrategy).data().toString().contains("9"));
    EXPECT_EQ(m_model.index(row, CTradeListModel::eColKind).data().toString(), u("公式策略"));
    EXPECT_EQ(m_model.index(row, CTradeListModel::eColRemark).data().toString(), u("参数无法读取"));
    key.m_nId = 1;
    m_model.addDamagedRow(key, u("网格策略"), u("无法读取"));
    EXPECT_EQ(m_model.rowOf(key), 0) << "in id order";
    EXPECT_EQ(m_model.rowOf({false, 5, {}, {}}), 2) << "the readable rows are still found";
    EXPECT_EQ(m_model.rowOf({false, 9, {}, {}}), 3);
}

TEST_F(TradeListModelTest, ChangeTimesAreLocalOnBothSidesOfAZoneTransition)
{
    if (!QTimeZone("Europe/Berlin").isValid())
        GTEST_SKIP() << "no time zone data";
    const QByteArray previous = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const auto utc = [](const char* text) {
        return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toMSecsSinceEpoch();
    };
    // In this order: across the spring and the autumn change, and back.
    const struct {
        const char* utc;
        const char* local;
    } cases[] = {
        {"2026-03-29T00:59:59Z", "2026-03-29 01:59:59"}, {"2026-03-29T01:00:00Z", "2026-03-29 03:00:00"},
        {"2026-10-25T00:59:59Z", "2026-10-25 02:59:59"}, {"2026-10-25T01:00:00Z", "2026-10-25 02:00:00"},
        {"2026-03-29T00:59:59Z", "2026-03-29 01:59:59"}, {"2026-07-01T12:00:00Z", "2026-07-01 14:00:00"},
    };
    std::vector<std::pair<boost::shared_ptr<CTradeStrategyData>, qint64>> records;
    QStringList expected;
    int id = 0;
    for (const auto& c : cases) {
        boost::shared_ptr<CTradeStrategyData> record(new CTradeStrategyData);
        record->m_nId = ++id;
        records.emplace_back(record, utc(c.utc));
        expected << QString::fromLatin1(c.local);
    }
    CStrategyTradeManager::instance()->replaceAll(records);
    CTradeFrameworkSource::instance()->replaceInterfaces({});
    CTradeListModel model;
    model.reload();
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, CTradeListModel::eColChanged).data().toString();
    EXPECT_EQ(texts, expected);
    if (previous.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", previous);
    tzset();
}

} // namespace

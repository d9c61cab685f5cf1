// SPDX-License-Identifier: MIT
#include "common/TestHost.h"

#include "hostapi/profile/CHostProfile.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CHostDirectories.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

const char* const kProfile = R"({
  "formulas": [
    { "name": "双均线策略", "params": [ { "name": "N", "value": 20, "min": 1, "max": 250, "step": 1, "desc": "均线周期" } ] },
    { "name": "网格策略" }
  ]
})";

class FormulaOperateManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testhost::loadProfile(kProfile);
        m_strAppDir = testhost::tempAppDir();
    }
    void TearDown() override { testhost::resetHost(); }

    CFormulaOperateManager* manager() const { return CFormulaOperateManager::instance(); }

    QString m_strAppDir;
};

// A set whose every field and parameter differs from a fresh set's, built by
// giving each member of the JSON form its own value.
boost::shared_ptr<CFromulaExpandData> filledSet(const QString& name)
{
    QJsonObject json = CFromulaExpandData(name).toJson();
    int n = 0;
    for (auto it = json.begin(); it != json.end(); ++it) {
        ++n;
        if (it.value().isDouble())
            it.value() = it.key().startsWith(QStringLiteral("m_d")) ? n + 0.25 : n;
        else if (it.value().isString() && it.key() != QStringLiteral("m_strName"))
            it.value() = QStringLiteral("文本%1").arg(n);
    }
    json.insert(QStringLiteral("m_vecParams"),
                QJsonArray{QJsonObject{{"name", "N"}, {"value", 5}, {"min", 1}, {"max", 9}, {"step", 2}, {"desc", "周期"}}});
    boost::shared_ptr<CFromulaExpandData> data(new CFromulaExpandData(name));
    QString error;
    EXPECT_TRUE(data->readJson(json, QString(), &error)) << error.toStdString();
    return data;
}

TEST(FromulaExpandDataTest, FreshSetIsUnset)
{
    const CFromulaExpandData data(QStringLiteral("网格策略"));
    EXPECT_EQ(data.m_strName, QStringLiteral("网格策略"));
    EXPECT_TRUE(data.m_strAccount.isEmpty());
    EXPECT_TRUE(data.m_vecParams.empty());
    // Every field is written, numbers as -1 and texts empty, so editors leave
    // their cells alone. Two leading texts, 51 fields and the parameter list.
    const QJsonObject json = data.toJson();
    EXPECT_EQ(json.size(), 54);
    for (auto it = json.begin(); it != json.end(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        if (it.value().isDouble()) {
            EXPECT_EQ(it.value().toDouble(), -1.0);
        } else if (it.key() != QStringLiteral("m_strName") && it.value().isString()) {
            EXPECT_TRUE(it.value().toString().isEmpty());
        }
    }
    EXPECT_EQ(data.m_nFutureClosePriority, -1);
    EXPECT_EQ(data.m_dBuyLowestPrice, -1.0);
}

TEST_F(FormulaOperateManagerTest, SavedSetRoundTrips)
{
    const auto saved = filledSet(QStringLiteral("双均线策略"));
    ASSERT_TRUE(saved->saveFile());

    manager()->loadFormulaExpandData(QStringLiteral("双均线策略"));
    const auto loaded = manager()->getFormulaExpandData(QStringLiteral("双均线策略"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->toJson(), saved->toJson());
    EXPECT_DOUBLE_EQ(loaded->m_dFutureSellLimitPrice, saved->m_dFutureSellLimitPrice);
    EXPECT_NE(loaded->m_dFutureSellLimitPrice, -1.0);
    EXPECT_EQ(loaded->m_strRatioRestoreTime, saved->m_strRatioRestoreTime);
    ASSERT_EQ(loaded->m_vecParams.size(), 1u);
    EXPECT_EQ(loaded->m_vecParams[0].m_strDesc, QStringLiteral("周期"));
    EXPECT_DOUBLE_EQ(loaded->m_vecParams[0].m_dStep, 2.0);
}

TEST_F(FormulaOperateManagerTest, LoadFallsBackToProfileDefaults)
{
    manager()->loadFormulaExpandData(QStringLiteral("双均线策略"));
    const auto defaults = manager()->getFormulaExpandData(QStringLiteral("双均线策略"));
    ASSERT_TRUE(defaults);
    ASSERT_EQ(defaults->m_vecParams.size(), 1u);
    EXPECT_EQ(defaults->m_vecParams[0].m_strName, QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(defaults->m_vecParams[0].m_dValue, 20.0);
    EXPECT_EQ(defaults->m_nBuyOrderVolume, -1);

    // Editing the loaded set does not change the defaults of the next load.
    defaults->m_vecParams[0].m_dValue = 30;
    manager()->loadFormulaExpandData(QStringLiteral("双均线策略"));
    EXPECT_DOUBLE_EQ(manager()->getFormulaExpandData(QStringLiteral("双均线策略"))->m_vecParams[0].m_dValue, 20.0);

    // A known formula without params gives an empty set; an unknown one none.
    manager()->loadFormulaExpandData(QStringLiteral("网格策略"));
    ASSERT_TRUE(manager()->getFormulaExpandData(QStringLiteral("网格策略")));
    EXPECT_TRUE(manager()->getFormulaExpandData(QStringLiteral("网格策略"))->m_vecParams.empty());
    EXPECT_FALSE(manager()->getFormulaExpandData(QStringLiteral("未知策略")));
    manager()->loadFormulaExpandData(QStringLiteral("未知策略"));
    EXPECT_FALSE(manager()->getFormulaExpandData(QStringLiteral("未知策略")));
}

TEST_F(FormulaOperateManagerTest, SavedSetOfUnknownFormulaLoads)
{
    CFromulaExpandData data(QStringLiteral("我的公式"));
    data.m_nMaPeriod = 60;
    ASSERT_TRUE(data.saveFile());
    manager()->loadFormulaExpandData(QStringLiteral("我的公式"));
    ASSERT_TRUE(manager()->getFormulaExpandData(QStringLiteral("我的公式")));
    EXPECT_EQ(manager()->getFormulaExpandData(QStringLiteral("我的公式"))->m_nMaPeriod, 60);
}

TEST_F(FormulaOperateManagerTest, UnreadableSavedSetIsIgnored)
{
    const char* const contents[] = {
        "not json",
        R"({"m_strName": "双均线策略", "m_nMaPeriod": "60"})",
        R"({"m_strName": "别的策略"})",
    };
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        QFile file(CFromulaExpandData::filePath(QStringLiteral("双均线策略")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        EXPECT_FALSE(CFromulaExpandData::loadFile(QStringLiteral("双均线策略")));
        manager()->loadFormulaExpandData(QStringLiteral("双均线策略"));
        ASSERT_TRUE(manager()->getFormulaExpandData(QStringLiteral("双均线策略")));
        EXPECT_EQ(manager()->getFormulaExpandData(QStringLiteral("双均线策略"))->m_vecParams.size(), 1u);
    }
}

TEST_F(FormulaOperateManagerTest, FileNameCannotLeaveTheDirectory)
{
    const QString names[] = {
        QStringLiteral("../../etc/passwd"), QStringLiteral("a/b"), QStringLiteral("a\\b"), QStringLiteral(".."),
        QStringLiteral("网格策略"),         QStringLiteral("A"),   QStringLiteral("a"),    QStringLiteral("x:y*?"),
    };
    QSet<QString> files;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo info(CFromulaExpandData::filePath(name));
        EXPECT_EQ(info.absolutePath(), QFileInfo(m_strAppDir).absoluteFilePath());
        EXPECT_FALSE(info.fileName().contains(QLatin1Char('\\')));
        // Distinct also where the file system ignores case.
        files.insert(info.fileName().toLower());
        CFromulaExpandData data(name);
        EXPECT_TRUE(data.saveFile());
        EXPECT_TRUE(CFromulaExpandData::loadFile(name));
    }
    EXPECT_EQ(files.size(), static_cast<int>(std::size(names)));
    EXPECT_EQ(QDir(m_strAppDir).entryList(QDir::Files).size(), static_cast<int>(std::size(names)));
    EXPECT_FALSE(CFromulaExpandData().saveFile());
}

TEST_F(FormulaOperateManagerTest, SaveCreatesTheDirectory)
{
    const QString nested = QDir(m_strAppDir).filePath(QStringLiteral("deeper/app"));
    CHostDirectories::instance()->setAppDataDir(nested);
    ASSERT_TRUE(CFromulaExpandData(QStringLiteral("网格策略")).saveFile());
    EXPECT_TRUE(QFile::exists(CFromulaExpandData::filePath(QStringLiteral("网格策略"))));
}

TEST_F(FormulaOperateManagerTest, FormulaChangedSignal)
{
    QSignalSpy spy(manager(), &CFormulaOperateManager::sigFormulaChanged);
    manager()->notifyFormulaChanged(1, QStringLiteral("系统策略"), QStringLiteral("网格策略"), 2);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(spy.at(0).at(2).toString(), QStringLiteral("网格策略"));
    EXPECT_EQ(spy.at(0).at(3).toInt(), 2);
}

} // namespace

// A formula's default set carries the fixed fields the profile gives for it.
TEST(FormulaOperateManagerDefaults, ProfileExpandDataFillsTheDefaultSet)
{
    testhost::loadProfile(R"({
      "formulas": [ { "name": "网格策略",
                      "params": [ { "name": "N", "value": 3 } ],
                      "expandData": { "m_dBuyBasePrice": 11.8, "m_strRestoreTime": "14:45:00" } } ] })");
    testhost::tempAppDir();
    CFormulaOperateManager* manager = CFormulaOperateManager::instance();
    manager->loadFormulaExpandData(QString::fromUtf8("网格策略"));
    auto set = manager->getFormulaExpandData(QString::fromUtf8("网格策略"));
    ASSERT_TRUE(set);
    EXPECT_EQ(set->m_strName, QString::fromUtf8("网格策略"));
    EXPECT_DOUBLE_EQ(set->m_dBuyBasePrice, 11.8);
    EXPECT_EQ(set->m_strRestoreTime, "14:45:00");
    EXPECT_EQ(set->m_nBuyOrderVolume, -1);
    ASSERT_EQ(set->m_vecParams.size(), 1u);

    // Each load hands out a fresh copy: edits to one do not leak into the defaults.
    set->m_dBuyBasePrice = 1;
    manager->loadFormulaExpandData(QString::fromUtf8("网格策略"));
    EXPECT_DOUBLE_EQ(manager->getFormulaExpandData(QString::fromUtf8("网格策略"))->m_dBuyBasePrice, 11.8);

    QString error;
    EXPECT_FALSE(CHostProfile::loadJson(R"({ "formulas": [ { "name": "x", "expandData": { "m_dSlippage": "a" } } ] })",
                                        &error));
    EXPECT_EQ(error, "formulas[0].expandData.m_dSlippage: expected a number");
}

// SPDX-License-Identifier: MIT
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/files/CFileClient.h"
#include "hostapi/kit/CBaseDialog.h"
#include "hostapi/kit/CFileDialog.h"
#include "hostapi/kit/CScreenArea.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CParameterCell.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CHostDirectories.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/store/CTradeDatabase.h"
#include "shell/manager/CStrategyTradeWindow.h"
#include "strategyparam/CStrategyBackParamSettingDialog.h"
#include "strategyparam/CStrategyParamSettingWidget.h"
#include "strategysetting/CStrategySettingDialog.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTabWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTimer>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>

// Texts in failure messages as text.
void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using testhost::u;

// A trader with two stock accounts, a formula, the grid strategy and a trade
// framework; one formula trade and one framework trade stored.
const char* const kProfile = R"({
  "userConfig": {
    "userText": "trader01",
    "rights": { "hasSystemStrategyAuth": true, "hasShowSystemStrategyAuth": true, "hasShowMineStrategyAuth": true,
                "hasShowTradeFrameworkPermission": true, "hasLocalShowTradeFrameworkPermission": true }
  },
  "accounts": [
    { "key": "2_10010001", "displayId": "10010001", "type": 2 },
    { "key": "2_10010002", "displayId": "10010002", "type": 2 }
  ],
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 11.86 },
    { "market": "SH", "code": "000300", "name": "沪深300", "priceTick": 0.01, "price": 4602.35 }
  ],
  "catalogs": { "系统策略": [ { "name": "双均线策略", "scriptType": 1, "modelType": 3 } ] },
  "formulas": [ { "name": "双均线策略", "period": 300 } ],
  "frameworks": [ { "name": "日内回转", "texts": ["trader02"] } ],
  "strategyTrades": [
    { "m_nId": 1, "m_nScriptType": 1, "m_strName": "双均线策略", "m_strMainCode": "SH600000", "m_nPeriod": 300,
      "m_strAccountDisplayId": "10010001", "m_nAccountType": 2, "m_strRemark": "浦发均线" } ],
  "frameworkEntries": [
    { "m_nId": 1, "m_strName": "日内回转", "m_strAccountDisplayId": "10010001", "m_nAccountType": 2,
      "m_strAccountKey": "2_10010001", "m_strMainCode": "SH000300", "m_nPeriod": 60, "m_bLossStop": true,
      "m_dLossLimit": 20000, "m_strUuid": "6f1c2a0e-3b7d-4c59-9e8a-2d4f5b6c7a81" } ]
})";

// The dialog's own control of that name (its editors reuse some names).
template <class T>
T* control(QWidget* dialog, const char* name)
{
    const CEventDeliverer* owner = dynamic_cast<CEventDeliverer*>(dialog);
    for (T* candidate : dialog->findChildren<T*>(QString::fromLatin1(name))) {
        if (CEventDeliverer::ownerOf(candidate) == owner)
            return candidate;
    }
    ADD_FAILURE() << "no control " << name;
    return nullptr;
}

void choose(QWidget* dialog, const char* comboName, const char* text)
{
    // The account list follows the account type, as the trader picks them.
    if (QByteArray(comboName) == "m_pAccountCombo")
        choose(dialog, "m_pAccountTypeCombo", "股票账号");
    CComboBox* combo = control<CComboBox>(dialog, comboName);
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(u(text));
    ASSERT_GE(index, 0) << comboName << " has no " << text;
    combo->setCurrentIndex(index);
}

void setText(QWidget* dialog, const char* editName, const QString& text)
{
    CLineEdit* edit = control<CLineEdit>(dialog, editName);
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
}

void clickOk(QWidget* dialog)
{
    control<QPushButton>(dialog, "m_pOkButton")->click();
}

void clickCancel(QWidget* dialog)
{
    control<QPushButton>(dialog, "cancel_button")->click();
}

class StrategyTradeWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadProfile();
        testhost::tempAppDir();
        CMessageBox::setResponder([this](const QString&, const QString& text, QMessageBox::StandardButtons) {
            m_vecMessages.push_back(text);
            return m_eAnswer;
        });
        // Each dialog the window opens is handed to the next step; a dialog
        // with no step left is cancelled, so that no test hangs.
        QObject::connect(&m_dialogTimer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (dialog == m_pLastDialog) {
                // A step that left its dialog open for long has failed.
                if (m_waiting.elapsed() > 5000) {
                    ADD_FAILURE() << "the dialog stayed open";
                    dialog->reject();
                }
                return;
            }
            m_waiting.start();
            m_pLastDialog = dialog;
            // A dialog shown again after it closed is a new step.
            QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog] {
                if (m_pLastDialog == dialog)
                    m_pLastDialog = nullptr;
            }, Qt::UniqueConnection);
            ++m_nDialogs;
            if (m_dequeSteps.empty()) {
                ADD_FAILURE() << "a dialog no step expected";
                clickCancel(dialog);
                return;
            }
            const auto step = m_dequeSteps.front();
            m_dequeSteps.pop_front();
            step(dialog);
        });
        m_dialogTimer.start(5);
    }
    void TearDown() override
    {
        m_dialogTimer.stop();
        CMessageBox::setResponder({});
        m_pWindow.reset();
        m_pDatabase.reset();
        testhost::resetHost();
    }

    // The profile, and the window's settings in a configuration directory of
    // the test's own (the profile's default would be the real one).
    void loadProfile()
    {
        testhost::loadProfile(m_pProfile);
        if (m_strConfigDir.isEmpty())
            m_strConfigDir = testhost::tempDir();
        CHostDirectories::instance()->setConfigDir(m_strConfigDir);
    }
    CStrategyTradeWindow& window()
    {
        if (!m_pWindow) {
            m_pWindow = std::make_unique<CStrategyTradeWindow>();
            m_pWindow->show();
        }
        return *m_pWindow;
    }
    QTableView* table() { return window().findChild<QTableView*>("m_pTradeTable"); }
    void click(const char* button)
    {
        auto* tool = window().findChild<QPushButton*>(button);
        ASSERT_NE(tool, nullptr) << button;
        tool->click();
    }
    // Selects the listed row whose strategy column reads `strategy`.
    void selectRow(const char* strategy)
    {
        const QAbstractItemModel* shown = table()->model();
        for (int i = 0; i < shown->rowCount(); ++i) {
            if (shown->index(i, 0).data().toString() == u(strategy)) {
                table()->selectRow(i);
                return;
            }
        }
        ADD_FAILURE() << "no row " << strategy;
    }
    // The texts of a column as the list shows them, top to bottom.
    QStringList column(int col)
    {
        QStringList texts;
        const QAbstractItemModel* shown = table()->model();
        for (int i = 0; i < shown->rowCount(); ++i)
            texts << shown->index(i, col).data().toString();
        return texts;
    }
    // The first trade's parameter set replaced in the file by `params`, then
    // the shell started again on it.
    void reopenWithFirstParams(const char* params)
    {
        attachDatabase();
        m_pDatabase.reset();
        {
            QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "damage");
            other.setDatabaseName(m_strDatabase);
            ASSERT_TRUE(other.open());
            QSqlQuery query(other);
            query.prepare("UPDATE strategy_trades SET m_pParams = ? WHERE m_nId = 1");
            query.addBindValue(QString::fromUtf8(params));
            ASSERT_TRUE(query.exec());
            other.close();
        }
        QSqlDatabase::removeDatabase("damage");
        loadProfile();
        m_pDatabase = std::make_unique<CTradeDatabase>();
        ASSERT_EQ(m_pDatabase->open(m_strDatabase), CTradeDatabase::eOpened);
        ASSERT_TRUE(m_pDatabase->attachStores());
    }

    void attachDatabase()
    {
        m_strDatabase = QDir(testhost::tempDir()).filePath("strategytrades.db");
        m_pDatabase = std::make_unique<CTradeDatabase>();
        const auto opened = m_pDatabase->open(m_strDatabase);
        ASSERT_TRUE(opened == CTradeDatabase::eCreated || opened == CTradeDatabase::eOpened);
        ASSERT_TRUE(m_pDatabase->attachStores()) << m_pDatabase->message().toStdString();
    }

    boost::shared_ptr<CTradeStrategyData> strategy(int id)
    {
        boost::shared_ptr<CTradeStrategyData> record;
        CStrategyTradeManager::instance()->getStrategy(id, record);
        return record;
    }
    // The home page, with a new trade of `strategy` on `account` for `code`
    // as the trader chose them.
    CStrategyParamSettingWidget* fillHomePage(const char* strategy, const char* account, const char* code)
    {
        window().findChild<QTabWidget*>("m_pTabs")->setCurrentIndex(1);
        auto* panel = window().findChild<CStrategyParamSettingWidget*>("m_pHomePage");
        EXPECT_NE(panel, nullptr);
        if (!panel)
            return nullptr;
        choose(panel, "m_pStrategyCombo", strategy);
        auto* accounts = control<CComboBox>(panel, "m_pAccountCombo");
        accounts->setCurrentIndex(accounts->findText(account));
        control<COpSelectCodeWidget>(panel, "m_pCodeWidget")->setStockCode(code);
        return panel;
    }
    static boost::shared_ptr<TradeInterfaceData> framework(const char* accountKey)
    {
        return CTradeFrameworkSource::instance()->checkInterface(u("日内回转").toStdString(), accountKey);
    }

    std::unique_ptr<CStrategyTradeWindow> m_pWindow;
    std::unique_ptr<CTradeDatabase> m_pDatabase;
    QString m_strDatabase;
    QString m_strConfigDir;
    const char* m_pProfile = kProfile;
    QTimer m_dialogTimer;
    QElapsedTimer m_waiting;
    QPointer<QWidget> m_pLastDialog;
    std::deque<std::function<void(QWidget*)>> m_dequeSteps;
    int m_nDialogs = 0;
    QStringList m_vecMessages;
    QMessageBox::StandardButton m_eAnswer = QMessageBox::Yes;
};

TEST_F(StrategyTradeWindowTest, ListsTheStoredTradesOfBothKinds)
{
    EXPECT_EQ(window().windowTitle(), u("策略交易"));
    EXPECT_EQ(column(0), QStringList({u("双均线策略"), u("日内回转")}));
    EXPECT_EQ(column(1), QStringList({u("公式策略"), u("交易框架")}));
    EXPECT_EQ(column(3), QStringList({u("SH600000 浦发银行"), u("SH000300 沪深300")}));
    EXPECT_EQ(column(4), QStringList({u("5分钟"), u("1分钟")}));
    EXPECT_TRUE(column(5)[1].contains(u("亏损停止 20000元")));
    // Nothing selected: only 新建 can run.
    EXPECT_TRUE(window().findChild<QPushButton*>("m_pNewButton")->isEnabled());
    for (const char* name : {"m_pEditButton", "m_pViewButton", "m_pDeleteButton"})
        EXPECT_FALSE(window().findChild<QPushButton*>(name)->isEnabled()) << name;
    selectRow("日内回转");
    EXPECT_TRUE(window().findChild<QPushButton*>("m_pDeleteButton")->isEnabled());
}

TEST_F(StrategyTradeWindowTest, NewStoresTheHandedOverRecordOfEitherKind)
{
    m_dequeSteps.push_back([](QWidget* dialog) {
        choose(dialog, "m_pStrategyCombo", "双均线策略");
        choose(dialog, "m_pAccountCombo", "10010002");
        control<COpSelectCodeWidget>(dialog, "m_pCodeWidget")->setStockCode("SH000300");
        setText(dialog, "m_pRemarkEdit", u("新的\"均线\""));
        clickOk(dialog);
    });
    click("m_pNewButton");
    ASSERT_EQ(CStrategyTradeManager::instance()->strategies().size(), 2u);
    const auto added = strategy(2);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->m_strRemark, u("新的\"均线\""));
    EXPECT_EQ(added->m_strAccountDisplayId, "10010002");
    EXPECT_EQ(column(7)[1], u("新的\"均线\"")) << "listed at once";

    m_dequeSteps.push_back([](QWidget* dialog) {
        choose(dialog, "m_pStrategyCombo", "日内回转");
        choose(dialog, "m_pAccountCombo", "10010002");
        clickOk(dialog);
    });
    click("m_pNewButton");
    const auto trade = framework("2_10010002");
    ASSERT_TRUE(trade);
    EXPECT_EQ(trade->m_strUuid.size(), 36u) << "a new framework trade gets its unique id";
    EXPECT_EQ(window().tradeCount(), 4);
    EXPECT_TRUE(m_vecMessages.isEmpty()) << m_vecMessages.join('\n').toStdString();
}

TEST_F(StrategyTradeWindowTest, EditUpdatesTheSelectedTradeAndKeepsItsIdentity)
{
    selectRow("双均线策略");
    m_dequeSteps.push_back([](QWidget* dialog) {
        EXPECT_FALSE(control<CComboBox>(dialog, "m_pStrategyCombo")->isEnabled());
        EXPECT_EQ(control<CLineEdit>(dialog, "m_pRemarkEdit")->text(), u("浦发均线"));
        setText(dialog, "m_pRemarkEdit", u("改过"));
        clickOk(dialog);
    });
    click("m_pEditButton");
    ASSERT_EQ(CStrategyTradeManager::instance()->strategies().size(), 1u);
    EXPECT_EQ(strategy(1)->m_strRemark, u("改过"));
    EXPECT_EQ(column(7)[0], u("改过"));

    selectRow("日内回转");
    m_dequeSteps.push_back([](QWidget* dialog) {
        setText(dialog, "m_pLossLimitEdit", "30000");
        clickOk(dialog);
    });
    click("m_pEditButton");
    const auto edited = framework("2_10010001");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->m_dLossLimit, 30000.0);
    EXPECT_EQ(edited->m_strUuid, "6f1c2a0e-3b7d-4c59-9e8a-2d4f5b6c7a81");
    EXPECT_EQ(CTradeFrameworkSource::instance()->interfaces().size(), 1u);
    EXPECT_EQ(m_nDialogs, 2);
    EXPECT_TRUE(m_vecMessages.isEmpty()) << m_vecMessages.join('\n').toStdString();
}

TEST_F(StrategyTradeWindowTest, ViewShowsTheTradeAndStoresNothing)
{
    selectRow("日内回转");
    const auto before = framework("2_10010001");
    m_dequeSteps.push_back([](QWidget* dialog) {
        EXPECT_EQ(control<CComboBox>(dialog, "m_pStrategyCombo")->currentText(), u("日内回转"));
        EXPECT_FALSE(control<CComboBox>(dialog, "m_pAccountCombo")->isEnabled());
        EXPECT_FALSE(control<QPushButton>(dialog, "m_pOkButton")->isEnabled());
        clickCancel(dialog);
    });
    click("m_pViewButton");
    EXPECT_EQ(m_nDialogs, 1);
    EXPECT_EQ(framework("2_10010001"), before);
    EXPECT_EQ(CTradeFrameworkSource::instance()->changedAt(before->m_strName, "2_10010001"), 0);
}

TEST_F(StrategyTradeWindowTest, DeleteAsksFirst)
{
    selectRow("日内回转");
    m_eAnswer = QMessageBox::No;
    click("m_pDeleteButton");
    ASSERT_EQ(m_vecMessages.size(), 1);
    EXPECT_TRUE(m_vecMessages[0].contains(u("日内回转")) && m_vecMessages[0].contains("10010001"));
    EXPECT_TRUE(framework("2_10010001"));

    m_eAnswer = QMessageBox::Yes;
    click("m_pDeleteButton");
    EXPECT_FALSE(framework("2_10010001"));
    EXPECT_EQ(column(0), QStringList({u("双均线策略")}));
    EXPECT_FALSE(window().findChild<QPushButton*>("m_pDeleteButton")->isEnabled());
}

TEST_F(StrategyTradeWindowTest, ARefusedSaveSaysWhyAndReopensWithWhatWasTyped)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::function<void(QWidget*)> fill;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"the database refuses the write",
         [this] {
             attachDatabase();
             QSqlQuery(QSqlDatabase::database(m_pDatabase->connectionName(), false))
                 .exec("CREATE TRIGGER refuse BEFORE INSERT ON strategy_trades BEGIN SELECT RAISE(ABORT, 'disk full'); END");
         },
         [](QWidget* dialog) {
             choose(dialog, "m_pStrategyCombo", "双均线策略");
             choose(dialog, "m_pAccountCombo", "10010002");
             setText(dialog, "m_pRemarkEdit", u("要保留的备注"));
             clickOk(dialog);
         },
         "disk full"},
        {"the account has that framework already", [] {},
         [](QWidget* dialog) {
             choose(dialog, "m_pStrategyCombo", "日内回转");
             choose(dialog, "m_pAccountCombo", "10010001");
             setText(dialog, "m_pLossLimitEdit", "12345");
             clickOk(dialog);
         },
         "该账号已有同名策略"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        loadProfile();
        c.prepare();
        m_pWindow.reset();
        m_vecMessages.clear();
        m_dequeSteps.push_back(c.fill);
        m_dequeSteps.push_back([](QWidget* dialog) {
            EXPECT_EQ(control<CComboBox>(dialog, "m_pStrategyCombo")->isEnabled(), true) << "still a new trade";
            const bool formula = control<CComboBox>(dialog, "m_pStrategyCombo")->currentText() == u("双均线策略");
            if (formula)
                EXPECT_EQ(control<CLineEdit>(dialog, "m_pRemarkEdit")->text(), u("要保留的备注"));
            else
                EXPECT_EQ(control<CLineEdit>(dialog, "m_pLossLimitEdit")->text(), "12345");
            clickCancel(dialog);
        });
        click("m_pNewButton");
        ASSERT_EQ(m_vecMessages.size(), 1);
        EXPECT_TRUE(m_vecMessages[0].contains(u(c.reason))) << m_vecMessages[0].toStdString();
        if (m_pDatabase) {
            EXPECT_TRUE(m_vecMessages[0].contains(m_strDatabase)) << "names the file";
        }
        EXPECT_EQ(window().tradeCount(), 2);
        EXPECT_TRUE(m_dequeSteps.empty());
        m_pDatabase.reset();
    }
}

// A row whose parameter set reads as JSON but not as a parameter set is
// listed from its columns at the start; once the window has shown the list
// it reads the records whole, and the row then turns into a damaged one,
// which can only be deleted.
TEST_F(StrategyTradeWindowTest, ARowFoundDamagedAfterTheStartIsListedAsDamagedThen)
{
    ASSERT_NO_FATAL_FAILURE(reopenWithFirstParams(R"({"m_vecParams":7})"));
    EXPECT_TRUE(m_pDatabase->damagedRows().empty());
    EXPECT_EQ(column(0), QStringList({u("双均线策略"), u("日内回转")}));

    QElapsedTimer clock;
    clock.start();
    while (column(0)[0] == u("双均线策略") && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(column(0), QStringList({u("无法读取: 双均线策略 (编号 1)"), u("日内回转")}));
    EXPECT_TRUE(column(7)[0].contains("m_vecParams")) << column(7)[0].toStdString();
    EXPECT_EQ(m_pDatabase->damagedRows().size(), 1u);
    selectRow("无法读取: 双均线策略 (编号 1)");
    EXPECT_FALSE(window().findChild<QPushButton*>("m_pEditButton")->isEnabled());
    EXPECT_TRUE(window().findChild<QPushButton*>("m_pDeleteButton")->isEnabled());
}

// A row the store cannot read is listed as such among the others: it cannot
// be opened, and 删除 (after a question that says it cannot be undone) removes
// it from the file.
TEST_F(StrategyTradeWindowTest, ARowTheStoreCannotReadIsListedAndCanOnlyBeDeleted)
{
    ASSERT_NO_FATAL_FAILURE(reopenWithFirstParams(R"({"m_strName":)"));

    EXPECT_EQ(column(0), QStringList({u("无法读取: 双均线策略 (编号 1)"), u("日内回转")}));
    EXPECT_EQ(column(1)[0], u("策略交易"));
    EXPECT_TRUE(column(7)[0].contains("m_pParams")) << column(7)[0].toStdString();
    selectRow("无法读取: 双均线策略 (编号 1)");
    for (const char* name : {"m_pEditButton", "m_pViewButton", "m_pCopyButton"})
        EXPECT_FALSE(window().findChild<QPushButton*>(name)->isEnabled()) << name;
    ASSERT_TRUE(window().findChild<QPushButton*>("m_pDeleteButton")->isEnabled());

    m_eAnswer = QMessageBox::No;
    click("m_pDeleteButton");
    ASSERT_EQ(m_vecMessages.size(), 1);
    EXPECT_TRUE(m_vecMessages[0].contains(u("不能恢复"))) << m_vecMessages[0].toStdString();
    EXPECT_EQ(m_pDatabase->damagedRows().size(), 1u) << "kept when the trader says no";

    m_eAnswer = QMessageBox::Yes;
    selectRow("无法读取: 双均线策略 (编号 1)");
    click("m_pDeleteButton");
    EXPECT_TRUE(m_pDatabase->damagedRows().empty());
    EXPECT_EQ(column(0), QStringList({u("日内回转")}));

    // Gone from the file: a restart lists only the framework trade.
    m_pWindow.reset();
    m_pDatabase.reset();
    loadProfile();
    m_pDatabase = std::make_unique<CTradeDatabase>();
    ASSERT_EQ(m_pDatabase->open(m_strDatabase), CTradeDatabase::eOpened);
    ASSERT_TRUE(m_pDatabase->attachStores());
    EXPECT_TRUE(m_pDatabase->damagedRows().empty());
    EXPECT_EQ(column(0), QStringList({u("日内回转")}));
}

TEST_F(StrategyTradeWindowTest, TradesSetUpInTheWindowAreThereAfterARestart)
{
    attachDatabase();
    m_dequeSteps.push_back([](QWidget* dialog) {
        choose(dialog, "m_pStrategyCombo", "双均线策略");
        choose(dialog, "m_pAccountCombo", "10010002");
        setText(dialog, "m_pRemarkEdit", u("第二个"));
        clickOk(dialog);
    });
    click("m_pNewButton");
    selectRow("日内回转");
    m_dequeSteps.push_back([](QWidget* dialog) {
        setText(dialog, "m_pLossLimitEdit", "5000");
        clickOk(dialog);
    });
    click("m_pEditButton");
    selectRow("双均线策略");
    click("m_pDeleteButton");

    // The shell quits and starts again on the same profile.
    m_pWindow.reset();
    m_pDatabase.reset();
    loadProfile();
    m_pDatabase = std::make_unique<CTradeDatabase>();
    ASSERT_EQ(m_pDatabase->open(m_strDatabase), CTradeDatabase::eOpened);
    ASSERT_TRUE(m_pDatabase->attachStores());
    EXPECT_EQ(column(0), QStringList({u("双均线策略"), u("日内回转")}));
    EXPECT_EQ(column(7)[0], u("第二个"));
    EXPECT_EQ(framework("2_10010001")->m_dLossLimit, 5000.0);
    EXPECT_FALSE(column(6)[1].isEmpty()) << "the change time is kept";

    selectRow("双均线策略");
    m_dequeSteps.push_back([](QWidget* dialog) {
        EXPECT_EQ(control<CLineEdit>(dialog, "m_pRemarkEdit")->text(), u("第二个"));
        clickCancel(dialog);
    });
    click("m_pEditButton");
    EXPECT_EQ(m_nDialogs, 3);
}

TEST_F(StrategyTradeWindowTest, BackTestParamsWriteTheFormulaAndUpdateTheTrade)
{
    selectRow("日内回转");
    EXPECT_FALSE(window().findChild<QPushButton*>("m_pBackTestButton")->isEnabled()) << "formulas only";
    selectRow("双均线策略");
    ASSERT_TRUE(window().findChild<QPushButton*>("m_pBackTestButton")->isEnabled());
    const auto formula = CFormulaOperateManager::instance()->getFormula(u("双均线策略"));
    ASSERT_TRUE(formula);
    formula->m_pBackTestParam.reset();
    m_dequeSteps.push_back([](QWidget* dialog) {
        ASSERT_TRUE(qobject_cast<CStrategyBackParamSettingDialog*>(dialog));
        auto* panel = dialog->findChild<CStrategyParamSettingWidget*>();
        EXPECT_EQ(control<CComboBox>(panel, "m_pAccountCombo")->currentText(), "10010001")
            << "the panel shows the stored trade";
        qobject_cast<QDialog*>(dialog)->accept();
    });
    click("m_pBackTestButton");
    EXPECT_EQ(m_nDialogs, 1);
    EXPECT_TRUE(formula->m_pBackTestParam) << "the back-test settings are written into the formula";
    EXPECT_GT(CStrategyTradeManager::instance()->changedAt(1), 0) << "the trade is saved";
    EXPECT_EQ(CStrategyTradeManager::instance()->strategies().size(), 1u);
    EXPECT_TRUE(m_vecMessages.isEmpty()) << m_vecMessages.join('\n').toStdString();
}

TEST_F(StrategyTradeWindowTest, BackTestParamsAreStoredWithTheTradesAndARefusedSaveReopensTheDialog)
{
    attachDatabase();
    const auto capital = [](QWidget* dialog) { return dialog->findChild<CParameterCell*>("m_pInitialCapitalCell"); };
    selectRow("双均线策略");
    m_dequeSteps.push_back([&](QWidget* dialog) {
        ASSERT_TRUE(capital(dialog));
        capital(dialog)->setDouble(2500000);
        qobject_cast<QDialog*>(dialog)->accept();
    });
    click("m_pBackTestButton");
    EXPECT_TRUE(m_vecMessages.isEmpty()) << m_vecMessages.join('\n').toStdString();

    // From here on the database refuses back-test settings.
    {
        QSqlQuery query(QSqlDatabase::database(m_pDatabase->connectionName(), false));
        for (const char* op : {"INSERT", "UPDATE", "DELETE"})
            ASSERT_TRUE(query.exec(QString("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON formula_backtests "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END").arg(op)));
    }
    selectRow("双均线策略");
    m_dequeSteps.push_back([&](QWidget* dialog) {
        EXPECT_EQ(capital(dialog)->toDouble(), 2500000.0) << "the stored settings are shown";
        capital(dialog)->setDouble(3000000);
        qobject_cast<QDialog*>(dialog)->accept();
    });
    m_dequeSteps.push_back([&](QWidget* dialog) {
        EXPECT_EQ(capital(dialog)->toDouble(), 3000000.0) << "what was typed comes back";
        clickCancel(dialog);
    });
    click("m_pBackTestButton");
    EXPECT_EQ(m_nDialogs, 3);
    ASSERT_EQ(m_vecMessages.size(), 1);
    EXPECT_TRUE(m_vecMessages[0].contains(m_strDatabase)) << m_vecMessages[0].toStdString();
    EXPECT_TRUE(m_vecMessages[0].contains("disk full")) << m_vecMessages[0].toStdString();

    // The shell quits and starts again on the same profile.
    m_pWindow.reset();
    m_pDatabase.reset();
    loadProfile();
    m_pDatabase = std::make_unique<CTradeDatabase>();
    ASSERT_EQ(m_pDatabase->open(m_strDatabase), CTradeDatabase::eOpened);
    ASSERT_TRUE(m_pDatabase->attachStores()) << m_pDatabase->message().toStdString();
    const auto formula = CFormulaOperateManager::instance()->getFormula(u("双均线策略"));
    ASSERT_TRUE(formula && formula->m_pBackTestParam);
    EXPECT_EQ(formula->m_pBackTestParam->m_dInitialCapital, 2500000.0) << "the last stored settings";
}

TEST_F(StrategyTradeWindowTest, HomePageSavesANewTradeAndListsIt)
{
    CStrategyParamSettingWidget* panel = fillHomePage("双均线策略", "10010002", "SH600000");
    ASSERT_NE(panel, nullptr);
    control<QPushButton>(panel, "m_pOkButton")->click();
    QApplication::processEvents();
    EXPECT_EQ(window().tradeCount(), 3);
    ASSERT_TRUE(strategy(2));
    EXPECT_EQ(strategy(2)->m_strAccountDisplayId, "10010002");
    EXPECT_TRUE(panel->isVisible()) << "the home page stays";
    EXPECT_TRUE(m_vecMessages.isEmpty()) << m_vecMessages.join('\n').toStdString();
}

// Three accounts' worth of trades: two formula trades, two grid trades (one
// enhanced, stored with period 0), a framework trade and one of a framework
// that is no longer offered.
const char* const kListProfile = R"({
  "userConfig": {
    "userText": "trader01",
    "rights": { "hasSystemStrategyAuth": true, "hasShowSystemStrategyAuth": true, "hasShowMineStrategyAuth": true,
                "hasShowTradeFrameworkPermission": true, "hasLocalShowTradeFrameworkPermission": true }
  },
  "accounts": [
    { "key": "2_10010001", "displayId": "10010001", "type": 2, "usableCash": 100000,
      "positions": [ { "market": "SH", "code": "510300", "volume": 10000, "canUse": 10000, "enable": 10000 } ] },
    { "key": "2_10010002", "displayId": "10010002", "type": 2 }
  ],
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行", "priceTick": 0.01, "price": 11.86, "stockTypes": [100001] },
    { "market": "SH", "code": "510300", "name": "300ETF", "priceTick": 0.001, "price": 3.91, "stockTypes": [100003] },
    { "market": "SH", "code": "000300", "name": "沪深300", "priceTick": 0.01, "price": 4602.35, "stockTypes": [100004] }
  ],
  "catalogs": { "系统策略": [ { "name": "双均线策略", "scriptType": 1, "modelType": 3 },
                              { "name": "网格策略", "scriptType": 1, "modelType": 5 },
                              { "name": "增强网格策略", "scriptType": 1, "modelType": 5 } ] },
  "formulas": [ { "name": "双均线策略", "period": 300 } ],
  "frameworks": [ { "name": "日内回转", "texts": ["trader02"] } ],
  "strategyTrades": [
    { "m_nId": 1, "m_nScriptType": 1, "m_strName": "双均线策略", "m_strMainCode": "SH600000", "m_nPeriod": 300,
      "m_strAccountDisplayId": "10010001", "m_nAccountType": 2, "m_strRemark": "浦发均线" },
    { "m_nId": 2, "m_nScriptType": 1, "m_strName": "网格策略", "m_strMainCode": "SH510300", "m_nPeriod": 300,
      "m_strAccountDisplayId": "10010002", "m_nAccountType": 2, "m_nModelType": 5, "m_strRemark": "ETF grid",
      "m_pParams": { "m_dBuyBasePrice": 3.9, "m_dBuyLowestPrice": 3.5, "m_nBuyOrderVolume": 1000, "m_nBuyOrderCount": 5,
                     "m_dSellBasePrice": 3.92, "m_dSellHighestPrice": 4.3, "m_nSellOrderVolume": 1000, "m_nSellOrderCount": 5,
                     "m_dBaseSpread": 0.02, "m_dGridSpacing": 0.05 } },
    { "m_nId": 3, "m_nScriptType": 1, "m_strName": "增强网格策略", "m_strMainCode": "SH600000", "m_nPeriod": 0,
      "m_strAccountDisplayId": "10010001", "m_nAccountType": 2, "m_nModelType": 5, "m_strRemark": "Bank, enhanced" },
    { "m_nId": 4, "m_nScriptType": 1, "m_strName": "双均线策略", "m_strMainCode": "SH000300", "m_nPeriod": 86400,
      "m_strAccountDisplayId": "10010002", "m_nAccountType": 2, "m_strRemark": "=index" } ],
  "frameworkEntries": [
    { "m_nId": 1, "m_strName": "日内回转", "m_strAccountDisplayId": "10010002", "m_nAccountType": 2,
      "m_strAccountKey": "2_10010002", "m_strMainCode": "SH600000", "m_nPeriod": 60,
      "m_strUuid": "6f1c2a0e-3b7d-4c59-9e8a-2d4f5b6c7a81" },
    { "m_nId": 2, "m_strName": "旧框架", "m_strAccountDisplayId": "10010001", "m_nAccountType": 2,
      "m_strAccountKey": "2_10010001", "m_strMainCode": "SH600000", "m_nPeriod": 60 } ]
})";

enum { eColStrategy, eColKind, eColAccount, eColMainCode, eColPeriod, eColSwitches, eColChanged, eColRemark };

class StrategyTradeListTest : public StrategyTradeWindowTest
{
protected:
    StrategyTradeListTest() { m_pProfile = kListProfile; }

    void TearDown() override
    {
        CFileDialog::setResponder({});
        StrategyTradeWindowTest::TearDown();
    }
    QHeaderView* header() { return table()->horizontalHeader(); }
    void clickColumnTitle(int col)
    {
        const int x = header()->sectionViewportPosition(col) + header()->sectionSize(col) / 2;
        QTest::mouseClick(header()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header()->height() / 2));
    }
    CLineEdit* filterEdit() { return window().findChild<CLineEdit*>("m_pFilterEdit"); }
    CComboBox* accountChoice() { return window().findChild<CComboBox*>("m_pAccountFilterCombo"); }
    QPushButton* button(const char* name) { return window().findChild<QPushButton*>(name); }
    // The dialog's title as its frame shows it.
    static QString title(QWidget* dialog) { return qobject_cast<CBaseDialog*>(dialog)->title(); }
};

TEST_F(StrategyTradeListTest, AClickOnAColumnTitleSortsByItAndAgainTheOtherWay)
{
    window();
    EXPECT_EQ(column(eColRemark), QStringList({u("浦发均线"), "ETF grid", "Bank, enhanced", "=index", "", ""}))
        << "unsorted: the stores' order";
    const auto title = [this](int col) { return table()->model()->headerData(col, Qt::Horizontal).toString(); };
    EXPECT_EQ(title(eColRemark), u("备注"));
    clickColumnTitle(eColRemark);
    EXPECT_EQ(column(eColRemark), QStringList({"", "", "=index", "Bank, enhanced", "ETF grid", u("浦发均线")}));
    EXPECT_EQ(title(eColRemark), u("备注 ▲")) << "the header style draws no indicator";
    clickColumnTitle(eColRemark);
    EXPECT_EQ(column(eColRemark), QStringList({u("浦发均线"), "ETF grid", "Bank, enhanced", "=index", "", ""}));
    EXPECT_EQ(title(eColRemark), u("备注 ▼"));
    clickColumnTitle(eColAccount);
    EXPECT_EQ(column(eColAccount).mid(0, 3), QStringList({"10010001", "10010001", "10010001"}));
    EXPECT_EQ(title(eColRemark), u("备注"));
}

// Trades of one strategy on one account are told apart in the question by
// their main code and remark, or their number where they have no remark.
TEST_F(StrategyTradeListTest, TheDeleteQuestionNamesTheTrade)
{
    const struct {
        int row;
        const char* strategy;
        const char* code;
        const char* account;
        const char* last;
    } cases[] = {{0, "双均线策略", "SH600000", "10010001", "备注: 浦发均线"},
                 {3, "双均线策略", "SH000300", "10010002", "备注: =index"},
                 {4, "日内回转", "SH600000", "10010002", "编号: 1"}};
    m_eAnswer = QMessageBox::No;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        window();
        table()->selectRow(c.row);
        m_vecMessages.clear();
        click("m_pDeleteButton");
        ASSERT_EQ(m_vecMessages.size(), 1);
        const QString& asked = m_vecMessages[0];
        for (const QString& part : {u("策略: ") + u(c.strategy), u("账号: ") + c.account, u(c.last)})
            EXPECT_TRUE(asked.contains(part)) << asked.toStdString() << " lacks " << part.toStdString();
        EXPECT_TRUE(asked.contains(u("主图代码: ") + c.code)) << asked.toStdString();
    }
    EXPECT_EQ(table()->model()->rowCount(), 6) << "nothing deleted";
}

// The column titles sort from the keyboard: Left and Right choose the
// column, the shortcut named in the titles' tooltip sorts by it, then the
// other way.
TEST_F(StrategyTradeListTest, TheKeyboardSortsByTheColumnOfTheCurrentCell)
{
    EXPECT_TRUE(header()->toolTip().contains("Ctrl+Shift+S")) << header()->toolTip().toStdString();
    QApplication::setActiveWindow(&window());
    table()->setFocus();
    table()->setCurrentIndex(table()->model()->index(0, 0));
    for (int i = 0; i < eColRemark; ++i)
        QTest::keyClick(table(), Qt::Key_Right);
    ASSERT_EQ(table()->currentIndex().column(), eColRemark);
    QTest::keyClick(table(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(column(eColRemark), QStringList({"", "", "=index", "Bank, enhanced", "ETF grid", u("浦发均线")}));
    QTest::keyClick(table(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(column(eColRemark), QStringList({u("浦发均线"), "ETF grid", "Bank, enhanced", "=index", "", ""}));
}

// On 1366×768 at 1× and on 1920×1080 at a scale of 2 (960×540 logical),
// each less a panel, the window opens inside the available area with its
// status line, can be made small (the buttons scroll sideways, the list
// scrolls), and the tallest dialog it opens fits with its buttons.
TEST_F(StrategyTradeListTest, TheWindowAndItsDialogFitSmallAndScaledScreens)
{
    for (const QRect& area : {QRect(0, 0, 1366, 740), QRect(0, 0, 960, 512)}) {
        SCOPED_TRACE(area.width());
        CScreenArea::setOverride(area);
        m_pWindow.reset();
        window();
        QApplication::processEvents();
        EXPECT_TRUE(area.contains(window().frameGeometry()))
            << window().x() << "," << window().y() << " " << window().width() << "x" << window().height();
        auto* status = window().statusBar();
        EXPECT_LE(status->mapToGlobal(QPoint(0, status->height())).y(), area.bottom() + 1) << "status line off-screen";
        const QSize least = window().minimumSizeHint().expandedTo(window().minimumSize());
        EXPECT_LE(least.width(), 760);
        EXPECT_LE(least.height(), 440);

        m_dequeSteps.push_back([&](QWidget* dialog) {
            choose(dialog, "m_pStrategyCombo", "增强网格策略");
            QApplication::processEvents();
            EXPECT_TRUE(area.contains(dialog->frameGeometry()))
                << dialog->x() << "," << dialog->y() << " " << dialog->width() << "x" << dialog->height();
            auto* ok = control<QPushButton>(dialog, "m_pOkButton");
            EXPECT_TRUE(dialog->rect().contains(QRect(ok->mapTo(dialog, QPoint()), ok->size())));
            m_eAnswer = QMessageBox::Discard;
            clickCancel(dialog);
        });
        click("m_pNewButton");
        EXPECT_EQ(m_nDialogs, 1);
        m_nDialogs = 0;
        CScreenArea::setOverride(QRect());
    }
}

TEST_F(StrategyTradeListTest, TheFilterTextAndTheAccountChoiceNarrowTheList)
{
    struct Case {
        const char* text;
        const char* account;
        QStringList remarks;
    };
    const std::vector<Case> cases{
        {"", "全部账号", {u("浦发均线"), "ETF grid", "Bank, enhanced", "=index", "", ""}},
        {"浦发", "全部账号", {u("浦发均线"), "Bank, enhanced", "", ""}},   // main code name and remark
        {"etf", "全部账号", {"ETF grid"}},                                // remark and code, any case
        {"双均线", "全部账号", {u("浦发均线"), "=index"}},                 // strategy
        {"10010002", "全部账号", {"ETF grid", "=index", ""}},             // account
        {"", "10010001", {u("浦发均线"), "Bank, enhanced", ""}},
        {"双均线", "10010002", {"=index"}},
        {"手动运行", "全部账号", {}},                                     // the switches are not searched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SCOPED_TRACE(c.account);
        // Typed as an input method delivers it: the whole text at once.
        filterEdit()->setText(u(c.text));
        accountChoice()->setCurrentIndex(accountChoice()->findText(u(c.account)));
        EXPECT_EQ(column(eColRemark), c.remarks);
    }
}

TEST_F(StrategyTradeListTest, ShortcutsAreOnTheTooltipsAndCtrlFGoesToTheFilter)
{
    const struct {
        const char* control;
        const char* shortcut;
    } cases[] = {{"m_pNewButton", "Ctrl+N"},       {"m_pEditButton", "F2"},   {"m_pEditButton", "Return"},
                 {"m_pDeleteButton", "Del"},        {"m_pUndoDeleteButton", "Ctrl+Z"},
                 {"m_pFilterEdit", "Ctrl+F"}};
    for (const auto& c : cases) {
        auto* control = window().findChild<QWidget*>(c.control);
        ASSERT_NE(control, nullptr) << c.control;
        EXPECT_TRUE(control->toolTip().contains(c.shortcut)) << c.control << ": " << control->toolTip().toStdString();
    }
    QApplication::setActiveWindow(&window());
    table()->setFocus();
    QTest::keyClick(&window(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), filterEdit());
}

TEST_F(StrategyTradeListTest, ReturnAndDoubleClickOpenForEditingOrInTheViewer)
{
    QApplication::setActiveWindow(&window());
    const struct {
        const char* strategy;
        bool doubleClick;
        const char* title;
        bool okEnabled;
    } cases[] = {{"网格策略", false, "编辑策略交易", true},
                 {"日内回转", true, "编辑策略交易", true},
                 {"旧框架", false, "查看策略交易", false}}; // its framework is no longer offered
    for (const auto& c : cases) {
        SCOPED_TRACE(c.strategy);
        selectRow(c.strategy);
        m_dequeSteps.push_back([&](QWidget* dialog) {
            EXPECT_EQ(title(dialog), u(c.title));
            EXPECT_EQ(control<QPushButton>(dialog, "m_pOkButton")->isEnabled(), c.okEnabled);
            clickCancel(dialog);
        });
        const int before = m_nDialogs;
        QApplication::setActiveWindow(&window());
        if (c.doubleClick) {
            const QModelIndex cell = table()->selectionModel()->selectedRows().front();
            // A double click as the system delivers it: press, release, double click.
            const QPoint at = table()->visualRect(cell).center();
            QTest::mouseClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            QTest::mouseDClick(table()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        } else {
            table()->setFocus();
            QTest::keyClick(table(), Qt::Key_Return);
        }
        EXPECT_EQ(m_nDialogs, before + 1);
    }
    selectRow("旧框架");
    EXPECT_FALSE(button("m_pEditButton")->isEnabled());
    EXPECT_TRUE(button("m_pViewButton")->isEnabled());
}

TEST_F(StrategyTradeListTest, TheDialogIsTitledForWhatItDoesAndCentredOnTheWindowItFits)
{
    const struct {
        const char* button;
        const char* title;
    } cases[] = {{"m_pNewButton", "新建策略交易"}, {"m_pEditButton", "编辑策略交易"}, {"m_pViewButton", "查看策略交易"}};
    // A screen with room for the window's default size (small screens:
    // TheWindowAndItsDialogFitSmallAndScaledScreens).
    CScreenArea::setOverride(QRect(0, 0, 1920, 1050));
    window().move(40, 30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        selectRow("双均线策略");
        m_dequeSteps.push_back([&](QWidget* dialog) {
            EXPECT_EQ(title(dialog), u(c.title));
            const QPoint offset = dialog->frameGeometry().center() - window().frameGeometry().center();
            EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y() << " " << dialog->height();
            clickCancel(dialog);
        });
        click(c.button);
    }
    // The tallest view, the enhanced grid's, inside the window's default frame.
    m_dequeSteps.push_back([&](QWidget* dialog) {
        choose(dialog, "m_pStrategyCombo", "增强网格策略");
        QApplication::processEvents();
        EXPECT_TRUE(window().frameGeometry().contains(dialog->frameGeometry()))
            << dialog->x() << "," << dialog->y() << " " << dialog->width() << "x" << dialog->height() << " in " << window().width() << "x" << window().height();
        clickCancel(dialog);
    });
    click("m_pNewButton");
    EXPECT_EQ(m_nDialogs, 4);
    CScreenArea::setOverride(QRect());
}

TEST_F(StrategyTradeListTest, GridTradesHaveNoPeriod)
{
    window();
    EXPECT_EQ(column(eColPeriod), QStringList({u("5分钟"), u("—"), u("—"), u("日线"), u("1分钟"), u("1分钟")}));
}

TEST_F(StrategyTradeListTest, CopyOpensANewTradeWithTheSelectedValuesAndTheAccountToChoose)
{
    selectRow("网格策略");
    m_dequeSteps.push_back([](QWidget* dialog) {
        EXPECT_EQ(title(dialog), u("新建策略交易"));
        EXPECT_TRUE(control<CComboBox>(dialog, "m_pStrategyCombo")->isEnabled()) << "a new trade";
        EXPECT_EQ(control<CComboBox>(dialog, "m_pStrategyCombo")->currentText(), u("网格策略"));
        EXPECT_EQ(control<CLineEdit>(dialog, "m_pRemarkEdit")->text(), "ETF grid");
        EXPECT_NE(control<CComboBox>(dialog, "m_pAccountCombo")->currentText(), "10010002") << "to be chosen";
        choose(dialog, "m_pAccountCombo", "10010001");
        clickOk(dialog);
    });
    click("m_pCopyButton");
    ASSERT_EQ(CStrategyTradeManager::instance()->strategies().size(), 5u);
    const auto copy = strategy(5);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->m_strName, u("网格策略"));
    EXPECT_EQ(copy->m_strMainCode, "SH510300");
    EXPECT_EQ(copy->m_strRemark, "ETF grid");
    EXPECT_EQ(copy->m_strAccountDisplayId, "10010001");
    EXPECT_EQ(strategy(2)->m_strAccountDisplayId, "10010002") << "the original stays";

    // A framework trade: the copy goes to the account chosen, with a unique id of its own.
    selectRow("日内回转");
    m_dequeSteps.push_back([](QWidget* dialog) {
        EXPECT_EQ(control<CComboBox>(dialog, "m_pStrategyCombo")->currentText(), u("日内回转"));
        EXPECT_NE(control<CComboBox>(dialog, "m_pAccountCombo")->currentText(), "10010002") << "to be chosen";
        choose(dialog, "m_pAccountCombo", "10010001");
        clickOk(dialog);
    });
    click("m_pCopyButton");
    const auto copied = framework("2_10010001");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->m_strMainCode, "SH600000");
    EXPECT_EQ(copied->m_strUuid.size(), 36u);
    EXPECT_NE(copied->m_strUuid, framework("2_10010002")->m_strUuid);
    EXPECT_EQ(framework("2_10010002")->m_strUuid, "6f1c2a0e-3b7d-4c59-9e8a-2d4f5b6c7a81") << "the original stays";
    EXPECT_TRUE(m_vecMessages.isEmpty()) << m_vecMessages.join('\n').toStdString();
}

TEST_F(StrategyTradeListTest, ASaveChangesItsRowAndNothingElse)
{
    auto* shown = table()->model();
    QSignalSpy resets(shown, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(shown, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(shown, &QAbstractItemModel::dataChanged);
    selectRow("网格策略");
    m_dequeSteps.push_back([](QWidget* dialog) {
        setText(dialog, "m_pRemarkEdit", "edited");
        clickOk(dialog);
    });
    click("m_pEditButton");
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 1);
    EXPECT_EQ(column(eColRemark)[1], "edited");
    EXPECT_EQ(table()->selectionModel()->selectedRows().front().row(), 1) << "the saved trade stays selected";
}

// A second 编辑 → 确定 that changes nothing stores nothing: the trade keeps
// the change time of the edit before.
TEST_F(StrategyTradeListTest, AnEditThatChangesNothingKeepsTheChangeTime)
{
    const auto editRemark = [this](const char* remark) {
        selectRow("网格策略");
        m_dequeSteps.push_back([remark](QWidget* dialog) {
            setText(dialog, "m_pRemarkEdit", remark);
            clickOk(dialog);
        });
        QTest::qWait(5); // a change time written now differs from the one before
        click("m_pEditButton");
        EXPECT_TRUE(m_dequeSteps.empty());
        return CStrategyTradeManager::instance()->changedAt(2);
    };
    const qint64 seeded = CStrategyTradeManager::instance()->changedAt(2);
    const qint64 edited = editRemark("edited");
    EXPECT_NE(edited, seeded) << "an edit that changes the remark stores";
    EXPECT_EQ(editRemark("edited"), edited) << "the same values again store nothing";
    EXPECT_EQ(strategy(2)->m_strRemark, "edited");
}

// The home page's 确定 refuses what the dialog's refuses, in the same box,
// and the manager adds no second box of its own.
TEST_F(StrategyTradeListTest, HomePageRefusesAnIndexAsAGridsMainCode)
{
    CStrategyParamSettingWidget* panel = fillHomePage("网格策略", "10010001", "SH000300");
    ASSERT_NE(panel, nullptr);
    const int before = window().tradeCount();
    control<QPushButton>(panel, "m_pOkButton")->click();
    QApplication::processEvents();
    EXPECT_EQ(window().tradeCount(), before);
    EXPECT_EQ(m_vecMessages, QStringList{u("主图代码SH000300是指数,不能用于网格交易")});
}

TEST_F(StrategyTradeListTest, ExportWritesTheListAsShown)
{
    clickColumnTitle(eColRemark);
    QTest::keyClicks(filterEdit(), "10010002");
    const QStringList expected{
        u("策略,类型,账号,主图代码,周期,运行设置,修改时间,备注"),
        u("日内回转,交易框架,10010002,SH600000 浦发银行,1分钟,手动运行,,"),
        u("双均线策略,公式策略,10010002,SH000300 沪深300,日线,手动运行,,'=index"),
        u("网格策略,网格策略,10010002,SH510300 300ETF,—,手动运行,,ETF grid"),
    };
    const QString dir = testhost::tempDir();
    for (const char* name : {"list.csv", "list.xlsx"}) {
        SCOPED_TRACE(name);
        const QString path = QDir(dir).filePath(name);
        CFileDialog::setResponder([&](CFileDialog::EKind kind, const QString&, const QString&, const QString&) {
            EXPECT_EQ(kind, CFileDialog::eSaveFile);
            return path;
        });
        click("m_pExportButton");
        EXPECT_TRUE(m_vecMessages.isEmpty()) << m_vecMessages.join('\n').toStdString();
        QStringList lines;
        bool ok = false;
        int request = 0;
        CFileClient::instance()->setSynchronous(true);
        QObject::connect(CFileClient::instance(), &CFileClient::sigReadFinished, &window(),
                         [&](int id, bool done, const QString& message) {
                             if (id == request)
                                 ok = done;
                             EXPECT_TRUE(done) << message.toStdString();
                         });
        CFileClient::instance()->readFileByLine(request, eFileTypeCsv, path, [&](const QString& line) {
            lines << line;
            return 0;
        });
        CFileClient::instance()->setSynchronous(false);
        QObject::disconnect(CFileClient::instance(), &CFileClient::sigReadFinished, &window(), nullptr);
        EXPECT_TRUE(ok);
        if (QByteArray(name).endsWith("xlsx")) {
            // The workbook's cells as the reader joins them; "=index" is text there.
            // and a line ends at its last cell that holds a text.
            QStringList cells = expected;
            cells[1].chop(2);
            cells[2].replace(u("'=index"), u("=index"));
            EXPECT_EQ(lines, cells);
        } else {
            EXPECT_EQ(lines, expected);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_TRUE(file.readAll().startsWith("\xEF\xBB\xBF")) << "UTF-8 with a byte-order mark";
        }
    }
}

TEST_F(StrategyTradeListTest, AFailedExportSaysSoAndLeavesTheTargetAsItWas)
{
    // The target is a folder holding a file: neither writer can put its file there.
    const QString dir = testhost::tempDir();
    for (const char* name : {"kept.csv", "kept.xlsx"}) {
        SCOPED_TRACE(name);
        m_vecMessages.clear();
        const QString blocked = QDir(dir).filePath(QString("blocked-") + name);
        ASSERT_TRUE(QDir().mkpath(blocked + "/inner"));
        CFileDialog::setResponder([&](CFileDialog::EKind, const QString&, const QString&, const QString&) {
            return blocked;
        });
        click("m_pExportButton");
        ASSERT_EQ(m_vecMessages.size(), 1);
        EXPECT_TRUE(m_vecMessages[0].contains(blocked)) << m_vecMessages[0].toStdString();
        EXPECT_TRUE(QFileInfo(blocked + "/inner").isDir()) << "what was there stays";
    }
}

TEST_F(StrategyTradeListTest, UndoDeleteBringsBackTheDeletedTradesWithEveryField)
{
    attachDatabase();
    // Stored once more so that they are in the database, with change times.
    ASSERT_TRUE(CStrategyTradeManager::instance()->updateStrategy(strategy(4)));
    QString error;
    ASSERT_TRUE(CTradeFrameworkSource::instance()->updateInterface(framework("2_10010002"), error, true));
    const qint64 frameworkChanged = CTradeFrameworkSource::instance()->changedAt(u("日内回转").toStdString(), "2_10010002");
    const auto formulaBefore = *strategy(4);
    const qint64 formulaChanged = CStrategyTradeManager::instance()->changedAt(4);
    EXPECT_FALSE(button("m_pUndoDeleteButton")->isEnabled());

    selectRow("日内回转");
    click("m_pDeleteButton");
    ASSERT_EQ(m_vecMessages.size(), 1);
    EXPECT_TRUE(m_vecMessages[0].contains(u("撤销删除")) && m_vecMessages[0].contains("Ctrl+Z"))
        << m_vecMessages[0].toStdString();
    EXPECT_FALSE(m_vecMessages[0].contains(u("不能恢复")));
    table()->selectRow(3);
    click("m_pDeleteButton");
    ASSERT_FALSE(framework("2_10010002"));
    ASSERT_FALSE(strategy(4));
    // A new trade takes the highest id meanwhile, the one the deleted had.
    m_dequeSteps.push_back([](QWidget* dialog) {
        choose(dialog, "m_pStrategyCombo", "双均线策略");
        choose(dialog, "m_pAccountCombo", "10010001");
        setText(dialog, "m_pRemarkEdit", "new one");
        clickOk(dialog);
    });
    click("m_pNewButton");
    ASSERT_EQ(strategy(4)->m_strRemark, "new one");

    // The last deleted first: by the shortcut, then by the button.
    QApplication::setActiveWindow(&window());
    table()->setFocus();
    QTest::keyClick(&window(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(CStrategyTradeManager::instance()->strategies().size(), 5u);
    const auto restored = strategy(5);
    ASSERT_TRUE(restored) << "under a fresh id, the new trade kept";
    EXPECT_EQ(restored->m_strRemark, formulaBefore.m_strRemark);
    EXPECT_EQ(restored->m_strMainCode, formulaBefore.m_strMainCode);
    EXPECT_EQ(restored->m_nPeriod, formulaBefore.m_nPeriod);
    EXPECT_EQ(restored->m_strAccountDisplayId, formulaBefore.m_strAccountDisplayId);
    EXPECT_EQ(CStrategyTradeManager::instance()->changedAt(5), formulaChanged);
    EXPECT_EQ(strategy(4)->m_strRemark, "new one");
    click("m_pUndoDeleteButton");
    const auto back = framework("2_10010002");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_strUuid, "6f1c2a0e-3b7d-4c59-9e8a-2d4f5b6c7a81");
    EXPECT_EQ(back->m_nId, 1);
    EXPECT_EQ(CTradeFrameworkSource::instance()->changedAt(back->m_strName, "2_10010002"), frameworkChanged);
    EXPECT_FALSE(button("m_pUndoDeleteButton")->isEnabled()) << "nothing left to bring back";
    EXPECT_EQ(window().tradeCount(), 7);

    // They are stored: a restart finds them.
    m_pWindow.reset();
    m_pDatabase.reset();
    loadProfile();
    m_pDatabase = std::make_unique<CTradeDatabase>();
    ASSERT_EQ(m_pDatabase->open(m_strDatabase), CTradeDatabase::eOpened);
    ASSERT_TRUE(m_pDatabase->attachStores());
    EXPECT_TRUE(framework("2_10010002"));
    ASSERT_TRUE(strategy(5));
    EXPECT_EQ(strategy(5)->m_strRemark, "=index");
}

TEST_F(StrategyTradeListTest, AnUndoTheStoreRefusesSaysWhyAndCanBeTriedAgain)
{
    attachDatabase();
    selectRow("网格策略");
    click("m_pDeleteButton");
    ASSERT_FALSE(strategy(2));
    QSqlQuery query(QSqlDatabase::database(m_pDatabase->connectionName(), false));
    ASSERT_TRUE(query.exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON strategy_trades "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    m_vecMessages.clear();
    click("m_pUndoDeleteButton");
    ASSERT_EQ(m_vecMessages.size(), 1);
    EXPECT_TRUE(m_vecMessages[0].contains("disk full")) << m_vecMessages[0].toStdString();
    EXPECT_FALSE(strategy(2));
    EXPECT_TRUE(button("m_pUndoDeleteButton")->isEnabled());
    ASSERT_TRUE(query.exec("DROP TRIGGER refuse"));
    click("m_pUndoDeleteButton");
    ASSERT_TRUE(strategy(2));
    EXPECT_EQ(strategy(2)->m_strRemark, "ETF grid");
}

TEST_F(StrategyTradeListTest, TheWindowKeepsItsGeometryColumnsAndSortBetweenStarts)
{
    // Within the screen's height (the offscreen screen is 800 by 600); wider
    // than it, so the width is brought inside it.
    window().setGeometry(60, 50, 1200, 500);
    header()->resizeSection(eColChanged, 222);
    clickColumnTitle(eColAccount);
    clickColumnTitle(eColAccount);
    const QStringList sorted = column(eColAccount);
    window().close();
    EXPECT_TRUE(QFileInfo::exists(QDir(m_strConfigDir).filePath("strategy-host.ini")));
    m_pWindow.reset();

    const QRect area = window().screen()->availableGeometry();
    EXPECT_EQ(window().geometry().top(), 50);
    EXPECT_EQ(window().height(), 500);
    // The frame, not only the client area, stays inside the available area.
    const int frame = window().frameGeometry().width() - window().width();
    EXPECT_EQ(window().width(), std::max(std::min(1200, area.width() - frame), window().minimumWidth()));
    EXPECT_EQ(header()->sectionSize(eColChanged), 222);
    EXPECT_EQ(header()->sortIndicatorSection(), eColAccount);
    EXPECT_EQ(header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(column(eColAccount), sorted);
}

TEST_F(StrategyTradeListTest, ClosingWhileTheDialogHoldsEditsAsksFirst)
{
    m_dequeSteps.push_back([this](QWidget* dialog) {
        // Nothing typed yet: the window closes the dialog without a word.
        EXPECT_TRUE(window().close());
        EXPECT_TRUE(m_vecMessages.isEmpty());
        (void)dialog;
    });
    click("m_pNewButton");
    EXPECT_FALSE(window().isVisible());
    window().show();

    selectRow("网格策略");
    m_dequeSteps.push_back([this](QWidget* dialog) {
        setText(dialog, "m_pRemarkEdit", "typed");
        m_eAnswer = QMessageBox::No;
        EXPECT_FALSE(window().close()) << "the trader keeps the window";
        ASSERT_EQ(m_vecMessages.size(), 1);
        EXPECT_TRUE(m_vecMessages[0].contains(u("编辑策略交易"))) << m_vecMessages[0].toStdString();
        EXPECT_TRUE(dialog->isVisible());
        m_eAnswer = QMessageBox::Yes;
        EXPECT_TRUE(window().close());
        EXPECT_EQ(m_vecMessages.size(), 2);
    });
    click("m_pEditButton");
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(strategy(2)->m_strRemark, "ETF grid") << "nothing handed over";
    EXPECT_EQ(m_nDialogs, 2);
}

} // namespace

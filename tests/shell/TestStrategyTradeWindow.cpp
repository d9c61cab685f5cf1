#include "common/TestHost.h"

#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/kit/CMessageBox.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CLineEdit.h"
#include "hostapi/kit/controls/COpSelectCodeWidget.h"
#include "hostapi/kit/controls/CParameterCell.h"
#include "hostapi/kit/tables/CStandardTable.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/services/CFormulaOperateManager.h"
#include "hostapi/services/CStrategyTradeManager.h"
#include "hostapi/services/CTradeFrameworkSource.h"
#include "hostapi/store/CTradeDatabase.h"
#include "shell/CStrategyTradeWindow.h"
#include "strategyparam/CStrategyBackParamSettingDialog.h"
#include "strategyparam/CStrategyParamSettingWidget.h"
#include "strategysetting/CStrategySettingDialog.h"

#include <QApplication>
#include <QTabWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

namespace {

// The literals are read as UTF-8, so this file has to stay UTF-8 encoded or the Chinese texts
// would match nothing the window shows.
QString u(const char* text)
{
    return QString::fromUtf8(text);
}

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
    // findChildren searches the whole tree below the dialog, so a same-named control inside a
    // nested editor can come up first. Comparing owners skips it. The cast goes by the object's
    // real type, which lets callers pass a plain QWidget pointer, be it a dialog or the home page
    // panel.
    const CEventDeliverer* owner = dynamic_cast<CEventDeliverer*>(dialog);
    for (T* candidate : dialog->findChildren<T*>(QString::fromLatin1(name))) {
        if (CEventDeliverer::ownerOf(candidate) == owner)
            return candidate;
    }
    // A gtest ASSERT cannot be used in a function that returns a value, so the miss is recorded as
    // a failure and null goes back to the caller.
    ADD_FAILURE() << "no control " << name;
    return nullptr;
}

// For the account list this calls itself once, with the type list's name, which does not match the
// test again. An ASSERT in here leaves this function alone: the calling step carries on with its
// next line, so one missing text can produce several failures.
void choose(QWidget* dialog, const char* comboName, const char* text)
{
    // The account list follows the account type, as the trader picks them.
    if (QByteArray(comboName) == "m_pAccountCombo")
        choose(dialog, "m_pAccountTypeCombo", "股票账号");
    CComboBox* combo = control<CComboBox>(dialog, comboName);
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(u(text));
    // findText gives -1 for an unknown text. Without this check the -1 would go on to
    // setCurrentIndex and clear the choice, and the test would fail later in a less obvious place.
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
    // click() on a disabled QPushButton does nothing, so a dialog that does not allow OK stays
    // open here and is reported by the fixture's timer.
    control<QPushButton>(dialog, "m_pOkButton")->click();
}

void clickCancel(QWidget* dialog)
{
    // The timer in SetUp uses this too, to get rid of a dialog nobody queued a step for.
    control<QPushButton>(dialog, "cancel_button")->click();
}

class StrategyTradeWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testhost::loadProfile(kProfile);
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

    CStrategyTradeWindow& window()
    {
        if (!m_pWindow) {
            m_pWindow = std::make_unique<CStrategyTradeWindow>();
            m_pWindow->show();
        }
        return *m_pWindow;
    }
    CStandardTable* table() { return window().findChild<CStandardTable*>("m_pTradeTable"); }
    void click(const char* button)
    {
        auto* tool = window().findChild<QPushButton*>(button);
        ASSERT_NE(tool, nullptr) << button;
        tool->click();
    }
    // Selects the listed row whose strategy column reads `strategy`.
    void selectRow(const char* strategy)
    {
        for (int i = 0; i < table()->rowCount(); ++i) {
            if (table()->itemText(table()->rowID(i), 0) == u(strategy)) {
                table()->setSelectedRow(table()->rowID(i));
                return;
            }
        }
        ADD_FAILURE() << "no row " << strategy;
    }
    QStringList column(int col)
    {
        QStringList texts;
        for (int i = 0; i < table()->rowCount(); ++i)
            texts << table()->itemText(table()->rowID(i), col);
        return texts;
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
        // Stays null if the manager has no trade with this id; tests use that to check that a
        // trade is gone.
        boost::shared_ptr<CTradeStrategyData> record;
        CStrategyTradeManager::instance()->getStrategy(id, record);
        return record;
    }
    // Finds the framework trade by its name and the account key, such as "2_10010001", not by the
    // display id "10010001" that the list shows. Null when that account has none.
    static boost::shared_ptr<TradeInterfaceData> framework(const char* accountKey)
    {
        return CTradeFrameworkSource::instance()->checkInterface(u("日内回转").toStdString(), accountKey);
    }

    std::unique_ptr<CStrategyTradeWindow> m_pWindow;
    std::unique_ptr<CTradeDatabase> m_pDatabase;
    QString m_strDatabase;
    QTimer m_dialogTimer;
    QElapsedTimer m_waiting;
    // A QPointer turns null when the dialog is deleted. A new dialog that happens to get the same
    // address is then not mistaken for the old one.
    QPointer<QWidget> m_pLastDialog;
    // Run first in, first out, one per dialog. One click can use up several, for instance when a
    // refused save opens the dialog again.
    std::deque<std::function<void(QWidget*)>> m_dequeSteps;
    int m_nDialogs = 0;
    QStringList m_vecMessages;
    // Yes by default, so deletions go through unless a test says No.
    QMessageBox::StandardButton m_eAnswer = QMessageBox::Yes;
};

// The formula trade comes before the framework trade in every column, an order many later tests
// index by.
TEST_F(StrategyTradeWindowTest, ListsTheStoredTradesOfBothKinds)
{
    EXPECT_EQ(window().windowTitle(), u("策略交易"));
    EXPECT_EQ(column(0), QStringList({u("双均线策略"), u("日内回转")}));
    EXPECT_EQ(column(1), QStringList({u("公式策略"), u("交易框架")}));
    EXPECT_EQ(column(3), QStringList({u("SH600000 浦发银行"), u("SH000300 沪深300")}));
    // The stored periods are seconds: 300 shows as 5分钟 and 60 as 1分钟.
    EXPECT_EQ(column(4), QStringList({u("5分钟"), u("1分钟")}));
    // The text combines two fields of the profile's framework trade, m_bLossStop true and
    // m_dLossLimit 20000.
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
    // The remark contains double quotes so that any step that quotes or parses the text on its way
    // to the store and back has to keep them intact.
    m_dequeSteps.push_back([](QWidget* dialog) {
        choose(dialog, "m_pStrategyCombo", "双均线策略");
        choose(dialog, "m_pAccountCombo", "10010002");
        control<COpSelectCodeWidget>(dialog, "m_pCodeWidget")->setStockCode("SH000300");
        setText(dialog, "m_pRemarkEdit", u("新的\"均线\""));
        clickOk(dialog);
    });
    click("m_pNewButton");
    ASSERT_EQ(CStrategyTradeManager::instance()->strategies().size(), 2u);
    // The profile holds trade 1, so the new trade is expected under id 2.
    const auto added = strategy(2);
    ASSERT_TRUE(added);
    EXPECT_EQ(added->m_strRemark, u("新的\"均线\""));
    EXPECT_EQ(added->m_strAccountDisplayId, "10010002");
    // Row 1, because the new formula trade is listed after trade 1 and ahead of the framework
    // trade.
    EXPECT_EQ(column(7)[1], u("新的\"均线\"")) << "listed at once";

    // The second account is needed here: 10010001 already has this framework, and a second one of
    // the same name there is refused.
    m_dequeSteps.push_back([](QWidget* dialog) {
        choose(dialog, "m_pStrategyCombo", "日内回转");
        choose(dialog, "m_pAccountCombo", "10010002");
        clickOk(dialog);
    });
    click("m_pNewButton");
    const auto trade = framework("2_10010002");
    ASSERT_TRUE(trade);
    // 36 characters are the usual text form of a UUID: 32 hex digits and 4 hyphens, grouped
    // 8-4-4-4-12.
    EXPECT_EQ(trade->m_strUuid.size(), 36u) << "a new framework trade gets its unique id";
    // Two from the profile, plus one of either kind.
    EXPECT_EQ(window().tradeCount(), 4);
    EXPECT_TRUE(m_vecMessages.isEmpty()) << m_vecMessages.join('\n').toStdString();
}

TEST_F(StrategyTradeWindowTest, EditUpdatesTheSelectedTradeAndKeepsItsIdentity)
{
    selectRow("双均线策略");
    m_dequeSteps.push_back([](QWidget* dialog) {
        // The strategy is part of what a trade is, so it is locked while editing; a new trade has
        // this list enabled.
        EXPECT_FALSE(control<CComboBox>(dialog, "m_pStrategyCombo")->isEnabled());
        EXPECT_EQ(control<CLineEdit>(dialog, "m_pRemarkEdit")->text(), u("浦发均线"));
        setText(dialog, "m_pRemarkEdit", u("改过"));
        clickOk(dialog);
    });
    click("m_pEditButton");
    // Still one trade: the save replaced trade 1 and did not add another beside it.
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
    // The unique id from the profile has to survive an edit. A new one would mean the trade was
    // stored as a new trade.
    EXPECT_EQ(edited->m_strUuid, "6f1c2a0e-3b7d-4c59-9e8a-2d4f5b6c7a81");
    EXPECT_EQ(CTradeFrameworkSource::instance()->interfaces().size(), 1u);
    EXPECT_EQ(m_nDialogs, 2);
    EXPECT_TRUE(m_vecMessages.isEmpty()) << m_vecMessages.join('\n').toStdString();
}

TEST_F(StrategyTradeWindowTest, ViewShowsTheTradeAndStoresNothing)
{
    selectRow("日内回转");
    // Keeps the pointer, not a copy. The comparison after viewing is one of addresses, so it fails
    // as soon as the store puts another object in place, even one with equal values.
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
    // 0 stands for a trade not saved since the profile was loaded; any save would leave a time
    // here.
    EXPECT_EQ(CTradeFrameworkSource::instance()->changedAt(before->m_strName, "2_10010001"), 0);
}

TEST_F(StrategyTradeWindowTest, DeleteAsksFirst)
{
    selectRow("日内回转");
    // With No the trade and its selection must stay, because the second click below deletes the
    // same row without selecting it again.
    m_eAnswer = QMessageBox::No;
    click("m_pDeleteButton");
    ASSERT_EQ(m_vecMessages.size(), 1);
    EXPECT_TRUE(m_vecMessages[0].contains(u("日内回转")) && m_vecMessages[0].contains("10010001"));
    EXPECT_TRUE(framework("2_10010001"));

    m_eAnswer = QMessageBox::Yes;
    click("m_pDeleteButton");
    EXPECT_FALSE(framework("2_10010001"));
    EXPECT_EQ(column(0), QStringList({u("双均线策略")}));
    // The selection goes with the deleted row, so there is nothing left for the button to act on.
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
        testhost::loadProfile(kProfile);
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
    testhost::loadProfile(kProfile);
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
    // Emptied first, so that a value found afterwards must come from the dialog. This works on the
    // formula object the manager hands out, and the check below looks at that same object.
    formula->m_pBackTestParam.reset();
    m_dequeSteps.push_back([](QWidget* dialog) {
        // Makes sure that it is the back-test dialog. An ASSERT here ends the step and not the
        // test, and the dialog would then be closed by the timer after five seconds.
        ASSERT_TRUE(qobject_cast<CStrategyBackParamSettingDialog*>(dialog));
        auto* panel = dialog->findChild<CStrategyParamSettingWidget*>();
        EXPECT_EQ(control<CComboBox>(panel, "m_pAccountCombo")->currentText(), "10010001")
            << "the panel shows the stored trade";
        qobject_cast<QDialog*>(dialog)->accept();
    });
    click("m_pBackTestButton");
    EXPECT_EQ(m_nDialogs, 1);
    EXPECT_TRUE(formula->m_pBackTestParam) << "the back-test settings are written into the formula";
    // The trade counts as saved although no field of it was changed: its change time was 0 after
    // loading.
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
    testhost::loadProfile(kProfile);
    m_pDatabase = std::make_unique<CTradeDatabase>();
    ASSERT_EQ(m_pDatabase->open(m_strDatabase), CTradeDatabase::eOpened);
    ASSERT_TRUE(m_pDatabase->attachStores()) << m_pDatabase->message().toStdString();
    const auto formula = CFormulaOperateManager::instance()->getFormula(u("双均线策略"));
    ASSERT_TRUE(formula && formula->m_pBackTestParam);
    EXPECT_EQ(formula->m_pBackTestParam->m_dInitialCapital, 2500000.0) << "the last stored settings";
}

TEST_F(StrategyTradeWindowTest, HomePageSavesANewTradeAndListsIt)
{
    // The home page is a tab of the window and not a dialog. No step is queued, and the panel
    // takes the place of the dialog in the helpers.
    window().findChild<QTabWidget*>("m_pTabs")->setCurrentIndex(1);
    auto* panel = window().findChild<CStrategyParamSettingWidget*>("m_pHomePage");
    ASSERT_NE(panel, nullptr);
    choose(panel, "m_pStrategyCombo", "双均线策略");
    // Set directly and not through choose(), which would pick the account type first.
    auto* account = control<CComboBox>(panel, "m_pAccountCombo");
    account->setCurrentIndex(account->findText("10010002"));
    control<COpSelectCodeWidget>(panel, "m_pCodeWidget")->setStockCode("SH600000");
    control<QPushButton>(panel, "m_pOkButton")->click();
    // Lets events posted by the click run before the results are read. No dialog's event loop does
    // that here.
    QApplication::processEvents();
    EXPECT_EQ(window().tradeCount(), 3);
    ASSERT_TRUE(strategy(2));
    EXPECT_EQ(strategy(2)->m_strAccountDisplayId, "10010002");
    EXPECT_TRUE(panel->isVisible()) << "the home page stays";
    EXPECT_TRUE(m_vecMessages.isEmpty()) << m_vecMessages.join('\n').toStdString();
}

} // namespace

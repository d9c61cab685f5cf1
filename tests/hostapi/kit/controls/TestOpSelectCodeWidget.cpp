// SPDX-License-Identifier: MIT
#include "common/EventRecorder.h"
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/kit/controls/COpSelectCodeWidget.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using testhost::u;

namespace {

const char* const kProfile = R"({
  "instruments": [
    { "market": "SH", "code": "600000", "name": "浦发银行" },
    { "market": "SH", "code": "10009865", "name": "50ETF购3月2800", "unit": "张", "minTradeUnit": 1 },
    { "market": "SHFE", "code": "rb2605", "name": "螺纹钢2605", "unit": "手", "minTradeUnit": 1 }
  ]
})";

struct CodeWidget : ::testing::Test {
    void SetUp() override
    {
        testhost::loadProfile(kProfile);
        code = new COpSelectCodeWidget(5, &owner);
    }

    RecordingWidget owner;
    COpSelectCodeWidget* code = nullptr;

    QStringList offered()
    {
        QStringList keys;
        QAbstractItemModel* model = code->lineEdit()->completer()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            keys << model->index(row, 0).data().toString().section(' ', 0, 0);
        return keys;
    }
};

} // namespace

TEST_F(CodeWidget, ShowsAndAnswersStockKeys)
{
    code->setStockCode("600000.SH");
    EXPECT_EQ(code->lineEdit()->text(), "SH600000");
    EXPECT_EQ(code->getStockCode(), "SH600000");
    EXPECT_TRUE(owner.events.empty()) << "setting the code from the host delivers nothing";

    code->setStockCode("SZ399999"); // unknown: kept as typed
    EXPECT_EQ(code->getStockCode(), "SZ399999");
}

TEST_F(CodeWidget, ConfirmingAKnownCodeDelivers1085WithItsKey)
{
    owner.show();
    code->lineEdit()->setText("rb2605");
    QTest::keyClick(code->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].type, 1085);
    EXPECT_EQ(owner.events[0].id, 5);
    EXPECT_EQ(owner.events[0].text, "SHFErb2605");

    code->lineEdit()->setText("no such code");
    QTest::keyClick(code->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(owner.events.size(), 1u);
}

TEST_F(CodeWidget, TradeTypeMaskFiltersTheCompletion)
{
    EXPECT_EQ(offered(), (QStringList{"SH10009865", "SH600000", "SHFErb2605"}));
    code->setTradeType(COpSelectCodeWidget::eKindOption);
    EXPECT_EQ(offered(), QStringList{"SH10009865"});
    code->setTradeType(0xF3FFFF);
    EXPECT_EQ(offered().size(), 3);

    // Instruments the host learns later are offered once the trader starts typing.
    testhost::loadProfile(R"({ "instruments": [ { "market": "SZ", "code": "000001", "name": "平安银行" } ] })");
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(code->lineEdit(), &focusIn);
    EXPECT_EQ(offered(), QStringList{"SZ000001"});
}

// The list is made when it is first asked for; a trader who types into the
// field is offered the matching instruments.
TEST_F(CodeWidget, TypingOffersTheMatchingInstruments)
{
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QApplication::setActiveWindow(&owner);
    code->lineEdit()->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(code->lineEdit(), "6000");
    QAbstractItemModel* shown = code->lineEdit()->completer()->completionModel();
    ASSERT_EQ(shown->rowCount(), 1);
    EXPECT_TRUE(shown->index(0, 0).data().toString().startsWith("SH600000"));
}

namespace {

// The owner shown and active, the code line focused and `typed` typed into it.
void typeInto(RecordingWidget& owner, COpSelectCodeWidget* code, const char* typed)
{
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QApplication::setActiveWindow(&owner);
    code->lineEdit()->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(code->lineEdit(), typed);
    ASSERT_TRUE(code->lineEdit()->completer()->popup()->isVisible());
}

} // namespace

// A suggestion picked with the mouse or with Down and Return leaves the key
// alone in the line (the name is the label's) and tells the owner once.
TEST_F(CodeWidget, APickedSuggestionLeavesTheKeyInTheLine)
{
    struct Case {
        const char* typed;
        bool byMouse;
        const char* key;
        const char* name;
    };
    for (const Case& c : {Case{"600000", true, "SH600000", "浦发银行"}, Case{"600000", false, "SH600000", "浦发银行"},
                          Case{"rb26", true, "SHFErb2605", "螺纹钢2605"}, Case{"1000986", false, "SH10009865", "50ETF购3月2800"}}) {
        SCOPED_TRACE(std::string(c.typed) + (c.byMouse ? " mouse" : " keys"));
        owner.events.clear();
        code->lineEdit()->clear();
        typeInto(owner, code, c.typed);
        QAbstractItemView* popup = code->lineEdit()->completer()->popup();
        if (c.byMouse) {
            const QRect first = popup->visualRect(popup->model()->index(0, 0));
            QTest::mouseClick(popup->viewport(), Qt::LeftButton, Qt::NoModifier, first.center());
        } else {
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        }
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(code->lineEdit()->text(), c.key);
        EXPECT_EQ(code->getStockCode(), c.key);
        auto* name = code->findChild<QLabel*>("code_name_label");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), u(c.name));
        ASSERT_EQ(owner.events.size(), 1u);
        EXPECT_EQ(owner.events[0].type, 1085);
        EXPECT_EQ(owner.events[0].text, c.key);
    }
}

// A known code typed and left with Tab is chosen as if picked; leaving it
// again unchanged, or on an unknown text, tells nothing.
TEST_F(CodeWidget, LeavingTheLineOnATypedCodeChoosesIt)
{
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QApplication::setActiveWindow(&owner);
    auto* next = new QLineEdit(&owner);
    next->show();
    code->lineEdit()->setFocus();
    QApplication::processEvents();
    code->lineEdit()->setText("10009865");
    QTest::keyClick(code->lineEdit(), Qt::Key_Tab);
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].text, "SH10009865");
    EXPECT_EQ(code->lineEdit()->text(), "SH10009865");

    code->lineEdit()->setFocus();
    QTest::keyClick(code->lineEdit(), Qt::Key_Tab);
    code->lineEdit()->setFocus();
    code->lineEdit()->setText("no such code");
    QTest::keyClick(code->lineEdit(), Qt::Key_Tab);
    EXPECT_EQ(owner.events.size(), 1u);
}

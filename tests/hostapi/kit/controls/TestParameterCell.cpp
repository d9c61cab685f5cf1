// SPDX-License-Identifier: MIT
#include "common/EventRecorder.h"
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/kit/controls/CParameterCell.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using testhost::u;

TEST(ParameterCell, ValueFieldAcceptsOnlyWhatTheCurrentUnitsBoundsAllow)
{
    RecordingWidget owner;
    auto* cell = new CParameterCell(7, u("滑点值"), QStringList{u("%")}, &owner);
    cell->setDoubleValidator(u("跳"), 0, std::numeric_limits<double>::max(), 0.001);
    cell->setDoubleValidator(u("%"), 0, 100, 0.0001);
    QLineEdit* edit = cell->lineEdit();

    struct Case {
        const char* unit;
        const char* typed;
        bool acceptable;
    };
    const Case cases[] = {
        {"%", "99.5", true}, {"%", "100", true}, {"%", "100.5", false}, {"%", "-1", false},
        {"%", "0.12345", false}, {"%", "0.1234", true},
        {"跳", "250000", true}, {"跳", "1.2345", false},
    };
    for (const Case& c : cases) {
        cell->setUnit(u(c.unit));
        QString text = u(c.typed);
        int position = 0;
        EXPECT_EQ(edit->validator()->validate(text, position) == QValidator::Acceptable, c.acceptable)
            << c.unit << " " << c.typed;
    }
}

TEST(ParameterCell, UnitsCanBeReplacedAndChosen)
{
    CParameterCell cell(1, u("买入佣金"), QStringList{u("%")});
    EXPECT_EQ(cell.unit(), u("%"));
    cell.setDoubleValidator(u("%"), 0, 100, 0.0001);
    cell.resetUnits({u("元")});
    EXPECT_EQ(cell.units(), QStringList{u("元")});
    EXPECT_EQ(cell.unit(), u("元"));
    // The old unit's bounds went with it.
    EXPECT_FALSE(cell.unitBounds(u("%"), nullptr, nullptr, nullptr));
    cell.setUnit(u("%"));
    EXPECT_EQ(cell.units(), (QStringList{u("元"), u("%")}));
    EXPECT_EQ(cell.unit(), u("%"));
    EXPECT_EQ(cell.findChild<QLabel*>("cell_unit")->text(), u("%"));
}

TEST(ParameterCell, ShowsValuesWithTheUnitsDecimalsAndReadsThemBack)
{
    CParameterCell cell(1, u("初始资金"), u("元"));
    cell.setDoubleValidator(u("元"), 0, std::numeric_limits<double>::max(), 0.001);
    struct Case {
        double value;
        const char* shown;
        double read;
    };
    const Case cases[] = {
        {1000000, "1000000", 1000000}, {0.5, "0.5", 0.5}, {1.23456, "1.235", 1.235},
        {std::nan(""), "0", 0}, {std::numeric_limits<double>::infinity(), "0", 0},
    };
    for (const Case& c : cases) {
        cell.setDouble(c.value);
        EXPECT_EQ(cell.lineEdit()->text(), c.shown) << c.value;
        EXPECT_DOUBLE_EQ(cell.toDouble(), c.read) << c.value;
    }
    cell.lineEdit()->setText("abc");
    EXPECT_EQ(cell.toDouble(), 0);
}

TEST(ParameterCell, ReportsTheTradersEditsToItsOwner)
{
    RecordingWidget owner;
    auto* cell = new CParameterCell(303, u("初始资金"), u("元"), &owner);
    owner.show();
    cell->setDouble(100);
    EXPECT_TRUE(owner.events.empty());
    QLineEdit* edit = cell->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "250");
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(owner.events.size(), 1u);
    EXPECT_EQ(owner.events[0].type, 99);
    EXPECT_EQ(owner.events[0].id, 303);
    EXPECT_EQ(owner.events[0].text, "250");
    // Confirming the same value again is no edit.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(owner.events.size(), 1u);
}

} // namespace

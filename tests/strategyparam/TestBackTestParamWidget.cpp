// SPDX-License-Identifier: MIT
#include "common/EventRecorder.h"
#include "common/TestHost.h"
#include "common/TestText.h"

#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CParameterCell.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSoftCalendarLineEdit.h"
#include "hostapi/kit/controls/CStockTreeLineEdit.h"
#include "hostapi/kit/panels/CVolRateHelpDialog.h"
#include "hostapi/records/BackTestParam.h"
#include "hostapi/records/CFormulaDetail.h"
#include "strategyparam/CBackTestParamWidget.h"

#include <QDateTime>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using testhost::u;

// One instrument for each market the benchmark test saves successfully. A code missing here would
// be saved as an empty benchmark, as the 123456.XX case shows, so an entry cannot be dropped
// without breaking that test.
const char* const kProfile = R"({
  "instruments": [
    { "market": "SH", "code": "000300", "name": "沪深300" },
    { "market": "SZ", "code": "399001", "name": "深证成指" },
    { "market": "CFFEX", "code": "IF2606", "name": "沪深300指数期货2606" },
    { "market": "HKEX", "code": "00700", "name": "腾讯控股" },
    { "market": "SHFE", "code": "rb2605", "name": "螺纹钢2605" }
  ]
})";

// The spelling of the times stored in the settings, so that a date read from an edit can be
// compared with a stored text directly.
const char* const kTimeFormat = "yyyy-MM-dd hh:mm:ss";

struct BackTest : ::testing::Test {
    void SetUp() override { testhost::loadProfile(kProfile); }

    template <class T>
    static T* find(QWidget* panel, const char* name)
    {
        // A function that returns a value cannot use the ASSERT macros of gtest, so a missing
        // child is recorded with its name and the null pointer still goes back to the caller.
        // After renaming a child widget, look for this message first.
        T* widget = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static CParameterCell* cell(QWidget* panel, const char* name) { return find<CParameterCell>(panel, name); }
    static CComboBox* combo(QWidget* panel, const char* name) { return find<CComboBox>(panel, name); }

    // Without a param the formula has no settings record at all, which is a state of its own for
    // the panel. With one, the record is a copy, so saving into the formula leaves the test's own
    // param unchanged.
    static boost::shared_ptr<CFormulaDetail> formula(const BackTestParam* param = nullptr)
    {
        boost::shared_ptr<CFormulaDetail> detail(new CFormulaDetail);
        detail->m_strName = u("双均线策略");
        if (param)
            detail->m_pBackTestParam = std::make_shared<BackTestParam>(*param);
        return detail;
    }
};

TEST_F(BackTest, NewPanelShowsTheDefaults)
{
    // The fields show whole seconds of the clock while the panel was made: the
    // end lies between the two readings around its construction (however long
    // a loaded machine takes), the start twelve months before such a moment.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-999);
    CBackTestParamWidget panel;
    const QDateTime after = QDateTime::currentDateTime();
    const QDateTime start = find<CSoftCalendarLineEdit>(&panel, "m_pStartTimeEdit")->getDateTime();
    const QDateTime end = find<CSoftCalendarLineEdit>(&panel, "m_pEndTimeEdit")->getDateTime();
    // The field drops the milliseconds. If the clock reads 10:00:00.700, the field holds
    // 10:00:00.000 while the lower bound is 09:59:59.701, so the comparison holds even when both
    // readings fall into the same second.
    EXPECT_GE(end, before);
    EXPECT_LE(end, after);
    // The bounds step back by calendar months, not by 365 days. QDateTime clamps to the last day
    // of a shorter month, so 29 February leads to 28 February of the year before.
    EXPECT_GE(start, before.addMonths(-12));
    EXPECT_LE(start, after.addMonths(-12));
    // The picker's key puts the market in front of the code without a dot, while the settings
    // spell the same benchmark 000300.SH.
    EXPECT_EQ(find<CStockTreeLineEdit>(&panel, "m_pBenchmarkEdit")->getCurrentStock(), "SH000300");

    struct Shown {
        const char* cell;
        double value;
        const char* unit;
    };
    // Ratios are listed as the percents shown: the margin of 5 is stored as 0.05 and the deal
    // ratio of 100 as 1.0. The values are whole numbers, so exact comparison is fine.
    const std::vector<Shown> cells = {
        {"m_pInitialCapitalCell", 1000000, "元"}, {"m_pMarginRatioCell", 5, "%"},
        {"m_pSlippageCell", 0, "%"},             {"m_pMaxDealRatioCell", 100, "%"},
        {"m_pMinCommissionCell", 0, "元"},        {"m_pBuyCommissionCell", 0, "%"},
        {"m_pCloseTodayCommissionCell", 0, "%"}, {"m_pBuyStampTaxCell", 0, "%"},
    };
    for (const Shown& shown : cells) {
        EXPECT_EQ(cell(&panel, shown.cell)->toDouble(), shown.value) << shown.cell;
        EXPECT_EQ(cell(&panel, shown.cell)->unit(), u(shown.unit)) << shown.cell;
    }
    // The ratio entry has the same label in both combos but not the same index: it is type 2 for
    // the slippage and type 0 for the fees. Code that handles one combo cannot reuse the index of
    // the other.
    EXPECT_EQ(combo(&panel, "m_pSlippageTypeCombo")->currentText(), u("按成交额比例"));
    EXPECT_EQ(combo(&panel, "m_pFeeTypeCombo")->currentText(), u("按成交额比例"));
    EXPECT_EQ(combo(&panel, "m_pSlippageTypeCombo")->count(), 3);
    EXPECT_EQ(combo(&panel, "m_pFeeTypeCombo")->count(), 2);
}

TEST_F(BackTest, SavingStoresPercentAsFractionsByTheSlippageAndFeeTypes)
{
    struct Case {
        int slippageType;
        double slippage;
        double storedSlippage;
        int feeType;
        double commission;
        double storedCommission;
    };
    // The cases cover the three slippage types; fee type 1 comes twice because there are only two
    // fee types.
    const std::vector<Case> cases = {
        {0, 2, 2, 1, 5, 5},
        {1, 0.5, 0.5, 1, 0.2, 0.2},
        {2, 0.5, 0.005, 0, 0.03, 0.0003},
    };
    for (const Case& c : cases) {
        CBackTestParamWidget panel;
        BackTestSettings settings;
        settings.m_dMarginRatio = 5;
        settings.m_dMaxDealRatio = 100;
        settings.m_dBuyStampTax = 0.1;
        settings.m_dSellStampTax = 0.05;
        settings.m_nSlippageType = c.slippageType;
        settings.m_dSlippageValue = c.slippage;
        settings.m_nFeeType = c.feeType;
        settings.m_dMinCommission = 5;
        settings.m_dBuyCommission = c.commission;
        settings.m_dCloseYesterdayCommission = c.commission;
        settings.m_dCloseTodayCommission = c.commission;
        settings.m_dInitialCapital = 250000;
        panel.setSettings(settings);

        // The formula starts without a settings record, so this also shows that saving creates
        // one.
        boost::shared_ptr<CFormulaDetail> detail = formula();
        panel.saveToFormula(detail);
        ASSERT_TRUE(detail->m_pBackTestParam);
        const BackTestParam& stored = *detail->m_pBackTestParam;
        // Dividing by 100 is not exact in binary, so the fractions are compared with the few units
        // of rounding that EXPECT_DOUBLE_EQ allows.
        EXPECT_DOUBLE_EQ(stored.m_dMarginRatio, 0.05);
        EXPECT_DOUBLE_EQ(stored.m_dMaxDealRatio, 1.0);
        EXPECT_DOUBLE_EQ(stored.m_dBuyStampTax, 0.001);
        EXPECT_DOUBLE_EQ(stored.m_dSellStampTax, 0.0005);
        EXPECT_DOUBLE_EQ(stored.m_dInitialCapital, 250000);
        EXPECT_EQ(stored.m_nSlippageType, c.slippageType);
        EXPECT_DOUBLE_EQ(stored.m_dSlippageValue, c.storedSlippage) << c.slippageType;
        EXPECT_EQ(stored.m_nFeeType, c.feeType);
        EXPECT_DOUBLE_EQ(stored.m_dMinCommission, 5);
        EXPECT_DOUBLE_EQ(stored.m_dBuyCommission, c.storedCommission) << c.feeType;
        EXPECT_DOUBLE_EQ(stored.m_dCloseYesterdayCommission, c.storedCommission) << c.feeType;
        EXPECT_DOUBLE_EQ(stored.m_dCloseTodayCommission, c.storedCommission) << c.feeType;

        // And back: the panel shows what was entered.
        CBackTestParamWidget reloaded;
        // A second panel is used so that the numbers can come only from the record: 0.0003 with
        // fee type 0 has to show as 0.03 again, while 0.2 with fee type 1 stays 0.2.
        reloaded.loadFromFormula(detail);
        EXPECT_DOUBLE_EQ(cell(&reloaded, "m_pMarginRatioCell")->toDouble(), 5);
        EXPECT_DOUBLE_EQ(cell(&reloaded, "m_pMaxDealRatioCell")->toDouble(), 100);
        EXPECT_DOUBLE_EQ(cell(&reloaded, "m_pSlippageCell")->toDouble(), c.slippage);
        EXPECT_DOUBLE_EQ(cell(&reloaded, "m_pBuyCommissionCell")->toDouble(), c.commission);
        EXPECT_EQ(cell(&reloaded, "m_pSlippageCell")->unit(), c.slippageType == 0 ? u("跳") : c.slippageType == 1 ? u("元") : u("%"));
        EXPECT_EQ(cell(&reloaded, "m_pBuyCommissionCell")->unit(), c.feeType == 1 ? u("元") : u("%"));
        EXPECT_EQ(cell(&reloaded, "m_pMinCommissionCell")->unit(), u("元"));
    }
}

// Loading turns the text around the dot into the picker's key, and saving writes the code with the
// suffix that marketSuffix gives for the market. IF2606.CFFEX becomes CFFEXIF2606 in the picker
// and IF2606.IF in the record, so the saved text may differ from the loaded one.
TEST_F(BackTest, StoredBenchmarkShowsAsStockKeyAndSavesWithTheMarketSuffix)
{
    struct Case {
        const char* stored;
        const char* picker;
        const char* saved;
    };
    // A code without a market counts as SH, and whatever follows a second dot is dropped.
    const std::vector<Case> cases = {
        {"000300.SH", "SH000300", "000300.SH"},
        {"399001.SZ", "SZ399001", "399001.SZ"},
        {"IF2606.CFFEX", "CFFEXIF2606", "IF2606.IF"},
        {"00700.HKEX", "HKEX00700", "00700.HKIF"},
        {"rb2605.SHFE", "SHFErb2605", "rb2605.SF"},
        {"000300", "SH000300", "000300.SH"},
        {"000300.SH.X", "SH000300", "000300.SH"},
        // A code the host does not know is saved as no benchmark.
        {"123456.XX", "XX123456", ""},
    };
    for (const Case& c : cases) {
        BackTestParam param;
        param.m_strBenchmark = c.stored;
        boost::shared_ptr<CFormulaDetail> detail = formula(&param);
        CBackTestParamWidget panel;
        panel.loadFromFormula(detail);
        EXPECT_EQ(find<CStockTreeLineEdit>(&panel, "m_pBenchmarkEdit")->getCurrentStock(), c.picker) << c.stored;
        panel.saveToFormula(detail);
        EXPECT_EQ(detail->m_pBackTestParam->m_strBenchmark, c.saved) << c.stored;
    }
}

// The names are matched whole and with their case, and a market outside the table comes back
// unchanged, as cffex, SH and the empty text do. The mapping is applied once: HKEX gives HKIF,
// although HKIF itself gives WP.
TEST_F(BackTest, MarketSuffixMapsExchangesExactly)
{
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"SHFE", "SF"},   {"DCE", "DF"},      {"CZCE", "ZF"},     {"CFFEX", "IF"},  {"GFEX", "GF"},
        {"CME", "YSWP"},  {"LIFFE-US", "YSWP"}, {"LME", "YSWP"},  {"SGX-A", "YSWP"}, {"GLOBEX", "WP"},
        {"SGX", "WP"},    {"HKIF", "WP"},     {"HKEX", "HKIF"},   {"SH", "SH"},     {"SZ", "SZ"},
        {"cffex", "cffex"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CBackTestParamWidget::marketSuffix(c.first), c.second) << c.first;
}

TEST_F(BackTest, StoredSettingsOverlayTheDefaultsWhereTheirTextsAreEmpty)
{
    BackTestParam param;
    param.m_strEndTime = "2025-12-31 15:00:00";
    param.m_dInitialCapital = 300000;
    param.m_dMarginRatio = 0.12;
    param.m_nSlippageType = 2;
    param.m_dSlippageValue = 0.001;
    boost::shared_ptr<CFormulaDetail> detail = formula(&param);

    CBackTestParamWidget panel;
    BackTestSettings settings;
    // Kept aside because the transfer writes into this same settings object.
    const std::string defaultStart = settings.m_strStartTime;
    // With false the values go from the formula into the settings; the widgets are filled later by
    // loadFromFormula.
    ASSERT_TRUE(panel.transferBackTestParam(settings, detail, false));
    EXPECT_EQ(settings.m_strStartTime, defaultStart);
    EXPECT_EQ(settings.m_strEndTime, "2025-12-31 15:00:00");
    EXPECT_EQ(settings.m_strBenchmark, "000300.SH");
    EXPECT_DOUBLE_EQ(settings.m_dMarginRatio, 12);
    EXPECT_DOUBLE_EQ(settings.m_dSlippageValue, 0.1);

    panel.loadFromFormula(detail);
    EXPECT_EQ(find<CSoftCalendarLineEdit>(&panel, "m_pEndTimeEdit")->getDateTime().toString(kTimeFormat),
              "2025-12-31 15:00:00");
    EXPECT_EQ(find<CSoftCalendarLineEdit>(&panel, "m_pStartTimeEdit")->getDateTime().toString(kTimeFormat),
              QString::fromStdString(defaultStart));
    EXPECT_DOUBLE_EQ(cell(&panel, "m_pInitialCapitalCell")->toDouble(), 300000);
}

// A refused transfer must leave both sides as they were: the capital of 42 survives, and the
// formula does not gain a record. It is saveToFormula that creates the missing record.
TEST_F(BackTest, TransferRefusesMissingFormulasAndSettings)
{
    CBackTestParamWidget panel;
    BackTestSettings settings;
    settings.m_dInitialCapital = 42;
    EXPECT_FALSE(panel.transferBackTestParam(settings, {}, true));
    EXPECT_FALSE(panel.transferBackTestParam(settings, {}, false));
    boost::shared_ptr<CFormulaDetail> detail = formula();
    EXPECT_FALSE(panel.transferBackTestParam(settings, detail, false));
    EXPECT_DOUBLE_EQ(settings.m_dInitialCapital, 42);
    EXPECT_FALSE(detail->m_pBackTestParam);

    // A formula without settings shows the defaults and gets them on saving.
    cell(&panel, "m_pInitialCapitalCell")->setDouble(77);
    // The 77 typed before makes the reset visible: loading a formula without settings puts 1000000
    // back and does not leave the old entry standing.
    panel.loadFromFormula(detail);
    EXPECT_DOUBLE_EQ(cell(&panel, "m_pInitialCapitalCell")->toDouble(), 1000000);
    panel.saveToFormula(detail);
    ASSERT_TRUE(detail->m_pBackTestParam);
    EXPECT_DOUBLE_EQ(detail->m_pBackTestParam->m_dInitialCapital, 1000000);
    // Neither call may touch the null formula; the test passes here simply by getting past them.
    panel.loadFromFormula({});
    panel.saveToFormula({});
}

// Choosing a type replaces the unit of the cells that depend on it together with their bounds and
// step, and posts one change to the host. Amounts have no practical upper limit, ratios end at
// 100.
TEST_F(BackTest, TypeChangesSetUnitsAndBoundsAndPostTheChange)
{
    struct Case {
        const char* combo;
        int index;
        const char* cell;
        const char* unit;
        double maximum;
        double step;
    };
    const double largest = std::numeric_limits<double>::max();
    const std::vector<Case> cases = {
        {"m_pSlippageTypeCombo", 0, "m_pSlippageCell", "跳", largest, 0.001},
        {"m_pSlippageTypeCombo", 1, "m_pSlippageCell", "元", largest, 0.001},
        // A ratio of the traded amount stays within 100 % after a change too.
        {"m_pSlippageTypeCombo", 2, "m_pSlippageCell", "%", 100, 0.0001},
        {"m_pFeeTypeCombo", 1, "m_pBuyCommissionCell", "元", largest, 0.001},
        {"m_pFeeTypeCombo", 1, "m_pCloseTodayCommissionCell", "元", largest, 0.001},
        {"m_pFeeTypeCombo", 0, "m_pCloseYesterdayCommissionCell", "%", 100, 0.0001},
    };
    for (const Case& c : cases) {
        CBackTestParamWidget panel;
        HostBusRecorder host;
        CComboBox* box = combo(&panel, c.combo);
        // Qt reports an index only when it differs from the current one, and the wanted index may
        // already be selected. Going through -1 forces the report; since exactly one event is
        // expected below, the step to -1 must post nothing.
        box->setCurrentIndex(-1);
        box->setCurrentIndex(c.index);
        CParameterCell* target = cell(&panel, c.cell);
        EXPECT_EQ(target->units(), QStringList{u(c.unit)}) << c.combo << c.index;
        // Minimum and step start with values the cases do not expect, so outputs left unwritten
        // would fail the comparisons.
        double minimum = -1, maximum = 0, step = 0;
        ASSERT_TRUE(target->unitBounds(u(c.unit), &minimum, &maximum, &step)) << c.cell;
        EXPECT_EQ(minimum, 0);
        EXPECT_EQ(maximum, c.maximum) << c.combo << c.index;
        EXPECT_EQ(step, c.step);
        ASSERT_EQ(host.events.size(), 1u);
        EXPECT_EQ(host.events[0].type, 3186);
        EXPECT_EQ(host.events[0].id, 0);
    }
    // The minimum commission keeps its unit.
    CBackTestParamWidget panel;
    // Type 1 changes the commissions from percent to an amount; the minimum commission is an
    // amount under either type.
    combo(&panel, "m_pFeeTypeCombo")->setCurrentIndex(1);
    EXPECT_EQ(cell(&panel, "m_pMinCommissionCell")->unit(), u("元"));
}

// Types 99 and 104 are accepted and posted, type 73 is accepted without a post, and type 52 is not
// accepted. The recorder therefore holds two events after four calls.
TEST_F(BackTest, EditedFieldsPostTheChangeOnlyForTheirEventTypes)
{
    CBackTestParamWidget panel;
    HostBusRecorder host;
    for (int type : {99, 104})
        EXPECT_TRUE(panel.handleEvent(type, 303, 0, QString(), nullptr));
    EXPECT_TRUE(panel.handleEvent(73, 999, 1, QString(), nullptr));
    EXPECT_FALSE(panel.handleEvent(52, 0, 0, QString(), nullptr));
    ASSERT_EQ(host.events.size(), 2u);

    // A trader's edit of a cell reaches the host the same way.
    QLineEdit* value = cell(&panel, "m_pInitialCapitalCell")->lineEdit();
    // The old number has to be selected first, or the typed digits would join 1000000 instead of
    // replacing it. Return commits the entry, and the count rises by one for the whole edit, not
    // for each key.
    value->setFocus();
    value->selectAll();
    QTest::keyClicks(value, "20000");
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ(host.events.size(), 3u);
    EXPECT_DOUBLE_EQ(panel.readSettings().m_dInitialCapital, 20000);
}

// The help dialog exists as a hidden child as soon as the panel is built, and the button merely
// shows it. If it ran its own modal loop, the click would not return and the checks after it could
// not run.
TEST_F(BackTest, HelpButtonShowsTheDealRatioHelpWithoutBlocking)
{
    CBackTestParamWidget panel;
    panel.show();
    auto* help = panel.findChild<CVolRateHelpDialog*>();
    ASSERT_NE(help, nullptr);
    EXPECT_FALSE(help->isVisible());
    QTest::mouseClick(find<CPushButton>(&panel, "help_button"), Qt::LeftButton);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal());
    help->hide();
}

} // namespace

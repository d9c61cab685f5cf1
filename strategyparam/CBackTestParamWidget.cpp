// SPDX-License-Identifier: MIT
#include "strategyparam/CBackTestParamWidget.h"

#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CComboBox.h"
#include "hostapi/kit/controls/CParameterCell.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/controls/CSoftCalendarLineEdit.h"
#include "hostapi/kit/controls/CStockTreeLineEdit.h"
#include "hostapi/kit/panels/CVolRateHelpDialog.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/records/BackTestParam.h"
#include "hostapi/records/CFormulaDetail.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"

#include <QCursor>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>

#include <limits>

namespace {

using hostkit::u;

// Control ids of the panel; the same ids build the controls and route their events.
enum EControlId {
    // handleEvent compares just the slippage type, fee type and help ids; edits of fields and
    // dates are handled by event type alone. The benchmark edit is built with id 1, outside this
    // list.
    eIdStartTime = 300,
    eIdEndTime = 301,
    eIdInitialCapital = 303,
    eIdMarginRatio = 304,
    eIdFeeType = 305,
    eIdSlippageType = 306,
    eIdSlippage = 307,
    eIdBuyStampTax = 308,
    eIdSellStampTax = 309,
    eIdMinCommission = 310,
    eIdBuyCommission = 311,
    eIdCloseYesterdayCommission = 312,
    eIdCloseTodayCommission = 313,
    eIdMaxDealRatio = 314,
    eIdHelp = 315,
};

// Must match the format in which BackTestSettings writes its times. QDateTime::fromString gives an
// invalid date when text and format differ.
const char* const kTimeFormat = "yyyy-MM-dd hh:mm:ss";
// Shown when a benchmark does not split into exactly one code and one market. It is the key form
// of the default "000300.SH", with the market in front.
const char* const kDefaultBenchmarkKey = "SH000300";

const int kColumnWidth = 230;
const int kRowHeight = 22;
// The 230 of a cell plus the 30 of the help button. Changing either width means changing this one
// too.
const int kHelpRowWidth = 260;

// Stands for "no practical upper limit" in the validators of yuan and tick values.
const double kLargest = std::numeric_limits<double>::max();

// The unit texts also serve as keys: a cell's bounds and its current unit are both given by this
// text, so each unit has to come from one place.
QString ticks() { return u("跳"); }
QString yuan() { return u("元"); }
QString percent() { return u("%"); }

// Slippage types: 0 ticks, 1 a fixed value, 2 a ratio of the traded amount.
QString slippageUnit(int type)
{
    switch (type) {
    case 0:
        return ticks();
    case 1:
        return yuan();
    default:
        return percent();
    }
}

// Bounds apply to the percent unit only. The range is in screen percent, so 100 is the whole
// amount and a stored fraction of 0.05 has to arrive here as 5.
void setPercentBounds(CParameterCell* cell)
{
    cell->setDoubleValidator(percent(), 0, 100, 0.0001);
}

// Bounds for the yuan unit, from 0 with no practical upper limit. A cell that can switch between
// units gets this call as well as setPercentBounds.
void setYuanBounds(CParameterCell* cell)
{
    cell->setDoubleValidator(yuan(), 0, kLargest, 0.001);
}

// Puts a caption and an existing control side by side and moves the control from its old parent to
// the row. The caption keeps 80 pixels and the control stretches over the rest. The control comes
// in as QWidget**, and C++ does not convert a pointer to a derived-class pointer to that type, so
// callers first copy their member into a plain QWidget* variable.
CWidgetList* makeRow(QWidget* parent, const char* label, QWidget** control, bool benchmark = false)
{
    auto* row = new CWidgetList(Qt::Horizontal, parent);
    row->setMargin(2, 0, benchmark ? 0 : 2, 0);
    row->setSpacing(6);
    row->setFixedSize(kColumnWidth, kRowHeight);
    auto* text = new CSimpleTextWidget(u(label), row);
    text->setTextFlags(386);
    text->setTextColorKey("clr_param_table_label_text");
    text->setFixedSize(80, kRowHeight);
    row->addFixedWidget(text, eAnchorFill);
    (*control)->setParent(row);
    row->addStretchWidget(*control, 1, eAnchorFill);
    return row;
}

// For cells built with a list of units; the overload below takes a single fixed unit. The slippage
// and commission cells use the list form because resetUnits later replaces their list when a type
// combo changes.
CParameterCell* makeCell(int id, const char* label, const QStringList& units, QWidget* column, const char* name)
{
    auto* cell = new CParameterCell(id, u(label), units, column);
    cell->setObjectName(name);
    cell->setFixedSize(kColumnWidth, kRowHeight);
    return cell;
}

CParameterCell* makeCell(int id, const char* label, const QString& unit, QWidget* column, const char* name)
{
    auto* cell = new CParameterCell(id, u(label), unit, column);
    cell->setObjectName(name);
    cell->setFixedSize(kColumnWidth, kRowHeight);
    return cell;
}

// Fixes the width to that of a cell. The right column widens itself afterwards to fit the help
// button.
CWidgetList* makeColumn(QWidget* parent, const char* name)
{
    auto* column = new CWidgetList(Qt::Vertical, parent);
    column->setObjectName(name);
    column->setMargin(0, 0, 0, 0);
    column->setSpacing(3);
    column->setFixedWidth(kColumnWidth);
    return column;
}

// The settings' numbers and the formula record's. A ratio is in percent on
// screen and a fraction in the record: always, or while the slippage (type 2)
// or the fees (type 0) are a ratio of the traded amount; the others are the
// same number in both.
enum ERatio { eNoRatio, eRatio, eSlippageRatio, eFeeRatio };

const struct {
    double BackTestSettings::*settings;
    double BackTestParam::*param;
    ERatio ratio;
} kNumberFields[] = {
    {&BackTestSettings::m_dInitialCapital, &BackTestParam::m_dInitialCapital, eNoRatio},
    {&BackTestSettings::m_dMarginRatio, &BackTestParam::m_dMarginRatio, eRatio},
    {&BackTestSettings::m_dSlippageValue, &BackTestParam::m_dSlippageValue, eSlippageRatio},
    {&BackTestSettings::m_dMaxDealRatio, &BackTestParam::m_dMaxDealRatio, eRatio},
    {&BackTestSettings::m_dCloseTodayCommission, &BackTestParam::m_dCloseTodayCommission, eFeeRatio},
    {&BackTestSettings::m_dMinCommission, &BackTestParam::m_dMinCommission, eNoRatio},
    {&BackTestSettings::m_dBuyStampTax, &BackTestParam::m_dBuyStampTax, eRatio},
    {&BackTestSettings::m_dSellStampTax, &BackTestParam::m_dSellStampTax, eRatio},
    {&BackTestSettings::m_dBuyCommission, &BackTestParam::m_dBuyCommission, eFeeRatio},
    {&BackTestSettings::m_dCloseYesterdayCommission, &BackTestParam::m_dCloseYesterdayCommission, eFeeRatio},
};

bool isPercent(ERatio ratio, int slippageType, int feeType)
{
    switch (ratio) {
    case eRatio:
        return true;
    case eSlippageRatio:
        return slippageType == 2;
    case eFeeRatio:
        return feeType == 0;
    case eNoRatio:
        break;
    }
    return false;
}

} // namespace

// The default settings overwrite the values createUi leaves in the controls, such as its start
// time of seven days ago, so a new panel opens with the 12-month range.
CBackTestParamWidget::CBackTestParamWidget(QWidget* parent)
    : CBaseWidget("back_test_param_widget", false, parent)
{
    createUi();
    setSettings(BackTestSettings());
}

// Nothing is deleted by hand: the controls are created with Qt parents below this widget and go
// with them.
CBackTestParamWidget::~CBackTestParamWidget() = default;

// The order of creation matters, because a combo can report a change while it is still being
// filled. handleEvent then tests whether the dependent cells exist, which relies on their pointers
// being null until they are assigned here.
void CBackTestParamWidget::createUi()
{
    auto* mainList = new CWidgetList(Qt::Horizontal, this);
    mainList->setObjectName("main_list");
    mainList->setMargin(5, 5, 5, 5);
    mainList->setSpacing(10);

    // Left column: range, benchmark, capital, margin and slippage.
    CWidgetList* left = makeColumn(mainList, "left_column");
    m_pStartTimeEdit = new CSoftCalendarLineEdit(eIdStartTime, left);
    m_pStartTimeEdit->setObjectName("m_pStartTimeEdit");
    m_pStartTimeEdit->setEnableShowTime(true);
    m_pStartTimeEdit->setDateTime(QDateTime::currentDateTime().addDays(-7));
    QWidget* control = m_pStartTimeEdit;
    left->addFixedWidget(makeRow(left, "  开始时间", &control), eAnchorLeading);

    m_pEndTimeEdit = new CSoftCalendarLineEdit(eIdEndTime, left);
    m_pEndTimeEdit->setObjectName("m_pEndTimeEdit");
    m_pEndTimeEdit->setEnableShowTime(true);
    m_pEndTimeEdit->setDateTime(QDateTime::currentDateTime());
    control = m_pEndTimeEdit;
    left->addFixedWidget(makeRow(left, "  结束时间", &control), eAnchorLeading);

    m_pBenchmarkEdit = new CStockTreeLineEdit(1, left);
    m_pBenchmarkEdit->setObjectName("m_pBenchmarkEdit");
    control = m_pBenchmarkEdit;
    left->addFixedWidget(makeRow(left, "  基    准", &control, true), eAnchorLeading);

    m_pInitialCapitalCell = makeCell(eIdInitialCapital, "  初始资金", yuan(), left, "m_pInitialCapitalCell");
    setYuanBounds(m_pInitialCapitalCell);
    left->addFixedWidget(m_pInitialCapitalCell, eAnchorLeading);

    m_pMarginRatioCell = makeCell(eIdMarginRatio, "保证金比例", percent(), left, "m_pMarginRatioCell");
    setPercentBounds(m_pMarginRatioCell);
    left->addFixedWidget(m_pMarginRatioCell, eAnchorLeading);

    m_pSlippageTypeCombo = new CComboBox(eIdSlippageType, left);
    m_pSlippageTypeCombo->setObjectName("m_pSlippageTypeCombo");
    // The entry's position is the slippage type itself: 0 ticks, 1 fixed value, 2 ratio.
    // readSettings stores the index directly, so reordering the entries would change the meaning
    // of stored records.
    m_pSlippageTypeCombo->addItem(u("按最小变动价跳数"));
    m_pSlippageTypeCombo->addItem(u("按固定值"));
    m_pSlippageTypeCombo->addItem(u("按成交额比例"));
    control = m_pSlippageTypeCombo;
    left->addFixedWidget(makeRow(left, "  滑点类型", &control), eAnchorCenter);

    // Starts with percent alone, which fits the ratio type selected below. The bounds for ticks
    // and yuan are registered as well, ready for a change of type.
    m_pSlippageCell = makeCell(eIdSlippage, "    滑点值", QStringList{percent()}, left, "m_pSlippageCell");
    m_pSlippageCell->setDoubleValidator(ticks(), 0, kLargest, 0.001);
    setYuanBounds(m_pSlippageCell);
    setPercentBounds(m_pSlippageCell);
    left->addFixedWidget(m_pSlippageCell, eAnchorLeading);
    // The combo's first entry reported itself while the cell did not exist;
    // the initial state is the ratio of the traded amount.
    m_pSlippageTypeCombo->setCurrentIndex(2);

    // Right column: fee type, stamp taxes, commissions and the deal ratio.
    CWidgetList* right = makeColumn(mainList, "right_column");
    // The last row carries the help button beside its cell; the column is as
    // wide as that row, or the button would be cut off.
    right->setFixedWidth(kHelpRowWidth);
    m_pFeeTypeCombo = new CComboBox(eIdFeeType, right);
    m_pFeeTypeCombo->setObjectName("m_pFeeTypeCombo");
    control = m_pFeeTypeCombo;
    right->addFixedWidget(makeRow(right, "手续费类型", &control), eAnchorLeading);

    m_pBuyStampTaxCell = makeCell(eIdBuyStampTax, "买入印花税", percent(), right, "m_pBuyStampTaxCell");
    setPercentBounds(m_pBuyStampTaxCell);
    right->addFixedWidget(m_pBuyStampTaxCell, eAnchorLeading);
    m_pSellStampTaxCell = makeCell(eIdSellStampTax, "卖出印花税", percent(), right, "m_pSellStampTaxCell");
    setPercentBounds(m_pSellStampTaxCell);
    right->addFixedWidget(m_pSellStampTaxCell, eAnchorLeading);
    m_pMinCommissionCell = makeCell(eIdMinCommission, "  最低佣金", yuan(), right, "m_pMinCommissionCell");
    setYuanBounds(m_pMinCommissionCell);
    right->addFixedWidget(m_pMinCommissionCell, eAnchorLeading);

    // Holds the address of each member pointer, so that the loop can store the new cell in the
    // member itself and not in a copy.
    struct CommissionCell {
        CParameterCell** cell;
        int id;
        const char* label;
        const char* name;
    };
    const CommissionCell commissions[] = {
        {&m_pBuyCommissionCell, eIdBuyCommission, "  买入佣金", "m_pBuyCommissionCell"},
        {&m_pCloseYesterdayCommissionCell, eIdCloseYesterdayCommission, "  平昨佣金",
         "m_pCloseYesterdayCommissionCell"},
        {&m_pCloseTodayCommissionCell, eIdCloseTodayCommission, "  平今佣金", "m_pCloseTodayCommissionCell"},
    };
    for (const CommissionCell& entry : commissions) {
        *entry.cell = makeCell(entry.id, entry.label, QStringList{percent()}, right, entry.name);
        // Both units get bounds although just percent is listed at first, since the fee type can
        // switch the cell to yuan.
        setYuanBounds(*entry.cell);
        setPercentBounds(*entry.cell);
        right->addFixedWidget(*entry.cell, eAnchorLeading);
    }
    // Filled once the commission cells exist, so that the first entry's event
    // finds them.
    m_pFeeTypeCombo->addItem(u("按成交额比例"));
    // As with slippage, the position is the stored value: 0 means a ratio and 1 a fixed amount in
    // yuan.
    m_pFeeTypeCombo->addItem(u("按固定值"));
    m_pFeeTypeCombo->setCurrentIndex(0);

    auto* ratioRow = new CWidgetList(Qt::Horizontal, right);
    ratioRow->setObjectName("max_deal_ratio_row");
    ratioRow->setMargin(0, 0, 0, 0);
    ratioRow->setFixedSize(kHelpRowWidth, kRowHeight);
    m_pMaxDealRatioCell = new CParameterCell(eIdMaxDealRatio, u("最大成交比例"), QStringList{percent()}, ratioRow);
    m_pMaxDealRatioCell->setObjectName("m_pMaxDealRatioCell");
    m_pMaxDealRatioCell->setFixedSize(kColumnWidth, kRowHeight);
    setPercentBounds(m_pMaxDealRatioCell);
    auto* helpButton = new CPushButton("img_btn_medium_help", eIdHelp, ratioRow);
    helpButton->setObjectName("help_button");
    helpButton->setFixedWidth(30);
    ratioRow->addFixedWidget(m_pMaxDealRatioCell, eAnchorFill);
    ratioRow->addFixedWidget(helpButton, eAnchorFill);
    right->addFixedWidget(ratioRow, eAnchorLeading);

    // The button is the dialog's parent, which ties the dialog's lifetime to it. One dialog is
    // kept and shown again on each click.
    m_pHelpDialog = new CVolRateHelpDialog(helpButton);
    m_pHelpDialog->setObjectName("m_pHelpDialog");

    mainList->addFixedWidget(left, eAnchorFill, true);
    mainList->addFixedSpace(20);
    mainList->addFixedWidget(right, eAnchorFill, true);
    setContentWidget(mainList, 0, 0, true);
}

// Guards code that touches the commission cells as a group, so that a partly built panel is
// skipped as a whole. The minimum commission counts too, although its unit does not depend on the
// fee type.
bool CBackTestParamWidget::hasCommissionCells() const
{
    return m_pMinCommissionCell && m_pBuyCommissionCell && m_pCloseYesterdayCommissionCell
           && m_pCloseTodayCommissionCell;
}

// Needs an existing slippage cell; handleEvent checks that before calling. The unit list is
// replaced by the one unit of the type, for example yuan for type 1, and then the bounds of all
// three units are given again.
void CBackTestParamWidget::setSlippageUnit(int type)
{
    m_pSlippageCell->resetUnits({slippageUnit(type)});
    m_pSlippageCell->setDoubleValidator(ticks(), 0, kLargest, 0.001);
    setYuanBounds(m_pSlippageCell);
    // A ratio of the traded amount is at most all of it, in every state of
    // the panel.
    setPercentBounds(m_pSlippageCell);
}

// Type 1 switches the three commissions to yuan; another value gives percent. The minimum
// commission is left out because it is an amount in yuan under both fee types. Callers must make
// sure that the cells exist.
void CBackTestParamWidget::setCommissionUnit(int feeType)
{
    for (CParameterCell* cell : {m_pBuyCommissionCell, m_pCloseYesterdayCommissionCell, m_pCloseTodayCommissionCell}) {
        if (feeType == 1) {
            cell->resetUnits({yuan()});
            setYuanBounds(cell);
        } else {
            cell->resetUnits({percent()});
            setPercentBounds(cell);
        }
    }
}

// ---------------------------------------------------------------------------
// Settings

void CBackTestParamWidget::setSettings(const BackTestSettings& settings)
{
    // Text that does not match the format, including an empty string, parses to an invalid
    // QDateTime. transferBackTestParam avoids the empty case by keeping the defaults when the
    // record has no time.
    m_pStartTimeEdit->setDateTime(QDateTime::fromString(QString::fromStdString(settings.m_strStartTime), kTimeFormat));
    m_pEndTimeEdit->setDateTime(QDateTime::fromString(QString::fromStdString(settings.m_strEndTime), kTimeFormat));

    // "000300.SH" is shown as the stock key "SH000300".
    const QStringList parts = QString::fromStdString(settings.m_strBenchmark).split('.');
    // An empty string, a code without a dot or one with two dots does not give two parts, so the
    // default key is shown instead.
    m_pBenchmarkEdit->setCurrentStock(parts.size() == 2 ? parts.at(1) + parts.at(0) : u(kDefaultBenchmarkKey));

    m_pInitialCapitalCell->setDouble(settings.m_dInitialCapital);
    m_pMarginRatioCell->setDouble(settings.m_dMarginRatio);
    // Type first, then unit, then value. The combo's change event can reset the cell's units, so a
    // number set before it would be entered under the previous type's unit.
    m_pSlippageTypeCombo->setCurrentIndex(settings.m_nSlippageType);
    m_pSlippageCell->setUnit(slippageUnit(settings.m_nSlippageType));
    m_pSlippageCell->setDouble(settings.m_dSlippageValue);

    m_pFeeTypeCombo->setCurrentIndex(settings.m_nFeeType);
    m_pBuyStampTaxCell->setDouble(settings.m_dBuyStampTax);
    m_pSellStampTaxCell->setDouble(settings.m_dSellStampTax);
    m_pMaxDealRatioCell->setDouble(settings.m_dMaxDealRatio);

    if (hasCommissionCells()) {
        // Chosen from the settings and not from the combo, so the numbers below are entered under
        // the unit they were stored with.
        const QString unit = settings.m_nFeeType == 1 ? yuan() : percent();
        m_pBuyCommissionCell->setUnit(unit);
        m_pCloseYesterdayCommissionCell->setUnit(unit);
        m_pCloseTodayCommissionCell->setUnit(unit);
        m_pMinCommissionCell->setDouble(settings.m_dMinCommission);
        m_pBuyCommissionCell->setDouble(settings.m_dBuyCommission);
        m_pCloseYesterdayCommissionCell->setDouble(settings.m_dCloseYesterdayCommission);
        m_pCloseTodayCommissionCell->setDouble(settings.m_dCloseTodayCommission);
    }
}

// Starts from the defaults, so a field whose control does not exist keeps its default value.
// Numbers are returned in screen units; transferBackTestParam does the conversion to fractions.
BackTestSettings CBackTestParamWidget::readSettings() const
{
    BackTestSettings settings;
    if (m_pStartTimeEdit)
        settings.m_strStartTime = m_pStartTimeEdit->getDateTime().toString(kTimeFormat).toStdString();
    if (m_pEndTimeEdit)
        settings.m_strEndTime = m_pEndTimeEdit->getDateTime().toString(kTimeFormat).toStdString();
    if (m_pBenchmarkEdit) {
        // The edit holds a stock key, while the settings need "code.market", so the instrument is
        // looked up. With code "ab" on SHFE the result is "ab.SF". An unknown instrument gives an
        // empty benchmark, which the next load skips in favour of the default.
        boost::shared_ptr<CInstrumentDetail> detail =
            CStockManager::instance()->getInstrumentDetail(m_pBenchmarkEdit->getCurrentStock());
        settings.m_strBenchmark =
            detail ? detail->m_strInstrumentId + "." + qsToS(marketSuffix(sToQs(detail->m_strExchangeId))) : "";
    }
    if (m_pInitialCapitalCell)
        settings.m_dInitialCapital = m_pInitialCapitalCell->toDouble();
    if (m_pMarginRatioCell)
        settings.m_dMarginRatio = m_pMarginRatioCell->toDouble();
    // Type and value are read together, since 2 can mean ticks, yuan or percent depending on the
    // type.
    if (m_pSlippageTypeCombo && m_pSlippageCell) {
        settings.m_nSlippageType = m_pSlippageTypeCombo->currentIndex();
        settings.m_dSlippageValue = m_pSlippageCell->toDouble();
    }
    if (m_pBuyStampTaxCell)
        settings.m_dBuyStampTax = m_pBuyStampTaxCell->toDouble();
    if (m_pSellStampTaxCell)
        settings.m_dSellStampTax = m_pSellStampTaxCell->toDouble();
    if (m_pMaxDealRatioCell)
        settings.m_dMaxDealRatio = m_pMaxDealRatioCell->toDouble();
    if (m_pFeeTypeCombo && hasCommissionCells()) {
        settings.m_nFeeType = m_pFeeTypeCombo->currentIndex();
        settings.m_dMinCommission = m_pMinCommissionCell->toDouble();
        settings.m_dBuyCommission = m_pBuyCommissionCell->toDouble();
        settings.m_dCloseYesterdayCommission = m_pCloseYesterdayCommissionCell->toDouble();
        settings.m_dCloseTodayCommission = m_pCloseTodayCommissionCell->toDouble();
    }
    return settings;
}

bool CBackTestParamWidget::transferBackTestParam(BackTestSettings& settings, boost::shared_ptr<CFormulaDetail> detail,
                                                 bool toDetail) const
{
    if (!detail)
        return false;
    if (toDetail) {
        if (!detail->m_pBackTestParam)
            detail->m_pBackTestParam = std::make_shared<BackTestParam>();
        BackTestParam& param = *detail->m_pBackTestParam;
        param.m_strStartTime = settings.m_strStartTime;
        param.m_strEndTime = settings.m_strEndTime;
        param.m_strBenchmark = settings.m_strBenchmark;
        param.m_nSlippageType = settings.m_nSlippageType;
        param.m_nFeeType = settings.m_nFeeType;
        for (const auto& field : kNumberFields) {
            const double value = settings.*field.settings;
            const bool inPercent = isPercent(field.ratio, param.m_nSlippageType, param.m_nFeeType);
            param.*field.param = inPercent ? value / 100.0 : value;
        }
        return true;
    }

    if (!detail->m_pBackTestParam)
        return false;
    const BackTestParam& param = *detail->m_pBackTestParam;
    // An empty time or benchmark keeps the default shown.
    if (!param.m_strStartTime.empty())
        settings.m_strStartTime = param.m_strStartTime;
    if (!param.m_strEndTime.empty())
        settings.m_strEndTime = param.m_strEndTime;
    if (!param.m_strBenchmark.empty())
        settings.m_strBenchmark = param.m_strBenchmark;
    settings.m_nSlippageType = param.m_nSlippageType;
    settings.m_nFeeType = param.m_nFeeType;
    for (const auto& field : kNumberFields) {
        const double value = param.*field.param;
        const bool inPercent = isPercent(field.ratio, param.m_nSlippageType, param.m_nFeeType);
        settings.*field.settings = inPercent ? value * 100.0 : value;
    }
    return true;
}

// Maps an exchange id to the market part of a benchmark code. The match is exact and
// case-sensitive, and an id without a rule, such as "SH", comes back unchanged. Apply it once
// only: "HKEX" gives "HKIF", but "HKIF" as input gives "WP".
QString CBackTestParamWidget::marketSuffix(const QString& exchange)
{
    static const QSet<QString> overseas = {
        "NYBOT", "CBOT", "CME", "NYMEX", "IPE", "TOCOM", "ASX", "DGCX", "EUREX", "EURONEXT",
        "HKFE", "HKMEX", "KCBT", "KRX", "LIFFE", "LIFFE-US", "MDEX", "MGEX", "MX", "NYBOT-OS",
        "OSE", "OSE-OS", "SGX-A", "SGX-B", "TSE", "WCE", "LME"};
    static const QSet<QString> outerDisk = {"GLOBEX", "SGX", "MYX", "HKIF"};
    if (exchange == "SHFE")
        return "SF";
    if (exchange == "DCE")
        return "DF";
    if (exchange == "CZCE")
        return "ZF";
    if (exchange == "CFFEX")
        return "IF";
    if (exchange == "GFEX")
        return "GF";
    if (overseas.contains(exchange))
        return "YSWP";
    if (outerDisk.contains(exchange))
        return "WP";
    if (exchange == "HKEX")
        return "HKIF";
    return exchange;
}

// The result of the transfer is ignored on purpose: without a record, settings keeps its defaults
// and the panel shows those instead of the previous formula's values. A null formula leaves the
// panel as it is.
void CBackTestParamWidget::loadFromFormula(boost::shared_ptr<CFormulaDetail> detail)
{
    if (!detail)
        return;
    BackTestSettings settings;
    transferBackTestParam(settings, detail, false);
    setSettings(settings);
}

// Reads the controls as they stand now, so it needs no earlier change event. A null formula is
// ignored.
void CBackTestParamWidget::saveToFormula(boost::shared_ptr<CFormulaDetail> detail)
{
    if (!detail)
        return;
    BackTestSettings settings = readSettings();
    transferBackTestParam(settings, detail, true);
}

// ---------------------------------------------------------------------------
// Events

bool CBackTestParamWidget::handleEvent(int type, int id, int value, QString text, void* data)
{
    switch (type) {
    case eEventComboChanged:
        if (id == eIdSlippageType) {
            // An event that arrives while the combo is being filled finds no cell and is dropped.
            // The range check admits exactly the three entries, 0 to 2.
            if (m_pSlippageCell && value >= 0 && value < 3) {
                setSlippageUnit(value);
                deliverEvent(eEventBackTestChanged, 0, 0, QString(), nullptr);
            }
        } else if (id == eIdFeeType) {
            if (hasCommissionCells() && value >= 0 && value < 2) {
                setCommissionUnit(value);
                deliverEvent(eEventBackTestChanged, 0, 0, QString(), nullptr);
            }
        }
        // Combo events end here even when they were ignored above, so none reaches the base class.
        return true;
    case eEventFieldEdited:
    case eEventDateEdited:
        deliverEvent(eEventBackTestChanged, 0, 0, QString(), nullptr);
        return true;
    case eEventButtonClicked:
        if (id == eIdHelp) {
            // The panel sees no mouse moves over its child controls; where the
            // click happened is where the cursor is now.
            m_ptMouseGlobal = QCursor::pos();
            // Moves the dialog left by the width of the deal ratio cell: with that cell 230 wide,
            // a click at (900, 400) places it at (670, 400). These are screen coordinates, which
            // fit a top-level window.
            m_pHelpDialog->move(m_ptMouseGlobal - QPoint(m_pMaxDealRatioCell->width(), 0));
            m_pHelpDialog->show();
            return true;
        }
        // Clicks on other buttons go on to the base class.
        break;
    default:
        break;
    }
    return CBaseWidget::handleEvent(type, id, value, text, data);
}

// Without mouse tracking, Qt sends moves only while a button is held. The help click does not
// depend on this value, because it takes the cursor position afresh.
void CBackTestParamWidget::mouseMoveEvent(QMouseEvent* event)
{
    m_ptMouseGlobal = event->globalPos();
}

void CBackTestParamWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The colour is asked for at each paint and not kept in the widget.
    painter.fillRect(rect(), CUiResource::instance()->getColor("clr_bg_widget"));
}

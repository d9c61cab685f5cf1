// SPDX-License-Identifier: MIT
#include "gridparam/CEnhanceGridTradeParamWidget.h"

#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/services/CExchangeClient.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/StockTypeCenter.h"
#include "hostapi/support/Utf8Text.h"

#include <cmath>

using hostkit::u;

namespace {

// Item ids of the rows.
enum {
    eBuyBasePrice = 1,
    eBuyLowestPrice = 2,
    eBuyVolume = 3,
    eBuyCount = 4,
    eSellBasePrice = 5,
    eSellHighestPrice = 6,
    eSellVolume = 7,
    eSellCount = 8,
    eRestoreBeforeEnd = 10,
    eRestorePriceType = 11,
    eRestoreTime = 13,
    eMaxCountDeviation = 14,
    eCloseFirst = 15,
    eSlippage = 16,
    // From here on each unit drop-down is followed by the amount it governs, at its id plus 1 (17
    // and 18, up to 23 and 24), and the buy ids lie below 21. handleEvent relies on both rules and
    // setParam on the pairing, so a new row must not split a pair.
    eBuySpreadUnit = 17,
    eBuyBaseSpread = 18,
    eBuySpacingUnit = 19,
    eBuyGridSpacing = 20,
    eSellSpreadUnit = 21,
    eSellBaseSpread = 22,
    eSellSpacingUnit = 23,
    eSellGridSpacing = 24,
};

// Ticks are doubles, so they are compared by distance: two ticks no more than this apart count as
// the same.
const double kTickEpsilon = 0.00001;
const double kPercentTick = 0.01;
const double kMaxPercent = 100;

QStringList unitTexts() { return {u("元"), u("百分比")}; }
QVariantList unitData() { return {0, 1}; }

bool isUnitCombo(int id)
{
    return id == eBuySpreadUnit || id == eBuySpacingUnit || id == eSellSpreadUnit || id == eSellSpacingUnit;
}

} // namespace

CEnhanceGridTradeParamWidget::CEnhanceGridTradeParamWidget(QWidget* parent)
    : CGridParamEditorBase("enhance_grid_trade_param_widget", parent, 110)
{
    createUi();
    setFixedSize(800, 250);
}

CEnhanceGridTradeParamWidget::~CEnhanceGridTradeParamWidget() = default;

void CEnhanceGridTradeParamWidget::createUi()
{
    CWidgetList* captionRow = createCaptionRow(u("买入"), u("卖出"), 150);
    CWidgetList* tableRow = createTableRow(200);

    addPriceCell(m_pBaseTable, eSlippage, u("交易滑点"), yuan());
    // Its spreads and spacings are the sides' own.
    addRestoreRows({eRestoreBeforeEnd, 1, eRestorePriceType, -1, eRestoreTime, eMaxCountDeviation, eCloseFirst});
    addFillerRows(m_pBaseTable, 3);

    struct Side {
        CMultiParamsTable* table;
        SideRows ids;
        const char* limitLabel;
        int spreadUnit, spread, spacingUnit, spacing;
    };
    for (const Side& side :
         {Side{m_pBuyTable, {eBuyBasePrice, eBuyLowestPrice, eBuyVolume, eBuyCount}, "委买最低价", eBuySpreadUnit,
               eBuyBaseSpread, eBuySpacingUnit, eBuyGridSpacing},
          Side{m_pSellTable, {eSellBasePrice, eSellHighestPrice, eSellVolume, eSellCount}, "委卖最高价",
               eSellSpreadUnit, eSellBaseSpread, eSellSpacingUnit, eSellGridSpacing}}) {
        addSideRows(side.table, side.ids, QString::fromUtf8(side.limitLabel), u("股"), 100);
        side.table->addComboBox(side.spreadUnit, u("基准价差单位"), unitTexts(), unitData(), 0, false,
                                kComboAlignment, kComboAlignment);
        addPriceCell(side.table, side.spread, u("基准价差"), QString());
        side.table->addComboBox(side.spacingUnit, u("网格间距单位"), unitTexts(), unitData(), 0,
                                false, kComboAlignment, kComboAlignment);
        addPriceCell(side.table, side.spacing, u("网格间距"), QString());
    }

    installLayout(captionRow, tableRow);
}

void CEnhanceGridTradeParamWidget::applyUnit(CMultiParamsTable* table, int valueId, bool percent)
{
    // A percent has nothing to do with the instrument's tick: two decimals in
    // steps of 0.01, from 0.01 to 100. A yuan amount moves in price ticks and
    // is at least one. Either way a grid never gets a zero spread or spacing.
    const double tick = percent ? kPercentTick : m_dPriceTick;
    // The tick serves as step and as lower bound. With a price tick of 0.001, a yuan amount runs
    // from 0.001 in steps of 0.001, while a percent still runs from 0.01 to 100.
    table->setItemTick(valueId, QString(), tick);
    table->setItemUnit(valueId, QString(), tick, percent ? kMaxPercent : kMaxValue, tick, true);
}

void CEnhanceGridTradeParamWidget::updateUnitTick(bool reset)
{
    // Built on each call, since it copies the current table pointers. A null table is skipped
    // below, but its ids still have to be listed here for the amount to follow a new tick.
    const struct {
        CMultiParamsTable* table;
        int unit;
        int value;
    } pairs[] = {{m_pBuyTable, eBuySpreadUnit, eBuyBaseSpread},
                 {m_pBuyTable, eBuySpacingUnit, eBuyGridSpacing},
                 {m_pSellTable, eSellSpreadUnit, eSellBaseSpread},
                 {m_pSellTable, eSellSpacingUnit, eSellGridSpacing}};
    for (const auto& pair : pairs) {
        if (!pair.table)
            continue;
        // Read from the drop-down's data, not from its text as in handleEvent, because no event
        // brings the text here.
        const bool percent = pair.table->itemData(pair.unit).toInt() != 0;
        applyUnit(pair.table, pair.value, percent);
        // A new tick makes a yuan amount of the last instrument meaningless; a
        // percent means the same for every instrument.
        if (reset && !percent)
            pair.table->setItemDouble(pair.value, m_dPriceTick);
    }
}

void CEnhanceGridTradeParamWidget::priceTickApplied()
{
    // With false the yuan amounts are not set back to one tick; only steps and bounds are renewed
    // from m_dPriceTick.
    updateUnitTick(false);
}

bool CEnhanceGridTradeParamWidget::handleEvent(int type, int id, int value, QString text, void* data)
{
    // Events of other types are left to the base class. Every drop-down change ends in this method
    // with true, also that of a row which is no unit, so the base class does not get to see it.
    if (type != eEventComboChanged)
        return CGridParamEditorBase::handleEvent(type, id, value, text, data);

    if (isUnitCombo(id)) {
        // Ids below 21 are on the buy side: 19 leads to the buy table and amount 20, 23 to the
        // sell table and amount 24.
        CMultiParamsTable* table = id < eSellSpreadUnit ? m_pBuyTable : m_pSellTable;
        // Only the bounds and the step change with the unit. The amount is not converted: 0.05
        // yuan is not turned into the matching percent of the base price.
        if (table)
            applyUnit(table, id + 1, text != yuan());
    }
    return true;
}

void CEnhanceGridTradeParamWidget::setPriceType(QString code)
{
    const double tick = CExchangeClient::instance()->getCodePriceTick(code);
    const bool tickChanged = std::fabs(tick - m_dPriceTick) > kTickEpsilon;
    m_dPriceTick = tick;

    if (m_pBuyTable) {
        retick(m_pBuyTable, eBuyBasePrice, QString(), tick);
        retick(m_pBuyTable, eBuyLowestPrice, yuan(), tick);
    }
    if (m_pSellTable) {
        retick(m_pSellTable, eSellBasePrice, QString(), tick);
        retick(m_pSellTable, eSellHighestPrice, yuan(), tick);
    }
    if (m_pBaseTable) {
        // A slippage in another instrument's ticks means nothing here.
        m_pBaseTable->setItemTick(eSlippage, yuan(), tick);
        m_pBaseTable->setItemDouble(eSlippage, tickChanged ? 0 : m_pBaseTable->itemDouble(eSlippage));
    }
    updateUnitTick(tickChanged);

    boost::shared_ptr<CInstrumentDetail> detail = CStockManager::instance()->getInstrumentDetail(code);
    if (!detail)
        return;
    const int buyVolume = m_pBuyTable ? m_pBuyTable->itemInt(eBuyVolume) : 0;
    const int sellVolume = m_pSellTable ? m_pSellTable->itemInt(eSellVolume) : 0;

    const StockTypeCenter* types = StockTypeCenter::instance();
    const std::string& market = detail->m_strExchangeId;
    const std::string& instrument = detail->m_strInstrumentId;
    QString unit = u("股");
    int minimum = 100;
    int step = 100;
    // Each rule asks about the instrument on its own market: a market named
    // in a rule is a condition on the instrument, not the market to ask about
    // (a Shenzhen share may carry the code of a Shanghai bond).
    if (types->isTypedStock(10019, market, instrument) || types->isTypedStock(135, market, instrument)
        || types->isTypedStock(100039, market, instrument) || types->isTypedStock(100011, market, instrument)
        || (market == "SZ" && types->isTypedStock(100017, market, instrument))) {
        unit = u("张");
        minimum = 10;
        step = 10;
    } else if (market == "SH" && types->isTypedStock(126, market, instrument)) {
        unit = u("张");
        minimum = 1000;
        step = 1000;
    } else if (types->isTypedStock(277, market, instrument)) {
        minimum = 200;
        step = 1;
    }

    if (m_pBuyTable) {
        m_pBuyTable->setItemUnit(eBuyVolume, unit, minimum, kMaxValue, step, true);
        m_pBuyTable->setItemInt(eBuyVolume, buyVolume);
    }
    if (m_pSellTable) {
        m_pSellTable->setItemUnit(eSellVolume, unit, minimum, kMaxValue, step, true);
        m_pSellTable->setItemInt(eSellVolume, sellVolume);
    }
}

void CEnhanceGridTradeParamWidget::adjustFormulaType(QString name)
{
    int lot = 100;
    QString unit = u("股");
    QStringList texts = priceTypeTexts();
    QVariantList codes = priceTypeCodes();
    int current = 5;

    m_pBaseTable->setItemHidden(eCloseFirst, true);
    if (name == u("期权网格")) {
        lot = 1;
        unit = u("张");
        texts = optionOrderTypeTexts();
        codes = optionOrderTypeCodes();
        current = 0;
        m_pBaseTable->setItemHidden(eCloseFirst, false);
    }
    m_pBuyTable->setItemUnit(eBuyVolume, unit, lot, kMaxValue, lot, true);
    m_pBuyTable->setItemInt(eBuyVolume, lot);
    m_pSellTable->setItemUnit(eSellVolume, unit, lot, kMaxValue, lot, true);
    m_pSellTable->setItemInt(eSellVolume, lot);
    m_pBaseTable->resetComboData(eRestorePriceType, texts, codes, current);
}

void CEnhanceGridTradeParamWidget::setParam(const boost::shared_ptr<CFromulaExpandData>& data)
{
    if (!data)
        return;
    // A spread or spacing is stored within the bounds of its unit (set by the
    // unit drop-down above it): a yuan amount below one tick becomes one tick,
    // a percent below 0.01 % becomes 0.01 %.
    auto setSpread = [this](CMultiParamsTable* table, int id, double value) {
        // A negative amount means that the record has none, and the table keeps its own. Zero is
        // let through and meets the lower bound.
        if (value < 0)
            return;
        // The bounds must fit the unit before the amount is written. If the row was last in
        // percent and the record holds 150 yuan, writing first would meet the upper bound of 100.
        applyUnit(table, id, table->itemData(id - 1).toInt() != 0);
        table->setItemDouble(id, value);
    };

    setNumberIfSet(m_pBaseTable, eSlippage, data->m_dSlippage);
    setYesNo(m_pBaseTable, eRestoreBeforeEnd, data->m_strRestoreBeforeEnd);
    setComboIfSet(m_pBaseTable, eRestorePriceType, data->m_nRestorePriceType);
    if (!data->m_strRestoreTime.isEmpty())
        m_pBaseTable->setItemText(eRestoreTime, data->m_strRestoreTime);
    setNumberIfSet(m_pBaseTable, eMaxCountDeviation, data->m_nMaxOrderCountDeviation);

    setNumberIfSet(m_pBuyTable, eBuyBasePrice, data->m_dBuyBasePrice);
    setNumberIfSet(m_pBuyTable, eBuyLowestPrice, data->m_dBuyLowestPrice);
    setNumberIfSet(m_pBuyTable, eBuyVolume, data->m_nBuyOrderVolume);
    setNumberIfSet(m_pBuyTable, eBuyCount, data->m_nBuyOrderCount);
    // The unit goes in before its amount, here and in the three pairs below, because setSpread
    // reads it back from the row above.
    setComboIfSet(m_pBuyTable, eBuySpreadUnit, data->m_nBuySpreadUnit);
    setSpread(m_pBuyTable, eBuyBaseSpread, data->m_dBuyBaseSpread);
    setComboIfSet(m_pBuyTable, eBuySpacingUnit, data->m_nBuyGridSpacingUnit);
    setSpread(m_pBuyTable, eBuyGridSpacing, data->m_dBuyGridSpacing);

    setNumberIfSet(m_pSellTable, eSellBasePrice, data->m_dSellBasePrice);
    setNumberIfSet(m_pSellTable, eSellHighestPrice, data->m_dSellHighestPrice);
    setNumberIfSet(m_pSellTable, eSellVolume, data->m_nSellOrderVolume);
    setNumberIfSet(m_pSellTable, eSellCount, data->m_nSellOrderCount);
    setComboIfSet(m_pSellTable, eSellSpreadUnit, data->m_nSellSpreadUnit);
    setSpread(m_pSellTable, eSellBaseSpread, data->m_dSellBaseSpread);
    setComboIfSet(m_pSellTable, eSellSpacingUnit, data->m_nSellGridSpacingUnit);
    setSpread(m_pSellTable, eSellGridSpacing, data->m_dSellGridSpacing);

    // Covers the amounts that setSpread passed over: their unit may have changed while their
    // bounds still belong to the old one. The amounts are not reset.
    updateUnitTick(false);
}

void CEnhanceGridTradeParamWidget::getParam(boost::shared_ptr<CFromulaExpandData>& data)
{
    // Fills the caller's record in place and does not create one, so a null pointer stays null.
    if (!data)
        return;
    data->m_dSlippage = m_pBaseTable->itemDouble(eSlippage);
    data->m_strRestoreBeforeEnd = m_pBaseTable->itemText(eRestoreBeforeEnd);
    data->m_nRestorePriceType = m_pBaseTable->itemData(eRestorePriceType).toInt();
    data->m_strRestoreTime = m_pBaseTable->itemText(eRestoreTime);
    data->m_nMaxOrderCountDeviation = m_pBaseTable->itemInt(eMaxCountDeviation);

    data->m_dBuyBasePrice = m_pBuyTable->itemDouble(eBuyBasePrice);
    data->m_dBuyLowestPrice = m_pBuyTable->itemDouble(eBuyLowestPrice);
    data->m_nBuyOrderVolume = m_pBuyTable->itemInt(eBuyVolume);
    data->m_nBuyOrderCount = m_pBuyTable->itemInt(eBuyCount);
    // The unit has to travel with its amount: 0.5 is half a yuan with unit 0 and half a percent
    // with unit 1. setParam needs both to restore the row.
    data->m_nBuySpreadUnit = m_pBuyTable->itemData(eBuySpreadUnit).toInt();
    data->m_dBuyBaseSpread = m_pBuyTable->itemDouble(eBuyBaseSpread);
    data->m_nBuyGridSpacingUnit = m_pBuyTable->itemData(eBuySpacingUnit).toInt();
    data->m_dBuyGridSpacing = m_pBuyTable->itemDouble(eBuyGridSpacing);

    data->m_dSellBasePrice = m_pSellTable->itemDouble(eSellBasePrice);
    data->m_dSellHighestPrice = m_pSellTable->itemDouble(eSellHighestPrice);
    data->m_nSellOrderVolume = m_pSellTable->itemInt(eSellVolume);
    data->m_nSellOrderCount = m_pSellTable->itemInt(eSellCount);
    data->m_nSellSpreadUnit = m_pSellTable->itemData(eSellSpreadUnit).toInt();
    data->m_dSellBaseSpread = m_pSellTable->itemDouble(eSellBaseSpread);
    data->m_nSellGridSpacingUnit = m_pSellTable->itemData(eSellSpacingUnit).toInt();
    data->m_dSellGridSpacing = m_pSellTable->itemDouble(eSellGridSpacing);
}

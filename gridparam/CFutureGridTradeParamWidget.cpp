// SPDX-License-Identifier: MIT
#include "gridparam/CFutureGridTradeParamWidget.h"

#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/kit/tables/CParamCellDelegate.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/services/CExchangeClient.h"
#include "hostapi/support/Utf8Text.h"

using hostkit::u;

namespace {

// Item ids of the rows. The open table holds the buy-side ids, the close
// table the sell-side ones.
enum {
    eOpenBasePrice = 1,
    eOpenLimitPrice = 2,
    eOpenVolume = 3,
    eOpenCount = 4,
    eCloseBasePrice = 5,
    eCloseLimitPrice = 6,
    eCloseVolume = 7,
    eCloseCount = 8,
    eBaseSpread = 9,
    eRestoreBeforeEnd = 10,
    eRestorePriceType = 11,
    eGridSpacing = 12,
    eRestoreTime = 13,
    eMaxCountDeviation = 14,
    eClosePriority = 15,
    eMaxMarginRatio = 25,
};

QString lots() { return u("手"); }
QString lowest() { return u("最低价"); }
QString highest() { return u("最高价"); }

} // namespace

CFutureGridTradeParamWidget::CFutureGridTradeParamWidget(QWidget* parent)
    : CGridParamEditorBase("future_grid_trade_param_widget", parent, 110)
{
    createUi();
    setFixedSize(800, 250);
}

CFutureGridTradeParamWidget::~CFutureGridTradeParamWidget() = default;

void CFutureGridTradeParamWidget::createUi()
{
    CWidgetList* captionRow = createCaptionRow(u("开仓"), u("平仓"), 150);
    CWidgetList* tableRow = createTableRow(175);

    addPriceCell(m_pBaseTable, eBaseSpread, u("基准价差"), yuan());
    addRestoreRows({eRestoreBeforeEnd, 0, eRestorePriceType, eGridSpacing, eRestoreTime, eMaxCountDeviation, -1});
    m_pBaseTable->addParamCell(eMaxMarginRatio, u("保证金比例上限"), QVariant::Double, 0, 100, 0.01,
                               QStringLiteral("%"), 0, 4);

    addSideRows(m_pBuyTable, {eOpenBasePrice, eOpenLimitPrice, eOpenVolume, eOpenCount}, lowest(), lots(), 1);
    addFillerRows(m_pBuyTable, 3);

    addSideRows(m_pSellTable, {eCloseBasePrice, eCloseLimitPrice, eCloseVolume, eCloseCount}, highest(), lots(), 1);
    // Which position a close order takes first: today's or yesterday's.
    m_pSellTable->addComboBox(eClosePriority, u("优先平仓"),
                              {u("今仓"), u("昨仓")}, {0, 1}, 0, false,
                              kComboAlignment, kComboAlignment);
    addFillerRows(m_pSellTable, 2);

    // A base price the trader types moves the bounds of its limit price; a
    // limit the trader types may mend a conflict.
    for (auto side : {std::make_pair(m_pBuyTable, int(eOpenBasePrice)),
                      std::make_pair(m_pSellTable, int(eCloseBasePrice))}) {
        connect(side.first->cellDelegate(side.second), &CParamCellDelegate::sigValueEdited, this,
                [this] { applyLimitBounds(eMoveLimits); });
    }
    for (auto side : {std::make_pair(m_pBuyTable, int(eOpenLimitPrice)),
                      std::make_pair(m_pSellTable, int(eCloseLimitPrice))}) {
        connect(side.first->cellDelegate(side.second), &CParamCellDelegate::sigValueEdited, this,
                [this] { applyLimitBounds(eKeepLimits); });
    }

    installLayout(captionRow, tableRow);
}

// Example: long with a lowest price of 3000 in the open table and a highest of 3500 in the close
// table; switching to short puts 3500 into the open table and 3000 into the close table. A
// repeated call with the same direction moves no value and only renews labels and bounds, so the
// swap cannot undo itself.
void CFutureGridTradeParamWidget::setTradeType(int direction)
{
    const bool shortSide = direction != 0;
    if (shortSide != m_bShortSide) {
        // The lowest price moves from one table to the other with its label,
        // and so does the highest.
        const double openLimit = m_pBuyTable->itemDouble(eOpenLimitPrice);
        const double closeLimit = m_pSellTable->itemDouble(eCloseLimitPrice);
        // Both values are read before this point and written after it. With an open base of 3200
        // the open limit could go no higher than 3200, and the incoming 3500 would not fit until
        // the range is widened.
        releaseLimitBounds();
        m_pBuyTable->setItemDouble(eOpenLimitPrice, closeLimit);
        m_pSellTable->setItemDouble(eCloseLimitPrice, openLimit);
        m_bShortSide = shortSide;
    }
    // The labels come before applyLimitBounds, because its warning quotes the row's name;
    // m_bShortSide is also up to date by then, since the bounds are chosen from it.
    m_pBuyTable->setItemName(eOpenLimitPrice, shortSide ? highest() : lowest());
    m_pSellTable->setItemName(eCloseLimitPrice, shortSide ? lowest() : highest());
    applyLimitBounds(eKeepLimits);
    // The direction decides which table buys; readers of the set see it changed.
    emit sigParamChanged();
}

// Only the range changes, to 0 up to kMaxValue; unit and tick are passed back as the cell has
// them. The wide range is temporary: callers finish with applyLimitBounds.
void CFutureGridTradeParamWidget::releaseLimitBounds()
{
    for (auto side : {std::make_pair(m_pBuyTable, int(eOpenLimitPrice)),
                      std::make_pair(m_pSellTable, int(eCloseLimitPrice))}) {
        CParamCellDelegate* cell = side.first->cellDelegate(side.second);
        side.first->setItemUnit(side.second, cell->unit(), 0, kMaxValue, cell->tick(), true);
    }
}

void CFutureGridTradeParamWidget::applyLimitBounds(ELimitBounds how)
{
    const struct {
        CMultiParamsTable* table;
        int basePrice, limitPrice;
        bool high;
    } sides[] = {{m_pBuyTable, eOpenBasePrice, eOpenLimitPrice, m_bShortSide},
                 {m_pSellTable, eCloseBasePrice, eCloseLimitPrice, !m_bShortSide}};
    for (const auto& side : sides) {
        CMultiParamsTable* table = side.table;
        CParamCellDelegate* cell = table->cellDelegate(side.limitPrice);
        const double base = table->itemDouble(side.basePrice);
        const double limit = table->itemDouble(side.limitPrice);
        const double eps = cell->tick() * 1e-6;
        // A limit of 0 is not set (no cap), on either side: never the wrong side.
        const bool unset = limit <= 0;
        const bool wrongSide = base > 0 && !unset && (side.high ? limit < base - eps : limit > base + eps);
        if (how == eKeepLimits && (wrongSide || unset)) {
            table->setItemUnit(side.limitPrice, cell->unit(), 0, kMaxValue, cell->tick(), true);
            if (unset) {
                table->setItemWarning(side.limitPrice, QString());
                continue;
            }
            table->setItemWarning(side.limitPrice,
                                  u("%1 %2 %3基准价格 %4：请改正后再保存")
                                      .arg(table->itemName(side.limitPrice), table->itemText(side.limitPrice),
                                           QString::fromUtf8(side.high ? "低于" : "高于"),
                                           table->itemText(side.basePrice)));
            continue;
        }
        const double minimum = side.high ? base : 0;
        const double maximum = side.high || base <= 0 ? kMaxValue : base;
        table->setItemUnit(side.limitPrice, cell->unit(), minimum, maximum, cell->tick(), true);
        table->setItemWarning(side.limitPrice, QString());
    }
}

// One tick serves the two spreads and all four base and limit prices. Volumes do not depend on it:
// they count whole lots from 1.
void CFutureGridTradeParamWidget::setPriceType(QString code)
{
    const double tick = CExchangeClient::instance()->getCodePriceTick(code);
    if (m_pBaseTable) {
        retick(m_pBaseTable, eBaseSpread, yuan(), tick);
        retick(m_pBaseTable, eGridSpacing, yuan(), tick);
    }
    const struct {
        CMultiParamsTable* table;
        int basePrice, limitPrice, volume;
    } sides[] = {{m_pBuyTable, eOpenBasePrice, eOpenLimitPrice, eOpenVolume},
                 {m_pSellTable, eCloseBasePrice, eCloseLimitPrice, eCloseVolume}};
    for (const auto& side : sides) {
        if (!side.table)
            continue;
        retick(side.table, side.basePrice, QString(), tick);
        retick(side.table, side.limitPrice, yuan(), tick);
        side.table->setItemUnit(side.volume, lots(), 1, kMaxValue, 1, true);
        side.table->setItemInt(side.volume, side.table->itemInt(side.volume));
    }
    // The limit rows have just been given a new tick, so their bounds are set again from the base
    // prices. Keep mode makes sure that a change of contract does not take a stored limit to its
    // base.
    applyLimitBounds(eKeepLimits);
}

// Both volumes and the restore price type go back to their defaults here, so this has to run
// before setParam; afterwards it would overwrite the loaded values.
void CFutureGridTradeParamWidget::adjustFormulaType(QString)
{
    for (auto side : {std::make_pair(m_pBuyTable, int(eOpenVolume)), std::make_pair(m_pSellTable, int(eCloseVolume))}) {
        if (!side.first)
            continue;
        side.first->setItemUnit(side.second, lots(), 1, kMaxValue, 1, true);
        side.first->setItemInt(side.second, 1);
    }
    m_pBaseTable->resetComboData(eRestorePriceType, priceTypeTexts(), priceTypeCodes(), 5);
}

// A field that is not set leaves its cell as it was, so the panel's defaults or the values of an
// earlier set stay visible there.
void CFutureGridTradeParamWidget::setParam(const boost::shared_ptr<CFromulaExpandData>& data)
{
    if (!data)
        return;
    // Without this a limit would meet the base price of the set shown before: a new lowest price
    // of 3400 with a base of 3500 would not fit under an old base of 3200.
    releaseLimitBounds();
    setNumberIfSet(m_pBuyTable, eOpenBasePrice, data->m_dBuyBasePrice);
    setNumberIfSet(m_pBuyTable, eOpenLimitPrice, data->m_dFutureBuyLimitPrice);
    setNumberIfSet(m_pBuyTable, eOpenVolume, data->m_nBuyOrderVolume);
    setNumberIfSet(m_pBuyTable, eOpenCount, data->m_nBuyOrderCount);
    setNumberIfSet(m_pSellTable, eCloseBasePrice, data->m_dSellBasePrice);
    setNumberIfSet(m_pSellTable, eCloseLimitPrice, data->m_dFutureSellLimitPrice);
    setNumberIfSet(m_pSellTable, eCloseVolume, data->m_nSellOrderVolume);
    setNumberIfSet(m_pSellTable, eCloseCount, data->m_nSellOrderCount);
    setComboIfSet(m_pSellTable, eClosePriority, data->m_nFutureClosePriority);
    setNumberIfSet(m_pBaseTable, eBaseSpread, data->m_dBaseSpread);
    setNumberIfSet(m_pBaseTable, eGridSpacing, data->m_dGridSpacing);
    setNumberIfSet(m_pBaseTable, eMaxCountDeviation, data->m_nMaxOrderCountDeviation);
    setComboIfSet(m_pBaseTable, eRestorePriceType, data->m_nRestorePriceType);
    setNumberIfSet(m_pBaseTable, eMaxMarginRatio, data->m_dMaxMarginRatio);
    setYesNo(m_pBaseTable, eRestoreBeforeEnd, data->m_strRestoreBeforeEnd);
    if (!data->m_strRestoreTime.isEmpty())
        m_pBaseTable->setItemText(eRestoreTime, data->m_strRestoreTime);
    // A stored limit on the wrong side of its base price stays as stored;
    // its row says why it cannot be saved so.
    applyLimitBounds(eKeepLimits);
}

// Values are written as shown, including a limit whose row carries a warning. The direction is not
// part of what is written; a caller that needs it asks tradeType().
void CFutureGridTradeParamWidget::getParam(boost::shared_ptr<CFromulaExpandData>& data)
{
    if (!data)
        return;
    data->m_dBuyBasePrice = m_pBuyTable->itemDouble(eOpenBasePrice);
    // The limit fields follow the table, not the side traded: for a short direction this one holds
    // the highest price, and the sell field below holds the lowest.
    data->m_dFutureBuyLimitPrice = m_pBuyTable->itemDouble(eOpenLimitPrice);
    data->m_nBuyOrderVolume = m_pBuyTable->itemInt(eOpenVolume);
    data->m_nBuyOrderCount = m_pBuyTable->itemInt(eOpenCount);
    data->m_dSellBasePrice = m_pSellTable->itemDouble(eCloseBasePrice);
    data->m_dFutureSellLimitPrice = m_pSellTable->itemDouble(eCloseLimitPrice);
    data->m_nSellOrderVolume = m_pSellTable->itemInt(eCloseVolume);
    data->m_nSellOrderCount = m_pSellTable->itemInt(eCloseCount);
    // The entries' data equal their positions.
    data->m_nFutureClosePriority = m_pSellTable->itemInt(eClosePriority);
    data->m_dBaseSpread = m_pBaseTable->itemDouble(eBaseSpread);
    data->m_strRestoreBeforeEnd = m_pBaseTable->itemText(eRestoreBeforeEnd);
    // Stores the code behind the chosen entry rather than its position in the list, the
    // counterpart of the codes handed to addComboBox.
    data->m_nRestorePriceType = m_pBaseTable->itemData(eRestorePriceType).toInt();
    data->m_dMaxMarginRatio = m_pBaseTable->itemDouble(eMaxMarginRatio);
    data->m_dGridSpacing = m_pBaseTable->itemDouble(eGridSpacing);
    data->m_strRestoreTime = m_pBaseTable->itemText(eRestoreTime);
    data->m_nMaxOrderCountDeviation = m_pBaseTable->itemInt(eMaxCountDeviation);
}

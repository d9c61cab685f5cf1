// SPDX-License-Identifier: MIT
#include "gridparam/CGridTradeParamWidget.h"

#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/services/CExchangeClient.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"

#include <algorithm>

using hostkit::u;

namespace {

// Item ids of the rows.
enum {
    // The ids are positive and differ between buy and sell, since the base class finds price rows
    // by id alone and gives its filler rows negative ids.
    eBuyBasePrice = 1,
    eBuyLowestPrice = 2,
    eBuyVolume = 3,
    eBuyCount = 4,
    eSellBasePrice = 5,
    eSellHighestPrice = 6,
    eSellVolume = 7,
    eSellCount = 8,
    eBaseSpread = 9,
    eRestoreBeforeEnd = 10,
    eRestorePriceType = 11,
    eGridSpacing = 12,
    eRestoreTime = 13,
    eMaxCountDeviation = 14,
    eCloseFirst = 15,
};

} // namespace

CGridTradeParamWidget::CGridTradeParamWidget(QWidget* parent)
    : CGridParamEditorBase("grid_trade_param_widget", parent, 110)
{
    createUi();
    // The content needs 20 + 21 + 175 = 216 pixels of the height: top space, caption row and table
    // row.
    setFixedSize(800, 250);
}

CGridTradeParamWidget::~CGridTradeParamWidget() = default;

void CGridTradeParamWidget::createUi()
{
    CWidgetList* captionRow = createCaptionRow(u("买入"), u("卖出"), 150);
    CWidgetList* tableRow = createTableRow(175);

    addPriceCell(m_pBaseTable, eBaseSpread, u("基准价差"), yuan());
    addRestoreRows({eRestoreBeforeEnd, 0, eRestorePriceType, eGridSpacing, eRestoreTime, eMaxCountDeviation,
                    eCloseFirst});

    addSideRows(m_pBuyTable, {eBuyBasePrice, eBuyLowestPrice, eBuyVolume, eBuyCount}, u("委买最低价"),
                u("股"), 100);
    addFillerRows(m_pBuyTable, 2);
    addSideRows(m_pSellTable, {eSellBasePrice, eSellHighestPrice, eSellVolume, eSellCount},
                u("委卖最高价"), u("股"), 100);
    addFillerRows(m_pSellTable, 2);

    installLayout(captionRow, tableRow);
}

// Fields that are unset leave their cells alone, so the defaults left by adjustFormulaType and
// setPriceType show through.
void CGridTradeParamWidget::setParam(const boost::shared_ptr<CFromulaExpandData>& data)
{
    if (!data)
        return;
    setNumberIfSet(m_pBuyTable, eBuyBasePrice, data->m_dBuyBasePrice);
    setNumberIfSet(m_pBuyTable, eBuyLowestPrice, data->m_dBuyLowestPrice);
    setNumberIfSet(m_pBuyTable, eBuyVolume, data->m_nBuyOrderVolume);
    setNumberIfSet(m_pBuyTable, eBuyCount, data->m_nBuyOrderCount);
    setNumberIfSet(m_pSellTable, eSellBasePrice, data->m_dSellBasePrice);
    setNumberIfSet(m_pSellTable, eSellHighestPrice, data->m_dSellHighestPrice);
    setNumberIfSet(m_pSellTable, eSellVolume, data->m_nSellOrderVolume);
    setNumberIfSet(m_pSellTable, eSellCount, data->m_nSellOrderCount);
    setNumberIfSet(m_pBaseTable, eBaseSpread, data->m_dBaseSpread);
    setNumberIfSet(m_pBaseTable, eGridSpacing, data->m_dGridSpacing);
    setNumberIfSet(m_pBaseTable, eMaxCountDeviation, data->m_nMaxOrderCountDeviation);
    // The code has to be in the list the drop-down holds now: 27, for example, exists only in the
    // option list, so adjustFormulaType must have run for the right strategy.
    setComboIfSet(m_pBaseTable, eRestorePriceType, data->m_nRestorePriceType);
    setYesNo(m_pBaseTable, eRestoreBeforeEnd, data->m_strRestoreBeforeEnd);
    // An empty text is skipped so that it does not replace the time already in the cell, 14:50 at
    // first.
    if (!data->m_strRestoreTime.isEmpty())
        m_pBaseTable->setItemText(eRestoreTime, data->m_strRestoreTime);
    setYesNo(m_pBaseTable, eCloseFirst, data->m_strCloseFirst);
}

// Writes without regard to what was set before, so an unset field becomes set: a spacing cell
// still at 0 is stored as 0, which setParam later loads as a real value.
void CGridTradeParamWidget::getParam(boost::shared_ptr<CFromulaExpandData>& data)
{
    if (!data)
        return;
    data->m_dBuyLowestPrice = m_pBuyTable->itemDouble(eBuyLowestPrice);
    data->m_nBuyOrderVolume = m_pBuyTable->itemInt(eBuyVolume);
    data->m_nBuyOrderCount = m_pBuyTable->itemInt(eBuyCount);
    data->m_dSellHighestPrice = m_pSellTable->itemDouble(eSellHighestPrice);
    data->m_nSellOrderVolume = m_pSellTable->itemInt(eSellVolume);
    data->m_nSellOrderCount = m_pSellTable->itemInt(eSellCount);
    data->m_dBaseSpread = m_pBaseTable->itemDouble(eBaseSpread);
    data->m_dGridSpacing = m_pBaseTable->itemDouble(eGridSpacing);
    // The yes/no rows are stored as their shown text, the form that setYesNo compares with "是" on
    // loading.
    data->m_strRestoreBeforeEnd = m_pBaseTable->itemText(eRestoreBeforeEnd);
    // Stores the entry's code, not its position: "对手价" gives 14 in either list, though it stands
    // at position 11 in one and 0 in the other.
    data->m_nRestorePriceType = m_pBaseTable->itemData(eRestorePriceType).toInt();
    data->m_strRestoreTime = m_pBaseTable->itemText(eRestoreTime);
    data->m_nMaxOrderCountDeviation = m_pBaseTable->itemInt(eMaxCountDeviation);
    data->m_dBuyBasePrice = m_pBuyTable->itemDouble(eBuyBasePrice);
    data->m_dSellBasePrice = m_pSellTable->itemDouble(eSellBasePrice);
    data->m_strCloseFirst = m_pBaseTable->itemText(eCloseFirst);
}

// Prices and volumes come from different services: the tick from the exchange client, the volume
// unit and minimum from the instrument detail. The price rows are therefore updated even when
// there is no detail.
void CGridTradeParamWidget::setPriceType(QString code)
{
    const double tick = CExchangeClient::instance()->getCodePriceTick(code);
    if (m_pBaseTable) {
        retick(m_pBaseTable, eBaseSpread, yuan(), tick);
        retick(m_pBaseTable, eGridSpacing, yuan(), tick);
    }
    if (m_pBuyTable) {
        retick(m_pBuyTable, eBuyBasePrice, QString(), tick);
        retick(m_pBuyTable, eBuyLowestPrice, yuan(), tick);
    }
    if (m_pSellTable) {
        retick(m_pSellTable, eSellBasePrice, QString(), tick);
        retick(m_pSellTable, eSellHighestPrice, yuan(), tick);
    }

    boost::shared_ptr<CInstrumentDetail> detail = CStockManager::instance()->getInstrumentDetail(code);
    // Without a detail the volume rows keep the unit and value they had.
    if (!detail)
        return;
    const QString unit = sToQs(getStockUnit(detail->m_strExchangeId, detail->m_strInstrumentId));
    const int minUnit = getTradeMinUnit(detail->m_strExchangeId, detail->m_strInstrumentId);
    for (auto side : {std::make_pair(m_pBuyTable, int(eBuyVolume)), std::make_pair(m_pSellTable, int(eSellVolume))}) {
        if (!side.first)
            continue;
        // Read before the unit and range are set anew, so that the trader's figure is the one
        // compared with the minimum.
        const int volume = side.first->itemInt(side.second);
        side.first->setItemUnit(side.second, unit, 1, kMaxValue, 1, true);
        // Raises a volume that is too small and keeps a larger one: with a minimum of 100, 1
        // becomes 100 and 300 stays 300. The row's own range still starts at 1.
        side.first->setItemInt(side.second, std::max(volume, minUnit));
    }
}

void CGridTradeParamWidget::adjustFormulaType(QString name)
{
    QString unit = u("股");
    QStringList texts = priceTypeTexts();
    QVariantList codes = priceTypeCodes();
    int current = 5;

    m_pBaseTable->setItemHidden(eCloseFirst, true);
    if (name == u("期权网格")) {
        texts = optionOrderTypeTexts();
        codes = optionOrderTypeCodes();
        current = 0;
        unit = u("张");
        m_pBaseTable->setItemHidden(eCloseFirst, false);
    }
    m_pBuyTable->setItemUnit(eBuyVolume, unit, 1, kMaxValue, 1, true);
    m_pBuyTable->setItemInt(eBuyVolume, 1);
    m_pSellTable->setItemUnit(eSellVolume, unit, 1, kMaxValue, 1, true);
    m_pSellTable->setItemInt(eSellVolume, 1);
    m_pBaseTable->resetComboData(eRestorePriceType, texts, codes, current);
    // The base table was sized for its visible rows; refit it so that the
    // option grid's "优先平仓" row is not cut off.
    m_pBaseTable->setFixedHeight(m_pBaseTable->realHeight());
}

// SPDX-License-Identifier: MIT
#include "gridparam/CRatioGridTradeParamWidget.h"

#include "gridparam/CRatioGridHelpDialog.h"
#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/kit/tables/CParamCellDelegate.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/records/CSector.h"
#include "hostapi/services/CExchangeClient.h"
#include "hostapi/services/CSectorManager.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"

using hostkit::u;

namespace {

// Item ids of the rows. Buy rows have even ids 6 to 16, their sell
// counterparts the next odd id.
enum {
    // An id names a row whatever its place on screen: eRestoreTime is 21 but is added fifth in the
    // base table. Rows can be reordered in addBaseRows() without touching setParam() or
    // getParam().
    eBasePriceType = 0,
    eStockPoolType = 1,
    eStockPoolSector = 2,
    eIgnoreSector = 3,
    eReverseOrder = 4,
    eReverseOrderRatio = 5,
    eBuyLevelCount = 6,
    eSellLevelCount = 7,
    eInitBuyRatio = 8,
    eInitSellRatio = 9,
    eInitBuyAmount = 10,
    eInitSellAmount = 11,
    eBuyGridSpacing = 12,
    eSellGridSpacing = 13,
    eBuyAmountStepRatio = 14,
    eSellAmountStepRatio = 15,
    eMaxBuyDrop = 16,
    eMaxSellRise = 17,
    eMinTradeVolume = 18,
    eRestoreBeforeEnd = 19,
    eRestorePriceType = 20,
    eRestoreTime = 21,
    eUseMaControl = 22,
    eMaRatio = 23,
    eMaPeriod = 24,
};

// Given to the caption buttons in createUi(), matched in handleEvent() and passed to
// CRatioGridHelpDialog, whose own enum has to keep the same values.
enum { eHelpBase = 100, eHelpBuy = 101, eHelpSell = 102 };

// The base table has 13 rows and each side table 6, so 7 fillers bring all three to the same
// length. Adjust this when a row is added or removed.
const int kFillerRows = 7;
// Decimals of a percent cell: those of its step 0.01, and at most those that
// a stored fraction of eight decimals needs.
const int kPercentDecimals = 2;
// Multiplying by 100 moves the point two places, so a fraction of eight decimals such as
// 0.12345678 becomes 12.345678 and needs six.
const int kMaxPercentDecimals = 6;

QString percent() { return QStringLiteral("%"); }

// "否" 0 first, unlike the "是"-first lists of the stock grids.
QStringList noYesTexts() { return {u("否"), u("是")}; }
QVariantList noYesData() { return {0, 1}; }

// The sector drop-downs: "请输入" (data 0), then the children of "我的" that are
// stock lists the user keeps (types 2 and 3), each with its position + 1.
void sectorList(QStringList& texts, QVariantList& data)
{
    texts = QStringList{u("请输入")};
    data = QVariantList{0};
    boost::shared_ptr<CSector> mine = CSectorManager::instance()->getSector(u("我的"));
    if (!mine)
        return;
    const auto& children = mine->children();
    for (size_t i = 0; i < children.size(); ++i) {
        const int type = children[i]->sectorType();
        if (type != 2 && type != 3)
            continue;
        texts << children[i]->sectorName();
        data << static_cast<int>(i + 1);
    }
}

} // namespace

CRatioGridTradeParamWidget::CRatioGridTradeParamWidget(QWidget* parent)
    : CGridParamEditorBase("ratio_grid_trade_param_widget", parent, 120)
{
    // setParam() and getParam() use the tables without a null check, so the rows are built here,
    // before a caller can reach either method.
    createUi();
    setFixedSize(750, 370);
}

CRatioGridTradeParamWidget::~CRatioGridTradeParamWidget() = default;

void CRatioGridTradeParamWidget::createUi()
{
    CWidgetList* captionRow =
        createCaptionRow(u("买入"), u("卖出"), 130, {eHelpBase, eHelpBuy, eHelpSell});
    CWidgetList* tableRow = createTableRow(325);

    addBaseRows();
    addLevelRows(m_pBuyTable, false);
    addFillerRows(m_pBuyTable, kFillerRows);
    addLevelRows(m_pSellTable, true);
    addFillerRows(m_pSellTable, kFillerRows);

    installLayout(captionRow, tableRow);
}

void CRatioGridTradeParamWidget::addBaseRows()
{
    CMultiParamsTable* table = m_pBaseTable;
    auto addCombo = [table](int id, const char* label, const QStringList& texts, const QVariantList& data) {
        table->addComboBox(id, QString::fromUtf8(label), texts, data, 0, false, kComboAlignment, kComboAlignment);
    };
    QStringList sectors;
    QVariantList sectorData;
    sectorList(sectors, sectorData);

    addCombo(eBasePriceType, "基准价格类型",
             {u("昨收价"), u("今开价"), u("最新价")}, {0, 1, 2});
    addCombo(eStockPoolType, "股票池类型", {u("使用账户持仓"), u("指定股票池")},
             {0, 1});
    addCombo(eStockPoolSector, "股票池板块", sectors, sectorData);
    addCombo(eIgnoreSector, "忽略品种板块", sectors, sectorData);
    addRestoreTimeRow(table, eRestoreTime);
    addCombo(eRestoreBeforeEnd, "结束前仓位复原", noYesTexts(), noYesData());
    addCombo(eRestorePriceType, "仓位复原报价类型",
             {u("对手价"), u("最新价"), u("涨跌停价")}, {14, 5, 12});
    addCombo(eReverseOrder, "是否反向挂单", noYesTexts(), noYesData());
    table->addParamCell(eReverseOrderRatio, u("反向挂单比例"), QVariant::Double, 0, 100, 0.01,
                        percent(), 3, 4);
    table->addParamCell(eMinTradeVolume, u("最小交易股数"), QVariant::Int, 100, kMaxValue, 1,
                        u("股"), 100, 4);
    addCombo(eUseMaControl, "是否启用均线控制", noYesTexts(), noYesData());
    table->addParamCell(eMaRatio, u("均线比例"), QVariant::Double, 0, 100, 0.01, percent(), 3, 4);
    table->addParamCell(eMaPeriod, u("均线期数"), QVariant::Int, 0, kMaxValue, 1,
                        u("期"), 60, 4);
}

void CRatioGridTradeParamWidget::addLevelRows(CMultiParamsTable* table, bool sell)
{
    const int offset = sell ? 1 : 0;
    auto label = [sell](const char* buyLabel, const char* sellLabel) {
        return QString::fromUtf8(sell ? sellLabel : buyLabel);
    };
    table->addParamCell(eBuyLevelCount + offset, label("买入档位数", "卖出档位数"), QVariant::Int, 0, kMaxValue, 1,
                        u("笔"), 3, 4);
    table->addParamCell(eInitBuyRatio + offset, label("初始买入比例", "初始卖出比例"), QVariant::Double, 0, 100, 0.01,
                        percent(), 3, 4);
    const int amountRow = table->addParamCell(eInitBuyAmount + offset, label("初始买入金额", "初始卖出金额"),
                                              QVariant::Int, 0, kMaxValue, 0.01, yuan(), 10000, 4);
    addPriceRow(eInitBuyAmount + offset, amountRow, table);
    table->addParamCell(eBuyGridSpacing + offset, label("买入每档间距", "卖出每档间距"), QVariant::Double, 0, 100,
                        0.01, percent(), 1, 4);
    table->addParamCell(eBuyAmountStepRatio + offset, label("买入金额每档比例", "卖出金额每档比例"),
                        QVariant::Double, 0, kMaxValue, 0.01, percent(), 100, 4);
    table->addParamCell(eMaxBuyDrop + offset, label("最大买入跌幅", "最大卖出涨幅"), QVariant::Double, 0, 100, 0.01,
                        percent(), 10, 4);
}

void CRatioGridTradeParamWidget::setPriceType(QString code)
{
    // One tick is looked up and given to both sides. Only the two amount rows, ids 10 and 11,
    // receive it, each in its own table.
    const double tick = CExchangeClient::instance()->getCodePriceTick(code);
    if (m_pBuyTable)
        m_pBuyTable->setItemTick(eInitBuyAmount, yuan(), tick);
    if (m_pSellTable)
        m_pSellTable->setItemTick(eInitSellAmount, yuan(), tick);
}

bool CRatioGridTradeParamWidget::handleEvent(int type, int id, int value, QString text, void* data)
{
    // Both the event type and the id must match, so another event that happens to carry 100, 101
    // or 102 still reaches the base class.
    if (type == eEventButtonClicked && (id == eHelpBase || id == eHelpBuy || id == eHelpSell)) {
        CRatioGridHelpDialog dialog(this, id);
        // The text must be set before createUi(), which copies it into the text widget. exec()
        // then blocks until the dialog closes, so a dialog on the stack is enough.
        dialog.setHelpText();
        dialog.createUi();
        dialog.exec();
        return true;
    }
    return CGridParamEditorBase::handleEvent(type, id, value, text, data);
}

// Fields that are not set leave their cells alone, so loading works as a merge: on a panel loaded
// before, such cells keep the earlier values rather than returning to the defaults.
void CRatioGridTradeParamWidget::setParam(const boost::shared_ptr<CFromulaExpandData>& data)
{
    if (!data)
        return;
    // A percent cell shows and keeps as many decimals as the stored fraction
    // has (two at least, the edit step's), so that a set read back without an
    // edit holds the values it was loaded with: 0.00125 stays 0.125 %, not
    // 0.13 %.
    auto setPercentIfSet = [](CMultiParamsTable* table, int id, double fraction) {
        // A negative fraction means the field is not set. Zero is a real value and is shown as 0%.
        if (fraction < 0)
            return;
        const double value = fraction * 100;
        // The precision is set before the value so that the cell already has room for its
        // decimals. The bounds raise a result below 2 to 2 and cut one above 6 to 6, which also
        // limits binary noise: 0.07 * 100 gives 7.000000000000001 in double arithmetic.
        if (CParamCellDelegate* cell = table->cellDelegate(id))
            cell->setPrecision(qBound(kPercentDecimals, priceTick2Precision(value), kMaxPercentDecimals));
        table->setItemDouble(id, value);
    };
    auto setTextIfSet = [](CMultiParamsTable* table, int id, const QString& text) {
        if (!text.isEmpty())
            table->setItemText(id, text);
    };

    setComboIfSet(m_pBaseTable, eBasePriceType, data->m_nBasePriceType);
    setComboIfSet(m_pBaseTable, eStockPoolType, data->m_nStockPoolType);
    // Sectors are matched by name, not by the list's number, which depends on the order of the
    // children.
    setTextIfSet(m_pBaseTable, eStockPoolSector, data->m_strStockPoolSector);
    setTextIfSet(m_pBaseTable, eIgnoreSector, data->m_strIgnoreSector);
    setComboIfSet(m_pBaseTable, eReverseOrder, data->m_nReverseOrder);
    setPercentIfSet(m_pBaseTable, eReverseOrderRatio, data->m_dReverseOrderRatio);
    setNumberIfSet(m_pBaseTable, eMinTradeVolume, data->m_nMinTradeVolume);
    setComboIfSet(m_pBaseTable, eRestoreBeforeEnd, data->m_nRatioRestoreBeforeEnd);
    setComboIfSet(m_pBaseTable, eRestorePriceType, data->m_nRatioRestorePriceType);
    setTextIfSet(m_pBaseTable, eRestoreTime, data->m_strRatioRestoreTime);
    setComboIfSet(m_pBaseTable, eUseMaControl, data->m_nUseMaControl);
    setPercentIfSet(m_pBaseTable, eMaRatio, data->m_dMaRatio);
    setNumberIfSet(m_pBaseTable, eMaPeriod, data->m_nMaPeriod);

    // Table and id have to go together: even ids 6 to 16 exist only in the buy table, odd ids 7 to
    // 17 only in the sell table.
    setNumberIfSet(m_pBuyTable, eBuyLevelCount, data->m_nBuyLevelCount);
    setNumberIfSet(m_pSellTable, eSellLevelCount, data->m_nSellLevelCount);
    setPercentIfSet(m_pBuyTable, eInitBuyRatio, data->m_dInitBuyRatio);
    setPercentIfSet(m_pSellTable, eInitSellRatio, data->m_dInitSellRatio);
    setNumberIfSet(m_pBuyTable, eInitBuyAmount, data->m_nInitBuyAmount);
    setNumberIfSet(m_pSellTable, eInitSellAmount, data->m_nInitSellAmount);
    setPercentIfSet(m_pBuyTable, eBuyGridSpacing, data->m_dBuyGridSpacing);
    setPercentIfSet(m_pSellTable, eSellGridSpacing, data->m_dSellGridSpacing);
    setPercentIfSet(m_pBuyTable, eBuyAmountStepRatio, data->m_dBuyAmountStepRatio);
    setPercentIfSet(m_pSellTable, eSellAmountStepRatio, data->m_dSellAmountStepRatio);
    setPercentIfSet(m_pBuyTable, eMaxBuyDrop, data->m_dMaxBuyDrop);
    setPercentIfSet(m_pSellTable, eMaxSellRise, data->m_dMaxSellRise);
}

// Cells the user never touched are written as well, so a field that was unset before setParam()
// comes back holding whatever its cell shows, for instance the default.
void CRatioGridTradeParamWidget::getParam(boost::shared_ptr<CFromulaExpandData>& data)
{
    if (!data)
        return;
    data->m_nBuyLevelCount = m_pBuyTable->itemInt(eBuyLevelCount);
    // Undoes the scaling of setParam(): a cell showing 3 is stored as 0.03. Each percent row needs
    // this division, or the value would grow a hundredfold with every load and save.
    data->m_dInitBuyRatio = m_pBuyTable->itemDouble(eInitBuyRatio) / 100;
    data->m_nInitBuyAmount = m_pBuyTable->itemInt(eInitBuyAmount);
    data->m_dBuyGridSpacing = m_pBuyTable->itemDouble(eBuyGridSpacing) / 100;
    data->m_dBuyAmountStepRatio = m_pBuyTable->itemDouble(eBuyAmountStepRatio) / 100;
    data->m_dMaxBuyDrop = m_pBuyTable->itemDouble(eMaxBuyDrop) / 100;

    data->m_nSellLevelCount = m_pSellTable->itemInt(eSellLevelCount);
    data->m_dInitSellRatio = m_pSellTable->itemDouble(eInitSellRatio) / 100;
    data->m_nInitSellAmount = m_pSellTable->itemInt(eInitSellAmount);
    data->m_dSellGridSpacing = m_pSellTable->itemDouble(eSellGridSpacing) / 100;
    data->m_dSellAmountStepRatio = m_pSellTable->itemDouble(eSellAmountStepRatio) / 100;
    data->m_dMaxSellRise = m_pSellTable->itemDouble(eMaxSellRise) / 100;

    // In these yes/no and type lists each entry's data equals its position.
    data->m_nBasePriceType = m_pBaseTable->itemInt(eBasePriceType);
    data->m_nStockPoolType = m_pBaseTable->itemInt(eStockPoolType);
    // Stored as text, the counterpart of setTextIfSet(). With no sector chosen, the text of the
    // cell is still what gets written.
    data->m_strStockPoolSector = m_pBaseTable->itemText(eStockPoolSector);
    data->m_strIgnoreSector = m_pBaseTable->itemText(eIgnoreSector);
    data->m_nReverseOrder = m_pBaseTable->itemInt(eReverseOrder);
    data->m_dReverseOrderRatio = m_pBaseTable->itemDouble(eReverseOrderRatio) / 100;
    data->m_nMinTradeVolume = m_pBaseTable->itemInt(eMinTradeVolume);
    data->m_nRatioRestoreBeforeEnd = m_pBaseTable->itemInt(eRestoreBeforeEnd);
    // The data are 14, 5 and 12 for positions 0, 1 and 2, so the entry's data is read instead of
    // its position.
    data->m_nRatioRestorePriceType = m_pBaseTable->itemData(eRestorePriceType).toInt();
    data->m_strRatioRestoreTime = m_pBaseTable->itemText(eRestoreTime);
    data->m_nUseMaControl = m_pBaseTable->itemInt(eUseMaControl);
    data->m_dMaRatio = m_pBaseTable->itemDouble(eMaRatio) / 100;
    data->m_nMaPeriod = m_pBaseTable->itemInt(eMaPeriod);
}

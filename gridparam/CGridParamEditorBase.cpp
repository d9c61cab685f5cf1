// SPDX-License-Identifier: MIT
#include "gridparam/CGridParamEditorBase.h"

#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/tables/CMultiParamsTable.h"
#include "hostapi/kit/tables/CParamCellDelegate.h"
#include "hostapi/records/CInstrumentDetail.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/support/KitUtils.h"
#include "hostapi/support/Utf8Text.h"

#include <QTime>

#include <cmath>
#include <iterator>

using hostkit::u;

namespace {

// With the leading space and the two gaps of createTableRow, the tables need 20 + 3 * 220 + 2 * 10
// = 700 pixels, which an editor's own width must hold.
const int kTableWidth = 220;
const int kRowHeight = 25;

} // namespace

// The table pointers stay null until createTableRow runs. The label width is only stored here;
// setTableRowHeight applies it later.
CGridParamEditorBase::CGridParamEditorBase(const QString& objectName, QWidget* parent, int labelColumnWidth)
    : CBaseWidget(objectName, false, parent)
    , m_nLabelColumnWidth(labelColumnWidth)
{
}

CGridParamEditorBase::~CGridParamEditorBase()
{
    m_mapPriceRows.clear();
}

void CGridParamEditorBase::adjustFormulaType(QString)
{
}

CWidgetList* CGridParamEditorBase::createCaptionRow(const QString& buyCaption, const QString& sellCaption, int gap,
                                                   const std::array<int, 3>& helpButtonIds)
{
    const struct {
        QString text;
        const char* backgroundKey;
        int helpButtonId;
    } captions[] = {{u("基础"), "clr_small_btn_normal_normal", helpButtonIds[0]},
                    {buyCaption, "clr_up_color", helpButtonIds[1]},
                    {sellCaption, "clr_down_color", helpButtonIds[2]}};
    auto* row = new CWidgetList(Qt::Horizontal, this);
    row->setFixedHeight(21);
    row->setSpacing(0);
    row->setMargin(0, 0, 0, 0);
    row->addFixedSpace(20);
    row->addFixedSpace(0);
    for (size_t i = 0; i < std::size(captions); ++i) {
        if (i > 0)
            row->addFixedSpace(gap);
        auto* caption = new CSimpleTextWidget(false, -1, captions[i].text, row);
        caption->setFixedSize(80, 20);
        caption->setFontKey("fnt_dialog_title");
        caption->setTextColorKey("clr_common_dlg_title");
        caption->setBackgroundColorKey(captions[i].backgroundKey);
        row->addFixedWidget(caption, eAnchorLeading, false);
        if (captions[i].helpButtonId >= 0) {
            auto* help = new CPushButton("img_btn_medium_help", captions[i].helpButtonId, row);
            help->setObjectName(QString("help_button_%1").arg(captions[i].helpButtonId));
            help->setFixedSize(20, 25);
            row->addFixedWidget(help, eAnchorLeading, false);
        }
    }
    return row;
}

CMultiParamsTable* CGridParamEditorBase::createTable(QWidget* parent)
{
    auto* table = new CMultiParamsTable(parent, true);
    table->setFixedWidth(kTableWidth);
    return table;
}

CWidgetList* CGridParamEditorBase::createTableRow(int height)
{
    auto* row = new CWidgetList(Qt::Horizontal, this);
    row->setFixedHeight(height);
    row->setSpacing(0);
    row->setMargin(0, 0, 0, 0);
    // The three members are assigned here, so this has to run before rows are added and once per
    // editor; a second call would point them at new, empty tables.
    m_pBaseTable = createTable(row);
    m_pBaseTable->setObjectName("m_pBaseTable");
    m_pBuyTable = createTable(row);
    m_pBuyTable->setObjectName("m_pBuyTable");
    m_pSellTable = createTable(row);
    m_pSellTable->setObjectName("m_pSellTable");
    // The lambda drops the signal's arguments, so a listener learns that something changed but not
    // which cell.
    for (CMultiParamsTable* table : {m_pBaseTable, m_pBuyTable, m_pSellTable})
        connect(table, &CMultiParamsTable::sigItemChanged, this, [this] { emit sigParamChanged(); });
    row->addFixedSpace(20);
    row->addFixedWidget(m_pBaseTable, eAnchorLeading, false);
    row->addFixedSpace(10);
    row->addFixedWidget(m_pBuyTable, eAnchorLeading, false);
    row->addFixedSpace(10);
    row->addFixedWidget(m_pSellTable, eAnchorLeading, false);
    return row;
}

void CGridParamEditorBase::installLayout(CWidgetList* captionRow, CWidgetList* tableRow)
{
    for (CMultiParamsTable* table : {m_pBaseTable, m_pBuyTable, m_pSellTable}) {
        setTableRowHeight(table, kRowHeight);
        table->setFixedHeight(table->realHeight());
    }
    auto* list = new CWidgetList(Qt::Vertical, this);
    list->setMargin(0, 0, 0, 0);
    list->setSpacing(0);
    list->addFixedSpace(20);
    captionRow->setParent(list);
    tableRow->setParent(list);
    list->addFixedWidget(captionRow, eAnchorFill, false);
    list->addFixedWidget(tableRow, eAnchorFill, false);
    list->addStretchSpace(1);
    setContentWidget(list, 0, 0, true);
}

void CGridParamEditorBase::setTableRowHeight(CMultiParamsTable* table, int height)
{
    if (!table)
        return;
    for (int row = 0; row < table->rowCount(); ++row)
        table->setRowHeight(row, height);
    table->setColumnWidth(0, m_nLabelColumnWidth);
}

// The map is keyed by id alone, so a price id must be unique across all three tables. A repeated
// id replaces the earlier entry, and setStock would then skip that row.
void CGridParamEditorBase::addPriceRow(int id, int row, CMultiParamsTable* table)
{
    m_mapPriceRows[id] = std::make_pair(row, table);
}

int CGridParamEditorBase::addPriceCell(CMultiParamsTable* table, int id, const QString& label, const QString& unit)
{
    // The step of 0.01 matches the initial m_dPriceTick, which is why setStock may return early
    // for an instrument with that tick.
    const int row = table->addParamCell(id, label, QVariant::Double, 0, kMaxValue, 0.01, unit, 0, 4);
    addPriceRow(id, row, table);
    return row;
}

void CGridParamEditorBase::addSideRows(CMultiParamsTable* table, const SideRows& ids, const QString& limitLabel,
                                       const QString& volumeUnit, int lot)
{
    addPriceCell(table, ids.basePrice, u("基准价格"), QString());
    addPriceCell(table, ids.limitPrice, limitLabel, yuan());
    table->addParamCell(ids.volume, u("单笔大小"), QVariant::Int, lot, kMaxValue, lot, volumeUnit, lot,
                        4);
    table->addParamCell(ids.count, u("单向笔数"), QVariant::Int, 0, kMaxValue, 1,
                        u("笔"), 1, 4);
}

void CGridParamEditorBase::addRestoreRows(const RestoreRows& ids)
{
    CMultiParamsTable* table = m_pBaseTable;
    table->addComboBox(ids.beforeEnd, u("结束前仓位复原"), yesNoTexts(), yesNoData(),
                       ids.beforeEndDefault, false, kComboAlignment, kComboAlignment);
    table->addComboBox(ids.priceType, u("仓位复原报价方式"), priceTypeTexts(), priceTypeCodes(), 5,
                       false, kComboAlignment, kComboAlignment);
    if (ids.gridSpacing >= 0)
        addPriceCell(table, ids.gridSpacing, u("网格间距"), yuan());
    addRestoreTimeRow(table, ids.time);
    table->addParamCell(ids.maxCountDeviation, u("最大买卖笔数偏差"), QVariant::Int, 0, kMaxValue, 1,
                        u("笔"), 0, 4);
    if (ids.closeFirst >= 0) {
        // Shown only for the option grid (adjustFormulaType).
        table->addComboBox(ids.closeFirst, u("优先平仓"), yesNoTexts(), yesNoData(), 0, false,
                           kComboAlignment, kComboAlignment);
        table->setItemHidden(ids.closeFirst, true);
    }
}

void CGridParamEditorBase::addRestoreTimeRow(CMultiParamsTable* table, int id)
{
    table->addTimePoint(id, u("仓位复原时间"), QTime(14, 50, 0, 0));
}

// The tick goes in first because it is the second call, storing the value again, that rounds it.
void CGridParamEditorBase::retick(CMultiParamsTable* table, int id, const QString& unit, double tick)
{
    table->setItemTick(id, unit, tick);
    table->setItemDouble(id, table->itemDouble(id));
}

void CGridParamEditorBase::setNumberIfSet(CMultiParamsTable* table, int id, double value)
{
    // Zero is a real value and is written; -1, for example, leaves the cell as it was.
    if (value >= 0)
        table->setItemDouble(id, value);
}

void CGridParamEditorBase::setComboIfSet(CMultiParamsTable* table, int id, int data)
{
    // Code 0 is the first entry of priceTypeCodes, so only negative data can mean unset.
    if (data >= 0)
        table->setComboData(id, data);
}

void CGridParamEditorBase::addFillerRows(CMultiParamsTable* table, int count)
{
    // Negative ids keep fillers apart from an editor's positive item ids. A count of 2 adds -1 and
    // -2, and a count of 0 adds nothing.
    for (int id = -1; id >= -count; --id) {
        table->addLineEdit(id, "-", "-", true, "-");
        table->setItemEditable(id, false);
    }
}

void CGridParamEditorBase::setStock(const QString& code)
{
    // These values stand when the stock manager has no detail for the code, so an unknown
    // instrument is shown with two decimals.
    int precision = 2;
    double tick = 0.01;
    if (boost::shared_ptr<CInstrumentDetail> detail = CStockManager::instance()->getInstrumentDetail(code)) {
        tick = detail->m_dPriceTick;
        precision = priceTick2Precision(tick);
    }
    // Ticks are doubles, hence the tolerance. Going from 0.01 to 0.001 differs by 0.009 and is
    // applied; an equal tick returns here, without the priceTickApplied call.
    if (std::fabs(tick - m_dPriceTick) <= 0.00001)
        return;

    m_dPriceTick = tick;
    for (const auto& entry : m_mapPriceRows) {
        CMultiParamsTable* table = entry.second.second;
        CParamCellDelegate* cell = table->cellDelegate(entry.first);
        if (!cell)
            continue;
        // Precision and tick must both be in place before the value is stored again below. The
        // cell's own unit is passed back so that only the tick changes.
        cell->setPrecision(precision);
        table->setItemTick(entry.first, cell->unit(), tick);
        // Stored again, the value is rounded to the new precision and its
        // text redrawn. No cell editor is opened for it: the panel may be
        // hidden (the owner fills it before showing it), and an editor opened
        // there would stay open until the trader finds it.
        table->setItemDouble(entry.first, table->itemDouble(entry.first));
    }
    priceTickApplied();
}

void CGridParamEditorBase::priceTickApplied()
{
}

QStringList CGridParamEditorBase::priceTypeTexts()
{
    return {u("卖⑤价"), u("卖④价"), u("卖③价"),
            u("卖②价"), u("卖①价"), u("最新价"),
            u("买①价"), u("买②价"), u("买③价"),
            u("买④价"), u("买⑤价"), u("对手价"),
            u("挂单价")};
}

QVariantList CGridParamEditorBase::priceTypeCodes()
{
    // The last two codes run 14 then 13: the host's codes of the counterparty
    // and the queue price.
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 13};
}

QStringList CGridParamEditorBase::optionOrderTypeTexts()
{
    return {u("对手价"), u("挂单价"), u("市价即成剩撤"),
            u("市价即全成否则撤"), u("市价剩转限价")};
}

// Same order as optionOrderTypeTexts. The first two entries carry the codes 14 and 13 that the
// same texts have in priceTypeCodes.
QVariantList CGridParamEditorBase::optionOrderTypeCodes()
{
    return {14, 13, 27, 28, 29};
}

QStringList CGridParamEditorBase::yesNoTexts()
{
    return {u("是"), u("否")};
}

QVariantList CGridParamEditorBase::yesNoData()
{
    return {true, false};
}

void CGridParamEditorBase::setYesNo(CMultiParamsTable* table, int id, const QString& text)
{
    if (!table || text.isEmpty())
        return;
    table->setComboData(id, text == u("是"));
}

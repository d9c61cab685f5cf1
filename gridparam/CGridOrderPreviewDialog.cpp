// SPDX-License-Identifier: MIT
#include "gridparam/CGridOrderPreviewDialog.h"

#include "gridparam/CFutureGridTradeParamWidget.h"
#include "gridparam/CGridParamEditorBase.h"
#include "gridparam/CTradingUnits.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/tables/CStandardTable.h"
#include "hostapi/records/CAccountData.h"
#include "hostapi/records/CFromulaExpandData.h"
#include "hostapi/services/CExchangeClient.h"
#include "hostapi/services/CStockManager.h"
#include "hostapi/services/IDataCenter.h"
#include "hostapi/services/TraderCenter.h"
#include "hostapi/support/HostHash.h"
#include "hostapi/support/Utf8Text.h"

#include <QTimer>

namespace {

using Preview = CGridOrderPreview;

// The order here must match the headers and widths arrays in createUi(); eColumns is the column
// count and has to stay last.
enum EColumn { eColLevel, eColPrice, eColVolume, eColAmount, eColReverse, eColumns };

const int kDialogWidth = 780;
const int kDialogHeight = 610;
const int kMargin = 20;
const int kTableGap = 20;
const int kTableWidth = (kDialogWidth - 2 * kMargin - kTableGap - 4) / 2;
const int kTableHeight = 220;
const int kCopyMenus = CBaseNormalTable::eMenuCopyCell | CBaseNormalTable::eMenuCopyRow | CBaseNormalTable::eMenuCopyAll;
const int kTextFlags = 0x1001; // Qt::TextWordWrap | Qt::AlignLeft

using hostkit::u;

// Decimals follow the tick, with trailing zeros kept: at a tick of 0.01, 10.5 reads "10.50"; at
// 0.001 it reads "10.500".
QString priceText(double value, double tick)
{
    return QString::number(value, 'f', Preview::tickDecimals(tick));
}

// Amounts keep two decimals whatever the instrument's tick.
QString moneyText(double value)
{
    return QString::number(value, 'f', 2);
}

// An empty colorKey leaves the widget's own colour in place; m_pWarningText relies on showResult()
// to set its colour each time.
CSimpleTextWidget* makeText(QWidget* parent, const char* name, const QString& colorKey = QString())
{
    auto* text = new CSimpleTextWidget(false, 0, QString(), parent);
    text->setObjectName(name);
    text->setFontKey("fnt_default_normal_fix");
    text->setTextFlags(kTextFlags);
    if (!colorKey.isEmpty())
        text->setTextColorKey(colorKey);
    return text;
}

} // namespace

// The dialog opens on a placeholder text; it has no data until setSource() is called.
CGridOrderPreviewDialog::CGridOrderPreviewDialog(QWidget* parent)
    : CCommonDialog(parent)
{
    setObjectName("grid_order_preview_dialog");
    createUi();
    setTitle(u("委托预览"));
    setCloseEnabled(true);
    setFixedSize(kDialogWidth, kDialogHeight);
}

CGridOrderPreviewDialog::~CGridOrderPreviewDialog() = default;

// Builds the layout from top to bottom. Index i of the captions and tables stands for ladder i of
// the result, so both arrays must be filled in the order of Result::ladders.
void CGridOrderPreviewDialog::createUi()
{
    auto* list = new CWidgetList(Qt::Vertical, this);
    list->setMargin(kMargin, 10, kMargin, 10);
    list->setSpacing(0);

    m_pInfoText = makeText(list, "m_pInfoText");
    m_pInfoText->setFixedHeight(40);
    list->addFixedWidget(m_pInfoText, eAnchorFill, false);
    list->addFixedSpace(6);

    auto* captionRow = new CWidgetList(Qt::Horizontal, list);
    captionRow->setFixedHeight(21);
    captionRow->setMargin(0, 0, 0, 0);
    captionRow->setSpacing(0);
    auto* tableRow = new CWidgetList(Qt::Horizontal, list);
    tableRow->setFixedHeight(kTableHeight);
    tableRow->setMargin(0, 0, 0, 0);
    tableRow->setSpacing(0);
    const char* const headers[eColumns] = {"档位", "委托价", "数量", "金额", "反向委托价"};
    const int widths[eColumns] = {40, 72, 66, 94, 76};
    for (int i = 0; i < 2; ++i) {
        if (i > 0) {
            captionRow->addFixedSpace(kTableGap);
            tableRow->addFixedSpace(kTableGap);
        }
        auto* caption = new CSimpleTextWidget(false, -1, QString(), captionRow);
        caption->setObjectName(i == 0 ? "first_ladder_caption" : "second_ladder_caption");
        caption->setFixedSize(kTableWidth, 20);
        caption->setFontKey("fnt_dialog_title");
        caption->setTextColorKey("clr_common_dlg_title");
        captionRow->addFixedWidget(caption, eAnchorLeading, false);
        m_arrCaptions[i] = caption;

        auto* table = new CStandardTable(0, tableRow, kCopyMenus);
        table->setObjectName(i == 0 ? "first_ladder_table" : "second_ladder_table");
        table->setColumnCount(eColumns);
        // The last header is a neutral one; fillTable() replaces it once the queue's side is
        // known.
        for (int col = 0; col < eColumns; ++col) {
            table->setColumnHeader(col, u(headers[col]));
            table->setColumnWidth(col, widths[col]);
        }
        table->setFixedSize(kTableWidth, kTableHeight);
        tableRow->addFixedWidget(table, eAnchorLeading, false);
        m_arrTables[i] = table;
    }
    list->addFixedWidget(captionRow, eAnchorFill, false);
    list->addFixedWidget(tableRow, eAnchorFill, false);
    list->addFixedSpace(10);

    m_pTotalsText = makeText(list, "m_pTotalsText");
    m_pTotalsText->setFixedHeight(60);
    list->addFixedWidget(m_pTotalsText, eAnchorFill, false);
    list->addFixedSpace(6);

    m_pWarningText = makeText(list, "m_pWarningText");
    // The one stretching row: warnings take whatever height the fixed rows leave, since their
    // number varies.
    list->addStretchWidget(m_pWarningText, 1, eAnchorFill, false);

    auto* note = makeText(list, "preview_note", "clr_param_table_disabled_text");
    note->setText(u("只读预览：按当前参数计算，随参数变化更新，不改动参数。反向委托按该档委托价成交计算。"));
    note->setFixedHeight(20);
    list->addFixedWidget(note, eAnchorFill, false);
    list->addFixedSpace(4);

    auto* ok = new CPushButton("tc_img_btn_dialog_ok_big", eIdDialogOk, 7, 30, 6, 15, list);
    ok->setObjectName("ok_button");
    ok->setFixedSize(80, 30);
    list->addFixedWidget(ok, eAnchorTrailing, false);
    setInnerWidget(list);

    // Has to come after the captions, tables and texts exist, because it writes to all of them.
    showNothing(u("没有网格参数可预览。"));
}

// The callback is kept and called again on later refreshes, so whatever it captures must stay
// valid as long as the dialog can refresh. The first refresh runs at once, before this returns.
void CGridOrderPreviewDialog::setSource(std::function<Source()> source)
{
    m_source = std::move(source);
    refresh();
}

// A null editor is ignored. Following the same editor twice adds a second connection, which costs
// nothing visible because scheduleRefresh() drops repeats.
void CGridOrderPreviewDialog::follow(CGridParamEditorBase* editor)
{
    if (editor)
        connect(editor, &CGridParamEditorBase::sigParamChanged, this, &CGridOrderPreviewDialog::scheduleRefresh);
}

// Merges a burst of changes: the first signal starts a zero timer and the rest return early, so
// ten fields set in a row cause one recalculation after control is back in the event loop.
void CGridOrderPreviewDialog::scheduleRefresh()
{
    if (m_bRefreshPending)
        return;
    m_bRefreshPending = true;
    // Passing this as context drops the call if the dialog is destroyed first. The flag is tested
    // again because a direct refresh() in between has already done the work and cleared it.
    QTimer::singleShot(0, this, [this] {
        if (m_bRefreshPending)
            refresh();
    });
}

void CGridOrderPreviewDialog::refresh()
{
    m_bRefreshPending = false;
    const Source source = m_source ? m_source() : Source();
    Preview::EGridKind kind;
    if (!Preview::kindOfStrategy(source.strategyName, &kind) || !computePreview(source, &m_result)) {
        showNothing(u("当前策略不是网格策略，没有委托可预览。"));
        return;
    }
    showResult(source, kind, marketOf(source.code, source.accountKey, kind));
}

bool CGridOrderPreviewDialog::computePreview(const Source& source, CGridOrderPreview::Result* result)
{
    if (!source.editor || !Preview::kindOfStrategy(source.strategyName, nullptr))
        return false;
    // The editor writes into a set of the preview's own; nothing goes back.
    boost::shared_ptr<CFromulaExpandData> set(new CFromulaExpandData(source.strategyName));
    source.editor->getParam(set);
    int direction = 0;
    if (auto* future = qobject_cast<CFutureGridTradeParamWidget*>(source.editor))
        direction = future->tradeType();
    return computePreview(source.strategyName, *set, direction, source.code, source.accountKey, result);
}

bool CGridOrderPreviewDialog::computePreview(const QString& strategyName, const CFromulaExpandData& set, int direction,
                                             const QString& code, const QString& accountKey,
                                             CGridOrderPreview::Result* result)
{
    Preview::EGridKind kind;
    if (!result || !Preview::kindOfStrategy(strategyName, &kind))
        return false;
    *result = Preview::preview(kind, set, direction, marketOf(code, accountKey, kind));
    return true;
}

CGridOrderPreview::Market CGridOrderPreviewDialog::marketOf(const QString& code, const QString& accountKey,
                                                            CGridOrderPreview::EGridKind kind)
{
    Preview::Market market;
    market.tick = CExchangeClient::instance()->getCodePriceTick(code);
    boost::shared_ptr<CInstrumentDetail> detail = CStockManager::instance()->getInstrumentDetail(code);
    if (detail) {
        const CTradingUnits::Unit unit = CTradingUnits::unitOf(*detail, kind == Preview::eKindEnhance);
        market.volumeUnit = unit.name;
        market.minVolume = unit.minVolume;
        market.volumeStep = unit.volumeStep;
        market.referencePrice = detail->m_dPrice;
        market.lowerLimitPrice = detail->m_dDownLimitPrice;
        market.upperLimitPrice = detail->m_dUpLimitPrice;
    } else {
        // An instrument the host does not know: no unit to hold volumes to.
        market.minVolume = 1;
        market.volumeStep = 1;
        market.volumeUnit.clear();
    }

    if (accountKey.isEmpty())
        return market;
    boost::shared_ptr<CAccountData> account
        = TraderCenter::instance()->getDataCenter()->getAccountData(hash(accountKey.toStdString()));
    if (!account)
        return market;
    market.usableCash = account->m_dUsableCash;
    if (detail) {
        market.usableVolume = 0;
        for (const auto& position : account->m_vecPositions) {
            if (position && position->m_strExchangeId == detail->m_strExchangeId
                && position->m_strInstrumentId == detail->m_strInstrumentId)
                market.usableVolume += position->m_nCanUseVolume;
        }
    }
    return market;
}

// Drops the old result along with the texts, so no figures of an earlier strategy remain behind
// the message.
void CGridOrderPreviewDialog::showNothing(const QString& reason)
{
    m_result = Preview::Result();
    m_pInfoText->setText(reason);
    for (int i = 0; i < 2; ++i) {
        m_arrCaptions[i]->setText(QString());
        // With no ladder there is no side to go by, so the colours follow position; showResult()
        // sets them by side.
        m_arrCaptions[i]->setBackgroundColorKey(i == 0 ? "clr_up_color" : "clr_down_color");
        m_arrTables[i]->clear();
    }
    m_pTotalsText->setText(QString());
    m_pWarningText->setText(QString());
}

// The ladder must belong to m_result, whose hasAmounts decides whether the amount column holds
// figures or dashes.
void CGridOrderPreviewDialog::fillTable(CStandardTable* table, const CGridOrderPreview::Ladder& ladder, double tick)
{
    table->clear();
    const int decimals = Preview::tickDecimals(tick);
    for (const Preview::Level& level : ladder.levels) {
        const int row = table->appendRow();
        table->setItemLonglong(row, eColLevel, level.level, 0, true);
        table->setItemDouble(row, eColPrice, level.price, decimals, 0, true);
        table->setItemLonglong(row, eColVolume, level.volume, 0, true);
        if (m_result.hasAmounts)
            table->setItemDouble(row, eColAmount, level.amount, 2, 0, true);
        else
            table->setItemText(row, eColAmount, u("—"));
        // A reverse price of 0 means that the level places no reverse order, so a dash is shown
        // rather than a price of zero.
        if (level.reversePrice > 0)
            table->setItemDouble(row, eColReverse, level.reversePrice, decimals, 0, true);
        else
            table->setItemText(row, eColReverse, u("—"));
    }
    // The totals come from the ladder and not from the rows, which may be cut: a queue of 2000
    // orders lists 500 rows but still reads 2000 here.
    table->setStatText(eColLevel, u("合计"));
    table->setStatText(eColPrice, u("%1 笔").arg(ladder.placed));
    table->setStatText(eColVolume, QString::number(ladder.totalVolume));
    table->setStatText(eColAmount, m_result.hasAmounts ? moneyText(ladder.totalAmount) : QString());
    // Set on each fill because the side of a table can change, for instance with the futures
    // direction.
    table->setColumnHeader(eColReverse, ladder.side == Preview::eBuy ? u("反向卖价") : u("反向买价"));
}

// Expects m_result to hold the preview computed for this same source; market supplies only the
// facts printed around it.
void CGridOrderPreviewDialog::showResult(const Source& source, CGridOrderPreview::EGridKind kind,
                                         const CGridOrderPreview::Market& market)
{
    // A host that reports no tick still needs a number of decimals for display, so 0.01 stands in.
    const double tick = market.tick > 0 ? market.tick : 0.01;
    boost::shared_ptr<CInstrumentDetail> detail = CStockManager::instance()->getInstrumentDetail(source.code);
    const QString unit = market.volumeUnit;

    QStringList facts;
    facts << source.strategyName;
    if (detail)
        facts << u("%1 %2").arg(QString::fromStdString(detail->m_strInstrumentName), source.code);
    else
        facts << u("%1（主机不认识该代码）").arg(source.code.isEmpty() ? u("未选主图代码") : source.code);
    facts << u("最小变动价位 %1").arg(priceText(tick, tick));
    if (detail) {
        // An equal step and minimum need one number. For STAR shares the second form reads 200
        // first, then steps of 1; the %2 marker appears twice and one arg() call fills both with
        // the unit.
        facts << (market.volumeStep == market.minVolume
                      ? u("交易单位 %1%2").arg(market.minVolume).arg(unit)
                      : u("最小委托 %1%2，之后每 %3%2").arg(market.minVolume).arg(unit).arg(market.volumeStep));
    }
    // One known limit is enough to show the pair, with the other marked as unknown.
    if (market.lowerLimitPrice > 0 || market.upperLimitPrice > 0) {
        facts << u("跌停 %1 涨停 %2")
                     .arg(market.lowerLimitPrice > 0 ? priceText(market.lowerLimitPrice, tick) : u("未知"),
                          market.upperLimitPrice > 0 ? priceText(market.upperLimitPrice, tick) : u("未知"));
    } else {
        facts << u("主机未提供涨跌停价");
    }
    if (kind == Preview::eKindRatio && market.referencePrice > 0) {
        facts << u("按参考价 %1 计算（实际基准按“基准价格类型”取价）").arg(priceText(market.referencePrice, tick));
    }
    m_pInfoText->setText(facts.join(u("　")));

    for (int i = 0; i < 2; ++i) {
        const Preview::Ladder& ladder = m_result.ladders[i];
        m_arrCaptions[i]->setText(u("%1队列").arg(ladder.name));
        m_arrCaptions[i]->setBackgroundColorKey(ladder.side == Preview::eBuy ? "clr_up_color" : "clr_down_color");
        fillTable(m_arrTables[i], ladder, tick);
    }

    QStringList totals;
    // Tells "no account chosen" from "account chosen, but the host gave no figure": an account key
    // that finds no account leaves usableCash at -1 and ends in the second message.
    const bool accountChosen = !source.accountKey.isEmpty();
    for (const Preview::Ladder& ladder : m_result.ladders) {
        QString line;
        if (!m_result.hasAmounts) {
            line = u("%1队列 %2 笔，共 %3%4").arg(ladder.name).arg(ladder.placed).arg(ladder.totalVolume).arg(unit);
        } else if (ladder.side == Preview::eBuy) {
            line = u("%1队列需要资金 %2 元").arg(ladder.name, moneyText(ladder.totalAmount));
            if (!accountChosen)
                line += u("　未选资金账号");
            else if (market.usableCash >= 0)
                line += u("　可用资金 %1 元").arg(moneyText(market.usableCash));
            else
                line += u("　主机未提供可用资金");
        } else {
            line = u("%1队列需要 %2%3").arg(ladder.name).arg(ladder.totalVolume).arg(unit);
            if (!accountChosen)
                line += u("　未选资金账号");
            else if (market.usableVolume >= 0)
                line += u("　可用持仓 %1%2").arg(market.usableVolume).arg(unit);
        }
        totals << line;
    }
    // Without amounts the loop compares nothing with the account, so the position is given once as
    // plain information.
    if (!m_result.hasAmounts && accountChosen && market.usableVolume >= 0) {
        totals << u("账户持仓可用 %1%2（持仓不分多空，未与平仓队列比较）").arg(market.usableVolume).arg(unit);
    }
    m_pTotalsText->setText(totals.join('\n'));

    // Both branches set the colour, since the widget is reused and would otherwise keep that of
    // the previous refresh.
    if (m_result.warnings.empty()) {
        m_pWarningText->setTextColorKey("clr_text_normal");
        m_pWarningText->setText(u("未发现问题。"));
    } else {
        QStringList lines;
        for (const Preview::Warning& warning : m_result.warnings)
            lines << u("· ") + warning.text;
        m_pWarningText->setTextColorKey("clr_global_rise");
        m_pWarningText->setText(lines.join('\n'));
    }
}

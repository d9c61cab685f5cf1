// SPDX-License-Identifier: MIT
#include "gridparam/CRatioGridHelpDialog.h"

#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/support/Utf8Text.h"

#include <QStringList>

using hostkit::u;

namespace {

// These values repeat the ids of the caption buttons in the ratio grid editor, which passes the
// clicked id on as helpId. Change both enums together, or a button opens an empty dialog.
enum { eHelpBase = 100, eHelpBuy = 101, eHelpSell = 102 };

const int kTextFlags = 0x1021; // Qt::TextWordWrap | Qt::AlignTop | Qt::AlignLeft

// Each entry: four spaces, the label, ": " and the explanation.
const char* const kBaseEntries[] = {
    "    基准价格类型: 选择作为基准的价格,可选昨收价/今开价/最新价. 第n档买入价格 = 基准价格 * (1 - 初始买入比例 - "
    "(n - 1) * 买入每档间距), 第n档卖出价格 = 基准价格 * (1 + 初始卖出比例 + (n - 1) * 卖出每档间距).",
    "    股票池类型: 选择资金账户持仓,以当前资金账户的持仓品种作为股票池; 选择指定股票池,以股票池板块中的品种作为"
    "股票池. 股票池在策略启动时确定.",
    "    股票池板块: 指定作为股票池的板块. 可以是板块列表中的任意板块, 系统板块和自定义板块均可.",
    "    忽略品种板块: 指定一个板块作为例外品种,板块内的品种不进行网格交易.",
    "    仓位复原时间: 指定仓位复原的时间,仓位复原后不会进行新的委托挂单.",
    "    结束前仓位复原: 选择 是,在指定时间恢复本次策略委托的成交差额. 只对本次运行的委托进行轧差; 一天内多次运行"
    "策略时, 复原的是最后一次运行的成交差额. 例如: 最后一次运行中买入成交300股, 卖出成交100股, 则复原时卖出200股.",
    "    仓位复原报价类型: 复原委托的报价类型,可选为最新价,当前对手价,与涨跌停价. 以涨跌停价复原最有把握成交, "
    "但潜在的滑点也最大.",
    "    是否反向挂单: 默认为否. 选择是, 则在价格a产生买入信号时, 同时在 a * (1 + 反向挂单比例%) 挂一笔等量的卖出委托; "
    "产生卖出信号时, 同时在 a * (1 - 反向挂单比例%) 挂一笔等量的买入委托.",
    "    反向挂单比例: 反向挂单的比例,默认为3%.",
    "    最小交易股数: 默认为100股. 股票池中含有科创板股票时应设为200股; 委托股数小于最小交易股数的信号将被忽略.",
    "    是否启用均线控制: 选择是,则只在指定期数的均线 * (1 + 均线比例%)以上价格卖出,在指定期数的均线 * (1 - 均线比例 % )"
    "以下价格买入. 其余信号将被忽略.",
    "    均线比例: 默认为3%. 即均线上下的价格带宽度.",
    "    均线期数: 默认为60.",
};

// With a base price of 10 and the defaults of 3% and 1%, buy level 3 lies at 10 * (1 - 0.03 - 2 *
// 0.01) = 9.5. A step of 150 gives that level 10000 * 1.5^2 = 22500 yuan.
const char* const kBuyEntries[] = {
    "    买入档位数: 默认为3,则最大委托三笔买单.",
    "    初始买入比例: 默认为3%. 第一档买入价格 = 基准价格 * (1 - 初始买入比例).",
    "    初始买入金额: 默认为1万元. 第一档买入10000元市值的股票, 委托股数向下取整; 不足最小交易股数时忽略该信号.",
    "    买入每档间距: 默认为1%. 第n档买入价格 = 基准价格 * (1 - 初始买入比例 - (n - 1) * 买入每档间距).",
    "    买入金额每档比例: 下一档与前一档委托金额的比例. 默认为100%, 即每档委托金额相同; 如填入150, 则第n档委托金额 = "
    "10000 * 1.5^(n - 1)元.",
    "    最大买入跌幅: 默认为10%, 如填入7, 则自昨收价下跌7%时停止发新的买入委托.",
};

// The mirror of the buy table: with a base price of 10 and the same defaults, sell level 3 lies at
// 10 * (1 + 0.03 + 2 * 0.01) = 10.5.
const char* const kSellEntries[] = {
    "    卖出档位数: 默认为3,则最大委托三笔买单.",
    "    初始卖出比例: 默认为3%. 第一档卖出价格 = 基准价格 * (1 + 初始卖出比例).",
    "    初始卖出金额: 默认为1万元. 第一档卖出10000元市值的股票, 委托股数向下取整; 不足最小交易股数时忽略该信号.",
    "    卖出每档间距: 默认为1%. 第n档卖出价格 = 基准价格 * (1 + 初始卖出比例 + (n - 1) * 卖出每档间距).",
    "    卖出金额每档比例: 下一档与前一档委托金额的比例. 默认为100%, 即每档委托金额相同; 如填入150, 则第n档委托金额 = "
    "10000 * 1.5^(n - 1)元.",
    "    最大卖出跌幅: 默认为10%, 如填入7, 则自昨收价上涨7%时停止发新的卖出委托.",
};

// Taking the array by reference lets the compiler deduce N, so an entry added to a table is picked
// up without a count to maintain.
template <size_t N>
QString joinEntries(const char* const (&entries)[N])
{
    QStringList lines;
    for (const char* entry : entries)
        lines << QString::fromUtf8(entry);
    return lines.join('\n');
}

} // namespace

CRatioGridHelpDialog::CRatioGridHelpDialog(QWidget* parent, int helpId)
    : CCommonDialog(parent)
    , m_nHelpId(helpId)
{
}

CRatioGridHelpDialog::~CRatioGridHelpDialog() = default;

void CRatioGridHelpDialog::setHelpText()
{
    switch (m_nHelpId) {
    case eHelpBase:
        m_strHelpText = joinEntries(kBaseEntries);
        break;
    case eHelpBuy:
        m_strHelpText = joinEntries(kBuyEntries);
        break;
    case eHelpSell:
        m_strHelpText = joinEntries(kSellEntries);
        break;
    default:
        m_strHelpText.clear();
        break;
    }
}

void CRatioGridHelpDialog::createUi()
{
    auto* list = new CWidgetList(Qt::Vertical, this);
    list->setMargin(30, 8, 20, 8);
    auto* textRow = new CWidgetList(Qt::Horizontal, list);
    textRow->setMargin(0, 0, 0, 0);
    textRow->setSpacing(0);
    auto* text = new CSimpleTextWidget(m_strHelpText, textRow);
    text->setObjectName("help_text");
    text->setTextFlags(kTextFlags);
    text->setFontKey("fnt_default_normal_fix");
    text->setLineHeight(16);
    textRow->addStretchWidget(text, 1, eAnchorFill, false);
    textRow->addFixedSpace(10);

    auto* ok = new CPushButton("tc_img_btn_dialog_ok_big", 102, 7, 30, 6, 15, list);
    ok->setObjectName("ok_button");
    ok->setFixedSize(80, 30);

    list->addStretchWidget(textRow, 1, eAnchorFill, false);
    list->addFixedSpace(2);
    list->addFixedWidget(ok, eAnchorTrailing, false);
    setInnerWidget(list);

    setTitle(u("参数说明"));
    if (m_nHelpId == eHelpBase)
        setFixedSize(700, 700);
    else
        setFixedSize(600, 400);
}

// SPDX-License-Identifier: MIT
#include "gridparam/CEnhanceGridHelpTexts.h"

namespace {

using Block = CGridHelpBlockList::Block;

// The braces fill Block by position, the text and then two flags, so the helpers depend on the
// field order of Block. title and ruleTitle set the same pair; only their use differs.
Block title(const char* text) { return {QString::fromUtf8(text), true, true}; }
Block rule(const char* text) { return {QString::fromUtf8(text), false, true}; }
Block ruleTitle(const char* text) { return {QString::fromUtf8(text), true, true}; }
Block section(const char* text) { return {QString::fromUtf8(text), true, false}; }
Block body(const char* text) { return {QString::fromUtf8(text), false, false}; }

} // namespace

std::vector<CGridHelpBlockList::Block> CEnhanceGridHelpTexts::blocks(EVersion version)
{
    // Any value other than eV2 gets the V1 texts.
    const bool v2 = version == eV2;
    std::vector<Block> blocks;
    blocks.push_back(title(v2 ? "增强网格策略V2使用须知" : "增强网格策略使用须知"));
    blocks.push_back(rule("——————策略说明——————"));
    // The indent is part of the text: two full-width spaces at its start.
    blocks.push_back(body("　　网格策略通过设定好的参数进行重复的高抛低吸操作，赚取价差，同时降低持仓成本，"
                          "是适用于震荡行情的经典交易策略。"));
    if (v2) {
        blocks.push_back(body("　　增强网格交易在网格策略的基础上，支持两融交易，增加了交易滑点，"
                              "并且买入和卖出可以分别设置基准价差和网格间距。"));
    } else {
        blocks.push_back(body("　　增强网格交易在网格策略的基础上支持两融交易，增加了交易滑点，"
                              "并且买入和卖出可以分别设置基准价差和网格间距。"));
        blocks.push_back(body("　　详细说明参考平台帮助的增强网格策略说明。"));
    }
    blocks.push_back(ruleTitle("——————参数说明——————"));

    blocks.push_back(section("【交易方式】"));
    blocks.push_back(body("当资金账号为两融账号时，可在下拉框中选择交易方式："));
    blocks.push_back(body("担保品买卖：使用担保品买卖指令进行交易"));
    blocks.push_back(body("两融买卖：使用融资买入和卖券还款指令进行交易"));

    blocks.push_back(section("【基础参数】"));
    blocks.push_back(body("交易滑点：为保证成交，可设置交易滑点。初始下达或补全委托队列时，买入委托在按基准价格和"
                          "网格间距算出的价格上加一个滑点报价，卖出委托在该价格上减一个滑点报价。"));
    blocks.push_back(body("结束前仓位复原：设置是否在收盘前进行恢复初始仓位，仓位复原的基准是当前交易日的初始持仓数量。"));
    blocks.push_back(body("仓位复原报价方式：仓位复原委托的报价方式。复原委托只在仓位复原时间下达，不一定能够成交，"
                          "建议选择“对手价”。"));
    blocks.push_back(body("仓位复原时间：支持自定义设置仓位复原时间。 "));
    if (v2) {
        blocks.push_back(body("最大买卖笔数偏差："));
        // Traced with the limit of 2: 3 buys against 1 sell differ by 2 and are still within it; a
        // 4th buy makes the difference 3, which is over.
        blocks.push_back(body("当买卖成交相差次数大于设置的最大买卖笔数偏差时，即视为超过偏差。以最大买卖笔数偏差为2为例："
                              "买入成交次数减卖出成交次数大于2时为买入超过偏差，卖出成交次数减买入成交次数大于2时"
                              "为卖出超过偏差。"));
        blocks.push_back(body("　　买入超过最大买卖偏差后，撤所有买，撤最远端卖，并以成交价加买入基准价差挂一笔卖单；"
                              "此后每成交一笔卖出，补挂一笔买单；每再成交一笔买入，同样撤一笔卖单并挂一笔卖单。"
                              "买卖偏差回到0时，一次性补全所有买单。"));
        blocks.push_back(body("　　卖出超过最大买卖偏差后，撤所有卖，撤最远端买，并以成交价减卖出基准价差挂一笔买单；"
                              "此后每成交一笔买入，补挂一笔卖单；每再成交一笔卖出，同样撤一笔买单并挂一笔买单。"
                              "买卖偏差回到0时，一次性补全所有卖单。"));
    } else {
        // This cannot be merged with the V2 text: here going over the limit ends the placing and
        // cancelling of orders, apart from the restore before the end, while V2 goes on and
        // refills at a difference of 0.
        blocks.push_back(body("最大买卖笔数偏差：当卖出成交笔数比买入成交笔数多出的笔数超过该偏差时，撤销所有未成交的"
                              "卖出委托；买入成交笔数比卖出成交笔数多出的笔数超过该偏差时，撤销所有未成交的买入委托。"
                              "此后除结束前仓位复原外，不再进行任何挂单和撤单。"));
    }

    blocks.push_back(section("【买入参数】"));
    blocks.push_back(body("基准价格：执行买入委托的初始基准价格，也就是初始委买队列的最高价格。"));
    blocks.push_back(body("委买最低价：限定委托买入最低的价格。"));
    blocks.push_back(body("单笔大小：委买队列的单笔委托股数。"));
    blocks.push_back(body("单向笔数：委买队列的委托笔数，即买入方向的网格数量。每成交一笔买入后，按网格间距补全委买队列，"
                          "使委托笔数保持不变。"));
    // For example, a base price of 10 yuan and 0.5 percent give a spread of 0.05 yuan, so a buy
    // filled at 10.00 is answered by a sell at 10.05.
    blocks.push_back(body("基准价差单位：可选择“元”或“百分比”作为基准价差的计算单位，当单元为“百分比”"
                          "时，基准价差=基准价格*百分比。"));
    blocks.push_back(body("基准价差：买入成交一笔后，以成交价格加上基准价差作为委托价格，下达一笔反向卖出委托。"));
    blocks.push_back(body("网格间距单位：可选择“元”或“百分比”作为网格间距的计算单位，当单元为“百分比”"
                          "时，网格间距=基准价格*百分比。"));
    blocks.push_back(body("网格间距：初始下达买入委托，或发生成交补全买入委托队列时，使用的价格间距。"));

    // Mirrors the buy section row by row with the directions turned round: a sell filled at 10.00
    // with a spread of 0.05 is answered by a buy at 9.95. A change to one section usually needs
    // its twin here.
    blocks.push_back(section("【卖出参数】"));
    blocks.push_back(body("基准价格：执行卖出委托的初始基准价格，也就是初始委卖队列的最低价格。"));
    blocks.push_back(body("委卖最高价：委托卖出最高的价格。"));
    blocks.push_back(body("单笔大小：委卖队列的单笔委托股数。"));
    blocks.push_back(body("单向笔数：委卖队列的委托笔数，即卖出方向的网格数量。每成交一笔卖出后，按网格间距补全委卖队列，"
                          "使委托笔数保持不变。"));
    blocks.push_back(body("基准价差单位：可选择“元”或“百分比”作为基准价差的计算单位，当单元为“百分比”"
                          "时，基准价差=基准价格*百分比。"));
    blocks.push_back(body("基准价差：卖出成交一笔后，以成交价格减去基准价差作为委托价格，下达一笔反向买入委托。"));
    blocks.push_back(body("网格间距单位：可选择“元”或“百分比”作为网格间距的计算单位，当单元为“百分比”"
                          "时，网格间距=基准价格*百分比。"));
    blocks.push_back(body("网格间距：初始下达卖出委托，或发生成交补全卖出委托队列时，使用的价格间距。"));
    return blocks;
}

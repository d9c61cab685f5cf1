// SPDX-License-Identifier: MIT
#include "common/TestText.h"
#include "tests/gridparam/HelpDialogChecks.h"

#include "gridparam/CEnhanceGridHelpDialog.h"

namespace {

using testhost::u;

} // namespace

TEST(EnhanceGridHelpDialog, ShowsEveryBlockInOneScrolledColumn)
{
    CEnhanceGridHelpDialog dialog;
    helpchecks::expectScrolledHelp(dialog);
}

TEST(EnhanceGridHelpDialog, BlocksInOrderWithTheirFontsAndAlignment)
{
    CEnhanceGridHelpDialog dialog;
    const auto blocks = helpchecks::blocks(dialog);
    // The checks below index up to the 34th block, so a wrong count must end the test here.
    ASSERT_EQ(blocks.size(), 34u);

    // Blocks quoted word for word, by their position (from 1).
    const std::pair<int, const char*> quoted[] = {
        {1, "增强网格策略使用须知"},
        {2, "——————策略说明——————"},
        {5, "　　详细说明参考平台帮助的增强网格策略说明。"},
        {6, "——————参数说明——————"},
        {7, "【交易方式】"},
        {10, "两融买卖：使用融资买入和卖券还款指令进行交易"},
        {13, "结束前仓位复原：设置是否在收盘前进行恢复初始仓位，仓位复原的基准是当前交易日的初始持仓数量。"},
        {15, "仓位复原时间：支持自定义设置仓位复原时间。 "},
        {22, "基准价差单位：可选择“元”或“百分比”作为基准价差的计算单位，当单元为“百分比”时，基准价差=基准价格*百分比。"},
        {26, "【卖出参数】"},
        {34, "网格间距：初始下达卖出委托，或发生成交补全卖出委托队列时，使用的价格间距。"},
    };
    // Positions count from 1 and the vector from 0, hence the minus one; the bare indexes further
    // down already count from 0, so blocks[2] is block 3.
    for (const auto& block : quoted)
        EXPECT_EQ(blocks[block.first - 1]->text(), u(block.second)) << block.first;
    // Paragraphs given by their opening.
    EXPECT_TRUE(blocks[2]->text().startsWith(u("　　网格策略通过设定好的参数进行重复的高抛低吸操作，赚取价差，")));
    EXPECT_TRUE(blocks[3]->text().startsWith(u("　　增强网格交易在网格策略的基础上支持两融交易，")));
    EXPECT_TRUE(blocks[11]->text().startsWith(u("交易滑点：为保证成交，可设置交易滑点。")));
    EXPECT_TRUE(blocks[15]->text().startsWith(u("最大买卖笔数偏差：")));
    EXPECT_TRUE(blocks[31]->text().startsWith(u("基准价差：卖出成交一笔后，")));
    EXPECT_EQ(blocks[30]->text(), blocks[21]->text()) << "the sell side repeats the unit explanations";

    for (size_t i = 0; i < blocks.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const bool heading = number == 1 || number == 6 || number == 7 || number == 11 || number == 17 || number == 26;
        // Heading font and centring are independent: block 2 is centred in the body font, while
        // block 7 has the heading font but is not centred.
        const bool centred = number == 1 || number == 2 || number == 6;
        EXPECT_EQ(helpchecks::hasHeadingFont(blocks[i]), heading) << number;
        EXPECT_EQ(blocks[i]->textFlags(), centred ? 0x1084 : 0x1000) << number;
    }
}

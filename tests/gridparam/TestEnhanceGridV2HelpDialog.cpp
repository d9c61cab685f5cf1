// SPDX-License-Identifier: MIT
#include "common/TestText.h"
#include "tests/gridparam/HelpDialogChecks.h"

#include "gridparam/CEnhanceGridV2HelpDialog.h"

#include <QStringList>

namespace {

using testhost::u;

} // namespace

TEST(EnhanceGridV2HelpDialog, ShowsEveryBlockInOneScrolledColumn)
{
    CEnhanceGridV2HelpDialog dialog;
    helpchecks::expectScrolledHelp(dialog);
}

TEST(EnhanceGridV2HelpDialog, DiffersFromV1InHeadingIntroductionAndCountDeviation)
{
    CEnhanceGridV2HelpDialog dialog;
    const auto blocks = helpchecks::blocks(dialog);
    // Stops the test on a wrong count, because the fixed indexes below would otherwise reach past
    // the list or hit other blocks.
    ASSERT_EQ(blocks.size(), 36u) << "no platform reference; the count deviation in four blocks";
    QStringList texts;
    for (CSimpleTextWidget* block : blocks)
        texts << block->text();

    EXPECT_EQ(texts[0], u("增强网格策略V2使用须知"));
    EXPECT_TRUE(helpchecks::hasHeadingFont(blocks[0]));
    EXPECT_TRUE(texts[3].startsWith(u("　　增强网格交易在网格策略的基础上，支持两融交易，")));
    EXPECT_TRUE(texts.filter(u("详细说明参考平台帮助")).isEmpty());

    const int deviation = texts.indexOf(u("最大买卖笔数偏差："));
    // The neighbours are checked relative to this index, so it must be right before they are read.
    ASSERT_EQ(deviation, 14);
    EXPECT_TRUE(texts[deviation - 1].startsWith(u("仓位复原时间：")));
    EXPECT_TRUE(texts[deviation + 1].startsWith(u("当买卖成交相差次数大于设置的最大买卖笔数偏差时")));
    EXPECT_TRUE(texts[deviation + 2].startsWith(u("　　买入超过最大买卖偏差后，撤所有买，撤最远端卖，")));
    EXPECT_TRUE(texts[deviation + 3].startsWith(u("　　卖出超过最大买卖偏差后，撤所有卖，撤最远端买，")));
    EXPECT_EQ(texts[deviation + 4], u("【买入参数】"));
    for (int i = deviation; i <= deviation + 3; ++i)
        EXPECT_EQ(blocks[i]->textFlags(), 0x1000) << i;
    EXPECT_EQ(texts.last(), u("网格间距：初始下达卖出委托，或发生成交补全卖出委托队列时，使用的价格间距。"));
}

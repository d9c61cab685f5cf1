// SPDX-License-Identifier: MIT
#include "hostapi/kit/panels/CVolRateHelpDialog.h"

#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/support/Utf8Text.h"

using hostkit::u;

CVolRateHelpDialog::CVolRateHelpDialog(QWidget* parent)
    : CCommonDialog(parent)
{
    auto* list = new CWidgetList(Qt::Vertical, this);
    list->setMargin(16, 12, 16, 12);
    list->setSpacing(10);
    auto* text = new CSimpleTextWidget(helpText(), list);
    text->setObjectName("help_text");
    text->setTextFlags(Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop);
    text->setFontKey("fnt_default_normal_fix");
    text->setLineHeight(20);
    text->setFixedWidth(328);
    text->setFixedHeight(text->heightForWidth(328));
    list->addFixedWidget(text, eAnchorLeading);

    auto* row = new CWidgetList(Qt::Horizontal, list);
    row->setMargin(0, 0, 0, 0);
    auto* ok = new CPushButton("tc_img_btn_dialog_ok_big", eIdDialogOk, row);
    ok->setObjectName("help_ok_button");
    ok->setFixedSize(80, 30);
    ok->setFocusPolicy(Qt::NoFocus);
    row->addStretchSpace(1);
    row->addFixedWidget(ok, eAnchorCenter);
    list->addFixedWidget(row, eAnchorFill);
    setInnerWidget(list);

    setTitle(u("最大成交比例"));
    setCloseEnabled(true);
    setModal(false);
    setFixedSize(360 + 2 * frameWidth(), titleBarHeight() + text->height() + 30 + 34 + 2 * frameWidth());
}

CVolRateHelpDialog::~CVolRateHelpDialog() = default;

QString CVolRateHelpDialog::helpText()
{
    return QString::fromUtf8(
        "最大成交比例限制回测中每根K线上策略委托可以成交的数量：可成交数量 = 该K线的成交量 × 最大成交比例。"
        "超出的部分在该K线上不成交。\n"
        "例如设为 25%，某根K线成交 10000 股时，策略在这根K线上最多成交 2500 股。"
        "设为 100% 表示不限制，委托数量不超过K线成交量即可全部成交。");
}

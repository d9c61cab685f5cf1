// SPDX-License-Identifier: MIT
#include "gridparam/CGridHelpBlockList.h"

#include "hostapi/kit/CCommonDialog.h"
#include "hostapi/kit/CScrollArea.h"
#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"

namespace {

const int kCentredFlags = 0x1084; // Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignVCenter
const int kLeftFlags = 0x1000;    // Qt::TextWordWrap
const int kLeftMargin = 20;
const int kRightInset = 3;

} // namespace

void CGridHelpBlockList::install(CCommonDialog* dialog, const std::vector<Block>& blocks)
{
    const int frame = dialog->frameWidth();
    const int titleBar = dialog->titleBarHeight();

    auto* list = new CWidgetList(Qt::Vertical, dialog);
    auto* scroll = new CScrollArea(dialog);
    scroll->setObjectName("help_scroll_area");
    scroll->setBackgroundColorKey("clr_algohelp_background");
    scroll->setFixedHeight(dialog->height() - titleBar - (2 * frame + 2));

    // The blocks are `width` wide. The scroll area keeps its bar beside the
    // viewport, so the list is as wide as the viewport: the left margin, the
    // blocks and a small inset before the bar.
    const int bar = scroll->scrollBarWidth();
    const int width = dialog->width() - 22 - (bar + kRightInset);
    list->setMargin(kLeftMargin, 4, kRightInset, 4);
    list->setSpacing(4);
    list->setFixedWidth(kLeftMargin + width + kRightInset);

    for (const Block& block : blocks) {
        auto* text = new CSimpleTextWidget(block.text, list);
        text->setObjectName("help_block");
        text->setFontKey(block.heading ? "fnt_export_text" : "fnt_default_normal_fix");
        text->setTextFlags(block.centred ? kCentredFlags : kLeftFlags);
        text->setFixedSize(width, text->heightForWidth(width));
        list->addFixedWidget(text, eAnchorCenter, false);
    }
    list->addFixedSpace(2);
    auto* ok = new CPushButton("tc_img_btn_dialog_ok_big", 102, 7, 30, 6, 15, list);
    ok->setObjectName("ok_button");
    ok->setFixedSize(80, 30);
    list->addFixedWidget(ok, eAnchorTrailing, false);
    list->updateList();
    list->resize(list->width(), list->sizeHint().height());

    scroll->setWidget(list);
    dialog->setContentWidget(scroll, frame, titleBar + frame, frame, frame, true);
}

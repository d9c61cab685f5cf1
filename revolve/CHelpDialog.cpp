// SPDX-License-Identifier: MIT
#include "revolve/CHelpDialog.h"

#include "hostapi/kit/CWidgetList.h"
#include "hostapi/kit/controls/CImageWidget.h"
#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/kit/controls/CSimpleTextWidget.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/support/Utf8Text.h"

#include <QPainter>

using hostkit::u;

CHelpDialog::CHelpDialog(QWidget* parent, QString text)
    : CCommonDialog(parent)
    , m_strText(std::move(text))
{
    createUi();
    setFixedSize(480 + 2 * frameWidth(), 190 + titleBarHeight() + 2 * frameWidth());
    setTitle(u("帮助"));
}

CHelpDialog::~CHelpDialog() = default;

void CHelpDialog::createUi()
{
    auto* outer = new CWidgetList(Qt::Vertical, this);
    outer->setMargin(30, 8, 20, 8);

    auto* body = new CWidgetList(Qt::Horizontal, outer);
    body->setMargin(0, 0, 0, 0);
    body->setSpacing(0);
    auto* iconColumn = new CWidgetList(Qt::Vertical, body);
    iconColumn->setMargin(0, 0, 0, 0);
    iconColumn->setSpacing(0);
    iconColumn->setFixedWidth(40);
    iconColumn->addFixedSpace(20);
    iconColumn->addFixedWidget(new CImageWidget(0, "tc_img_dialog_information", iconColumn), eAnchorFill);
    iconColumn->addStretchSpace(1);

    auto* text = new CSimpleTextWidget(m_strText, body);
    text->setObjectName("help_text");
    text->setTextFlags(0x1021); // word wrap, left, top
    text->setFontKey("fnt_default_normal_fix");
    text->setLineHeight(16);

    body->addFixedWidget(iconColumn, eAnchorFill);
    // Only the text stretches, so it takes the width left by the 40 pixel icon column and the 10
    // pixel gap.
    body->addStretchWidget(text, 1, eAnchorFill);
    body->addFixedSpace(10);

    auto* okButton = new CPushButton("tc_img_btn_dialog_ok_big", eIdDialogOk, 7, 30, 6, 15, outer);
    okButton->setObjectName("help_ok_button");
    okButton->setFixedSize(80, 30);

    outer->addStretchWidget(body, 1, eAnchorFill);
    outer->addFixedSpace(2);
    outer->addFixedWidget(okButton, eAnchorTrailing);
    setInnerWidget(outer);
}

void CHelpDialog::paintEvent(QPaintEvent* event)
{
    // The base paints first; the fill then covers what it drew within maskRect().
    CCommonDialog::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(maskRect(), CUiResource::instance()->getColor("clr_global_panel_bg"));
}

// SPDX-License-Identifier: MIT
#include "gridparam/CEnhanceGridV2HelpDialog.h"

#include "gridparam/CEnhanceGridHelpTexts.h"
#include "gridparam/CGridHelpBlockList.h"
#include "hostapi/support/Utf8Text.h"

using hostkit::u;

CEnhanceGridV2HelpDialog::CEnhanceGridV2HelpDialog(QWidget* parent)
    : CCommonDialog(parent)
{
    // The body is laid out for the final size, so the size comes first.
    setTitle(u("参数说明"));
    setFixedSize(700, 700);
    CGridHelpBlockList::install(this, CEnhanceGridHelpTexts::blocks(CEnhanceGridHelpTexts::eV2));
}

CEnhanceGridV2HelpDialog::~CEnhanceGridV2HelpDialog() = default;

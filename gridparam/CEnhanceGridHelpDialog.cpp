// SPDX-License-Identifier: MIT
#include "gridparam/CEnhanceGridHelpDialog.h"

#include "gridparam/CEnhanceGridHelpTexts.h"
#include "gridparam/CGridHelpBlockList.h"
#include "hostapi/support/Utf8Text.h"

using hostkit::u;

CEnhanceGridHelpDialog::CEnhanceGridHelpDialog(QWidget* parent)
    : CCommonDialog(parent)
{
    // The body is laid out for the final size, so the size comes first.
    setTitle(u("参数说明"));
    setFixedSize(700, 700);
    CGridHelpBlockList::install(this, CEnhanceGridHelpTexts::blocks(CEnhanceGridHelpTexts::eV1));
}

CEnhanceGridHelpDialog::~CEnhanceGridHelpDialog() = default;

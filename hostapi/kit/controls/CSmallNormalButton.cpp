// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CSmallNormalButton.h"

CSmallNormalButton::CSmallNormalButton(int id, bool checkable, int buttonType, QWidget* parent)
    : CPushButton(id, parent)
{
    // The host passes true for plain action buttons; only an explicit toggle
    // type would make a button checkable, which none of our callers use.
    Q_UNUSED(checkable);
    setProperty("kitStyle", QString::fromLatin1(buttonType == 1 ? "normal" : "neutral"));
}

CSmallNormalButton::~CSmallNormalButton() = default;

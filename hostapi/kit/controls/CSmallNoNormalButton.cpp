// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CSmallNoNormalButton.h"

CSmallNoNormalButton::CSmallNoNormalButton(int id, bool hoverOnly, QWidget* parent, bool toggle)
    : CPushButton(id, parent)
{
    Q_UNUSED(hoverOnly);
    Q_UNUSED(toggle);
    setProperty("kitStyle", QString::fromLatin1("nonormal"));
}

CSmallNoNormalButton::~CSmallNoNormalButton() = default;

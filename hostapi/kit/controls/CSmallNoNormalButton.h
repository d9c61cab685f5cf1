// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/support/HostApiExport.h"

// The kit's small outlined text button (secondary actions, tool bars). Delivers
// event 5 on click.
class HOSTAPI_EXPORT CSmallNoNormalButton : public CPushButton
{
    Q_OBJECT

public:
    // `hoverOnly` and `toggle` select host face variants; the stand-in has one face.
    CSmallNoNormalButton(int id, bool hoverOnly, QWidget* parent = nullptr, bool toggle = false);
    ~CSmallNoNormalButton() override;
};

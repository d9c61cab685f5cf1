// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/controls/CPushButton.h"
#include "hostapi/support/HostApiExport.h"

// The kit's small filled text button (dialog actions such as "确定", tool-bar
// actions of client type 3). Delivers event 5 on click.
class HOSTAPI_EXPORT CSmallNormalButton : public CPushButton
{
    Q_OBJECT

public:
    // `checkable` makes it a toggle; `buttonType` 1 is the accent face, any
    // other value the neutral face.
    CSmallNormalButton(int id, bool checkable, int buttonType, QWidget* parent = nullptr);
    ~CSmallNormalButton() override;
};

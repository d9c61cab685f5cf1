// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CCustomDialog.h"
#include "hostapi/kit/theme/CUiResourceChangeHandler.h"
#include "hostapi/support/HostApiExport.h"

// The dialog base of the module's dialogs: the kit frame with title bar and
// close button, event delivery and the theme hook. Run it with exec().
class HOSTAPI_EXPORT CCommonDialog : public CCustomDialog, public CUiResourceChangeHandler
{
    Q_OBJECT

public:
    explicit CCommonDialog(QWidget* parent = nullptr);
    ~CCommonDialog() override;
};

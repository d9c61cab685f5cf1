// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CCommonDialog.h"
#include "hostapi/support/HostApiExport.h"

// The host's help on the maximum deal ratio of a back-test: a small
// non-modal window that the back-test panel shows beside its cell with show().
// "确定" (id 102) and the close button hide it; it lives as long as its parent.
class HOSTAPI_EXPORT CVolRateHelpDialog : public CCommonDialog
{
    Q_OBJECT

public:
    explicit CVolRateHelpDialog(QWidget* parent = nullptr);
    ~CVolRateHelpDialog() override;

    // The help text shown.
    static QString helpText();
};

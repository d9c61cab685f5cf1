// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

// Receives the host's theme changes. The stand-in has one theme and never
// switches, so the hook exists for the classes that override it.
class HOSTAPI_EXPORT CUiResourceChangeHandler
{
public:
    virtual ~CUiResourceChangeHandler();

    // Called after the host switched its theme; widgets re-read colours and fonts.
    virtual void onUiResourceChanged();
};

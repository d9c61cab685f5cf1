// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QUrl>

#include <functional>

// The kit's way to open a folder or file in the desktop's own program
// (QDesktopServices::openUrl). While a responder is set nothing is opened and
// the responder receives the URL (tests, the shell's screenshot mode).
class HOSTAPI_EXPORT CDesktopServices
{
public:
    using Responder = std::function<bool(const QUrl& url)>;

    // True when the desktop took the URL.
    static bool openUrl(const QUrl& url);
    // Installs the responder; an empty function opens for real again.
    static void setResponder(Responder responder);
};

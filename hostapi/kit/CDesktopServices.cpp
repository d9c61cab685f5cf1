// SPDX-License-Identifier: MIT
#include "hostapi/kit/CDesktopServices.h"

#include <QDesktopServices>

namespace {

CDesktopServices::Responder& responder()
{
    static CDesktopServices::Responder current;
    return current;
}

} // namespace

bool CDesktopServices::openUrl(const QUrl& url)
{
    if (responder())
        return responder()(url);
    return QDesktopServices::openUrl(url);
}

void CDesktopServices::setResponder(Responder answer)
{
    responder() = std::move(answer);
}

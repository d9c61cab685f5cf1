// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace hostkit {

// A UTF-8 literal as QString. The kit's and the module's texts (titles,
// labels, messages) are Chinese literals in UTF-8 source; a file that shows
// them says `using hostkit::u;` and writes u("确定").
inline QString u(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace hostkit

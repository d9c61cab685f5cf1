#pragma once

#include <QString>

namespace testhost {

// A UTF-8 literal as QString: the module's texts are Chinese.
inline QString u(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace testhost

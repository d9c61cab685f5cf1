// SPDX-License-Identifier: MIT
#include "hostapi/files/CellText.h"

#include <charconv>
#include <cmath>

QString cellNumberText(double value)
{
    if (std::isnan(value) || std::isinf(value))
        return QString();
    if (value == 0.0)
        return QStringLiteral("0"); // also -0.0
    char buffer[64];
    const double magnitude = std::fabs(value);
    // Fixed notation where a spreadsheet shows it; the exponent form only
    // for very large or very small numbers, where fixed would be long.
    const std::chars_format format =
        magnitude >= 1e-6 && magnitude < 1e21 ? std::chars_format::fixed : std::chars_format::general;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    if (result.ec != std::errc())
        return QString::number(value, 'g', 17);
    return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

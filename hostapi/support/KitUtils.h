// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <string>

// Text and number helpers of the host kit.

// A UTF-8 std::string as a QString (host records keep their texts in UTF-8).
HOSTAPI_EXPORT QString sToQs(const std::string& text);

// A QString as UTF-8 std::string, the inverse of sToQs.
HOSTAPI_EXPORT std::string qsToS(const QString& text);

// Flags of formatDoubleNumber.
enum EFormatNumberFlag {
    eFormatNoFlags = 0,
    eFormatThousands = 0x1, // group the integer part by thousands
};

// `value` with `decimals` decimals. `flags` are EFormatNumberFlag bits;
// `showPlus` puts a "+" before positive values. A value that cannot be shown
// (NaN, infinite) gives `invalidText`.
HOSTAPI_EXPORT QString formatDoubleNumber(double value, int decimals, int flags, bool showPlus,
                                          const QString& invalidText);

// Number of decimals needed to show prices on a grid of `tick` (0.01 gives 2,
// 0.2 gives 1, 1 gives 0, 0.0001 gives 4). Ticks of zero or below give 2.
HOSTAPI_EXPORT int priceTick2Precision(double tick);

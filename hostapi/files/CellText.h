// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

// The text of a workbook's number cell as a trader typed it: the shortest
// decimal that reads back as the same double, without exponent in the usual
// range ("500", not "500.0"; "100.9" stays "100.9"; 1e6 is "1000000").
HOSTAPI_EXPORT QString cellNumberText(double value);

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>
#include <QtGlobal>

// The name of the host's run period i (0 to 16): "1分钟" ... "年线" for the
// thirteen fixed lengths, then "分笔", "多日线", "多分钟线", "多小时线" for the
// host's period codes 10, 11, 13 and 0. Empty outside 0 to 16.
HOSTAPI_EXPORT QString getCycleName(int i);
// The host's period code of period i (0 to 16): the length in seconds for
// the fixed lengths, then 10, 11, 13 and 0; -1 outside 0 to 16.
HOSTAPI_EXPORT qint64 getCyclePeriod(int i);
// The index i of the period whose code is `period`; -1 when no period has it.
HOSTAPI_EXPORT int cycleIndexOf(qint64 period);

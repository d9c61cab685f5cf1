// SPDX-License-Identifier: MIT
#include "hostapi/support/CycleName.h"

#include <iterator>

QString getCycleName(int i)
{
    static const char* const names[] = {
        "1分钟", "3分钟", "5分钟", "10分钟", "15分钟", "30分钟", "1小时", "日线", "周线",
        "月线", "季线", "半年线", "年线", "分笔", "多日线", "多分钟线", "多小时线",
    };
    if (i < 0 || i >= static_cast<int>(std::size(names)))
        return QString();
    return QString::fromUtf8(names[i]);
}

namespace {

const qint64 kPeriods[] = {60,      180,     300,      600,      900, 1800, 3600, 86400, 604800,
                           2592000, 7776000, 15552000, 31536000, 10,  11,   13,   0};

} // namespace

qint64 getCyclePeriod(int i)
{
    if (i < 0 || i >= static_cast<int>(std::size(kPeriods)))
        return -1;
    return kPeriods[i];
}

int cycleIndexOf(qint64 period)
{
    // The codes are distinct, so the first match is the only one; code 0 gives index 16, not -1.
    for (int i = 0; i < static_cast<int>(std::size(kPeriods)); ++i) {
        if (kPeriods[i] == period)
            return i;
    }
    return -1;
}

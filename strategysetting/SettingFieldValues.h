// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/controls/CComboBox.h"

#include <QTime>
#include <QtGlobal>

#include <algorithm>

// How the strategy setting dialog and the strategy panel turn record values
// into control values and back: combo entries by item data, balance times, the
// limits of their integer edits and the credit trade type's entry.
namespace settingfield {

// Index of the first entry whose item data equals `data`, -1 when none has.
inline int indexOfData(const CComboBox* combo, qint64 data)
{
    for (int i = 0; i < combo->count(); ++i) {
        const QVariant item = combo->itemData(i);
        if (item.isValid() && item.toLongLong() == data)
            return i;
    }
    return -1;
}

// Selects the entry with that item data; no match keeps the current entry.
inline void selectData(CComboBox* combo, qint64 data)
{
    const int index = indexOfData(combo, data);
    if (index >= 0)
        combo->setCurrentIndex(index);
}

// hour * 100 + minute, and back. A value below 0 means 14:45, and so does one
// that is no time of day: a time edit ignores an invalid time and would go on
// showing the trade it showed before.
inline QTime balanceTime(int value)
{
    const QTime time = value < 0 ? QTime() : QTime(value / 100, value % 100);
    return time.isValid() ? time : QTime(14, 45);
}

inline int timeValue(const QTime& time)
{
    return time.hour() * 100 + time.minute();
}

// A stored limit as the integer edits hold it (0 to 2147483647): values
// beyond are clamped, never wrapped.
inline int clampToEdit(double value)
{
    if (!(value > 0)) // also NaN
        return 0;
    return value >= 2147483647.0 ? 2147483647 : static_cast<int>(value);
}

inline int clampToEdit(qint64 value)
{
    return static_cast<int>(std::min<qint64>(std::max<qint64>(value, 0), 2147483647));
}

// The credit trade-type entry of a stored credit trade type (1 to 3; 0 counts
// as 1), -1 for any other value.
inline int creditTradeTypeIndex(int tradeType)
{
    switch (tradeType) {
    case 0:
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return -1;
    }
}

} // namespace settingfield

// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What a kit table delivers with event 52 when the user commits a cell edit:
// the event's data points to one of these for the time of the delivery. The
// cell already holds the new text when the owner sees the notice.
struct CTableEditNotice {
    int m_nRow = -1;    // row id (IBaseTable::rowID), not the row index
    int m_nColumn = -1;
    QString m_strText;  // the text the user committed
};

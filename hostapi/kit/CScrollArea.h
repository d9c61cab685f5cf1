// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QScrollArea>

// The kit's scroll area: a frameless QScrollArea that scrolls its widget
// vertically on a theme background. The widget keeps the size its owner gives
// it (no resizing to the viewport); the vertical bar appears beside it when the
// widget is taller than the area.
class HOSTAPI_EXPORT CScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit CScrollArea(QWidget* parent = nullptr);
    ~CScrollArea() override;

    // Paints the area behind the widget with the theme colour `key`.
    void setBackgroundColorKey(const QString& key);
    QString backgroundColorKey() const { return m_strBackgroundKey; }

    // Width of the vertical scroll bar in pixels (the theme's, once the style
    // sheet is applied), so that owners can size the widget to the viewport.
    int scrollBarWidth() const;

private:
    QString m_strBackgroundKey;
};

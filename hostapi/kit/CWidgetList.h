// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QWidget>

class QBoxLayout;

// Where a widget sits across a widget list (vertically in a horizontal list,
// horizontally in a vertical one).
enum EWidgetAnchor {
    eAnchorLeading = 0,  // top, or left
    eAnchorCenter = 1,   // centred across the list
    eAnchorTrailing = 2, // bottom, or right
    eAnchorFill = 3,     // stretched across the whole list
};

// The kit's layout row or column: widgets, fixed spaces and stretches in one
// direction. Panels build their layout from nested lists; the top list becomes
// the panel's content. Fixed widgets and spaces keep their place from the
// start of the list: length that no stretch takes stays free at the end.
class HOSTAPI_EXPORT CWidgetList : public QWidget
{
    Q_OBJECT

public:
    explicit CWidgetList(Qt::Orientation orientation, QWidget* parent = nullptr);
    ~CWidgetList() override;

    Qt::Orientation orientation() const { return m_eOrientation; }

    void setMargin(int left, int top, int right, int bottom);
    void setSpacing(int spacing);

    // Adds a widget that keeps its own length along the list. The list becomes
    // its parent. `reserved` is accepted for the host's signature and unused.
    void addFixedWidget(QWidget* widget, int anchor, bool reserved = false);
    // Adds a widget that takes a share `stretch` of the free length.
    void addStretchWidget(QWidget* widget, int stretch, int anchor, bool reserved = false);
    void addFixedSpace(int pixels);
    void addStretchSpace(int stretch);

    // Recomputes the list's geometry after widgets were shown, hidden or resized.
    void updateWidgetLength();
    // Same as updateWidgetLength, under the name some callers use.
    void updateList() { updateWidgetLength(); }

private:
    Qt::Alignment alignmentFor(int anchor) const;
    // Index before the tail spacer, where the next item goes.
    int insertIndex() const;

    Qt::Orientation m_eOrientation;
    QBoxLayout* m_pLayout;
};

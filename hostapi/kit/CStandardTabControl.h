// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QTabWidget>

class QIcon;

// The kit's tab control: pages under a row of tabs. Tabs can be hidden (the
// page stays and is reached again when its tab is shown) and activated from
// code.
class HOSTAPI_EXPORT CStandardTabControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit CStandardTabControl(QWidget* parent = nullptr);
    ~CStandardTabControl() override;

    // Adds a page under a tab titled `title`; the control owns the page.
    // `icon` may be null. Returns the tab's index.
    int addTabWidget(const QString& title, QWidget* page, const QIcon* icon);
    void setTabHidden(int index, bool hidden);
    bool isTabHidden(int index) const;
    // Shows the page of the tab (it is shown first when hidden).
    void activateTab(int index);
};

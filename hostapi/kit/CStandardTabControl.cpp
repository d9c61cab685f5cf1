// SPDX-License-Identifier: MIT
#include "hostapi/kit/CStandardTabControl.h"

#include <QIcon>
#include <QTabBar>

CStandardTabControl::CStandardTabControl(QWidget* parent)
    : QTabWidget(parent)
{
    setDocumentMode(false);
    tabBar()->setDrawBase(false);
    tabBar()->setExpanding(false);
    setUsesScrollButtons(true);
}

CStandardTabControl::~CStandardTabControl() = default;

int CStandardTabControl::addTabWidget(const QString& title, QWidget* page, const QIcon* icon)
{
    if (!page)
        return -1;
    return icon ? addTab(page, *icon, title) : addTab(page, title);
}

void CStandardTabControl::setTabHidden(int index, bool hidden)
{
    setTabVisible(index, !hidden);
}

bool CStandardTabControl::isTabHidden(int index) const
{
    // The range check matters: Qt reports an invalid index as not visible, which would otherwise
    // read as hidden.
    return index >= 0 && index < count() && !isTabVisible(index);
}

void CStandardTabControl::activateTab(int index)
{
    if (index < 0 || index >= count())
        return;
    setTabVisible(index, true);
    setCurrentIndex(index);
}

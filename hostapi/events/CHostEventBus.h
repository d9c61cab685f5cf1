// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <functional>
#include <map>

// The host side of the event bus: events that no deliverer above the sender
// takes (the strategy dialog's 3197, the back-test panel's 3186) reach these
// listeners. The shell and the tests listen here.
class HOSTAPI_EXPORT CHostEventBus
{
public:
    using Listener = std::function<bool(int type, int id, int value, const QString& text, void* data)>;

    static CHostEventBus* instance();

    // Adds a listener; returns the handle for removeListener.
    int addListener(Listener listener);
    void removeListener(int handle);

    // Offers the event to every listener in the order they were added; true when
    // one of them consumed it (all are still called).
    bool post(int type, int id, int value, const QString& text, void* data);

private:
    CHostEventBus() = default;

    std::map<int, Listener> m_mapListeners;
    int m_nNextHandle = 1;
};

// SPDX-License-Identifier: MIT
#include "hostapi/events/CHostEventBus.h"

CHostEventBus* CHostEventBus::instance()
{
    static CHostEventBus bus;
    return &bus;
}

int CHostEventBus::addListener(Listener listener)
{
    const int handle = m_nNextHandle++;
    m_mapListeners.emplace(handle, std::move(listener));
    return handle;
}

void CHostEventBus::removeListener(int handle)
{
    m_mapListeners.erase(handle);
}

bool CHostEventBus::post(int type, int id, int value, const QString& text, void* data)
{
    // Copy first: a listener may add or remove listeners while it runs.
    const auto listeners = m_mapListeners;
    bool consumed = false;
    // A listener removed during the loop is still called, since the copy holds it.
    for (const auto& entry : listeners) {
        if (entry.second && entry.second(type, id, value, text, data))
            consumed = true;
    }
    return consumed;
}

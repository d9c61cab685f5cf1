// SPDX-License-Identifier: MIT
#include "hostapi/events/CEventDeliverer.h"

#include "hostapi/events/CHostEventBus.h"

#include <QObject>

namespace {

// Cross-casting through QObject needs the deliverer to be a polymorphic base of
// the concrete class; every kit deliverer is, so dynamic_cast finds it.
CEventDeliverer* asDeliverer(QObject* object)
{
    return dynamic_cast<CEventDeliverer*>(object);
}

} // namespace

CEventDeliverer::~CEventDeliverer() = default;

bool CEventDeliverer::handleEvent(int, int, int, QString, void*)
{
    return false;
}

bool CEventDeliverer::deliverEvent(int type, int id, int value, QString text, void* data)
{
    if (CEventDeliverer* owner = ownerOf(delivererObject()))
        return owner->handleEvent(type, id, value, text, data);
    return CHostEventBus::instance()->post(type, id, value, text, data);
}

CEventDeliverer* CEventDeliverer::ownerOf(const QObject* object)
{
    // The walk starts at the parent, so a deliverer never finds itself; a null object skips the
    // loop.
    for (QObject* up = object ? object->parent() : nullptr; up; up = up->parent()) {
        if (CEventDeliverer* deliverer = asDeliverer(up))
            return deliverer;
    }
    return nullptr;
}

bool CEventDeliverer::deliverFromControl(const QObject* control, int type, int id, int value,
                                         const QString& text, void* data)
{
    if (CEventDeliverer* owner = ownerOf(control))
        return owner->handleEvent(type, id, value, text, data);
    return CHostEventBus::instance()->post(type, id, value, text, data);
}

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

class QObject;

// The host event types, as the first argument of handleEvent and deliverEvent.
enum EHostEventType {
    eEventButtonClicked = 5,     // a button, or a combo push button's entry (id = entry)
    eEventTableCellEdited = 52,  // data: CTableEditNotice*
    eEventCheckToggled = 69,     // by the user; value 1 = on
    eEventComboChanged = 73,     // value = index, text = entry
    eEventFieldEdited = 99,      // a parameter cell's value or unit, or a stock picker's instrument, by the user
    eEventDateEdited = 104,      // a calendar edit's date or time, by the user
    eEventCodeChosen = 1085,     // text = the instrument's stock key
    eEventBackTestChanged = 3186,
    eEventStrategyRecord = 3197, // the strategy setting dialog's finished record: see CStrategyRecordEvent
};

// The host's event bus endpoint. Kit controls report to the deliverer that owns
// them (the nearest CBaseWidget or kit dialog up their QObject parent chain);
// the owner's handleEvent ends that delivery, handled or not. A deliverer posts
// its own events (3197, 3186, ...) with deliverEvent: they go to its nearest
// ancestor deliverer or, at the top of the chain, to the host's listeners.
// The types are the EHostEventType values above; code names them, never their
// numbers.
class HOSTAPI_EXPORT CEventDeliverer
{
public:
    virtual ~CEventDeliverer();

    // Handles one event; true when consumed. The base consumes nothing.
    virtual bool handleEvent(int type, int id, int value, QString text, void* data);

    // Posts an event from this deliverer upward (see above). Returns the
    // receiver's result, or whether a host listener consumed it.
    bool deliverEvent(int type, int id, int value, QString text, void* data);

    // The deliverer that owns `object`: the nearest deliverer among its QObject
    // ancestors, the object itself excluded. Null when there is none.
    static CEventDeliverer* ownerOf(const QObject* object);

    // Delivers an event of a kit control to its owner, or to the host listeners
    // when the control has no owner. Used by every kit control.
    static bool deliverFromControl(const QObject* control, int type, int id, int value,
                                   const QString& text, void* data);

protected:
    // The QObject that carries this deliverer in the parent chain.
    virtual QObject* delivererObject() = 0;
};

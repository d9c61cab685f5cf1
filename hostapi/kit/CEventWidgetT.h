// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/events/CEventDeliverer.h"

// A Qt widget class that is also an event-bus deliverer: the kit's widget bases
// and dialogs derive from it, so kit controls inside them deliver to them.
template <class TWidget>
class CEventWidgetT : public TWidget, public CEventDeliverer
{
public:
    using TWidget::TWidget;

protected:
    QObject* delivererObject() override { return this; }
};

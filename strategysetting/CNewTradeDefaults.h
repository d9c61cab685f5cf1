#pragma once

#include <functional>

struct CStrategyTradeControls;

// What a strategy form shows for a new strategy trade: no carried fields, the
// main code SH000300, every switch off, balance at 14:45, no limits, and the
// first entry of each list. Choosing the first strategy reaches the form as
// the kit's change event, so the order of the steps is part of the behaviour.
class CNewTradeDefaults
{
public:
    // Resets either form's controls. The strategy setting dialog's own rows
    // are reset too when the controls are the dialog's
    // (CStrategyTradeControls::dialogControls()); there a framework chosen
    // takes the store's first auto-balance. Right after the first strategy is
    // made current (and, on the dialog, its auto-balance taken),
    // `firstStrategyChosen` runs when given, told whether the combo reported
    // the choice: it does not when the entry was current already. Neither
    // runs while the list is empty.
    static void apply(CStrategyTradeControls& controls,
                      const std::function<void(bool reported)>& firstStrategyChosen = {});
};

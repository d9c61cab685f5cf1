#pragma once

#include <functional>

struct CStrategySettingControls;
struct CStrategyTradeControls;

// What a strategy form shows for a new strategy trade: no carried fields, the
// main code SH000300, every switch off, balance at 14:45, no limits, and the
// first entry of each list. Choosing the first strategy reaches the form as
// the kit's change event, so the order of the steps is part of the behaviour.
class CNewTradeDefaults
{
public:
    // The strategy setting dialog, with its own rows: a framework chosen
    // takes the store's first auto-balance.
    static void apply(CStrategySettingControls& controls);
    // A form with the shared rows only (the strategy panel). Right after the
    // first strategy is made current, `firstStrategyChosen` runs, told whether
    // the combo reported the choice: it does not when the entry was current
    // already. It does not run while the list is empty.
    static void apply(CStrategyTradeControls& controls, const std::function<void(bool reported)>& firstStrategyChosen);
};

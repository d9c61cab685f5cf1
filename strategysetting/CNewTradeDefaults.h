#pragma once

struct CStrategySettingControls;

// What the strategy setting dialog shows for a new strategy trade: no carried
// fields, the main code SH000300, every switch off, balance at 14:45, no
// limits, and the first entry of each list. Choosing the first strategy
// reaches the dialog as the kit's change event, so the order of the steps is
// part of the behaviour.
class CNewTradeDefaults
{
public:
    static void apply(CStrategySettingControls& controls);
};

// SPDX-License-Identifier: MIT
#pragma once

#include "strategysetting/CStrategyFormValues.h"

#include <functional>

struct CStrategyTradeControls;

// The strategy panel's controls and the values of the trade they show, each
// way in one function: the only code that puts a trade into the panel's
// widgets or reads one out of them. The panel has the shared rows only
// (strategy, account, main code, period, the framework's run switches, loss
// stop and auto-balance, the formula, grid and revolve editors); what it does
// not show stays as the values it was given had it. Combo selections it
// makes reach the panel as the kit's change events, so the order of its
// steps is part of the behaviour.
class CStrategyPanelForm
{
public:
    explicit CStrategyPanelForm(CStrategyTradeControls& controls);

    // Shows `values` (of either record kind) in the controls.
    void setSettings(const CStrategyFormValues& values);
    // The values the controls hold, as a record of `base`'s kind; fields the
    // panel does not show, and a framework's UUID, keep `base`'s. A framework
    // trade whose stock list carried the dialog's tagged entries gets them
    // again after the panel's rows (its net limits as they were).
    CStrategyFormValues settingsFromUi(const CStrategyFormValues& base) const;
    // Shows a new trade: `defaults` (CNewTradeDefaults) and the first entry of
    // each list. Right after the first strategy is made current,
    // `firstStrategyChosen` runs, told whether the combo reported the choice
    // (it does not when the entry was current already); not while the list
    // is empty.
    void setNewTrade(const CStrategyFormValues& defaults, const std::function<void(bool reported)>& firstStrategyChosen);

private:
    void setStrategySettings(const CStrategyFormValues& values);
    void setFrameworkSettings(const CStrategyFormValues& values);

    CStrategyTradeControls& m_controls;
};

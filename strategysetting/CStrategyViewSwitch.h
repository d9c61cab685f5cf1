// SPDX-License-Identifier: MIT
#pragma once

struct CStrategySettingControls;

// Switches the strategy setting dialog to the view of the chosen strategy,
// as the table of views gives it: every row and editor of the other views is
// hidden, the view's own are shown, and its editor is prepared (a grid editor
// takes the strategy's formula type and the code shown, the formula widget the
// saved parameter set, the revolve editor follows whether the framework may be
// stored). The dialog applies the mode and the height afterwards.
class CStrategyViewSwitch
{
public:
    // Returns the height the view wants, or 0 when no strategy is chosen (the
    // view stays as it is).
    static int show(CStrategySettingControls& controls);
};

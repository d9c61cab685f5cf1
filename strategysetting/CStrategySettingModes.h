// SPDX-License-Identifier: MIT
#pragma once

#include "strategytrade/EGridStrategyMode.h"

struct CStrategySettingControls;

// Which controls of the strategy setting dialog the mode (new, edit,
// read-only) and the chosen strategy's kind leave enabled. Applied when the
// mode is set and again after every view switching and record load, so that
// no later step unlocks what the mode locks: a read-only dialog keeps every
// input outside the parameter area and "确定" disabled, an edited framework
// trade keeps its account.
class CStrategySettingModes
{
public:
    static void apply(CStrategySettingControls& controls);
    // In a new trade, what the view of a framework the user may not store
    // locked is unlocked again for any other strategy.
    static void unlockForNewTrade(CStrategySettingControls& controls);
    // The revolve editor checks its white list against the account for a
    // stored trade (edit, read-only), not for a new one.
    static void applyWhiteListCheck(CStrategySettingControls& controls, EGridStrategyMode mode);
};

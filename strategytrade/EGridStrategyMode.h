// SPDX-License-Identifier: MIT
#pragma once

// How the host opens a strategy trade; handed back as the id of event 3197 so
// that the host knows whether to add or update the record. The host passes it
// as an int; with int as the fixed underlying type any int it passes (an
// unknown mode included) is a value of the type.
enum EGridStrategyMode : int {
    eGridStrategyModeNew = 0,
    eGridStrategyModeEdit = 1,
    eGridStrategyModeReadOnly = 2,
};

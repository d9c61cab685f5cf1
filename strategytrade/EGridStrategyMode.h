#pragma once

// How the host opens a strategy trade; handed back as the id of event 3197 so
// that the host knows whether to add or update the record.
enum EGridStrategyMode {
    eGridStrategyModeNew = 0,
    eGridStrategyModeEdit = 1,
    eGridStrategyModeReadOnly = 2,
};

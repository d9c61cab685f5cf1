// SPDX-License-Identifier: MIT
#pragma once

// What the two strategy forms, the strategy setting dialog and the strategy
// panel, have the same of their controls: the ids of their bottom buttons and
// of the main-code widget (which come back as the id of the controls' events)
// and the code widget's filter flag.
namespace settingids {

enum ESharedControlId {
    // One of the host's EOpParamWidgetID values.
    eIdCodeWidget = 5,
    eIdOkButton = 1002,
    eIdCancelButton = 1003,
    eIdLoadParamsButton = 1004,
    eIdSaveParamsButton = 1005,
};

// The code widget's line edit filters its suggestions as the trader types.
const int kCodeFilterFlag = 0x10000;

} // namespace settingids

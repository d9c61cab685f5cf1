// SPDX-License-Identifier: MIT
#pragma once

#include "strategysetting/CStrategyFormValues.h"

// What a strategy form shows for a new strategy trade: no carried fields, the
// main code SH000300, every switch off, balance at 14:45, no limits and no
// stock list; the form chooses the first entry of each of its lists (the
// strategy, the account, the period, the dialog's trade mode and direction).
// Each form shows these values for a new trade (CStrategyDialogForm::
// setNewTrade, CStrategyPanelForm::setNewTrade).
class CNewTradeDefaults
{
public:
    static CStrategyFormValues values();
};

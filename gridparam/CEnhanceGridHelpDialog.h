// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CCommonDialog.h"
#include "strategytrade/StrategyTradeExport.h"

// The help of the enhanced grid parameters for "增强网格策略": a scrolled
// explanation of the strategy and of every row of the editor, and an OK button.
// The strategy setting dialog creates it on its stack, runs exec() and lets it go.
class STRATEGYTRADE_EXPORT CEnhanceGridHelpDialog : public CCommonDialog
{
    Q_OBJECT

public:
    // Builds the 700 x 700 dialog "参数说明" with its whole text.
    explicit CEnhanceGridHelpDialog(QWidget* parent = nullptr);
    ~CEnhanceGridHelpDialog() override;
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CBaseWidget.h"
#include "strategytrade/StrategyTradeExport.h"

// The thin horizontal separator that the strategy dialogs place above and
// below their parameter areas: one line of the table grid colour across the
// middle row of the widget. Its users give it a fixed height of 3.
// The name is the host's spelling ("Spliter" for splitter line, separator),
// which host code uses; keep it so.
class STRATEGYTRADE_EXPORT CSpliterLineWidget : public CBaseWidget
{
    Q_OBJECT

public:
    explicit CSpliterLineWidget(QWidget* parent = nullptr);
    ~CSpliterLineWidget() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

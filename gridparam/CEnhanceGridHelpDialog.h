#pragma once

#include "hostapi/CCommonDialog.h"
#include "strategytrade/StrategyTradeExport.h"

// TODO(help dialogs): texts and layout still to be built.
class STRATEGYTRADE_EXPORT CEnhanceGridHelpDialog : public CCommonDialog
{
    Q_OBJECT

public:
    explicit CEnhanceGridHelpDialog(QWidget* parent = nullptr);
    ~CEnhanceGridHelpDialog() override;
};

#pragma once

#include "hostapi/CCommonDialog.h"
#include "strategytrade/StrategyTradeExport.h"

// TODO(help dialogs): texts and layout still to be built.
class STRATEGYTRADE_EXPORT CEnhanceGridV2HelpDialog : public CCommonDialog
{
    Q_OBJECT

public:
    explicit CEnhanceGridV2HelpDialog(QWidget* parent = nullptr);
    ~CEnhanceGridV2HelpDialog() override;
};

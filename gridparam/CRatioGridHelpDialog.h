#pragma once

#include "hostapi/CCommonDialog.h"
#include "strategytrade/StrategyTradeExport.h"

// TODO(help dialogs): texts and layout still to be built.
class STRATEGYTRADE_EXPORT CRatioGridHelpDialog : public CCommonDialog
{
    Q_OBJECT

public:
    CRatioGridHelpDialog(QWidget* parent, int helpId);
    ~CRatioGridHelpDialog() override;
};

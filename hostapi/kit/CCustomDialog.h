// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CBaseDialog.h"
#include "hostapi/kit/CEventWidgetT.h"
#include "hostapi/support/HostApiExport.h"

// A kit dialog that is also an event-bus deliverer: the kit controls inside it
// deliver to its handleEvent. The base handling ends the dialog on the standard
// dialog buttons: id 102 (the OK button of the kit's dialogs) accepts, id 103
// (their cancel button) rejects; nothing else is consumed.
class HOSTAPI_EXPORT CCustomDialog : public CEventWidgetT<CBaseDialog>
{
    Q_OBJECT

public:
    explicit CCustomDialog(QWidget* parent = nullptr);
    ~CCustomDialog() override;

    enum { eIdDialogOk = 102, eIdDialogCancel = 103 };

    bool handleEvent(int type, int id, int value, QString text, void* data) override;
};

// SPDX-License-Identifier: MIT
#include "hostapi/kit/CCustomDialog.h"

#include "hostapi/events/CEventDeliverer.h"

CCustomDialog::CCustomDialog(QWidget* parent)
    : CEventWidgetT<CBaseDialog>(parent)
{
}

CCustomDialog::~CCustomDialog() = default;

bool CCustomDialog::handleEvent(int type, int id, int value, QString text, void* data)
{
    if (type == eEventButtonClicked && id == eIdDialogOk) {
        accept();
        return true;
    }
    if (type == eEventButtonClicked && id == eIdDialogCancel) {
        reject();
        return true;
    }
    return CEventWidgetT<CBaseDialog>::handleEvent(type, id, value, text, data);
}

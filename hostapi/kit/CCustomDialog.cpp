#include "hostapi/kit/CCustomDialog.h"

CCustomDialog::CCustomDialog(QWidget* parent)
    : CEventWidgetT<CBaseDialog>(parent)
{
}

CCustomDialog::~CCustomDialog() = default;

bool CCustomDialog::handleEvent(int type, int id, int value, QString text, void* data)
{
    if (type == 5 && id == eIdDialogOk) {
        accept();
        return true;
    }
    if (type == 5 && id == eIdDialogCancel) {
        reject();
        return true;
    }
    return CEventWidgetT<CBaseDialog>::handleEvent(type, id, value, text, data);
}

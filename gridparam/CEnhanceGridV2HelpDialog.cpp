#include "gridparam/CEnhanceGridV2HelpDialog.h"

CEnhanceGridV2HelpDialog::CEnhanceGridV2HelpDialog(QWidget* parent)
    : CCommonDialog(parent)
{
    setTitle(QString::fromUtf8("参数说明"));
    setFixedSize(700, 700);
}

CEnhanceGridV2HelpDialog::~CEnhanceGridV2HelpDialog() = default;

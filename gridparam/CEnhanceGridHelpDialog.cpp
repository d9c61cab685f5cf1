#include "gridparam/CEnhanceGridHelpDialog.h"

CEnhanceGridHelpDialog::CEnhanceGridHelpDialog(QWidget* parent)
    : CCommonDialog(parent)
{
    setTitle(QString::fromUtf8("参数说明"));
    setFixedSize(700, 700);
}

CEnhanceGridHelpDialog::~CEnhanceGridHelpDialog() = default;

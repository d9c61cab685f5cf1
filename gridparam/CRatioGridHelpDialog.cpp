#include "gridparam/CRatioGridHelpDialog.h"

CRatioGridHelpDialog::CRatioGridHelpDialog(QWidget* parent, int)
    : CCommonDialog(parent)
{
    setTitle(QString::fromUtf8("参数说明"));
}

CRatioGridHelpDialog::~CRatioGridHelpDialog() = default;

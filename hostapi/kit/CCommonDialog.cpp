// SPDX-License-Identifier: MIT
#include "hostapi/kit/CCommonDialog.h"

CCommonDialog::CCommonDialog(QWidget* parent)
    : CCustomDialog(parent)
{
}

CCommonDialog::~CCommonDialog() = default;

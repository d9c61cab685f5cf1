// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CIntValidator.h"

CIntValidator::CIntValidator(int minimum, int maximum, QObject* parent)
    : QIntValidator(minimum, maximum, parent)
{
}

CIntValidator::~CIntValidator() = default;

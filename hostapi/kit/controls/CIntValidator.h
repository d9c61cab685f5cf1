// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QIntValidator>

// Accepts whole numbers in [min, max]; given to CLineEdit::setValidator.
class HOSTAPI_EXPORT CIntValidator : public QIntValidator
{
    Q_OBJECT

public:
    CIntValidator(int minimum, int maximum, QObject* parent = nullptr);
    ~CIntValidator() override;
};

// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CLineEdit.h"

CLineEdit::CLineEdit(int id, QWidget* parent, bool frameless)
    : QLineEdit(parent)
    , m_nId(id)
{
    setFrame(!frameless);
}

CLineEdit::~CLineEdit() = default;

void CLineEdit::setInt(int value)
{
    setText(QString::number(value));
}

int CLineEdit::toInt() const
{
    // Empty or unparsable text reads as 0, so callers cannot tell it from an entered 0.
    bool ok = false;
    const int value = text().trimmed().toInt(&ok, 10);
    return ok ? value : 0;
}

void CLineEdit::setDouble(double value, int decimals)
{
    setText(QString::number(value, 'f', decimals));
}

double CLineEdit::toDouble() const
{
    bool ok = false;
    const double value = text().trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

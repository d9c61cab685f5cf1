// SPDX-License-Identifier: MIT
#include "strategysetting/CNewTradeDefaults.h"

CStrategyFormValues CNewTradeDefaults::values()
{
    CStrategyFormValues values;
    values.m_strMainCode = QStringLiteral("SH000300");
    values.m_nBalanceTime = 1445;
    return values;
}

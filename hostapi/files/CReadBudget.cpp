// SPDX-License-Identifier: MIT
#include "hostapi/files/CReadBudget.h"

#include "hostapi/support/Utf8Text.h"

QString CReadBudget::cause() const
{
    return hostkit::u("文件内容过大 (读出的内容超过 %1 MB)，不是可导入的名单").arg(m_nLimit >> 20);
}

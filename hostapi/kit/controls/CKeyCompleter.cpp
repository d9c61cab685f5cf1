// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CKeyCompleter.h"

CKeyCompleter::CKeyCompleter(int keyRole, QObject* parent)
    : QCompleter(parent)
    , m_nKeyRole(keyRole)
{
}

CKeyCompleter::~CKeyCompleter() = default;

QString CKeyCompleter::pathFromIndex(const QModelIndex& index) const
{
    const QString key = index.data(m_nKeyRole).toString();
    return key.isEmpty() ? QCompleter::pathFromIndex(index) : key;
}

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QCompleter>

// The completer of the kit's code fields. Its entries are matched by their
// whole text ("SH600000  浦发银行", so that a name finds its code), but the
// line it completes takes the entry's stock key alone (the data of `keyRole`):
// the completer writes that into the line as an entry is highlighted (Down)
// and once it is picked (a click, Return), after the field has heard of it,
// and the field shows the name beside the key itself.
class HOSTAPI_EXPORT CKeyCompleter : public QCompleter
{
    Q_OBJECT

public:
    CKeyCompleter(int keyRole, QObject* parent = nullptr);
    ~CKeyCompleter() override;

    QString pathFromIndex(const QModelIndex& index) const override;

private:
    int m_nKeyRole;
};

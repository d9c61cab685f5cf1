// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/kit/CCommonDialog.h"

#include <QString>

// The revolve widget's help: the import file format next to an information
// icon, closed with "确定" (the kit dialog's OK id 102). Lives for one exec().
class CHelpDialog : public CCommonDialog
{
    Q_OBJECT

public:
    CHelpDialog(QWidget* parent, QString text);
    ~CHelpDialog() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createUi();

    QString m_strText;
};

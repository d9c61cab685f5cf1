// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>
#include <QWidget>

// The kit's picture: a theme image drawn at its natural size (32 x 32),
// centred in the widget. It delivers nothing.
class HOSTAPI_EXPORT CImageWidget : public QWidget
{
    Q_OBJECT

public:
    CImageWidget(int id, const QString& imageKey, QWidget* parent = nullptr);
    ~CImageWidget() override;

    int controlId() const { return m_nId; }
    QString imageKey() const { return m_strImageKey; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nId;
    QString m_strImageKey;
};

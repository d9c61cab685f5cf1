// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QPushButton>
#include <QVariant>

// The kit's button. A click delivers event 5 with the control id to the
// button's owner. Built from a theme image key: icon keys give an icon button
// of the kit size (22 x 22), button-face keys ("tc_img_btn_dialog_ok_big") a
// text button with the face's caption.
class HOSTAPI_EXPORT CPushButton : public QPushButton
{
    Q_OBJECT

public:
    CPushButton(const QString& imageKey, int id, QWidget* parent = nullptr);
    // The host's image-button form; the four metrics (text inset, face height,
    // corner and font size of the host's image set) are taken from the theme
    // here, so they are accepted and not used.
    CPushButton(const QString& imageKey, int id, int textInset, int faceHeight, int corner,
                int fontSize, QWidget* parent = nullptr);
    ~CPushButton() override;

    int controlId() const { return m_nId; }
    QString imageKey() const { return m_strImageKey; }

    // Sets the caption font from a theme key.
    void setFontKey(const QString& key);

protected:
    // For the small text buttons, which have no image.
    CPushButton(int id, QWidget* parent);

private:
    void connectClick();
    void setKeyboardFocus();

    int m_nId;
    QString m_strImageKey;
};

// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CPushButton.h"

#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/kit/theme/CUiResource.h"

CPushButton::CPushButton(const QString& imageKey, int id, QWidget* parent)
    : QPushButton(parent)
    , m_nId(id)
    , m_strImageKey(imageKey)
{
    CUiResource* theme = CUiResource::instance();
    const QString caption = theme->buttonText(imageKey);
    if (caption.isEmpty()) {
        setIcon(theme->getIcon(imageKey));
        setIconSize(QSize(18, 18));
        setProperty("kitStyle", QString::fromLatin1("icon"));
        setFixedSize(22, 22);
    } else {
        setText(caption);
        setProperty("kitStyle", QString::fromLatin1("normal"));
        theme->applyFont(this, "fnt_default_normal_fix");
    }
    setKeyboardFocus();
    setCursor(Qt::PointingHandCursor);
    connectClick();
}

CPushButton::CPushButton(const QString& imageKey, int id, int, int, int, int, QWidget* parent)
    : CPushButton(imageKey, id, parent)
{
}

CPushButton::CPushButton(int id, QWidget* parent)
    : QPushButton(parent)
    , m_nId(id)
{
    setKeyboardFocus();
    setCursor(Qt::PointingHandCursor);
    connectClick();
}

CPushButton::~CPushButton() = default;

void CPushButton::setKeyboardFocus()
{
    // Tab reaches a text button (the kit style draws its focus ring); a click
    // leaves the focus where the trader was typing. Icon buttons stay out of
    // the Tab chain.
    setFocusPolicy(property("kitStyle").toString() == QLatin1String("icon") ? Qt::NoFocus : Qt::TabFocus);
}

void CPushButton::connectClick()
{
    connect(this, &QPushButton::clicked, this, [this] {
        CEventDeliverer::deliverFromControl(this, eEventButtonClicked, m_nId, 0, text(), nullptr);
    });
}

void CPushButton::setFontKey(const QString& key)
{
    CUiResource::instance()->applyFont(this, key);
}

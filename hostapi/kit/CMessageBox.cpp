// SPDX-License-Identifier: MIT
#include "hostapi/kit/CMessageBox.h"

#include "hostapi/support/Utf8Text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>

#include <memory>

using hostkit::u;

namespace {

CMessageBox::Responder& responder()
{
    static CMessageBox::Responder current;
    return current;
}

QString buttonText(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok: return u("确定");
    case QMessageBox::Cancel: return u("取消");
    case QMessageBox::Yes: return u("是");
    case QMessageBox::No: return u("否");
    case QMessageBox::Close: return u("关闭");
    case QMessageBox::Discard: return u("放弃修改");
    default: return QString();
    }
}

} // namespace

void CMessageBox::setResponder(Responder answer)
{
    responder() = std::move(answer);
}

QMessageBox::StandardButton CMessageBox::information(const QIcon* icon, QWidget* parent, const QString& title,
                                                     const QString& text, QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    return show(QMessageBox::Information, icon, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CMessageBox::warning(const QIcon* icon, QWidget* parent, const QString& title,
                                                 const QString& text, QMessageBox::StandardButtons buttons,
                                                 QMessageBox::StandardButton defaultButton)
{
    return show(QMessageBox::Warning, icon, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton CMessageBox::show(QMessageBox::Icon kind, const QIcon* icon, QWidget* parent,
                                              const QString& title, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    // The responder isn't told the kind, icon or default button, so it can tell a warning from an
    // information box only by title, text and buttons.
    if (responder())
        return responder()(title, text, buttons);
    // The box is deleted on return instead of staying alive as a child of the parent.
    std::unique_ptr<QMessageBox> box(createBox(kind, icon, parent, title, text, buttons, defaultButton));
    // Only standard buttons are added, and for those exec() returns the StandardButton value as an
    // int.
    return static_cast<QMessageBox::StandardButton>(box->exec());
}

bool CMessageBox::askToDiscard(QWidget* parent, const QString& title, const QString& text)
{
    const QMessageBox::StandardButtons buttons = QMessageBox::Cancel | QMessageBox::Discard;
    if (responder())
        return responder()(title, text, buttons) != QMessageBox::Cancel;
    std::unique_ptr<QMessageBox> box(createBox(QMessageBox::Question, nullptr, parent, title, text, buttons,
                                               QMessageBox::Cancel));
    box->button(QMessageBox::Cancel)->setText(u("继续编辑"));
    box->setEscapeButton(QMessageBox::Cancel);
    return box->exec() == QMessageBox::Discard;
}

QMessageBox* CMessageBox::createBox(QMessageBox::Icon kind, const QIcon* icon, QWidget* parent, const QString& title,
                                    const QString& text, QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    auto* box = new QMessageBox(kind, title, text, buttons, parent);
    box->setObjectName(QStringLiteral("kit_message_box"));
    // The kit's colours, also where a platform theme gives message boxes a
    // palette of their own (the desktop's light one).
    box->setPalette(QApplication::palette());
    for (QWidget* child : box->findChildren<QWidget*>())
        child->setPalette(QApplication::palette());
    if (icon)
        box->setIconPixmap(icon->pixmap(32, 32));
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    for (QAbstractButton* button : box->buttons()) {
        const QString caption = buttonText(box->standardButton(button));
        if (!caption.isEmpty())
            button->setText(caption);
    }
    return box;
}

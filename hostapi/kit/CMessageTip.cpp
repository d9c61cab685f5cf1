// SPDX-License-Identifier: MIT
#include "hostapi/kit/CMessageTip.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

QString& lastTipText()
{
    static QString text;
    return text;
}

QPointer<QLabel>& currentTip()
{
    static QPointer<QLabel> tip;
    return tip;
}

} // namespace

void CMessageTip::showTip(QWidget* anchor, int align, const QString& text, int seconds, int maxWidth)
{
    // Recorded before the anchor check, so a call without an anchor shows nothing but still
    // changes lastText().
    lastTipText() = text;
    if (!anchor)
        return;
    if (currentTip())
        currentTip()->deleteLater();

    CUiResource* theme = CUiResource::instance();
    auto* tip = new QLabel(text, anchor->window(), Qt::ToolTip | Qt::FramelessWindowHint);
    tip->setObjectName("kit_message_tip");
    tip->setAttribute(Qt::WA_DeleteOnClose);
    tip->setFont(theme->getFont("fnt_default_normal_fix"));
    tip->setWordWrap(maxWidth > 0);
    if (maxWidth > 0)
        tip->setMaximumWidth(maxWidth);
    tip->setMargin(6);
    tip->setStyleSheet(QString("QLabel { background: %1; color: %2; border: 1px solid %3; }")
                           .arg(theme->getColor("clr_dialog_titlebar").name(),
                                theme->getColor("clr_text_highlight").name(),
                                theme->getColor("clr_accent").name()));
    // The size has to be settled here, as the positions below are computed from it.
    tip->adjustSize();

    const QPoint topLeft = anchor->mapToGlobal(QPoint(0, 0));
    // Below and centred unless another bit is set: a 60 wide tip on a 100 wide anchor at x 200
    // starts at x 220.
    QPoint at(topLeft.x() + (anchor->width() - tip->width()) / 2, topLeft.y() + anchor->height() + 4);
    if (align & eAlignAbove)
        at.setY(topLeft.y() - tip->height() - 4);
    else if (align & eAlignLeft)
        at = QPoint(topLeft.x() - tip->width() - 4, topLeft.y());
    else if (align & eAlignRight)
        at = QPoint(topLeft.x() + anchor->width() + 4, topLeft.y());
    tip->move(at);
    tip->show();
    currentTip() = tip;
    // Stays at least one second, even for 0 or less. With the tip as context, the timer does
    // nothing if the tip is gone first.
    QTimer::singleShot(qMax(1, seconds) * 1000, tip, &QLabel::close);
}

QString CMessageTip::lastText()
{
    return lastTipText();
}

void CMessageTip::clearLastText()
{
    lastTipText().clear();
}

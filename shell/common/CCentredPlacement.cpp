// SPDX-License-Identifier: MIT
#include "shell/common/CCentredPlacement.h"

#include <QEvent>
#include <QWidget>

CCentredPlacement::CCentredPlacement(QWidget* dialog, const QWidget* window)
    : QObject(dialog)
    , m_pDialog(dialog)
    , m_pWindow(window)
{
    centre();
    dialog->installEventFilter(this);
}

bool CCentredPlacement::eventFilter(QObject* watched, QEvent* event)
{
    // Where the dialog is not where it was put, the trader has moved it.
    if (watched == m_pDialog && event->type() == QEvent::Resize && m_pDialog->pos() == m_ptPlaced)
        centre();
    return QObject::eventFilter(watched, event);
}

void CCentredPlacement::centre()
{
    const QRect frame = m_pWindow->frameGeometry();
    m_ptPlaced = frame.center() - QPoint(m_pDialog->width() / 2, m_pDialog->height() / 2);
    m_pDialog->move(m_ptPlaced);
}

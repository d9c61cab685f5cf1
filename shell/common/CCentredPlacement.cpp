// SPDX-License-Identifier: MIT
#include "shell/common/CCentredPlacement.h"

#include "hostapi/kit/CScreenArea.h"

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
    // Centred on the window, then moved into the screen's available area, so
    // that a tall dialog over a window near the screen's edge stays whole.
    m_ptPlaced = CScreenArea::centredInside(m_pDialog->size(), m_pWindow->frameGeometry(),
                                            CScreenArea::available(m_pWindow));
    m_pDialog->move(m_ptPlaced);
}

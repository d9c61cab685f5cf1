// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QMessageBox>

#include <functional>

// The kit's modal message boxes. Every question or warning of the module goes
// through here, so that a test (or a scripted shell run) can answer it: while a
// responder is set no box is shown and the responder's answer is returned.
class HOSTAPI_EXPORT CMessageBox
{
public:
    using Responder = std::function<QMessageBox::StandardButton(
        const QString& title, const QString& text, QMessageBox::StandardButtons buttons)>;

    // `icon` overrides the box's icon; null uses the kind's own.
    static QMessageBox::StandardButton information(const QIcon* icon, QWidget* parent, const QString& title,
                                                   const QString& text,
                                                   QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                   QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton warning(const QIcon* icon, QWidget* parent, const QString& title,
                                               const QString& text,
                                               QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // Asks whether to give up edits that are not saved: "继续编辑" (the box's
    // escape and default button, answered as Cancel) or "放弃修改" (Discard).
    // True when the trader gives them up. A responder's answer other than
    // Cancel gives them up.
    static bool askToDiscard(QWidget* parent, const QString& title, const QString& text);

    // The box `information` or `warning` shows (`kind` Information or
    // Warning), built but not shown: for a host that shows it itself, or a
    // screenshot of it. The caller owns it.
    static QMessageBox* createBox(QMessageBox::Icon kind, const QIcon* icon, QWidget* parent, const QString& title,
                                  const QString& text, QMessageBox::StandardButtons buttons,
                                  QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // Installs the responder; an empty function brings real boxes back.
    static void setResponder(Responder responder);

private:
    static QMessageBox::StandardButton show(QMessageBox::Icon kind, const QIcon* icon, QWidget* parent,
                                            const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton);
};

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

// The kit's file dialogs. The module asks for files only through here, so
// that a test or the shell's screenshot mode can answer headless: while a
// responder is set no dialog is shown and the responder's path is returned
// (empty: cancelled).
class HOSTAPI_EXPORT CFileDialog
{
public:
    enum EKind { eOpenFile, eSaveFile };
    using Responder = std::function<QString(EKind kind, const QString& caption, const QString& directory,
                                            const QString& filter)>;

    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter);
    static QString getSaveFileName(QWidget* parent, const QString& caption, const QString& directory,
                                   const QString& filter);

    // The dialog the two functions above show (Qt's own, in the kit's look,
    // its columns sized to their contents), built but not shown: for a
    // screenshot or a test. The caller owns it.
    static QFileDialog* createDialog(EKind kind, QWidget* parent, const QString& caption, const QString& directory,
                                     const QString& filter);

    // Installs the responder; an empty function brings real dialogs back.
    static void setResponder(Responder responder);
};

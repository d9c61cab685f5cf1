// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QCoreApplication;
class QTranslator;

// Qt's own texts in the program's language: the buttons, labels and column
// titles of Qt's dialogs (the file dialogs above all) come from Qt's Chinese
// translations (Debian's qttranslations5-l10n, qtbase_zh_CN.qm in Qt's
// translations folder), as the rest of the shell speaks Chinese.
class CQtTranslations
{
public:
    // Loads qtbase_zh_CN.qm from QLibraryInfo's translations folder and
    // installs it on `app`, which owns it; null with `error` saying what is
    // missing when it cannot be loaded (the dialogs then stay in English).
    static QTranslator* install(QCoreApplication& app, QString* error = nullptr);
};

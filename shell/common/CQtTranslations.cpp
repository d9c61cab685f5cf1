// SPDX-License-Identifier: MIT
#include "shell/common/CQtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* CQtTranslations::install(QCoreApplication& app, QString* error)
{
    const QString folder = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), folder)) {
        if (error)
            *error = QStringLiteral("no qtbase_zh_CN.qm in %1 (package qttranslations5-l10n)").arg(QDir::toNativeSeparators(folder));
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

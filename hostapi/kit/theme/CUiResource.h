// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QMap>
#include <QSet>
#include <QString>

class QApplication;
class QWidget;

// The host's theme: colours, fonts and icons by key. The stand-in carries one
// dark trading-client theme. A key the theme does not know answers a loud
// fallback (magenta, a large serif font, a magenta square) and logs one warning
// per key, so that a mistyped key shows in screenshots instead of passing quietly.
class HOSTAPI_EXPORT CUiResource
{
public:
    static CUiResource* instance();

    QColor getColor(const QString& key);
    QFont getFont(const QString& key);
    QIcon getIcon(const QString& key);

    // Caption of a button image key ("tc_img_btn_dialog_ok_big" reads "确定");
    // empty for pure icon keys.
    QString buttonText(const QString& key) const;

    // Whether the theme knows the key (no fallback, no warning).
    bool hasColor(const QString& key) const;
    bool hasFont(const QString& key) const;
    bool hasIcon(const QString& key) const;

    // Keys that were asked for but are not in the theme, for tests and the shell.
    QSet<QString> unknownKeys() const { return m_setUnknownKeys; }

    // Gives `widget` the theme font `key` unless it already draws with an
    // equal font (the application's font is the theme's default): setting a
    // font, even an equal one, sends a font change through all its children.
    void applyFont(QWidget* widget, const QString& key);

    // Installs the theme on the application: the kit's style (CKitStyle), the
    // palette and the default font. The host does this once at start; the
    // shell does the same. No style sheet is involved, so that creating and
    // showing a kit control costs what a plain Qt control costs.
    void applyTheme(QApplication* app);

private:
    CUiResource();
    void warnUnknown(const QString& kind, const QString& key);
    QIcon paintIcon(const QString& key) const;

    QMap<QString, QColor> m_mapColors;
    QMap<QString, QFont> m_mapFonts;
    QMap<QString, QIcon> m_mapIcons;
    QSet<QString> m_setIconKeys;
    QMap<QString, QString> m_mapButtonTexts;
    QSet<QString> m_setUnknownKeys;
};

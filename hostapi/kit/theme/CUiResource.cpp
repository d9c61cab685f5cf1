// SPDX-License-Identifier: MIT
#include "hostapi/kit/theme/CUiResource.h"

#include "hostapi/kit/theme/CKitStyle.h"
#include "hostapi/support/Utf8Text.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QWidget>
#include <QDebug>

using hostkit::u;

namespace {

const char* const kFontFamily = "WenQuanYi Micro Hei";

// The size is in pixels, not points, so it does not vary with the screen's DPI setting. The
// SansSerif hint steers Qt's choice of a substitute when the family is not installed.
QFont themeFont(int pixelSize, bool bold = false)
{
    QFont font(kFontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

CUiResource* CUiResource::instance()
{
    // Built on the first call, not at program load, so the fonts in the tables are not created
    // before someone asks for the theme.
    static CUiResource resource;
    return &resource;
}

CUiResource::CUiResource()
{
    // Panel and text colours of the dark theme.
    m_mapColors = {
        {"clr_global_panel_bg", QColor("#1c1f26")},
        {"clr_bg_widget", QColor("#1c1f26")},
        {"tc_clr_grid_strategy_background", QColor("#20242c")},
        {"clr_algohelp_background", QColor("#1a1d23")},
        {"clr_param_table_gridline", QColor("#363c48")},
        {"clr_param_table_bg", QColor("#171a20")},
        {"clr_param_table_label_bg", QColor("#232831")},
        {"clr_param_table_text", QColor("#d5d9e0")},
        {"clr_param_table_label_text", QColor("#9aa3b2")},
        {"clr_param_table_disabled_text", QColor("#5c6473")},
        {"clr_common_dlg_title", QColor("#f0f2f5")},
        {"clr_dialog_titlebar", QColor("#2a2f39")},
        {"clr_dialog_frame", QColor("#3d4452")},
        {"clr_text_normal", QColor("#c9ced6")},
        {"clr_text_highlight", QColor("#ffffff")},
        {"clr_small_btn_normal_normal", QColor("#3b4454")},
        {"clr_small_btn_normal_hover", QColor("#4a5568")},
        {"clr_accent", QColor("#e0a526")},
        {"clr_up_color", QColor("#c23a3a")},
        {"clr_down_color", QColor("#1e8f5a")},
        {"clr_global_rise", QColor("#ff5252")},
        {"clr_global_fall", QColor("#2ecc71")},
        {"clr_selection", QColor("#2f4a6d")},
        {"clr_toolbar_bg", QColor("#20242c")},
        {"clr_list_table_alternate_bg", QColor("#1b1f26")},
    };
    m_mapFonts = {
        {"fnt_default_normal_fix", themeFont(12)},
        {"fnt_dialog_title", themeFont(12, true)},
        {"fnt_export_text", themeFont(12, true)},
        {"fnt_table_normal", themeFont(12)},
    };
    m_setIconKeys = {
        "img_btn_medium_help", "tc_img_dialog_information", "ic_img_formula_cplus",
        "ic_img_formula_python", "ic_img_formula_vba", "tc_img_btn_dialog_ok_big",
        "tc_img_btn_dialog_cancel_big", "tc_img_combo_btn_small_nonormal",
        "tc_img_op_hedge_type_bg", "img_btn_dialog_close",
    };
    m_mapButtonTexts = {
        {"tc_img_btn_dialog_ok_big", u("确定")},
        {"tc_img_btn_dialog_cancel_big", u("取消")},
    };
}

void CUiResource::warnUnknown(const QString& kind, const QString& key)
{
    // The kind is part of the entry, so a key "abc" asked for as a colour and as a font gives
    // colour:abc and font:abc, and two log lines. unknownKeys returns the entries in this form.
    const QString tagged = kind + ':' + key;
    if (m_setUnknownKeys.contains(tagged))
        return;
    m_setUnknownKeys.insert(tagged);
    qWarning().noquote() << "CUiResource: unknown" << kind << "key" << key;
}

bool CUiResource::hasColor(const QString& key) const { return m_mapColors.contains(key); }
bool CUiResource::hasFont(const QString& key) const { return m_mapFonts.contains(key); }
bool CUiResource::hasIcon(const QString& key) const { return m_setIconKeys.contains(key); }

QColor CUiResource::getColor(const QString& key)
{
    // constFind does not add an entry on a miss, as operator[] would, so hasColor keeps telling
    // the truth after a failed lookup.
    auto it = m_mapColors.constFind(key);
    if (it != m_mapColors.constEnd())
        return *it;
    warnUnknown("colour", key);
    return QColor(Qt::magenta);
}

QFont CUiResource::getFont(const QString& key)
{
    auto it = m_mapFonts.constFind(key);
    if (it != m_mapFonts.constEnd())
        return *it;
    warnUnknown("font", key);
    // Serif, italic and 18 pixels, against the 12 pixels of the theme's own fonts.
    QFont fallback("Serif");
    fallback.setPixelSize(18);
    fallback.setItalic(true);
    return fallback;
}

QIcon CUiResource::getIcon(const QString& key)
{
    auto it = m_mapIcons.constFind(key);
    if (it != m_mapIcons.constEnd())
        return *it;
    if (!m_setIconKeys.contains(key))
        warnUnknown("icon", key);
    // The square painted for an unknown key is cached too, so asking again returns from the lookup
    // above without painting.
    QIcon icon = paintIcon(key);
    m_mapIcons.insert(key, icon);
    return icon;
}

QString CUiResource::buttonText(const QString& key) const
{
    // A miss is normal here and is not logged, unlike in the getters.
    return m_mapButtonTexts.value(key);
}

QIcon CUiResource::paintIcon(const QString& key) const
{
    // The coordinates below are pixels of this 32 by 32 square; QIcon scales it down where a
    // smaller size is asked for.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = themeFont(18, true);

    auto badge = [&](const QColor& fill, const QString& letter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
        painter.setPen(Qt::white);
        // Two letters need the smaller size to fit the box: "C+" is drawn at 12 pixels, a single
        // letter would get 17. This changes the font shared with circle, which does no harm as one
        // call paints one icon.
        font.setPixelSize(letter.size() > 1 ? 12 : 17);
        painter.setFont(font);
        painter.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, letter);
    };
    auto circle = [&](const QColor& ring, const QString& glyph) {
        painter.setPen(QPen(ring, 2.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(3, 3, 26, 26));
        painter.setPen(ring);
        painter.setFont(font);
        painter.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, glyph);
    };

    if (key == "img_btn_medium_help") {
        circle(QColor("#8fb4e8"), "?");
    } else if (key == "tc_img_dialog_information") {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor("#3d7fd6"));
        painter.drawEllipse(QRectF(2, 2, 28, 28));
        painter.setPen(Qt::white);
        painter.setFont(font);
        painter.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, "i");
    } else if (key == "ic_img_formula_cplus") {
        badge(QColor("#3f6fb5"), "C+");
    } else if (key == "ic_img_formula_python") {
        badge(QColor("#2f8f6a"), "Py");
    } else if (key == "ic_img_formula_vba") {
        badge(QColor("#8a5cc2"), "VB");
    } else if (key == "img_btn_dialog_close") {
        painter.setPen(QPen(QColor("#c9ced6"), 2.5));
        painter.drawLine(QPointF(10, 10), QPointF(22, 22));
        painter.drawLine(QPointF(22, 10), QPointF(10, 22));
    } else if (key == "tc_img_combo_btn_small_nonormal") {
        QPainterPath arrow;
        arrow.moveTo(9, 12);
        arrow.lineTo(23, 12);
        arrow.lineTo(16, 21);
        arrow.closeSubpath();
        painter.fillPath(arrow, QColor("#c9ced6"));
    } else if (m_setIconKeys.contains(key)) {
        // Button faces and backgrounds are drawn by the style sheet; their icon
        // is an empty, transparent square.
    } else {
        // Reached for keys outside m_setIconKeys, which getIcon has logged just before.
        painter.fillRect(pixmap.rect(), Qt::magenta);
    }
    // Painting has to be over before the pixmap goes into the icon; the painter would otherwise
    // stay active on it until the function returns.
    painter.end();
    return QIcon(pixmap);
}

void CUiResource::applyFont(QWidget* widget, const QString& key)
{
    if (!widget)
        return;
    const QFont font = getFont(key);
    // QWidget::font includes what the widget inherits, so a child whose parent already uses this
    // font is left alone and goes on following its parent.
    if (widget->font() != font)
        widget->setFont(font);
}

// QApplication takes ownership of the style created here and deletes it when another one replaces
// it, so nothing has to be kept or freed by this class.
void CUiResource::applyTheme(QApplication* app)
{
    if (!app)
        return;
    // The style first: an application palette set afterwards is kept.
    app->setStyle(new CKitStyle);

    const QColor text = getColor("clr_text_normal");
    // setColor without a colour group sets active, inactive and disabled at once. The loop for the
    // disabled text colours therefore has to come after these calls, or they would overwrite it.
    QPalette palette;
    palette.setColor(QPalette::Window, getColor("clr_global_panel_bg"));
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, getColor("clr_param_table_bg"));
    palette.setColor(QPalette::AlternateBase, getColor("clr_list_table_alternate_bg"));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, getColor("clr_small_btn_normal_normal"));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, getColor("clr_selection"));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, getColor("clr_dialog_titlebar"));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, getColor("clr_param_table_disabled_text"));
    // Disabled controls grey out their text; the kit style keeps labels of
    // radio buttons in the normal colour. No palette per class: Qt looks
    // through those for every widget it creates or moves.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, getColor("clr_param_table_disabled_text"));
    app->setPalette(palette);

    app->setFont(getFont("fnt_default_normal_fix"));
}

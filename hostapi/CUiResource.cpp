/*
 * Serves the dark theme's colours, fonts, icons and button texts by string key, and applies the
 * theme to the whole application. The constructor fills the tables; icons are painted in code on
 * first request and cached. A key that is not in the tables still yields a usable but conspicuous
 * result, and is logged once per kind. applyTheme draws on the same colour table twice, for the
 * palette and for the style sheet, so a changed table entry reaches both when the theme is applied
 * again.
 */
#include "hostapi/CUiResource.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QDebug>

namespace {

const char* const kFontFamily = "WenQuanYi Micro Hei";

// The size is in pixels rather than points, so it does not vary with the screen's DPI setting. The
// style hint steers Qt to a sans serif substitute where the family is not installed.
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
        {"fnt_dialog_title", themeFont(13, true)},
        {"fnt_export_text", themeFont(13, true)},
        {"fnt_table_normal", themeFont(12)},
    };
    // Membership here decides whether an icon key counts as known. A key listed without a drawing
    // branch in paintIcon gets a transparent square; a key with a branch but not listed here would
    // be drawn correctly and still be logged as unknown.
    m_setIconKeys = {
        "img_btn_medium_help", "tc_img_dialog_information", "ic_img_formula_cplus",
        "ic_img_formula_python", "ic_img_formula_vba", "tc_img_btn_dialog_ok_big",
        "tc_img_btn_dialog_cancel_big", "tc_img_combo_btn_small_nonormal",
        "tc_img_op_hedge_type_bg", "img_btn_dialog_close",
    };
    m_mapButtonTexts = {
        {"tc_img_btn_dialog_ok_big", QString::fromUtf8("确定")},
        {"tc_img_btn_dialog_cancel_big", QString::fromUtf8("取消")},
    };
}

// The kind is part of the remembered text, so one key missing both as a colour and as a font is
// reported twice, as "colour:x" and "font:x", while repeated requests of the same kind stay quiet.
void CUiResource::warnUnknown(const QString& kind, const QString& key)
{
    const QString tagged = kind + ':' + key;
    if (m_setUnknownKeys.contains(tagged))
        return;
    m_setUnknownKeys.insert(tagged);
    qWarning().noquote() << "CUiResource: unknown" << kind << "key" << key;
}

// The three has functions let a caller test a key without triggering the warning or the fallback
// of the getters.
bool CUiResource::hasColor(const QString& key) const { return m_mapColors.contains(key); }
bool CUiResource::hasFont(const QString& key) const { return m_mapFonts.contains(key); }
bool CUiResource::hasIcon(const QString& key) const { return m_setIconKeys.contains(key); }

QColor CUiResource::getColor(const QString& key)
{
    // constFind adds nothing to the table. Looking up with the non-const operator[] would insert
    // an empty colour, after which hasColor would report the unknown key as known.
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
    // The fallback is deliberately unlike the theme fonts, an 18 pixel italic serif against their
    // 12 and 13 pixel sans serif, so that a wrong key shows on screen.
    QFont fallback("Serif");
    fallback.setPixelSize(18);
    fallback.setItalic(true);
    return fallback;
}

QIcon CUiResource::getIcon(const QString& key)
{
    // The cache is asked first, so each key is painted once. Painting needs a running GUI
    // application, because QPixmap does.
    auto it = m_mapIcons.constFind(key);
    if (it != m_mapIcons.constEnd())
        return *it;
    if (!m_setIconKeys.contains(key))
        warnUnknown("icon", key);
    // The result for an unknown key is cached as well, so later requests for it return the same
    // magenta square without reaching the check above.
    QIcon icon = paintIcon(key);
    m_mapIcons.insert(key, icon);
    return icon;
}

QString CUiResource::buttonText(const QString& key) const
{
    // A key without a text gives a null string and no warning.
    return m_mapButtonTexts.value(key);
}

QIcon CUiResource::paintIcon(const QString& key) const
{
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents, so it must be cleared before anything is drawn; the
    // areas left unpainted stay transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = themeFont(18, true);

    // Draws a filled rounded square with white text, leaving a margin of 3 pixels on each side (3
    // + 26 + 3 = 32). The shared font is captured by reference and resized here: 12 pixels for
    // "Py" or "C+", 17 for a single letter.
    auto badge = [&](const QColor& fill, const QString& letter) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(3, 3, 26, 26), 6, 6);
        painter.setPen(Qt::white);
        font.setPixelSize(letter.size() > 1 ? 12 : 17);
        painter.setFont(font);
        painter.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, letter);
    };
    // Draws an outlined circle with a glyph in the same colour. The pen is centred on the outline,
    // so its 2.5 pixels reach 1.25 beyond the rectangle, to 1.75 from the pixmap's edge, and are
    // not clipped. The font keeps its initial 18 pixels unless badge has run before.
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
        // A filled disc without an outline, so it can use a larger rectangle (2 to 30) than circle
        // does.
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
        // Two diagonals that cross at (16, 16), the centre of the pixmap.
        painter.setPen(QPen(QColor("#c9ced6"), 2.5));
        painter.drawLine(QPointF(10, 10), QPointF(22, 22));
        painter.drawLine(QPointF(22, 10), QPointF(10, 22));
    } else if (key == "tc_img_combo_btn_small_nonormal") {
        // A triangle pointing down: the base runs from x 9 to 23 and the tip is at 16, midway
        // between them.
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
        // Reached only for keys outside m_setIconKeys that no branch above draws.
        painter.fillRect(pixmap.rect(), Qt::magenta);
    }
    // Painting has to end before the pixmap is handed to the icon, since a pixmap with an active
    // painter cannot simply be shared.
    painter.end();
    return QIcon(pixmap);
}

QString CUiResource::styleSheet() const
{
    // Gives a colour as "#rrggbb", without its alpha. It reads the table directly instead of
    // through getColor, which is not const, so a mistyped key logs nothing and gives "#000000",
    // the name of an invalid colour.
    const auto c = [this](const char* key) { return m_mapColors.value(key).name(); };
    // Words starting with % are placeholders filled in below. Colours written as plain hex values
    // do not follow the table and must be changed here.
    QString sheet = QStringLiteral(R"(
QWidget { color: %text; font-family: "%family"; font-size: 12px; }
QDialog, QMainWindow { background: %panel; }
QToolTip { background: %titlebar; color: %text; border: 1px solid %frame; }
QComboBox, QLineEdit, QTimeEdit, QDoubleSpinBox, QSpinBox, QDateTimeEdit {
    background: %tablebg; border: 1px solid %grid; border-radius: 2px; padding: 0 4px;
    selection-background-color: %selection; min-height: 18px; }
QComboBox:disabled, QLineEdit:disabled, QTimeEdit:disabled { color: %disabled; border-color: #2b303a; }
QComboBox:hover, QLineEdit:hover { border-color: %accent; }
QTimeEdit::up-button, QTimeEdit::down-button, QDateTimeEdit::up-button, QDateTimeEdit::down-button {
    width: 0; border: none; }
QComboBox::drop-down { border: none; width: 16px; }
QComboBox::down-arrow { image: url(:/hostapi/theme/arrow_down.png); width: 9px; height: 5px; margin-right: 6px; }
QComboBox::down-arrow:disabled { image: url(:/hostapi/theme/arrow_down_disabled.png); }
QComboBox QAbstractItemView { background: %tablebg; border: 1px solid %frame; selection-background-color: %selection; }
QCheckBox { spacing: 5px; background: transparent; }
QCheckBox:disabled { color: %disabled; }
QCheckBox::indicator { width: 13px; height: 13px; border: 1px solid #6b7486; background: %tablebg; border-radius: 2px; }
QCheckBox::indicator:checked { background: %accent; border-color: %accent; image: url(:/hostapi/theme/check.png); }
QCheckBox::indicator:disabled { border-color: #3a404c; background: #22262e; }
QCheckBox::indicator:checked:disabled { background: #6b5a2e; }
QRadioButton { spacing: 5px; background: transparent; }
QRadioButton::indicator { width: 12px; height: 12px; border: 1px solid #6b7486; border-radius: 7px; background: %tablebg; }
QRadioButton::indicator:checked { background: qradialgradient(cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5,
    stop:0 %accent, stop:0.45 %accent, stop:0.55 %tablebg, stop:1 %tablebg); }
QPushButton { background: %btn; border: 1px solid #4c566a; border-radius: 2px; padding: 0 6px; }
QPushButton:hover { background: %btnhover; }
QPushButton:pressed { background: %selection; }
QPushButton:disabled { color: %disabled; background: #2a2f38; border-color: #323844; }
QPushButton[kitStyle="normal"] { background: #b8861b; border-color: #d29a22; color: #ffffff; }
QPushButton[kitStyle="normal"]:hover { background: #cf9a26; }
QPushButton[kitStyle="normal"]:disabled { background: #4d4330; color: #8a8170; border-color: #4d4330; }
QPushButton[kitStyle="nonormal"] { background: transparent; border: 1px solid #566073; }
QPushButton[kitStyle="nonormal"]:hover { border-color: %accent; color: %accent; }
QPushButton[kitStyle="icon"] { background: transparent; border: none; padding: 0; }
QPushButton[kitStyle="icon"]:hover { background: #313846; }
QTableView { background: %tablebg; gridline-color: %grid; border: 1px solid %grid;
    selection-background-color: %selection; selection-color: #ffffff; alternate-background-color: #1b1f26; }
QTableView[kitTable="params"] { border: none; }
QHeaderView::section { background: %label; color: %labeltext; border: none;
    border-right: 1px solid %grid; border-bottom: 1px solid %grid; padding: 0 4px; height: 22px; }
QScrollBar:vertical { background: %tablebg; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background: #3e4654; min-height: 24px; border-radius: 4px; }
QScrollBar:horizontal { background: %tablebg; height: 10px; margin: 0; }
QScrollBar::handle:horizontal { background: #3e4654; min-width: 24px; border-radius: 4px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QTabBar::tab { background: %label; color: %labeltext; padding: 4px 14px; border: 1px solid %grid; border-bottom: none; }
QTabBar::tab:selected { background: %tablebg; color: %accent; }
QTabWidget::pane { border: 1px solid %grid; top: -1px; }
QMenu { background: %titlebar; border: 1px solid %frame; }
QMenu::item { padding: 4px 24px 4px 20px; }
QMenu::item:selected { background: %selection; }
QMenu::item:disabled { color: %disabled; }
QMenu::separator { height: 1px; background: %grid; margin: 3px 6px; }
QMenuBar { background: %titlebar; border-bottom: 1px solid %frame; }
QMenuBar::item { padding: 4px 10px; background: transparent; }
QMenuBar::item:selected { background: %selection; }
QToolBar { background: %panel; border: none; border-bottom: 1px solid %grid; padding: 5px 8px; spacing: 6px; }
QToolBar::separator { width: 1px; background: %grid; margin: 3px 6px; }
QToolBar QToolButton { background: %btn; border: 1px solid #4c566a; border-radius: 2px; padding: 3px 16px; }
QToolBar QToolButton:hover { background: %btnhover; }
QToolBar QToolButton:pressed { background: %selection; }
QToolBar QToolButton:disabled { color: %disabled; background: #2a2f38; border-color: #323844; }
QToolBar QToolButton[kitStyle="normal"] { background: #b8861b; border-color: #d29a22; color: #ffffff; }
QToolBar QToolButton[kitStyle="normal"]:hover { background: #cf9a26; }
QStatusBar { background: %titlebar; border-top: 1px solid %frame; }
QStatusBar::item { border: none; }
QStatusBar QLabel { padding: 2px 10px; }
)");
    // These are plain text replacements, so a placeholder that begins with another one must be
    // replaced first: %btnhover before %btn, and %labeltext before %label. In the reverse order
    // "%btnhover" would become "#3b4454hover", which is no colour.
    sheet.replace("%family", kFontFamily)
        .replace("%text", c("clr_text_normal"))
        .replace("%panel", c("clr_global_panel_bg"))
        .replace("%titlebar", c("clr_dialog_titlebar"))
        .replace("%frame", c("clr_dialog_frame"))
        .replace("%tablebg", c("clr_param_table_bg"))
        .replace("%grid", c("clr_param_table_gridline"))
        .replace("%selection", c("clr_selection"))
        .replace("%disabled", c("clr_param_table_disabled_text"))
        .replace("%accent", c("clr_accent"))
        .replace("%btnhover", c("clr_small_btn_normal_hover"))
        .replace("%btn", c("clr_small_btn_normal_normal"))
        .replace("%labeltext", c("clr_param_table_label_text"))
        .replace("%label", c("clr_param_table_label_bg"));
    return sheet;
}

void CUiResource::applyTheme(QApplication* app)
{
    if (!app)
        return;
    // Roles not set below keep the values of the default palette.
    QPalette palette;
    palette.setColor(QPalette::Window, getColor("clr_global_panel_bg"));
    palette.setColor(QPalette::WindowText, getColor("clr_text_normal"));
    palette.setColor(QPalette::Base, getColor("clr_param_table_bg"));
    // The same value as clr_list_table_alternate_bg, but written out here and again in the style
    // sheet, so changing the table entry alone does not alter alternate rows.
    palette.setColor(QPalette::AlternateBase, QColor("#1b1f26"));
    palette.setColor(QPalette::Text, getColor("clr_param_table_text"));
    palette.setColor(QPalette::Button, getColor("clr_small_btn_normal_normal"));
    palette.setColor(QPalette::ButtonText, getColor("clr_text_normal"));
    palette.setColor(QPalette::Highlight, getColor("clr_selection"));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // The two-argument setColor writes a role for all colour groups, the disabled one included.
    // These three calls must therefore follow it, or disabled text would be drawn like enabled
    // text.
    palette.setColor(QPalette::Disabled, QPalette::Text, getColor("clr_param_table_disabled_text"));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, getColor("clr_param_table_disabled_text"));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, getColor("clr_param_table_disabled_text"));
    app->setPalette(palette);
    app->setFont(getFont("fnt_default_normal_fix"));
    // The sheet sets its own font family and 12 pixel size for QWidget, matching the font above.
    // The two have to be changed together, because the sheet takes precedence on widgets.
    app->setStyleSheet(styleSheet());
}

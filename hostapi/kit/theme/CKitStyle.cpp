// SPDX-License-Identifier: MIT
#include "hostapi/kit/theme/CKitStyle.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace {

// Sizes of the kit's controls, in pixels.
const qreal kRadius = 2.0;         // corners of edits, drop-downs, buttons, check marks
const int kFieldPadding = 4;       // left and right inside edits and drop-downs
// Without the border: the sizes below add 2, so a field is at least 20 pixels high.
const int kFieldMinHeight = 18;    // contents height of edits and drop-downs
const int kButtonPadding = 6;      // left and right inside text buttons
const int kIndicator = 15;         // check mark with its border
const int kRadioIndicator = 14;    // radio mark with its border
const int kLabelSpacing = 5;       // mark to text
const int kDropDownWidth = 16;     // arrow area of a drop-down
const int kArrowRightMargin = 6;   // arrow image to the right of the arrow area
const int kScrollBarExtent = 10;
// Least length of the slider, so that it can still be grabbed in a very long list.
const int kScrollBarSliderMin = 24;
const qreal kScrollBarRadius = 4.0;
const int kHeaderPadding = 4;
// Tab paddings are used twice, in the tab's size and in the rectangle of its caption; both places
// must agree or captions are cut.
const int kTabPaddingX = 14;
const int kTabPaddingY = 4;

// Colours the theme has no keys for: borders and faces of the controls.
const QColor kIndicatorBorder("#6b7486");
const QColor kIndicatorDisabledBorder("#3a404c");
const QColor kIndicatorDisabledBackground("#22262e");
const QColor kIndicatorCheckedDisabled("#6b5a2e");
const QColor kFieldDisabledBorder("#2b303a");
const QColor kButtonBorder("#4c566a");
const QColor kButtonDisabled("#2a2f38");
const QColor kButtonDisabledBorder("#323844");
const QColor kNormalFace("#b8861b");
const QColor kNormalBorder("#d29a22");
const QColor kNormalHover("#cf9a26");
const QColor kNormalDisabled("#4d4330");
const QColor kNormalDisabledText("#8a8170");
const QColor kOutlinedBorder("#566073");
const QColor kIconHover("#313846");
const QColor kCloseHover("#c0392b");
// The keyboard focus: a light ring inside a button's face (it reads on the
// gold face and on the neutral one alike), the accent on fields.
const QColor kFocusRing(255, 255, 255, 190);
const QColor kScrollHandle("#3e4654");

// The edit of a drop-down or a spin box: its container draws and sizes it.
bool isEmbeddedEdit(const QWidget* widget)
{
    // Looks at the direct parent only, and gives false for a null widget, which style calls may
    // pass.
    const QWidget* parent = widget ? widget->parentWidget() : nullptr;
    return parent && (qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent));
}

bool isEnabled(const QStyleOption* option)
{
    return option->state & QStyle::State_Enabled;
}

} // namespace

// Naming Fusion gives the same base on every platform instead of the desktop's own style. The
// proxy takes ownership of the created style.
CKitStyle::CKitStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion")))
{
    // The colours are read here and not again, so a change of theme shows only in a newly created
    // style.
    CUiResource* theme = CUiResource::instance();
    m_clrText = theme->getColor("clr_text_normal");
    m_clrDisabledText = theme->getColor("clr_param_table_disabled_text");
    m_clrField = theme->getColor("clr_param_table_bg");
    m_clrGrid = theme->getColor("clr_param_table_gridline");
    m_clrFrame = theme->getColor("clr_dialog_frame");
    m_clrAccent = theme->getColor("clr_accent");
    m_clrSelection = theme->getColor("clr_selection");
    m_clrButton = theme->getColor("clr_small_btn_normal_normal");
    m_clrButtonHover = theme->getColor("clr_small_btn_normal_hover");
    m_clrLabel = theme->getColor("clr_param_table_label_bg");
    m_clrLabelText = theme->getColor("clr_param_table_label_text");
    m_clrMenu = theme->getColor("clr_dialog_titlebar");
    m_pixCheck = QPixmap(QStringLiteral(":/hostapi/theme/check.png"));
    m_pixArrow = QPixmap(QStringLiteral(":/hostapi/theme/arrow_down.png"));
    m_pixArrowDisabled = QPixmap(QStringLiteral(":/hostapi/theme/arrow_down_disabled.png"));
}

CKitStyle::~CKitStyle() = default;

void CKitStyle::polish(QWidget* widget)
{
    // The base goes first, so that the settings below are applied on top of whatever it does to
    // the widget.
    QProxyStyle::polish(widget);
    // Menus are panels of the title-bar colour.
    if (qobject_cast<QMenu*>(widget)) {
        // Both roles are set, so the panel has one colour whichever of them is used to fill it.
        QPalette palette = widget->palette();
        palette.setColor(QPalette::Window, m_clrMenu);
        palette.setColor(QPalette::Base, m_clrMenu);
        widget->setPalette(palette);
    }
    // Edits and drop-downs light their border under the mouse.
    if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
    // Edits, drop-downs and spin boxes take the field height as their least
    // height, also when they were given a fixed one: a row of the kit's lists
    // then lays them out at the field height (a fixed 22 gives way to 20 where
    // the row is 20 high).
    if ((qobject_cast<QLineEdit*>(widget) && !isEmbeddedEdit(widget)) || qobject_cast<QComboBox*>(widget)
        || qobject_cast<QAbstractSpinBox*>(widget))
        widget->setMinimumHeight(kFieldMinHeight + 2);
}

// Maps the "kitStyle" property to a face; a null widget, a missing property and an unknown name
// all give the neutral one. The property is read at every call, so a change takes effect with the
// next repaint, which the caller has to ask for, and for icon buttons it changes the size too.
CKitStyle::EButtonFace CKitStyle::buttonFace(const QWidget* widget)
{
    if (!widget)
        return eFaceNeutral;
    const QVariant face = widget->property("kitStyle");
    if (!face.isValid())
        return eFaceNeutral;
    const QString name = face.toString();
    if (name == QLatin1String("normal"))
        return eFaceNormal;
    if (name == QLatin1String("nonormal"))
        return eFaceOutlined;
    if (name == QLatin1String("icon"))
        return eFaceIcon;
    if (name == QLatin1String("close"))
        return eFaceClose;
    return eFaceNeutral;
}

// Gives the background and border for a face in a state. An invalid QColor in either place tells
// drawBox to leave that part out.
CKitStyle::Box CKitStyle::buttonBox(EButtonFace face, QStyle::State state) const
{
    const bool enabled = state & State_Enabled;
    // Hover and pressed count only while the button is enabled, so a disabled one does not react
    // to the mouse.
    const bool hover = enabled && (state & State_MouseOver);
    const bool pressed = enabled && (state & (State_Sunken | State_On));
    switch (face) {
    case eFaceNormal:
        if (!enabled)
            return {kNormalDisabled, kNormalDisabled};
        return {hover ? kNormalHover : kNormalFace, kNormalBorder};
    case eFaceOutlined:
        // No background, so what lies behind shows through. The enabled state is not used for the
        // border; a disabled button differs by its caption colour.
        return {QColor(), hover ? m_clrAccent : kOutlinedBorder};
    case eFaceIcon:
        // Without hover both colours are invalid and drawBox paints nothing, so only the icon is
        // seen.
        return {hover ? kIconHover : QColor(), QColor()};
    case eFaceClose:
        return {hover ? kCloseHover : QColor(), QColor()};
    case eFaceNeutral:
        break;
    }
    if (!enabled)
        return {kButtonDisabled, kButtonDisabledBorder};
    // Pressed wins over hover, since a button being pressed is normally under the mouse as well.
    // State_On is part of pressed, so a checked button keeps this colour.
    return {pressed ? m_clrSelection : hover ? m_clrButtonHover : m_clrButton, kButtonBorder};
}

QColor CKitStyle::buttonTextColor(EButtonFace face, QStyle::State state) const
{
    const bool enabled = state & State_Enabled;
    // Tested before the general disabled case because this face has its own disabled text colour.
    if (face == eFaceNormal)
        return enabled ? QColor(Qt::white) : kNormalDisabledText;
    if (!enabled)
        return m_clrDisabledText;
    // Disabled buttons have already returned, so the mouse alone decides here; the caption lights
    // up together with the border from buttonBox.
    if (face == eFaceOutlined && (state & State_MouseOver))
        return m_clrAccent;
    return m_clrText;
}

CKitStyle::Box CKitStyle::fieldBox(const QStyleOption* option, bool hoverBorder) const
{
    if (!isEnabled(option))
        return {m_clrField, kFieldDisabledBorder};
    const bool hover = hoverBorder && (option->state & State_MouseOver);
    const bool focus = option->state & State_HasFocus;
    return {m_clrField, hover || focus ? m_clrAccent : m_clrGrid};
}

// Paints the box entirely inside `rect`, with a border one pixel wide. An invalid colour skips its
// part, and a radius of 0 takes the plain path with square corners.
void CKitStyle::drawBox(QPainter* painter, const QRect& rect, const Box& box, qreal radius)
{
    if (rect.isEmpty() || (!box.background.isValid() && !box.border.isValid()))
        return;
    if (radius <= 0) {
        if (box.background.isValid())
            painter->fillRect(rect, box.background);
        if (box.border.isValid()) {
            // Four filled strips leave the painter's pen and brush alone, so no save and restore
            // is needed. QRect's right() and bottom() are the last pixels inside, so the strips do
            // not spill over.
            painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), box.border);
            painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), box.border);
            painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), box.border);
            painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), box.border);
        }
        return;
    }
    // The face fills the rounded outline half a pixel inside the border; the
    // border is four straight runs and four quarter arcs joining them.
    painter->save();
    const QRectF outer(rect);
    // Diameter of the circle through the middle of the border pixels: radius 2 less half a pixel
    // is 1.5, doubled 3.
    const qreal arc = 2 * radius - 1;
    if (box.background.isValid()) {
        QPainterPath path;
        path.addRoundedRect(outer.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->fillPath(path, box.background);
    }
    if (box.border.isValid()) {
        // The straight runs stop this many pixels before each corner. For the radio mark, 14 wide
        // with radius 7, their length is 14 - 2 * 7 = 0, so only the arcs are drawn.
        const int r = static_cast<int>(radius);
        // Smoothing is off for the runs to keep them exactly one pixel wide and is turned on again
        // for the arcs.
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->fillRect(QRect(rect.left() + r, rect.top(), rect.width() - 2 * r, 1), box.border);
        painter->fillRect(QRect(rect.left() + r, rect.bottom(), rect.width() - 2 * r, 1), box.border);
        painter->fillRect(QRect(rect.left(), rect.top() + r, 1, rect.height() - 2 * r), box.border);
        painter->fillRect(QRect(rect.right(), rect.top() + r, 1, rect.height() - 2 * r), box.border);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(QPen(box.border, 1.0, Qt::SolidLine, Qt::SquareCap));
        painter->setBrush(Qt::NoBrush);
        const qreal left = outer.left() + 0.5;
        const qreal top = outer.top() + 0.5;
        // Left edge of the right-hand arcs. For a box from 0 to 20 with radius 2 it is 20 - 0.5 -
        // 3 = 16.5, so the arc ends at 19.5, the middle of the last pixel column.
        const qreal right = outer.right() - 0.5 - arc;
        const qreal bottom = outer.bottom() - 0.5 - arc;
        // Each corner is two eighth arcs, one per edge it joins, as a border
        // drawn edge by edge has it: their seam on the diagonal is a shade
        // denser than a single stroke.
        for (int start = 0; start < 360; start += 45) {
            // Qt counts angles counter-clockwise from three o'clock: 0 and 45 make the top right
            // corner, 90 and 135 the top left, 180 and 225 the bottom left, 270 and 315 the bottom
            // right. drawArc takes sixteenths of a degree, hence the factor 16.
            const qreal x = (start < 90 || start >= 270) ? right : left;
            const qreal y = start < 180 ? top : bottom;
            painter->drawArc(QRectF(x, y, arc, arc), start * 16, 45 * 16);
        }
    }
    painter->restore();
}

// Paints the mark at the top left of the option's rectangle. Its size is always kIndicator,
// whatever size the rectangle has.
void CKitStyle::drawCheckIndicator(QPainter* painter, const QStyleOption* option) const
{
    const bool enabled = isEnabled(option);
    // A partly checked box (State_NoChange) looks the same as a checked one.
    const bool checked = option->state & (State_On | State_NoChange);
    const QPoint at = option->rect.topLeft();
    // A list shows dozens of marks in every frame; each of the four looks is
    // drawn once (its rounded edges cost more than the copy).
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The two states form the index: checked adds 1 and enabled adds 2, so checked and enabled is
    // slot 3. The array needs four places and has to be writable from this const method.
    QPixmap& cached = m_pixIndicators[(checked ? 1 : 0) + (enabled ? 2 : 0)];
    // The cached image holds 15 by 15 device pixels and would look coarse on a scaled screen, so
    // other ratios paint the mark directly each time.
    if (ratio == 1.0) {
        if (cached.isNull()) {
            cached = QPixmap(kIndicator, kIndicator);
            // A new pixmap has undefined contents; clearing it also keeps the corners outside the
            // rounded border see-through.
            cached.fill(Qt::transparent);
            QPainter mark(&cached);
            paintCheckIndicator(&mark, QPoint(0, 0), checked, enabled);
        }
        painter->drawPixmap(at, cached);
        return;
    }
    paintCheckIndicator(painter, at, checked, enabled);
}

// Paints the mark without the cache, both onto a cached image and straight onto the target.
void CKitStyle::paintCheckIndicator(QPainter* painter, const QPoint& at, bool checked, bool enabled) const
{
    Box box{m_clrField, kIndicatorBorder};
    if (checked)
        box = {m_clrAccent, m_clrAccent};
    // Comes after the checked case so that it overrides it; a disabled mark still tells checked
    // from unchecked by its background and by the tick.
    if (!enabled)
        box = {checked ? kIndicatorCheckedDisabled : kIndicatorDisabledBackground, kIndicatorDisabledBorder};
    const QRect rect(at, QSize(kIndicator, kIndicator));
    drawBox(painter, rect, box, kRadius);
    if (checked) {
        const QRect inner = rect.adjusted(1, 1, -1, -1);
        // Centres the tick in the 13 by 13 pixels inside the border; an image 9 wide would start 2
        // pixels in.
        painter->drawPixmap(inner.x() + (inner.width() - m_pixCheck.width()) / 2,
                            inner.y() + (inner.height() - m_pixCheck.height()) / 2, m_pixCheck);
    }
}

void CKitStyle::drawRadioIndicator(QPainter* painter, const QStyleOption* option) const
{
    // A box whose corners are half its size: the border's arcs make the ring.
    const QRect rect(option->rect.topLeft(), QSize(kRadioIndicator, kRadioIndicator));
    const qreal radius = kRadioIndicator / 2.0;
    QBrush fill(m_clrField);
    if (option->state & State_On) {
        // The gradient is scaled to the filled shape, 13 pixels across with a radius of 6.5. The
        // accent dot reaches 0.45 of that, about 2.9 pixels, and has blended into the field colour
        // by 0.55, about 3.6; the narrow blend smooths the dot's edge.
        QRadialGradient gradient(0.5, 0.5, 0.5, 0.5, 0.5);
        gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
        gradient.setColorAt(0.0, m_clrAccent);
        gradient.setColorAt(0.45, m_clrAccent);
        gradient.setColorAt(0.55, m_clrField);
        gradient.setColorAt(1.0, m_clrField);
        fill = QBrush(gradient);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter->fillPath(path, fill);
    painter->restore();
    // The invalid background leaves the fill from above untouched and adds only the ring.
    drawBox(painter, rect, {QColor(), kIndicatorBorder}, radius);
}

// Reports the sizes that the rectangle and drawing functions use, so layouts made by Qt agree with
// what is painted.
int CKitStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
        return kIndicator;
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return kRadioIndicator;
    case PM_CheckBoxLabelSpacing:
    case PM_RadioButtonLabelSpacing:
        return kLabelSpacing;
    case PM_ScrollBarExtent:
        return kScrollBarExtent;
    case PM_ScrollBarSliderMin:
        return kScrollBarSliderMin;
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        // The caption of a button stays in place while the button is pressed.
        return 0;
    case PM_DefaultFrameWidth:
        // Leaves room for the one-pixel border that drawPrimitive paints around table views; other
        // widgets keep Fusion's width.
        if (qobject_cast<const QTableView*>(widget))
            return 1;
        break;
    case PM_TabBarTabHSpace:
    case PM_TabBarTabVSpace:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
    case PM_TabBarBaseOverlap:
        // Zero because sizeFromContents adds the tab's padding itself; extra space here would be
        // counted on top of it.
        return 0;
    case PM_TabBarBaseHeight:
        return 1;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int CKitStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_Table_GridLineColor:
        // A style hint is an int, so the colour travels as its packed ARGB value. It is the colour
        // the header's lines use, so the grid continues them.
        return static_cast<int>(m_clrGrid.rgba());
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

// Places the parts inside a control. The insets are the counterpart of what sizeFromContents adds,
// so the contents get back the room they asked for.
QRect CKitStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    const QRect& r = option->rect;
    switch (element) {
    case SE_CheckBoxIndicator:
        // The + 1 puts an odd spare pixel above the mark. In a row 20 high the check mark starts
        // at (20 - 15 + 1) / 2 = 3, and the radio mark, by the same sum, at 3 too.
        return QRect(r.x(), r.y() + (r.height() - kIndicator + 1) / 2, kIndicator, kIndicator);
    case SE_RadioButtonIndicator:
        return QRect(r.x(), r.y() + (r.height() - kRadioIndicator + 1) / 2, kRadioIndicator, kRadioIndicator);
    case SE_CheckBoxContents:
    case SE_RadioButtonContents: {
        // The caption starts 15 + 5 = 20 pixels in for a check box and 14 + 5 = 19 for a radio
        // button.
        const int offset = (element == SE_CheckBoxContents ? kIndicator : kRadioIndicator) + kLabelSpacing;
        return QRect(r.x() + offset, r.y(), r.width() - offset, r.height());
    }
    case SE_CheckBoxFocusRect:
    case SE_RadioButtonFocusRect:
        return subElementRect(element == SE_CheckBoxFocusRect ? SE_CheckBoxContents : SE_RadioButtonContents,
                              option, widget);
    case SE_LineEditContents:
        // The container has already inset the edit through its own edit field, so a second padding
        // here would narrow the text.
        if (isEmbeddedEdit(widget))
            return r;
        // One pixel of border and 4 of padding on each side: an edit 100 wide leaves 90 for its
        // text.
        return r.adjusted(1 + kFieldPadding, 1, -1 - kFieldPadding, -1);
    case SE_PushButtonContents:
        if (buttonFace(widget) == eFaceIcon)
            return r;
        return r.adjusted(1 + kButtonPadding, 1, -1 - kButtonPadding, -1);
    case SE_PushButtonFocusRect:
        // An empty rectangle, so push buttons have no place for a focus frame.
        return QRect();
    case SE_TabWidgetTabPane:
    case SE_TabWidgetTabContents: {
        // The pane's top border runs under the tabs (the selected tab covers
        // it), and the pages sit inside its 1-pixel border.
        QRect pane = QProxyStyle::subElementRect(SE_TabWidgetTabPane, option, widget);
        if (const auto* tabs = qstyleoption_cast<const QStyleOptionTabWidgetFrame*>(option)) {
            // With tabs 25 high the pane starts 24 pixels down and is 24 shorter than the widget,
            // so it shares one pixel row with the tabs. Other tab positions keep Fusion's pane.
            if (tabs->shape == QTabBar::RoundedNorth || tabs->shape == QTabBar::TriangularNorth)
                pane = QRect(r.x(), r.y() + tabs->tabBarSize.height() - 1, r.width(),
                             r.height() - tabs->tabBarSize.height() + 1);
        }
        return element == SE_TabWidgetTabPane ? pane : pane.adjusted(1, 1, -1, -1);
    }
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

// Places the parts of drop-downs, spin boxes and scroll bars. Qt uses these rectangles for mouse
// hits as well as for painting, so a part with an empty rectangle cannot be clicked.
QRect CKitStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                const QWidget* widget) const
{
    const QRect& r = option->rect;
    switch (control) {
    case CC_ComboBox:
        switch (subControl) {
        case SC_ComboBoxFrame:
            return r;
        case SC_ComboBoxArrow:
            // right() is the last pixel inside, so in a box 100 wide the area covers 83 to 98 and
            // leaves pixel 99 to the border.
            return QRect(r.right() - kDropDownWidth, r.top() + 1, kDropDownWidth, r.height() - 2);
        case SC_ComboBoxEditField:
            // Takes off 5 pixels on the left and 21 on the right, together the 26 that
            // sizeFromContents adds to a drop-down's width.
            return r.adjusted(1 + kFieldPadding, 1, -1 - kFieldPadding - kDropDownWidth, -1);
        case SC_ComboBoxListBoxPopup:
            return r;
        default:
            break;
        }
        break;
    case CC_SpinBox:
        switch (subControl) {
        case SC_SpinBoxFrame:
            return r;
        case SC_SpinBoxEditField:
            return r.adjusted(1 + kFieldPadding, 1, -1 - kFieldPadding, -1);
        case SC_SpinBoxUp:
        case SC_SpinBoxDown:
            // Spin boxes have no step buttons, which is why the edit field above runs up to the
            // right padding.
            return QRect();
        default:
            break;
        }
        break;
    case CC_ScrollBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const bool horizontal = bar->orientation == Qt::Horizontal;
            // There are no arrow buttons, so the slider can travel the bar's full length.
            const int length = horizontal ? r.width() : r.height();
            const int range = bar->maximum - bar->minimum;
            // With nothing to scroll the slider fills the whole bar; drawComplexControl then
            // leaves it unpainted.
            int sliderLength = length;
            if (range > 0) {
                // 64 bits wide, because the page step times the length could overflow an int.
                const qint64 page = bar->pageStep;
                // The slider's share of the bar equals the page's share of the contents: page 100,
                // range 300 and length 200 give 100 * 200 / 400 = 50 pixels.
                sliderLength = static_cast<int>(page * length / (range + page));
                sliderLength = qBound(kScrollBarSliderMin, sliderLength, length);
            }
            // Maps the value onto the room the slider leaves free: with 150 pixels free, position
            // 150 of 0 to 300 starts at 75.
            const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition,
                                                      length - sliderLength, bar->upsideDown);
            // Turns a stretch along the bar into a rectangle, so the cases below need not tell
            // horizontal from vertical.
            const auto along = [&](int from, int size) {
                return horizontal ? QRect(r.x() + from, r.y(), size, r.height())
                                  : QRect(r.x(), r.y() + from, r.width(), size);
            };
            switch (subControl) {
            case SC_ScrollBarSlider:
                return along(start, sliderLength);
            case SC_ScrollBarSubPage:
                // The two page areas fill the bar before and after the slider without gap or
                // overlap, so a click beside the slider falls into one of them.
                return along(0, start);
            case SC_ScrollBarAddPage:
                return along(start + sliderLength, length - start - sliderLength);
            case SC_ScrollBarGroove:
                return r;
            case SC_ScrollBarAddLine:
            case SC_ScrollBarSubLine:
            case SC_ScrollBarFirst:
            case SC_ScrollBarLast:
                return QRect();
            default:
                break;
            }
        }
        break;
    default:
        break;
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

// Adds border and padding to the contents' size. Each sum has to match the insets in
// subElementRect, subControlRect or the caption rectangle in drawControl.
QSize CKitStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                                  const QWidget* widget) const
{
    QSize size = contentsSize;
    switch (type) {
    case CT_LineEdit:
        if (isEmbeddedEdit(widget))
            return size;
        // A text 40 wide and 14 high gives 50 by 20: 2 for the border and 8 for the padding
        // across, and the least height of 18 plus 2 down.
        return QSize(size.width() + 2 + 2 * kFieldPadding, qMax(size.height(), kFieldMinHeight) + 2);
    case CT_SpinBox:
        return QSize(size.width() + 2 + 2 * kFieldPadding, qMax(size.height(), kFieldMinHeight) + 2);
    case CT_ComboBox:
        // As for an edit, plus the 16 pixels of the arrow area.
        return QSize(size.width() + 2 + 2 * kFieldPadding + kDropDownWidth,
                     qMax(size.height(), kFieldMinHeight) + 2);
    case CT_PushButton:
        // An icon button is exactly as large as its contents, matching its uninset rectangle in
        // subElementRect.
        if (buttonFace(widget) == eFaceIcon)
            return size;
        // Adds 14 to the width and 2 to the height. Unlike the fields, text buttons have no least
        // height here.
        return QSize(size.width() + 2 + 2 * kButtonPadding, size.height() + 2);
    case CT_CheckBox:
    case CT_RadioButton: {
        const int indicator = type == CT_CheckBox ? kIndicator : kRadioIndicator;
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
        // Without a caption a check box with empty contents is 15 + 5 + 1 = 21 wide; a caption of
        // 40 makes it 60.
        const bool hasText = button && !button->text.isEmpty();
        // A mark without text keeps the room of the spacing and one pixel
        // more, so that a row's check box sits where it always has.
        return QSize(size.width() + indicator + kLabelSpacing + (hasText ? 0 : 1), qMax(size.height(), indicator));
    }
    case CT_HeaderSection:
        break;
    case CT_TabBarTab:
        // Adds 30 across and 9 down, so a caption of 40 by 14 gets a tab of 70 by 23. The odd
        // pixel in the height is the tab's top line; it has no bottom line.
        return QSize(size.width() + 2 * kTabPaddingX + 2, size.height() + 2 * kTabPaddingY + 1);
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

void CKitStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    switch (element) {
    case PE_IndicatorCheckBox:
        drawCheckIndicator(painter, option);
        return;
    case PE_IndicatorRadioButton:
        drawRadioIndicator(painter, option);
        return;
    case PE_PanelLineEdit: {
        if (isEmbeddedEdit(widget))
            return;
        drawBox(painter, option->rect, fieldBox(option, true), kRadius);
        return;
    }
    case PE_FrameLineEdit:
        return;
    case PE_FrameFocusRect:
        // The kit's focus mark, in place of Fusion's: a 1-pixel ring.
        drawBox(painter, option->rect, {QColor(), kFocusRing}, kRadius);
        return;
    case PE_Frame:
        if (qobject_cast<const QTableView*>(widget)) {
            drawBox(painter, option->rect, {QColor(), m_clrGrid}, 0);
            return;
        }
        break;
    case PE_FrameTabWidget:
        drawBox(painter, option->rect, {QColor(), m_clrGrid}, 0);
        return;
    case PE_FrameTabBarBase:
        return;
    case PE_PanelButtonTool:
        if (buttonFace(widget) == eFaceClose) {
            drawBox(painter, option->rect, buttonBox(eFaceClose, option->state), 0);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void CKitStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                            const QWidget* widget) const
{
    switch (element) {
    case CE_CheckBox:
    case CE_RadioButton:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            const bool radio = element == CE_RadioButton;
            QStyleOptionButton part(*button);
            part.rect = subElementRect(radio ? SE_RadioButtonIndicator : SE_CheckBoxIndicator, button, widget);
            drawPrimitive(radio ? PE_IndicatorRadioButton : PE_IndicatorCheckBox, &part, painter, widget);
            part.rect = subElementRect(radio ? SE_RadioButtonContents : SE_CheckBoxContents, button, widget);
            drawControl(radio ? CE_RadioButtonLabel : CE_CheckBoxLabel, &part, painter, widget);
            if (button->state & State_HasFocus) {
                QStyleOptionFocusRect focus;
                focus.QStyleOption::operator=(*button);
                focus.rect = subElementRect(radio ? SE_RadioButtonFocusRect : SE_CheckBoxFocusRect, button, widget);
                drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
            }
            return;
        }
        break;
    case CE_RadioButtonLabel:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            // Radio captions keep their colour when disabled.
            QStyleOptionButton label(*button);
            label.palette.setColor(QPalette::WindowText, m_clrText);
            label.state |= State_Enabled;
            QProxyStyle::drawControl(element, &label, painter, widget);
            return;
        }
        break;
    case CE_PushButton:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            drawControl(CE_PushButtonBevel, button, painter, widget);
            QStyleOptionButton label(*button);
            label.rect = subElementRect(SE_PushButtonContents, button, widget);
            drawControl(CE_PushButtonLabel, &label, painter, widget);
            if ((button->state & State_HasFocus) && buttonFace(widget) != eFaceIcon) {
                QStyleOptionFocusRect focus;
                focus.QStyleOption::operator=(*button);
                focus.rect = button->rect.adjusted(2, 2, -2, -2);
                drawPrimitive(PE_FrameFocusRect, &focus, painter, widget);
            }
            return;
        }
        break;
    case CE_PushButtonBevel: {
        const EButtonFace face = buttonFace(widget);
        drawBox(painter, option->rect, buttonBox(face, option->state), kRadius);
        return;
    }
    case CE_PushButtonLabel:
        if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
            QStyleOptionButton label(*button);
            const QColor text = buttonTextColor(buttonFace(widget), option->state);
            label.palette.setColor(QPalette::ButtonText, text);
            // A caption wider than the face is cut at the padding, not drawn
            // over the border.
            painter->save();
            painter->setClipRect(label.rect, Qt::IntersectClip);
            QProxyStyle::drawControl(element, &label, painter, widget);
            painter->restore();
            return;
        }
        break;
    case CE_ComboBoxLabel:
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            QRect edit = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget);
            painter->save();
            painter->setClipRect(edit);
            if (!combo->currentIcon.isNull()) {
                const QIcon::Mode mode = isEnabled(combo) ? QIcon::Normal : QIcon::Disabled;
                const QPixmap pixmap = combo->currentIcon.pixmap(combo->iconSize, mode);
                QRect iconRect = alignedRect(combo->direction, Qt::AlignLeft | Qt::AlignVCenter, combo->iconSize,
                                             edit);
                drawItemPixmap(painter, iconRect, Qt::AlignCenter, pixmap);
                edit.translate(combo->iconSize.width() + 6, 0);
            }
            if (!combo->currentText.isEmpty() && !combo->editable) {
                drawItemText(painter, edit, int(Qt::AlignLeft | Qt::AlignVCenter), combo->palette, isEnabled(combo),
                             combo->currentText, QPalette::Text);
            }
            painter->restore();
            return;
        }
        break;
    case CE_Header:
    case CE_HeaderSection:
        painter->fillRect(option->rect, m_clrLabel);
        painter->fillRect(QRect(option->rect.right(), option->rect.top(), 1, option->rect.height()), m_clrGrid);
        painter->fillRect(QRect(option->rect.left(), option->rect.bottom(), option->rect.width(), 1), m_clrGrid);
        if (element == CE_Header)
            drawControl(CE_HeaderLabel, option, painter, widget);
        return;
    case CE_HeaderLabel:
        if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option)) {
            const QRect text = header->rect.adjusted(kHeaderPadding, 0, -kHeaderPadding - 1, -1);
            painter->save();
            painter->setPen(m_clrLabelText);
            // Not elided: a caption a pixel wider than its section still reads
            // whole, the way the trader knows the column.
            painter->drawText(text, int(header->textAlignment), header->text);
            painter->restore();
            return;
        }
        break;
    case CE_HeaderEmptyArea:
        painter->fillRect(option->rect, m_clrLabel);
        return;
    case CE_TabBarTabShape:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            const QRect& r = tab->rect;
            painter->fillRect(r, (tab->state & State_Selected) ? m_clrField : m_clrLabel);
            painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), m_clrGrid);
            painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), m_clrGrid);
            painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), m_clrGrid);
            return;
        }
        break;
    case CE_TabBarTabLabel:
        if (const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option)) {
            const QRect text = tab->rect.adjusted(1 + kTabPaddingX, 1 + kTabPaddingY, -1 - kTabPaddingX, -kTabPaddingY);
            painter->save();
            painter->setPen((tab->state & State_Selected) ? m_clrAccent : m_clrLabelText);
            painter->drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic, tab->text);
            painter->restore();
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Paints the box, arrow and slider. The text of a drop-down is not drawn here but by
// CE_ComboBoxLabel, which Qt's combo box asks for separately.
void CKitStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                   const QWidget* widget) const
{
    switch (control) {
    case CC_ComboBox:
        if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            drawBox(painter, combo->rect, fieldBox(combo, true), kRadius);
            const QRect arrowArea = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, widget);
            const QPixmap& arrow = isEnabled(combo) ? m_pixArrow : m_pixArrowDisabled;
            // The image and its right margin are centred as one block, which moves the arrow left
            // of the area's middle. An arrow 8 wide makes a block of 14, starting (16 - 14 + 1) /
            // 2 = 1 pixel in.
            const int boxWidth = arrow.width() + kArrowRightMargin;
            painter->drawPixmap(arrowArea.x() + (arrowArea.width() - boxWidth + 1) / 2,
                                arrowArea.y() + (arrowArea.height() - arrow.height() + 1) / 2, arrow);
            return;
        }
        break;
    case CC_SpinBox:
        // Just the box, as there are no step buttons; false keeps the border from lighting under
        // the mouse.
        drawBox(painter, option->rect, fieldBox(option, false), kRadius);
        return;
    case CC_ScrollBar:
        if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            painter->fillRect(bar->rect, m_clrField);
            const QRect slider = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
            // When there is nothing to scroll the slider's rectangle covers the whole bar, so it
            // is left out and the bar stays plain.
            if (!slider.isEmpty() && bar->maximum > bar->minimum) {
                painter->save();
                painter->setRenderHint(QPainter::Antialiasing, true);
                QPainterPath path;
                path.addRoundedRect(QRectF(slider), kScrollBarRadius, kScrollBarRadius);
                painter->fillPath(path, kScrollHandle);
                painter->restore();
            }
            return;
        }
        break;
    case CC_ToolButton:
        if (buttonFace(widget) == eFaceClose) {
            if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option)) {
                drawBox(painter, tool->rect, buttonBox(eFaceClose, tool->state), 0);
                QStyleOptionToolButton label(*tool);
                // The label gets the button's full rectangle, so its icon or text is centred on
                // the face just drawn.
                label.rect = tool->rect;
                drawControl(CE_ToolButtonLabel, &label, painter, widget);
                return;
            }
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

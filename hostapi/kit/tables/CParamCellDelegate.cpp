// SPDX-License-Identifier: MIT
#include "hostapi/kit/tables/CParamCellDelegate.h"

#include "hostapi/kit/tables/CParamTableCells.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/support/KitUtils.h"

#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QPainter>

#include <cmath>

namespace {

// Set on an editor that Esc closes: what it holds then is dropped.
const char* const kRevertedProperty = "kitEditReverted";

} // namespace

CParamCellDelegate::CParamCellDelegate(bool integer, double minimum, double maximum, double step,
                                       const QString& unit, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_bInteger(integer)
    , m_dMin(minimum)
    , m_dMax(maximum)
    , m_dStep(step)
    , m_nPrecision(integer ? 0 : priceTick2Precision(step))
    , m_strUnit(unit)
{
}

CParamCellDelegate::~CParamCellDelegate() = default;

// Rounds to the nearest whole count and clamps it to 0..8, so 2.6 gives 3 and 12 gives 8. Integer
// rows ignore the call.
void CParamCellDelegate::setPrecision(double decimals)
{
    if (!m_bInteger)
        m_nPrecision = qBound(0, static_cast<int>(std::lround(decimals)), 8);
}

void CParamCellDelegate::setTick(const QString& unit, double tick)
{
    m_strUnit = unit;
    // A zero or negative tick changes only the unit text; the earlier step and precision stay in
    // force.
    if (tick > 0) {
        m_dStep = tick;
        setPrecision(priceTick2Precision(tick));
    }
}

// The model is not touched, so a stored value outside the new bounds stays there until the caller
// normalizes and stores it again.
void CParamCellDelegate::setUnit(const QString& unit, double minimum, double maximum, double step)
{
    m_strUnit = unit;
    m_dMin = minimum;
    m_dMax = maximum;
    if (step > 0)
        m_dStep = step;
}

double CParamCellDelegate::normalize(double value) const
{
    value = qBound(m_dMin, value, m_dMax);
    if (m_bInteger)
        return std::round(value);
    // With precision 2, 3.14159 is scaled to 314.159, rounded to 314 and divided back to 3.14.
    const double scale = std::pow(10.0, m_nPrecision);
    return std::round(value * scale) / scale;
}

QString CParamCellDelegate::formatValue(double value) const
{
    return QString::number(value, 'f', m_bInteger ? 0 : m_nPrecision);
}

QWidget* CParamCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex& index) const
{
    auto* editor = new QDoubleSpinBox(parent);
    editor->setObjectName("param_cell_editor");
    editor->setFrame(false);
    editor->setButtonSymbols(QAbstractSpinBox::NoButtons);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editor->setDecimals(m_bInteger ? 0 : m_nPrecision);
    editor->setRange(m_dMin, m_dMax);
    editor->setSingleStep(m_dStep);
    if (!m_strUnit.isEmpty())
        editor->setSuffix(' ' + m_strUnit);
    editor->setKeyboardTracking(false);
    const int row = index.row();
    // Enter or leaving the cell commits; the table's setter applies the bounds.
    // Esc takes the edit back: the spin box still finishes its edit as it
    // closes, and that value is not the trader's.
    connect(editor, &QDoubleSpinBox::editingFinished, this, [this, editor, row] {
        if (!editor->property(kRevertedProperty).toBool())
            emit sigValueEdited(row, editor->value());
    });
    return editor;
}

bool CParamCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        watched->setProperty(kRevertedProperty, true);
    return QStyledItemDelegate::eventFilter(watched, event);
}

void CParamCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor))
        spin->setValue(index.data(CParamTableCells::eValueRole).toDouble());
}

void CParamCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const
{
    if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        if (spin->property(kRevertedProperty).toBool())
            return;
        spin->interpretText();
        emit sigValueEdited(index.row(), spin->value());
    }
}

void CParamCellDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                              const QModelIndex&) const
{
    editor->setGeometry(option.rect.adjusted(1, 1, -1, -1));
}

void CParamCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    // The delegate serves its whole row; the label cell looks like every other.
    if (index.column() == 0) {
        CParamTableCells::paintLabelCell(painter, option, index);
        return;
    }
    CParamTableCells::paintValueBackground(painter, option);

    CUiResource* theme = CUiResource::instance();
    const bool editable = index.flags() & Qt::ItemIsEditable;
    const QRect area = option.rect.adjusted(6, 0, -6, 0);
    const QString value = formatValue(index.data(CParamTableCells::eValueRole).toDouble());
    const QFontMetrics metrics(option.font);
    // Width kept free at the right for the unit: a 20 pixel unit reserves 24, so the value ends 4
    // pixels before it. Without a unit the value runs to the right edge of the inset area.
    const int unitWidth = m_strUnit.isEmpty() ? 0 : metrics.horizontalAdvance(m_strUnit) + 4;

    painter->save();
    painter->setFont(option.font);
    const char* color = editable ? "clr_param_table_text" : "clr_param_table_disabled_text";
    // Tested last, so the warning colour replaces both the editable and the disabled one.
    if (CParamTableCells::hasWarning(index))
        color = "clr_global_rise";
    painter->setPen(theme->getColor(color));
    painter->drawText(area.adjusted(0, 0, -unitWidth, 0), Qt::AlignRight | Qt::AlignVCenter, value);
    if (unitWidth > 0) {
        painter->setPen(theme->getColor("clr_param_table_label_text"));
        painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter, m_strUnit);
    }
    painter->restore();
}

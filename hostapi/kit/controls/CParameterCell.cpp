// SPDX-License-Identifier: MIT
#include "hostapi/kit/controls/CParameterCell.h"

#include "hostapi/events/CEventDeliverer.h"
#include "hostapi/kit/theme/CUiResource.h"
#include "hostapi/support/KitUtils.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>

#include <cmath>
#include <limits>

CParameterCell::CParameterCell(int id, const QString& label, const QString& unit, QWidget* parent)
    : QWidget(parent)
    , m_nId(id)
    , m_listUnits{unit}
    , m_strUnit(unit)
{
    createUi(label);
}

CParameterCell::CParameterCell(int id, const QString& label, const QStringList& units, QWidget* parent)
    : QWidget(parent)
    , m_nId(id)
    , m_listUnits(units)
    , m_strUnit(units.isEmpty() ? QString() : units.first())
{
    createUi(label);
}

CParameterCell::~CParameterCell() = default;

void CParameterCell::createUi(const QString& label)
{
    m_pLabel = new QLabel(label, this);
    m_pLabel->setObjectName("cell_label");
    m_pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pLabel->setFixedWidth(80);
    m_pLabel->setStyleSheet(QString("color: %1; background: transparent;")
                                .arg(CUiResource::instance()->getColor("clr_param_table_label_text").name()));
    m_pEdit = new QLineEdit(this);
    m_pEdit->setObjectName("cell_value");
    m_pValidator = new QDoubleValidator(this);
    m_pValidator->setNotation(QDoubleValidator::StandardNotation);
    m_pValidator->setLocale(QLocale::c());
    m_pEdit->setValidator(m_pValidator);
    m_pUnitLabel = new QLabel(this);
    m_pUnitLabel->setObjectName("cell_unit");
    m_pUnitLabel->setFixedWidth(36);
    m_pUnitLabel->setStyleSheet(m_pLabel->styleSheet());
    m_pUnitCombo = new QComboBox(this);
    m_pUnitCombo->setObjectName("cell_unit_list");
    m_pUnitCombo->setFixedWidth(48);

    // Qt emits editingFinished on Enter and again when focus leaves; comparing with the last text
    // keeps one edit from being delivered twice.
    connect(m_pEdit, &QLineEdit::editingFinished, this, [this] {
        if (m_pEdit->text() != m_strLastText) {
            m_strLastText = m_pEdit->text();
            notifyChanged();
        }
    });
    // activated comes only from a user's choice, so changing the combo box from code does not
    // notify. The unit is applied first, so the handler reads the new unit.
    connect(m_pUnitCombo, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        m_strUnit = m_pUnitCombo->itemText(index);
        applyUnit();
        notifyChanged();
    });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_pLabel);
    layout->addWidget(m_pEdit, 1);
    layout->addWidget(m_pUnitLabel);
    layout->addWidget(m_pUnitCombo);
    // Comes last because it touches the combo box, the unit label and the validator created above.
    resetUnits(m_listUnits);
}

void CParameterCell::notifyChanged()
{
    CEventDeliverer::deliverFromControl(this, eEventFieldEdited, m_nId, 0, m_pEdit->text(), nullptr);
}

void CParameterCell::setDoubleValidator(const QString& unit, double minimum, double maximum, double step)
{
    // Stored first, since applyUnit reads the map. Bounds for another unit wait here until that
    // unit becomes current.
    m_mapBounds[unit] = {minimum, maximum, step};
    if (unit == m_strUnit)
        applyUnit();
}

void CParameterCell::resetUnits(const QStringList& units)
{
    m_listUnits = units;
    // Bounds do not survive a reset, even for a unit that is in both lists; set them again
    // afterwards.
    m_mapBounds.clear();
    m_strUnit = units.isEmpty() ? QString() : units.first();
    {
        const QSignalBlocker blocker(m_pUnitCombo);
        m_pUnitCombo->clear();
        m_pUnitCombo->addItems(units);
    }
    // A list of one needs no choice; it reads like a fixed unit.
    m_pUnitCombo->setVisible(units.size() > 1);
    m_pUnitLabel->setVisible(units.size() <= 1);
    applyUnit();
}

void CParameterCell::setUnit(const QString& unit)
{
    // An unknown unit joins the list without bounds, so it gets the open range in applyUnit. Going
    // from one unit to two swaps the fixed label for the combo box.
    if (!m_listUnits.contains(unit)) {
        m_listUnits.append(unit);
        const QSignalBlocker blocker(m_pUnitCombo);
        m_pUnitCombo->addItem(unit);
        m_pUnitCombo->setVisible(m_listUnits.size() > 1);
        m_pUnitLabel->setVisible(m_listUnits.size() <= 1);
    }
    m_strUnit = unit;
    applyUnit();
}

QString CParameterCell::unit() const
{
    return m_strUnit;
}

// Adjusts only the unit display and the validator; the number in the field is neither converted
// nor rewritten when the unit changes.
void CParameterCell::applyUnit()
{
    m_pUnitLabel->setText(m_strUnit);
    {
        const QSignalBlocker blocker(m_pUnitCombo);
        m_pUnitCombo->setCurrentText(m_strUnit);
    }
    const auto it = m_mapBounds.constFind(m_strUnit);
    if (it == m_mapBounds.constEnd()) {
        // Without bounds, any finite value with up to 8 decimals may be typed, although setDouble
        // then shows at most 4.
        m_pValidator->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max(), 8);
        return;
    }
    m_pValidator->setRange(it->minimum, it->maximum, decimals());
}

int CParameterCell::decimals() const
{
    const auto it = m_mapBounds.constFind(m_strUnit);
    if (it == m_mapBounds.constEnd())
        return 4;
    // The decimals of the step (0.001 gives 3); a step that is no finite
    // number gives 2, as a step that is not above zero does.
    return std::isfinite(it->step) ? priceTick2Precision(it->step) : 2;
}

// Each output pointer may be null; when the result is false none of them is written.
bool CParameterCell::unitBounds(const QString& unit, double* minimum, double* maximum, double* step) const
{
    const auto it = m_mapBounds.constFind(unit);
    if (it == m_mapBounds.constEnd())
        return false;
    if (minimum)
        *minimum = it->minimum;
    if (maximum)
        *maximum = it->maximum;
    if (step)
        *step = it->step;
    return true;
}

void CParameterCell::setDouble(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    // Trailing zeros carry nothing; 5 reads better than 5.0000.
    QString text = QString::number(value, 'f', decimals());
    // The check for a point protects whole numbers: 2.5000 becomes 2.5, but 100 written with no
    // decimals must not shrink to 1.
    if (text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    m_pEdit->setText(text);
    // Remembered so that leaving the field untouched after a set from code delivers nothing.
    m_strLastText = text;
}

double CParameterCell::toDouble() const
{
    // Unfinished input such as a lone minus sign also reads as 0.
    bool ok = false;
    const double value = m_pEdit->text().trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

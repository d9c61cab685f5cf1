// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QDoubleValidator;
class QLabel;
class QLineEdit;

// The kit's labelled number cell: a label, a value field and its unit. The
// unit is either one fixed text or a list of units the trader picks from;
// each unit has its own bounds and step (setDoubleValidator), and the value
// field accepts what the current unit's bounds allow. When the trader
// finishes editing the value (and it changed) the cell delivers event 99
// with its control id; choosing another unit from the list delivers 99 too.
class HOSTAPI_EXPORT CParameterCell : public QWidget
{
    Q_OBJECT

public:
    // One fixed unit.
    CParameterCell(int id, const QString& label, const QString& unit, QWidget* parent = nullptr);
    // A unit list; the first unit is current. A list of one shows like a
    // fixed unit but can be replaced with resetUnits.
    CParameterCell(int id, const QString& label, const QStringList& units, QWidget* parent = nullptr);
    ~CParameterCell() override;

    int controlId() const { return m_nId; }

    // Bounds and step of `unit`: values from `minimum` to `maximum`, shown
    // with as many decimals as the step has. Applies at once when `unit` is
    // current.
    void setDoubleValidator(const QString& unit, double minimum, double maximum, double step);
    // Replaces the unit list (and forgets the bounds of the old units); the
    // first unit becomes current.
    void resetUnits(const QStringList& units);
    // Makes `unit` current, adding it to the list when it is not there; no
    // event is delivered.
    void setUnit(const QString& unit);
    QString unit() const;
    QStringList units() const { return m_listUnits; }

    // Shows `value` with the current unit's decimals; values that are not
    // finite show as 0.
    void setDouble(double value);
    // The value as shown; 0 when the field holds no number.
    double toDouble() const;

    // Bounds of a unit as set; false when the unit has none.
    bool unitBounds(const QString& unit, double* minimum, double* maximum, double* step) const;

    // The value field, for tests and tools.
    QLineEdit* lineEdit() const { return m_pEdit; }

private:
    struct Bounds {
        double minimum;
        double maximum;
        double step;
    };

    void createUi(const QString& label);
    void applyUnit();
    int decimals() const;
    void notifyChanged();

    int m_nId;
    QStringList m_listUnits;
    QString m_strUnit;
    QMap<QString, Bounds> m_mapBounds;
    QLabel* m_pLabel = nullptr;
    QLineEdit* m_pEdit = nullptr;
    QLabel* m_pUnitLabel = nullptr;
    QComboBox* m_pUnitCombo = nullptr;
    QDoubleValidator* m_pValidator = nullptr;
    QString m_strLastText;
};

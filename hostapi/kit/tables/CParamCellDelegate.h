// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <QStyledItemDelegate>

// Editor and painter of one numeric row of a CMultiParamsTable: the value with
// its precision, the unit text after it, and a spin box bounded by the row's
// minimum, maximum and step. The typed value lives in the model's value role
// (CParamTableCells::eValueRole); the label cell of its row is painted as the
// table's others are (CParamTableCells).
class HOSTAPI_EXPORT CParamCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // `integer` rows edit whole numbers.
    CParamCellDelegate(bool integer, double minimum, double maximum, double step, const QString& unit,
                       QObject* parent = nullptr);
    ~CParamCellDelegate() override;

    // Number of decimals shown and edited (a real row; integer rows keep 0).
    void setPrecision(double decimals);
    int precision() const { return m_nPrecision; }

    QString unit() const { return m_strUnit; }
    double tick() const { return m_dStep; }
    double minimum() const { return m_dMin; }
    double maximum() const { return m_dMax; }
    bool isInteger() const { return m_bInteger; }

    // A price row's unit text and tick: the tick becomes the edit step and sets
    // the precision it needs.
    void setTick(const QString& unit, double tick);
    // Unit text, bounds and step of the row.
    void setUnit(const QString& unit, double minimum, double maximum, double step);

    // The value as the row stores it: within the bounds, rounded to the precision.
    double normalize(double value) const;
    QString formatValue(double value) const;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // Marks an editor that Esc closes, so that nothing of it is committed.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A value committed by the user's editor: the table stores it through its
    // own setter (bounds and rounding) rather than writing the model directly.
    void sigValueEdited(int row, double value) const;

private:
    bool m_bInteger;
    double m_dMin;
    double m_dMax;
    double m_dStep;
    int m_nPrecision;
    QString m_strUnit;
};

// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <QGroupBox>
#include <QString>

#include <initializer_list>
#include <vector>

class QLabel;

// A titled column of "name  value" rows (the back-test window's settings and
// statistics). The rows are fixed at construction; set() changes a value and
// its colour. Each value label is named `<objectPrefix><row>` for tests.
class CBackTestValuePanel : public QGroupBox
{
    Q_OBJECT

public:
    CBackTestValuePanel(const QString& title, const QString& objectPrefix, std::initializer_list<const char*> names,
                        QWidget* parent = nullptr);

    // An invalid colour is the theme's text colour.
    void set(int row, const QString& text, const QColor& colour = QColor());
    QString value(int row) const;
    // What the row means, on both its name and its value.
    void setToolTip(int row, const QString& text);
    QString toolTip(int row) const;
    // Every value back to "-".
    void clearValues();

private:
    std::vector<QLabel*> m_vecKeys;
    std::vector<QLabel*> m_vecValues;
};

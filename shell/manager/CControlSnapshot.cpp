// SPDX-License-Identifier: MIT
#include "shell/manager/CControlSnapshot.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

QStringList CControlSnapshot::take(const QWidget* root)
{
    QStringList values;
    if (!root)
        return values;
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
            values << name + QLatin1Char('=') + QString::number(combo->currentIndex()) + QLatin1Char(' ')
                    + combo->currentText();
        } else if (qobject_cast<const QComboBox*>(widget->parentWidget())) {
            continue; // a combo's own line edit
        } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
            values << name + QLatin1Char('=') + spin->text();
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            if (!qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()))
                values << name + QLatin1Char('=') + edit->text();
        } else if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget)) {
            values << name + QLatin1Char('=') + text->toPlainText();
        } else if (const auto* rich = qobject_cast<const QTextEdit*>(widget)) {
            if (!rich->isReadOnly())
                values << name + QLatin1Char('=') + rich->toPlainText();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            if (button->isCheckable())
                values << name + QLatin1Char('=') + (button->isChecked() ? QLatin1Char('1') : QLatin1Char('0'));
        }
    }
    return values;
}

// SPDX-License-Identifier: MIT
#include "shell/backtest/CBackTestValuePanel.h"

#include "hostapi/kit/theme/CUiResource.h"

#include <QGridLayout>
#include <QLabel>

namespace {

void setTextColour(QLabel* label, const QColor& colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

CBackTestValuePanel::CBackTestValuePanel(const QString& title, const QString& objectPrefix,
                                         std::initializer_list<const char*> names, QWidget* parent)
    : QGroupBox(title, parent)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 6, 10, 8);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    const QColor keyColour = CUiResource::instance()->getColor(QStringLiteral("clr_param_table_label_text"));
    int row = 0;
    for (const char* name : names) {
        auto* key = new QLabel(QString::fromUtf8(name));
        setTextColour(key, keyColour);
        auto* value = new QLabel(QStringLiteral("-"));
        value->setObjectName(objectPrefix + QString::number(row));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(key, row, 0);
        grid->addWidget(value, row, 1);
        m_vecKeys.push_back(key);
        m_vecValues.push_back(value);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
}

void CBackTestValuePanel::set(int row, const QString& text, const QColor& colour)
{
    if (row < 0 || row >= static_cast<int>(m_vecValues.size()))
        return;
    QLabel* label = m_vecValues[row];
    label->setText(text);
    setTextColour(label, colour.isValid() ? colour
                                          : CUiResource::instance()->getColor(QStringLiteral("clr_text_normal")));
}

QString CBackTestValuePanel::value(int row) const
{
    return row >= 0 && row < static_cast<int>(m_vecValues.size()) ? m_vecValues[row]->text() : QString();
}

void CBackTestValuePanel::setToolTip(int row, const QString& text)
{
    if (row < 0 || row >= static_cast<int>(m_vecValues.size()))
        return;
    m_vecKeys[row]->setToolTip(text);
    m_vecValues[row]->setToolTip(text);
}

QString CBackTestValuePanel::toolTip(int row) const
{
    return row >= 0 && row < static_cast<int>(m_vecValues.size()) ? m_vecValues[row]->toolTip() : QString();
}

void CBackTestValuePanel::clearValues()
{
    for (int row = 0; row < static_cast<int>(m_vecValues.size()); ++row)
        set(row, QStringLiteral("-"));
}

// SPDX-License-Identifier: MIT
#include "hostapi/support/KitUtils.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

QString sToQs(const std::string& text)
{
    // Passing the length keeps text after an embedded zero byte.
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

std::string qsToS(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

QString formatDoubleNumber(double value, int decimals, int flags, bool showPlus,
                           const QString& invalidText)
{
    if (!std::isfinite(value))
        return invalidText;
    decimals = qBound(0, decimals, 10);
    QString text;
    if (flags & eFormatThousands) {
        QLocale locale(QLocale::C);
        locale.setNumberOptions(QLocale::DefaultNumberOptions);
        text = locale.toString(value, 'f', decimals);
    } else {
        text = QString::number(value, 'f', decimals);
    }
    // "-0.00" reads as a loss that is not there.
    if (text.startsWith('-') && text.count(QRegularExpression("[1-9]")) == 0)
        text.remove(0, 1);
    // The sign follows the unrounded value: 0.001 with two decimals becomes "+0.00".
    if (showPlus && value > 0)
        text.prepend('+');
    return text;
}

int priceTick2Precision(double tick)
{
    // Written as a negation so that NaN also takes this branch.
    if (!(tick > 0))
        return 2;
    for (int decimals = 0; decimals <= 8; ++decimals) {
        // A tick of 0.2 scales to 0.2, then to 2, so one decimal is returned; the tolerance
        // absorbs binary rounding.
        const double scaled = tick * std::pow(10.0, decimals);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6)
            return decimals;
    }
    return 8;
}

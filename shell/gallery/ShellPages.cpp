// SPDX-License-Identifier: MIT
#include "shell/gallery/ShellPage.h"

#include "hostapi/kit/controls/CComboBox.h"

void chooseComboText(QWidget* widget, const char* comboName, const char* text)
{
    auto* combo = widget->findChild<CComboBox*>(comboName);
    if (!combo || !text)
        return;
    const int index = combo->findText(QString::fromUtf8(text));
    if (index >= 0)
        combo->setCurrentIndex(index);
}

std::vector<ShellPage> allShellPages()
{
    std::vector<ShellPage> pages;
    addGridPages(pages);
    addRevolvePages(pages);
    addSettingPages(pages);
    addStrategyParamPages(pages);
    addBackTestPages(pages);
    return pages;
}

#include "shell/ShellPage.h"

std::vector<ShellPage> allShellPages()
{
    std::vector<ShellPage> pages;
    addGridPages(pages);
    addRevolvePages(pages);
    addSettingPages(pages);
    addStrategyParamPages(pages);
    return pages;
}

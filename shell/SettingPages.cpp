#include "shell/ShellPage.h"

void addSettingPages(std::vector<ShellPage>&)
{
}

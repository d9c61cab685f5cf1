#include "shell/ShellPage.h"

void addStrategyParamPages(std::vector<ShellPage>&)
{
}

#include "shell/ShellPage.h"

void addRevolvePages(std::vector<ShellPage>&)
{
}

// SPDX-License-Identifier: MIT
#pragma once

#include "gridparam/CGridHelpBlockList.h"

#include <vector>

// The texts of the enhanced grid help dialogs. V1 and V2 share the parameter
// explanations; V2 has its own heading and introduction and explains the
// count deviation in its own way.
class CEnhanceGridHelpTexts
{
public:
    enum EVersion { eV1, eV2 };

    // The blocks of the help, in the order they are shown.
    static std::vector<CGridHelpBlockList::Block> blocks(EVersion version);
};

// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <vector>

class CCommonDialog;

// The scrolled body of the enhanced grid help dialogs (V1 and V2): one text
// block per paragraph or heading, stacked in a list of fixed width on the help
// background, with the OK button (id 102, which the kit dialog takes as accept)
// after the last block. The dialogs differ only in their blocks.
class CGridHelpBlockList
{
public:
    struct Block {
        QString text;
        bool heading;  // the heading font ("fnt_export_text") instead of the body font
        bool centred;  // centred lines instead of left-aligned ones
    };

    // Builds the body for `dialog`, which must already have its final size, and
    // installs it as the dialog's content inside the frame. The dialog owns it.
    static void install(CCommonDialog* dialog, const std::vector<Block>& blocks);
};

// SPDX-License-Identifier: MIT
#include "hostapi/kit/theme/CUiResource.h"

#include <gtest/gtest.h>

// Every theme key the module's panels use is in the theme; a mistyped one
// stands out (magenta) and is reported once.
TEST(UiResource, KnowsTheModuleKeysAndFlagsOthers)
{
    CUiResource* theme = CUiResource::instance();
    for (const char* key : {"clr_algohelp_background", "clr_bg_widget", "clr_common_dlg_title", "clr_down_color",
                            "clr_global_panel_bg", "clr_global_rise", "clr_param_table_gridline",
                            "clr_small_btn_normal_normal", "clr_up_color", "tc_clr_grid_strategy_background"})
        EXPECT_TRUE(theme->hasColor(key)) << key;
    for (const char* key : {"fnt_default_normal_fix", "fnt_dialog_title", "fnt_export_text"})
        EXPECT_TRUE(theme->hasFont(key)) << key;
    for (const char* key : {"ic_img_formula_cplus", "ic_img_formula_python", "ic_img_formula_vba",
                            "img_btn_medium_help", "tc_img_btn_dialog_cancel_big", "tc_img_btn_dialog_ok_big",
                            "tc_img_combo_btn_small_nonormal", "tc_img_dialog_information", "tc_img_op_hedge_type_bg"})
        EXPECT_TRUE(theme->hasIcon(key)) << key;

    EXPECT_EQ(theme->getColor("clr_no_such_key"), QColor(Qt::magenta));
    theme->getColor("clr_no_such_key");
    EXPECT_TRUE(theme->unknownKeys().contains("colour:clr_no_such_key"));
    EXPECT_FALSE(theme->getIcon("img_no_such_icon").isNull());
    EXPECT_TRUE(theme->unknownKeys().contains("icon:img_no_such_icon"));
}

// SPDX-License-Identifier: MIT
#include "hostapi/files/CellText.h"

#include <gtest/gtest.h>

namespace {

TEST(CellText, NumbersReadAsTheTraderTypedThem)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {500.0, "500"},       {100.9, "100.9"},   {0.1 + 0.2, "0.30000000000000004"},
        {-0.0, "0"},          {1e6, "1000000"},   {-2.5, "-2.5"},
        {123456789012.0, "123456789012"},         {1e21, "1e+21"},
        {1e-7, "1e-07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cellNumberText(c.value).toStdString(), c.text);
}

} // namespace

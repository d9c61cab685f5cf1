// SPDX-License-Identifier: MIT
#include "strategytrade/EGridStrategyMode.h"

#include <gtest/gtest.h>

#include <limits>
#include <type_traits>

// The host passes the mode as a plain int, and the dialog hands it back as the
// id of its record event, unknown values included. With int as the fixed
// underlying type every int is a value of the enumeration, so such a mode is
// carried unchanged instead of being outside the type's range.
TEST(GridStrategyMode, HoldsEveryIntTheHostPasses)
{
    EXPECT_TRUE((std::is_same<std::underlying_type<EGridStrategyMode>::type, int>::value));
    for (int value : {0, 1, 2, 3, 7, -1, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        SCOPED_TRACE(value);
        const EGridStrategyMode mode = static_cast<EGridStrategyMode>(value);
        EXPECT_EQ(static_cast<int>(mode), value);
    }
}

// SPDX-License-Identifier: MIT
#include "hostapi/support/HostHash.h"

#include <gtest/gtest.h>

namespace {

// Account data is found by the hash of its key, so the value must not change
// between builds: these are the published 64-bit FNV-1a test values.
TEST(HostHashTest, KnownValues)
{
    EXPECT_EQ(hash(""), 0xcbf29ce484222325ull);
    EXPECT_EQ(hash("a"), 0xaf63dc4c8601ec8cull);
    EXPECT_EQ(hash("foobar"), 0x85944171f73967e8ull);
    EXPECT_NE(hash("2_10010001"), hash("2_10010002"));
}

} // namespace

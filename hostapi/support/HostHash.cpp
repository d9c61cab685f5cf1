// SPDX-License-Identifier: MIT
#include "hostapi/support/HostHash.h"

uint64_t hash(const std::string& text)
{
    uint64_t value = 14695981039346656037ull;
    for (unsigned char c : text) {
        value ^= c;
        value *= 1099511628211ull;
    }
    return value;
}

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <cstdint>
#include <string>

// The host's string hash (64-bit FNV-1a over the bytes): account keys are
// hashed with it to look up an account's data in the data centre. Stable
// across runs and platforms.
HOSTAPI_EXPORT uint64_t hash(const std::string& text);

// SPDX-License-Identifier: MIT
#pragma once

#include <QtGlobal>

// The back-test library is linked statically into the module and the shell;
// its classes need no export of their own, but keep one macro so that the
// library can become shared without touching every header.
#define BACKTEST_EXPORT

// SPDX-License-Identifier: MIT
#pragma once

#include <QtCore/qglobal.h>

// The module is loaded by the host as a plug-in built with hidden visibility:
// only the classes marked with this macro are reachable from outside.
#if defined(STRATEGYTRADE_LIBRARY)
#define STRATEGYTRADE_EXPORT Q_DECL_EXPORT
#else
#define STRATEGYTRADE_EXPORT Q_DECL_IMPORT
#endif

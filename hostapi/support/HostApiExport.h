// SPDX-License-Identifier: MIT
#pragma once

#include <QtCore/qglobal.h>

// Symbols of the host stand-in library. The library is built with hidden
// visibility, so every class or function the module and the shell use carries
// this mark.
#if defined(HOSTAPI_LIBRARY)
#define HOSTAPI_EXPORT Q_DECL_EXPORT
#else
#define HOSTAPI_EXPORT Q_DECL_IMPORT
#endif

// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/HostApiExport.h"

#include <log4cxx/logger.h>

// The host's standard logger ("strategytrade"), at log4cxx's default level. The
// host shell configures the appenders; until log4cxx is configured what is
// written is dropped quietly.
HOSTAPI_EXPORT log4cxx::LoggerPtr hostLogger();

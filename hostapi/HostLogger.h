#pragma once

#include "hostapi/HostApiExport.h"

#include <log4cxx/logger.h>

// The host's standard logger ("strategytrade"). The host shell configures its
// appenders; without a configuration log4cxx drops what is written.
HOSTAPI_EXPORT log4cxx::LoggerPtr hostLogger();

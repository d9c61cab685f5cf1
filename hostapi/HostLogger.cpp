/*
 * The logger is looked up on the first call and that pointer is reused.
 */
#include "hostapi/HostLogger.h"

log4cxx::LoggerPtr hostLogger()
{
    static const log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("strategytrade");
    return logger;
}

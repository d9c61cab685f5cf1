// SPDX-License-Identifier: MIT
#include "hostapi/support/HostLogger.h"

#include <log4cxx/appenderskeleton.h>

namespace {

using namespace log4cxx;

// Drops every event. Attached while log4cxx has no appenders, so that an
// unconfigured program (a test, a host without logging) stays quiet instead
// of warning about missing appenders.
class CNullLogAppender : public AppenderSkeleton
{
public:
    DECLARE_LOG4CXX_OBJECT(CNullLogAppender)
    BEGIN_LOG4CXX_CAST_MAP()
    LOG4CXX_CAST_ENTRY(CNullLogAppender)
    LOG4CXX_CAST_ENTRY_CHAIN(AppenderSkeleton)
    END_LOG4CXX_CAST_MAP()

    void append(const spi::LoggingEventPtr&, helpers::Pool&) override {}
    void close() override {}
    bool requiresLayout() const override { return false; }
};

IMPLEMENT_LOG4CXX_OBJECT(CNullLogAppender)

LoggerPtr makeLogger()
{
    LoggerPtr logger = Logger::getLogger("strategytrade");
    // log4cxx counts a search for a configuration file that found none as
    // configured, so look at the appenders themselves. Events still reach the
    // appenders that a later configuration adds to the root logger.
    if (Logger::getRootLogger()->getAllAppenders().empty() && logger->getAllAppenders().empty())
        logger->addAppender(std::make_shared<CNullLogAppender>());
    return logger;
}

} // namespace

::log4cxx::LoggerPtr hostLogger()
{
    static const ::log4cxx::LoggerPtr logger = makeLogger();
    return logger;
}

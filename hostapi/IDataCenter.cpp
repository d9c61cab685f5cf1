/*
 * The destructor is defined here, out of line, with nothing of its own to release.
 */
#include "hostapi/IDataCenter.h"

IDataCenter::~IDataCenter() = default;

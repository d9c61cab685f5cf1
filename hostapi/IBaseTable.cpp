/*
 * The destructor is defined here, out of line, with nothing of its own to release.
 */
#include "hostapi/IBaseTable.h"

IBaseTable::~IBaseTable() = default;

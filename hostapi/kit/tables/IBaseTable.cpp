/*
 * Gives the table interface's virtual destructor its one definition.
 */
#include "hostapi/kit/tables/IBaseTable.h"

IBaseTable::~IBaseTable() = default;

// SPDX-License-Identifier: MIT
#include "hostapi/kit/tables/IBaseTable.h"

IBaseTable::~IBaseTable() = default;

// SPDX-License-Identifier: MIT
#include "hostapi/services/IDataCenter.h"

IDataCenter::~IDataCenter() = default;

// SPDX-License-Identifier: MIT
#include "hostapi/records/CPositionStatics.h"

CPositionStatics::CPositionStatics() : CDataRecord(kDataType) {}

CPositionStatics::~CPositionStatics() = default;

/*
 * Passes the record's type id, kDataType, to the CDataRecord base class.
 */
#include "hostapi/CPositionStatics.h"

CPositionStatics::CPositionStatics() : CDataRecord(kDataType) {}

CPositionStatics::~CPositionStatics() = default;

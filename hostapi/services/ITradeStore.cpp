#include "hostapi/services/ITradeStore.h"

ITradeStore::~ITradeStore() = default;

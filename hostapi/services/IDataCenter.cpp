/*
 * Defines the virtual destructor through which implementations can be deleted as IDataCenter.
 */
#include "hostapi/services/IDataCenter.h"

IDataCenter::~IDataCenter() = default;

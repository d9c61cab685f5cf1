/*
 * Defines the defaulted destructor and a change notification that does nothing.
 */
#include "hostapi/CUiResourceChangeHandler.h"

CUiResourceChangeHandler::~CUiResourceChangeHandler() = default;

void CUiResourceChangeHandler::onUiResourceChanged() {}

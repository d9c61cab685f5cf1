// SPDX-License-Identifier: MIT
#include "hostapi/kit/theme/CUiResourceChangeHandler.h"

CUiResourceChangeHandler::~CUiResourceChangeHandler() = default;

void CUiResourceChangeHandler::onUiResourceChanged() {}

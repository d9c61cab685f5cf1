// SPDX-License-Identifier: MIT
#pragma once

#include "hostapi/support/Utf8Text.h"

namespace testhost {

// A UTF-8 literal as QString: the module's texts are Chinese. The kit's own
// helper, so that a test writes its texts as the code under test does.
using hostkit::u;

} // namespace testhost

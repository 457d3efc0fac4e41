#pragma once

#include "platform/platform_export.h"

#include <QString>

namespace mavren::format {

// What the operating system's error number `error` (errno) means, in Portuguese: the process
// locale is rarely Portuguese, and the system's own texts follow it.
MAVREN_PLATFORM_EXPORT QString systemErrorText(int error);

} // namespace mavren::format

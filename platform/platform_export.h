#pragma once

// The platform library hides its symbols by default; what host, library and tests call
// carries this mark.
#if defined(MAVREN_PLATFORM_BUILDING)
#define MAVREN_PLATFORM_EXPORT __attribute__((visibility("default")))
#else
#define MAVREN_PLATFORM_EXPORT
#endif

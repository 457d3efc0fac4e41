#include "platform/ui/abort.h"

namespace mavren {

// Out of line so that the type's identity lives in the platform library alone: host, library
// and tests all catch the same type.
const char* Abort::what() const noexcept { return "Operation aborted"; }

} // namespace mavren

#include "platform/db/abort.h"

namespace mavren {

// Out of line so that the type information has one home in the platform library: host,
// library and tests then catch the same type.
Abort::~Abort() = default;

const char* Abort::what() const noexcept
{
    return "Operation aborted";
}

} // namespace mavren

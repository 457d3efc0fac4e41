#pragma once

#include "platform/platform_export.h"

#include <exception>

namespace mavren {

// The silent abort: thrown to end an operation after its message was already shown (or when
// none is due). The event guard drops it without a message; every other layer lets it pass.
class MAVREN_PLATFORM_EXPORT Abort : public std::exception {
public:
    const char* what() const noexcept override;
};

} // namespace mavren

#pragma once

#include "platform/platform_export.h"

#include <exception>

namespace mavren {

// The silent abort: form code and dataset handlers throw it to stop the operation in progress
// without a message. Every layer lets it pass unchanged; the event guard drops it without
// showing anything.
class MAVREN_PLATFORM_EXPORT Abort : public std::exception {
public:
    Abort() noexcept = default;
    ~Abort() override;
    const char* what() const noexcept override;
};

} // namespace mavren

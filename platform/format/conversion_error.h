#pragma once

#include "platform/platform_export.h"

#include <QString>

#include <stdexcept>

namespace mavren::format {

// A text that does not read as a number or a date; what() says which text.
class MAVREN_PLATFORM_EXPORT ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message);
    ~ConversionError() override;
};

} // namespace mavren::format

/*
 * Passes the message to std::runtime_error as a std::string, which what() then returns.
 */
#include "platform/format/conversion_error.h"

namespace mavren::format {

ConversionError::ConversionError(const QString& message) : std::runtime_error(message.toStdString()) {}
ConversionError::~ConversionError() = default;

} // namespace mavren::format

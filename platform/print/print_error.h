#pragma once

#include "platform/platform_export.h"

#include <QString>

#include <stdexcept>

namespace mavren::print {

// The pages could not be output (a file or device that cannot be written, no printer):
// raised by the engine's close after it has ended the report.
class MAVREN_PLATFORM_EXPORT PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) { }
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace mavren::print

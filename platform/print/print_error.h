#pragma once

#include "platform/platform_export.h"

#include <QString>

#include <stdexcept>

namespace mavren::print {

// The pages could not be output (a file or device that cannot be written, no printer):
// raised by the engine's close after it has ended the report.
class MAVREN_PLATFORM_EXPORT PrintError : public std::runtime_error {
public:
    explicit PrintError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A text placed where the form has no line for it (below its last line, above its first, or
// left of its first column): the report is refused rather than printed without it. Raised by
// the engine's print at the placement; the report then outputs nothing, and its close raises
// the same again.
class MAVREN_PLATFORM_EXPORT PlacementError : public PrintError {
public:
    PlacementError(const QString& message, int line, int column) : PrintError(message), m_line(line), m_column(column)
    {}
    int line() const { return m_line; }
    int column() const { return m_column; }

private:
    int m_line;
    int m_column;
};

} // namespace mavren::print

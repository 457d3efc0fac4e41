#pragma once

#include "platform/platform_export.h"

#include <QString>

// Trimming as the system does it: blanks and every control character (up to U+0020) go.
namespace mavren::format {

MAVREN_PLATFORM_EXPORT QString trim(const QString& text);
MAVREN_PLATFORM_EXPORT QString trimLeft(const QString& text);
MAVREN_PLATFORM_EXPORT QString trimRight(const QString& text);

} // namespace mavren::format

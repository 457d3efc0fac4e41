#pragma once

#include "platform/platform_export.h"

#include <QByteArray>
#include <QString>

namespace mavren::print {

// Writes `bytes` to `path` whole, or raises PrintError naming the file and the reason.
//
// A file is written under a temporary name beside it and only once every byte was taken renamed
// over `path`: a full disk or a failing write never leaves a truncated page under the name,
// nor destroys the file that was there. A device (a printer port such as /dev/usb/lp0, or a
// link to one) or a pipe cannot be replaced that way and is written directly, unbuffered, every
// write checked.
MAVREN_PLATFORM_EXPORT void writeOutputFile(const QString& path, const QByteArray& bytes);

} // namespace mavren::print
